// Batch runs: how a run's end becomes its status, the folder of each file, and whole batches of
// the program: one JSON line per file, each run from a fresh start, nothing overwritten, the exit
// status 4 when a file failed while the others still ran.

#include "app/batch_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>

#include "app/exit_codes.h"
#include "mesh/file_bytes.h"
#include "mesh/json_document.h"
#include "support/asc_objects.h"
#include "support/run_program.h"

namespace varnel::app {
namespace {

// A wait status as waitpid gives it.
int Exited(int code) { return (code & 0xFF) << 8; }
int Killed(int signal) { return signal & 0x7F; }

TEST(RunStatus, FromHowTheRunEnded) {
  const std::vector<std::pair<int, std::string_view>> cases = {
      {Exited(kExitOk), "ok"},
      {Exited(kExitReadError), "unreadable"},
      {Exited(kExitBadInput), "script error"},
      {Exited(kExitMemory), "memory"},
      {Exited(kExitSomeFilesFailed), "crashed"},  // a status a single run never gives
      {Exited(127), "crashed"},
      {Killed(SIGSEGV), "crashed"},
      {Killed(SIGKILL), "crashed"},
  };
  for (const auto& [wait_status, name] : cases) {
    EXPECT_EQ(RunStatusName(RunStatusOfWait(wait_status)), name) << wait_status;
  }
}

TEST(FolderNameOf, TheLastComponentOrObject) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"torus.3ds", "torus.3ds"}, {"/data/scans/a.ply", "a.ply"}, {"dir/", "object"}, {"", "object"},
      {"..", "object"},           {"a/.", "object"},              {"x/\xff q\"", "\xff q\""},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(FolderNameOf(file), name) << file;
}

