// Writing into the output folder: `save PATH` in every format, Ctrl+Shift+S through the save
// dialog, "save obj." and Ctrl+S, relative and absolute script paths, and `stats json`; the
// failures that save nothing.

#include "app/save_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/startup.h"
#include "app/system.h"
#include "mesh/file_bytes.h"
#include "mesh/object_file.h"
#include "platform/headless_platform.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// Drives the save commands through scripts run by the real main loop inside the test's process,
// then looks at what they left: the files in the output folder, the system's list of written
// paths, its notice and the exit status. A Session owns the system and its folder, and its Run can
// be called again to go on with the same state. Names lists the folder recursively, subfolders
// included, and sorts the list because directory iteration has no fixed order. The last test
// starts the whole program instead, since it concerns start-up.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(std::filesystem::relative(e.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

// A system started on the unit square with its output folder in a fresh directory.
struct Session {
  explicit Session(const std::string& name)
      : out(test::MakeTempDirectory("save_commands/" + name) + "/out"),
        object(test::WriteTempFile("save_commands/" + name + "-square.asc", test::kUnitSquareAsc)) {
    // The directory above is fresh but `out` itself does not exist yet; making it here lets Names
    // iterate over it even when nothing was saved.
    std::filesystem::create_directories(out);
    StartUp(s, {.seed = std::uint16_t{1}, .object_file = object, .output_directory = out});
  }
  // Runs the script through the main loop; the exit status it ends with.
  int Run(const std::string& text) {
    std::string error;
    Script script = Script::FromText(text, error);
    EXPECT_EQ(error, "");
    // The scripts in these tests have no quit line, so this is what makes the main loop end after
    // the last one.
    script.SetQuitAtEnd(true);
    // The loop can end by returning a status or by a ProcessExit thrown from below it; both come
    // out as the same int, so a failing script does not end the test program.
    try {
      return RunMainLoop(s, &script);
    } catch (const platform::ProcessExit& exit) {
      return exit.code;
    }
  }
  std::string out;
  std::string object;
  test::HeadlessSystem h{800, 600};
  // Bound to the system inside h, so h must stay declared above it: members are initialised in the
  // order of declaration. The constructor's body uses s only after both exist.
  System& s = *h.system;
};

// Every saved file holds the square again, in its file's units, for the system's readers.
TEST(SaveScript, EveryFormatIntoTheOutputFolderReadsBackAsTheObject) {
  Session t("formats");
  // The upper-case extension checks that the format is chosen without regard to case, and the
  // absolute path that it is not put under the output folder.
  const std::string elsewhere = test::MakeTempDirectory("save_commands/formats-absolute") + "/abs.PLY";
  ASSERT_EQ(t.Run("frames 1\nsave a.obj\nsave b.stl\nsave c.asc\nsave d.3ds\nsave " + elsewhere + "\n"), 0);
  EXPECT_EQ(Names(t.out), (std::vector<std::string>{"a.obj", "b.stl", "c.asc", "d.3ds"}));
  EXPECT_EQ(t.s.output.written, (std::vector<std::string>{t.out + "/a.obj", t.out + "/b.stl", t.out + "/c.asc",
                                                          t.out + "/d.3ds", elsewhere}));
  // Five saves were made and the notice tells of the last one only.
  EXPECT_EQ(t.s.progress.notice(), "Saved abs.PLY in " + std::filesystem::path(elsewhere).parent_path().string());
  platform::Memory memory;
  for (const std::string& path : t.s.output.written) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(path);
    const std::optional<mesh::MeshStore> read = mesh::ReadObjectMesh(bytes, mesh::ObjectKindOf(bytes, path), memory);
    ASSERT_TRUE(read) << path;
    // An STL file stores three corners for each triangle, 2 x 3 = 6 here, so the reader has to
    // merge the shared ones to get back to 4. The assertion also guards the copy below, which
    // takes exactly 4 vertices from the raw pointer.
    ASSERT_EQ(read->vertex_count, 4u) << path;
    ASSERT_EQ(read->face_count, 2u) << path;
    // The square's own corners, not the fitted or drawn ones.
    std::vector<math::Vec3> corners(read->vertices.data(), read->vertices.data() + 4);
    // The corners are looked up by value, as the order of vertices may differ between formats.
    // Exact comparison works because 0 and 1 survive both text and binary floats unchanged.
    EXPECT_NE(std::find(corners.begin(), corners.end(), math::Vec3{1, 1, 0}), corners.end()) << path;
    EXPECT_NE(std::find(corners.begin(), corners.end(), math::Vec3{0, 0, 0}), corners.end()) << path;
  }
}

TEST(SaveScript, AFailedSaveStopsTheScriptNamingTheLineAndLeavesNoFile) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"save object.xyz", "not a format Varnel writes (.obj, .ply, .stl, .asc, .3ds)"},
      {"save missing/object.obj", "No such file or directory"},
      {"save .", "not a format Varnel writes"},
  };
  for (const Case& c : cases) {
    Session t("failure");
    // Capturing starts after the Session is built, so only the script's own messages are
    // collected; it must be ended in each round before the next capture begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.Run(std::string("frames 1\n") + c.line + "\nsave never.obj\n"), 2) << c.line;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 2: cannot save"), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(Names(t.out), std::vector<std::string>{}) << c.line;
    EXPECT_EQ(t.s.output.written, std::vector<std::string>{}) << c.line;
  }
}