TEST(ClaimFolder, ANameTakenGetsTheNextNumberAndNothingIsShared) {
  const std::string out = test::MakeTempDirectory("batch_claim");
  std::filesystem::create_directory(out + "/b.obj-2");
  test::WriteTempFile("batch_claim/c.obj", "a file of the name");
  std::string error;
  const std::vector<std::pair<std::string, std::string>> claims = {
      {"a.obj", "a.obj"}, {"a.obj", "a.obj-2"}, {"a.obj", "a.obj-3"},
      {"b.obj", "b.obj"}, {"b.obj", "b.obj-3"}, {"c.obj", "c.obj-2"},
  };
  for (const auto& [name, made] : claims) {
    const std::optional<std::string> folder = ClaimFolder(out, name, error);
    ASSERT_TRUE(folder) << name << ": " << error;
    EXPECT_EQ(*folder, out + "/" + made);
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
  }
  EXPECT_FALSE(ClaimFolder(out + "/c.obj", "x", error));
  EXPECT_EQ(error, "Not a directory");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text of a member as it stands in the line: "key":VALUE up to the next member.
std::string Member(const std::string& line, const std::string& key) {
  const std::string start = "\"" + key + "\":";
  const std::size_t at = line.find(start);
  if (at == std::string::npos) return "<none>";
  std::size_t end = at + start.size();
  int depth = 0;
  bool quoted = false;
  for (; end < line.size(); ++end) {
    const char c = line[end];
    if (quoted) {
      if (c == '\\') ++end;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    else if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') {
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) break;
  }
  return line.substr(at + start.size(), end - at - start.size());
}

TEST(Batch, OneLinePerFileEachFromAFreshStartAndNothingOverwritten) {
  const std::string dir = test::MakeTempDirectory("batch_run");
  const std::string out = dir + "/out";
  // Two files of one name in different folders, a file that is not there, and a name that needs
  // escaping in JSON.
  const std::string square = test::WriteTempFile("batch_run/a/square.asc", test::kUnitSquareAsc);
  const std::string square_too = test::WriteTempFile("batch_run/b/square.asc", test::kUnitSquareAsc);
  const std::string odd = test::WriteTempFile("batch_run/odd \"q\\\x01\xff.asc", test::kTriangleAsc);
  const std::string torus = test::SourcePath("samples/torus.3ds");
  // The button's state shows that each run starts afresh: pressed once per run, it is on in
  // every one.
  const std::string script = test::WriteTempFile(
      "batch_run/script.txt", "frames 2\npress \"culling\"\nstate \"culling\"\nscreenshot shot.png\nsave saved.ply\n");
  const test::ProgramRun run = test::RunVarnel({"--headless", "--seed", "7", "--script", script, "--out", out, "--json",
                                                torus, square, "/nonexistent/square.asc", square_too, odd});
  EXPECT_EQ(run.exit_code, 4) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  struct Expected {
    std::string file, status, faces, folder;
  };
  const std::vector<Expected> expected = {
      {"\"" + torus + "\"", "\"ok\"", "43200", "\"" + out + "/torus.3ds\""},
      {"\"" + square + "\"", "\"ok\"", "2", "\"" + out + "/square.asc\""},
      {"\"/nonexistent/square.asc\"", "\"unreadable\"", "null", "\"" + out + "/square.asc-2\""},
      {"\"" + square_too + "\"", "\"ok\"", "2", "\"" + out + "/square.asc-3\""},
      {"\"" + dir + "/odd \\\"q\\\\\\u0001\\ufffd.asc\"", "\"ok\"", "1", "\"" + out + "/odd \\\"q\\\\\\u0001\\ufffd.asc\""},
  };
  // The names as a JSON reader gives them back: the control byte kept, the byte that is not
  // UTF-8 replaced by U+FFFD.
  const std::vector<std::string> decoded = {torus, square, "/nonexistent/square.asc", square_too,
                                            dir + "/odd \"q\\\x01\xef\xbf\xbd.asc"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Each line is one whole JSON object, for a reader that knows nothing of this writer.
    std::string error;
    const std::optional<mesh::JsonDocument> json = mesh::JsonDocument::Parse(line, error);
    ASSERT_TRUE(json) << error << ": " << line;
    ASSERT_EQ(json->Kind(0), mesh::JsonKind::Object) << line;
    EXPECT_EQ(json->Text(json->Member(0, "file")), decoded[i]) << line;
    const std::vector<std::string_view> keys = json->Keys(0);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 2), (std::vector<std::string>{"file", "status"}));
    EXPECT_EQ(line.rfind("{\"file\":" + expected[i].file + ",\"status\":" + expected[i].status + ",", 0), 0u) << line;
    EXPECT_EQ(Member(line, "faces"), expected[i].faces) << line;
    EXPECT_EQ(Member(line, "folder"), expected[i].folder) << line;
    const bool ok = expected[i].status == "\"ok\"";
    const std::string folder = expected[i].folder.substr(1, expected[i].folder.size() - 2);
    EXPECT_EQ(Member(line, "files"), ok ? "[\"" + folder + "/shot.png\",\"" + folder + "/saved.ply\"]" : "[]") << line;
    EXPECT_EQ(Member(line, "output"), ok ? "\"culling=on\\n\"" : "<none>") << line;
    EXPECT_NE(Member(line, "seconds"), "<none>") << line;
  }
  for (const char* name : {"torus.3ds", "square.asc", "square.asc-3"}) {
    EXPECT_TRUE(std::filesystem::exists(out + "/" + name + "/saved.ply")) << name;
    EXPECT_TRUE(std::filesystem::exists(out + "/" + name + "/shot.png")) << name;
  }
  EXPECT_NE(run.err.find("cannot read the object file /nonexistent/square.asc"), std::string::npos) << run.err;

  // The batch's run of a file is the run of the program started on that file alone.
  const test::ProgramRun alone = test::RunVarnel({"--headless", "--seed", "7", "--script", script, "--out", dir + "/alone", torus});
  ASSERT_EQ(alone.exit_code, 0) << alone.err;
  EXPECT_EQ(alone.out, "culling=on\n");
  EXPECT_EQ(test::ReadFileBytes(dir + "/alone/shot.png"), test::ReadFileBytes(out + "/torus.3ds/shot.png"));
  EXPECT_EQ(test::ReadFileBytes(dir + "/alone/saved.ply"), test::ReadFileBytes(out + "/torus.3ds/saved.ply"));
}

TEST(Batch, AScriptErrorFailsItsFileOnlyAndWithoutJsonTheRunsPrintAsAlone) {
  const std::string dir = test::MakeTempDirectory("batch_errors");
  const std::string triangle = test::WriteTempFile("batch_errors/triangle.asc", test::kTriangleAsc);
  const std::string square = test::WriteTempFile("batch_errors/square.asc", test::kUnitSquareAsc);
  const std::string script = test::WriteTempFile("batch_errors/script.txt", "frames 1\nstats\nsave x.obj\n");
  const test::ProgramRun json =
      test::RunVarnel({"--headless", "--script", script, "--out", dir + "/j", "--json", triangle, "/nonexistent.asc", square});
  EXPECT_EQ(json.exit_code, 4);
  const std::vector<std::string> lines = Lines(json.out);
  ASSERT_EQ(lines.size(), 3u) << json.out;
  EXPECT_EQ(Member(lines[0], "status"), "\"ok\"");
  EXPECT_EQ(Member(lines[1], "status"), "\"unreadable\"");
  EXPECT_EQ(Member(lines[2], "status"), "\"ok\"");
  const test::ProgramRun plain = test::RunVarnel({"--headless", "--script", script, "--out", dir + "/p", triangle, square});
  EXPECT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_NE(plain.out.find("Faces: 1\n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("Faces: 2\n"), std::string::npos) << plain.out;
  EXPECT_TRUE(std::filesystem::exists(dir + "/p/square.asc/x.obj"));
  const std::string failing = test::WriteTempFile("batch_errors/failing.txt", "frames 1\nsave x.xyz\n");
  const test::ProgramRun failed = test::RunVarnel({"--headless", "--script", failing, "--out", dir + "/f", "--json", square});
  EXPECT_EQ(failed.exit_code, 4);
  EXPECT_EQ(Member(failed.out, "status"), "\"script error\"") << failed.out;
  EXPECT_EQ(Member(failed.out, "faces"), "2") << failed.out;
  EXPECT_NE(failed.err.find("script line 2: cannot save"), std::string::npos) << failed.err;
}

// A start-up object too large for the memory budget ends as an unreadable file does (status 1,
// the file and the reason on standard error); in a batch its line says "memory" and the next
// file still runs.
TEST(Batch, AStartUpObjectPastTheBudgetIsRefusedAndItsLineSaysMemory) {
  const std::string dir = test::MakeTempDirectory("batch_memory");
  const std::string torus = test::SourcePath("samples/torus.3ds");
  const std::string triangle = test::WriteTempFile("batch_memory/triangle.asc", test::kTriangleAsc);
  const std::vector<std::string> small = {"--headless", "--threads", "2", "--size", "440x440"};
  // 8 MiB hold the view's planes and not the torus.
  std::vector<std::string> alone = small;
  alone.insert(alone.end(), {"--memory-limit", "8M", torus});
  const test::ProgramRun single = test::RunVarnel(alone);
  EXPECT_EQ(single.exit_code, kExitReadError) << single.err;
  EXPECT_NE(single.err.find("varnel: Not an 3d object file or read error.\n"), std::string::npos) << single.err;
  EXPECT_NE(single.err.find("cannot read the object file " + torus + ": not enough memory"), std::string::npos)
      << single.err;
  EXPECT_EQ(single.err.find("Memory fail."), std::string::npos) << single.err;

  // 12 MiB hold the triangle and its refresh, and not the torus's refresh.
  std::vector<std::string> batch = small;
  batch.insert(batch.end(), {"--memory-limit", "12M", "--out", dir + "/out", "--json", torus, triangle});
  const test::ProgramRun run = test::RunVarnel(batch);
  EXPECT_EQ(run.exit_code, kExitSomeFilesFailed) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(Member(lines[0], "status"), "\"memory\"") << lines[0];
  EXPECT_EQ(Member(lines[0], "faces"), "null") << lines[0];
  EXPECT_EQ(Member(lines[0], "memory_refusals"), "1") << lines[0];
  EXPECT_EQ(Member(lines[1], "status"), "\"ok\"") << lines[1];
}

}  // namespace
}  // namespace varnel::app

namespace varnel::app {
namespace {

// A cap on the threads changes where the workers run, not what they draw: the frame and the
// ray-cast picture (a spread over the capped count) come out the same with one thread, two, or
// as many as the processors.
TEST(Threads, TheCapDrawsTheSamePictures) {
  const std::string dir = test::MakeTempDirectory("threads_cap");
  const std::string script = test::WriteTempFile(
      "threads_cap/script.txt", "frames 2\nscreenshot a.png\npress \"Ray shdows\"\nframes 2\nscreenshot b.png\nstats\n");
  std::vector<test::ProgramRun> runs;
  for (const char* threads : {"", "1", "2"}) {
    std::vector<std::string> args = {"--headless", "--size", "800x600", "--seed", "3", "--script", script,
                                     "--out", dir + "/t" + threads};
    if (*threads) args.insert(args.end(), {"--threads", threads});
    args.push_back(test::SourcePath("samples/torus.3ds"));
    runs.push_back(test::RunVarnel(args));
    ASSERT_EQ(runs.back().exit_code, 0) << runs.back().err;
    EXPECT_EQ(runs.back().out, runs.front().out);
  }
  for (const char* picture : {"a.png", "b.png"}) {
    const std::vector<std::uint8_t> all = test::ReadFileBytes(dir + "/t/" + picture);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(test::ReadFileBytes(dir + "/t1/" + picture), all) << picture;
    EXPECT_EQ(test::ReadFileBytes(dir + "/t2/" + picture), all) << picture;
  }
}

}  // namespace
}  // namespace varnel::app