TEST(SaveDialog, CtrlShiftSSavesWhereTheDialogSaysAndACancelSavesNothing) {
  Session t("dialog");
  // The answer, here `cancel` and below `open`, is given before the key that brings up the dialog,
  // so it is ready when the dialog asks.
  ASSERT_EQ(t.Run("frames 1\ncancel\nkey CTRL+SHIFT+S\nframes 1\n"), 0);
  EXPECT_EQ(Names(t.out), std::vector<std::string>{});
  // The second answer has an extension that cannot be written, yet the status stays 0: a save
  // refused after the dialog leaves a notice, whereas a failed `save` line stops the script with
  // 2.
  ASSERT_EQ(t.Run("open chosen.ply\nkey CTRL+SHIFT+S\nframes 1\nopen chosen.txt\nkey CTRL+SHIFT+S\nframes 1\n"), 0);
  EXPECT_EQ(Names(t.out), std::vector<std::string>{"chosen.ply"});
  EXPECT_EQ(t.s.progress.notice(), "Not saved: chosen.txt: not a format Varnel writes (.obj, .ply, .stl, .asc, .3ds)");
  // With no answer and no dialog program, a box says how to save instead.
  t.h.platform.SetNoDialogProgram(true);
  ASSERT_EQ(t.Run("key CTRL+SHIFT+S\nframes 1\n"), 0);
  ASSERT_FALSE(t.h.platform.errors_shown().empty());
  EXPECT_NE(t.h.platform.errors_shown().back().find("save PATH"), std::string::npos);
}

TEST(OutputFolder, SaveObjectFilesScreenshotsAndRelativeScriptPathsGoThere) {
  Session t("folder");
  const std::string absolute = test::MakeTempDirectory("save_commands/folder-absolute") + "/abs.png";
  ASSERT_EQ(t.Run("frames 1\npress \"save obj.\"\nkey CTRL+S\nscreenshot shot.png\nscreenshot " + absolute + "\n"), 0);
  const std::vector<std::string> names = Names(t.out);
  // Asserted first because the lines below index the list; being sorted, it has a known place for
  // every name.
  ASSERT_EQ(names.size(), 5u) << testing::PrintToString(names);
  EXPECT_EQ(names[0], "chunks.bin");
  EXPECT_EQ(names[1], "object.3ds");
  EXPECT_EQ(names[2], "object.asc");
  EXPECT_EQ(names[3], "shot.png");
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the name open.
  EXPECT_EQ(names[4].rfind("varnel-", 0), 0u) << names[4];
  EXPECT_TRUE(std::filesystem::exists(absolute));
  // The five files in the folder and the absolute screenshot, which is recorded too.
  EXPECT_EQ(t.s.output.written.size(), 6u);
}

TEST(StatsJson, TheBlocksFiguresAndTheReportAsOneObject) {
  Session t("stats");
  testing::internal::CaptureStdout();
  ASSERT_EQ(t.Run("frames 1\nstats json\npress \"Ma Coll Ed\"\npress \"Mesh rep.\"\nframes 1\nstats json\n"), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // Null means not worked out, as opposed to 0: collided_edges is null until "Ma Coll Ed" is
  // pressed and the report until "Mesh rep." is. The open square has 4 - 5 + 2 = 1 as its Euler
  // characteristic and its 4 boundary edges form one hole; genus and volume stay null for it.
  EXPECT_EQ(out,
            "{\"vertices\":4,\"faces\":2,\"unique_edges\":5,\"chunks\":1,\"collided_edges\":null,\"inside_vertices\":null,"
            "\"selected_chunk\":null,\"report\":null}\n"
            "{\"vertices\":4,\"faces\":2,\"unique_edges\":5,\"chunks\":1,\"collided_edges\":0,\"inside_vertices\":null,"
            "\"selected_chunk\":null,\"report\":{\"boundary_edges\":4,\"holes\":1,\"non_manifold_edges\":0,"
            "\"non_manifold_vertices\":0,\"watertight\":false,\"oriented\":true,\"euler_characteristic\":1,\"genus\":null,"
            "\"surface_area\":1,\"volume\":null,\"duplicate_faces\":0,\"degenerate_faces\":0}}\n");
}

// The folder is made at start-up, and one that cannot be written is refused there, before any
// object is read.
TEST(OutputFolder, MadeAtStartUpAndAnUnwritableOneRefusedThen) {
  const std::string dir = test::MakeTempDirectory("save_commands/startup");
  const std::string object = test::WriteTempFile("save_commands/startup/square.asc", test::kUnitSquareAsc);
  const test::ProgramRun made = test::RunVarnel({"--headless", "--out", dir + "/new/deeper", object});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/new/deeper"));
  const std::string file = test::WriteTempFile("save_commands/startup/a-file", "x");
  // A plain file in place of the folder, then a folder below that file: neither can be made, and
  // both give the same reason.
  for (const std::string& out : {file, file + "/below"}) {
    // The object does not exist either, so a start-up that read the object first would report that
    // instead; the last check makes sure it was not mentioned.
    const test::ProgramRun refused = test::RunVarnel({"--headless", "--out", out, "/nonexistent/object.3ds"});
    EXPECT_EQ(refused.exit_code, 2) << out;
    EXPECT_NE(refused.err.find("cannot write into the output folder " + out + ": Not a directory"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("Not an 3d object file"), std::string::npos) << refused.err;
  }
}

}  // namespace
}  // namespace varnel::app
