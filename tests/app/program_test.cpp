// The program end to end in the headless backend: the command line, scripts, exit statuses and
// the screenshot.

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/script.h"
#include "platform/cpu.h"
#include "platform/platform.h"
#include "support/asc_objects.h"
#include "support/run_program.h"

namespace varnel::app {
namespace {

// Runs the built program with a command line and usually a script, then judges it from outside: by
// its exit status, its standard output and error, and the PNG files its script saved. Each of
// those scripts and objects is first written to a temporary folder and passed by path, and
// pictures are read back only once the exit status has been asserted. A seed and a fixed count of
// frames make two runs comparable pixel by pixel. The parser tests call ParseScriptLine and
// ParseCommandLine directly, so they check single values and messages without starting the
// program.
TEST(Program, HeadlessRunChangesTheAxisAndTakesAScreenshot) {
  const std::string dir = test::MakeTempDirectory("program_run");
  const std::string object = test::WriteTempFile("program_run/triangle.asc", test::kTriangleAsc);
  const std::string shot = dir + "/shot.png";
  // "rotary" is asked for on both sides of F12, so y followed by z in the output shows that the
  // key, and not the start-up, set the axis. The script also carries a whole-line comment and one
  // after a command.
  const std::string script = test::WriteTempFile("program_run/script.txt",
                                                 "# start, a few frames, F12, a screenshot, quit\n"
                                                 "frames 3\n"
                                                 "state \"rotary\"\n"
                                                 "key F12   # the rotation axis becomes z\n"
                                                 "frames 2\n"
                                                 "state \"rotary\"\n"
                                                 "state \"dr. model\"\n"
                                                 "stats\n"
                                                 "screenshot " + shot + "\n"
                                                 "quit\n"
                                                 "state \"rotary\"\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "1280x800", "--seed", "5", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The line after quit never runs: the loop ends at the quit message.
  EXPECT_EQ(run.out.substr(0, run.out.find("Unique")), "rotary=y\nrotary=z\ndr. model=4\n");
  // The comparison above cuts the output at the first "Unique", which begins the text `stats`
  // prints right after the last state line. These figures come after the cut, so they are searched
  // for by label.
  EXPECT_NE(run.out.find("Faces: "), std::string::npos);
  EXPECT_NE(run.out.find("Vertices: "), std::string::npos);
  const test::Picture picture = test::ReadPng(shot);
  // The size is asserted, not just expected, because the pixel positions below hold only for a
  // 1280 wide picture: 1280 less the 400 of the panel puts the panel's left edge at 880.
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 800);
  // The view is 880 wide: the panel starts there with "rotary"'s green outline.
  EXPECT_EQ(picture.At(880 + 2, 2), 0x0000FF00u);
  EXPECT_EQ(picture.At(880 + 85, 10), 0x0000FF00u);
  EXPECT_EQ(picture.At(5, 5), 0x00000014u);       // the top band's background colour
  EXPECT_EQ(picture.At(10, 10), 0x00FFFFFFu);     // the drawing model's name from (10, 10)
}

TEST(Program, Sse3BuildDrawsTheSamePicture) {
  const std::string dir = test::MakeTempDirectory("program_sse3");
  const std::string object = test::WriteTempFile("program_sse3/triangle.asc", test::kTriangleAsc);
  std::string pictures[2];
  const char* programs[2] = {VARNEL_PROGRAM, VARNEL_PROGRAM_SSE3};
  for (int i = 0; i < 2; ++i) {
    // The index in the name keeps the two pictures apart, while script.txt is simply rewritten for
    // the second program, after the first has ended.
    const std::string shot = dir + "/shot" + std::to_string(i) + ".png";
    const std::string script = test::WriteTempFile("program_sse3/script.txt", "frames 4\nscreenshot " + shot + "\n");
    // Object, seed, size and frame count are the same in both rounds, which leaves the program
    // itself as the only thing that can change the picture.
    const test::ProgramRun run = test::RunProgram(programs[i], {"--headless", "--size", "800x600", "--seed", "9",
                                                                "--script", script, object});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const test::Picture picture = test::ReadPng(shot);
    ASSERT_EQ(picture.width, 800);
    // Pixels are 32-bit values, hence the factor 4: 800 x 600 pixels become a string of 1,920,000
    // raw bytes, zeros included, since assign is given the length.
    pictures[i].assign(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size() * 4);
  }
  // EXPECT_TRUE over == reports a mismatch in one line; EXPECT_EQ would try to print both strings
  // of nearly two megabytes.
  EXPECT_TRUE(pictures[0] == pictures[1]);
}

// Forced onto the plain SSE2 path (VARNEL_NO_SSE42=1), the program offers only the 14 models of
// every processor: "dr. model" is back at its start after 14 presses of Space, and each of those
// models draws the same picture as on the processor's own path (which offers all 22 where the
// processor has SSE4.2). The object is stopped first, so that every picture shows one view.
TEST(Program, PlainSse2PathOffersFourteenModelsDrawnAsOnTheProcessorsPath) {
  const std::string dir = test::MakeTempDirectory("program_sse2");
  struct Run {
    const char* tag;
    std::vector<std::string> environment;
    int models;
  };
  // The second count is worked out here with HasSse42(), so the test has to run on the same
  // processor as the program. Without SSE4.2 both runs expect 14 models and the comparison below
  // is between two equal paths.
  const Run runs[2] = {{"plain", {"VARNEL_NO_SSE42=1"}, 14},
                       {"own", {"VARNEL_NO_SSE42=0"}, platform::HasSse42() ? 22 : 14}};
  // Indexed by run, then by model number. Only the 14 models both runs offer have a place; models
  // 14 to 21 of the longer run are still stepped through and have their state checked, but their
  // pictures are not compared.
  std::string pictures[2][14];
  for (int r = 0; r < 2; ++r) {
    const Run& run = runs[r];
    std::string text = "key F11\nframes 1\nstate \"dr. model\"\n";
    std::string expected = "dr. model=4\n";
    for (int i = 0; i < run.models; ++i) {
      // The program starts on model 4, so the first press gives 5. With 14 models the tenth press
      // (i = 9) wraps to 14 % 14 = 0 and the last (i = 13) gives 18 % 14 = 4, the start again.
      const int model = (5 + i) % run.models;
      const std::string shot = dir + "/" + run.tag + std::to_string(model) + ".png";
      // The file is named after the model and not after the press, because the two runs reach a
      // model at different times: model 0 comes at press 10 of 14 but at press 18 of 22.
      text += "key SPACE\nframes 2\nstate \"dr. model\"\nscreenshot " + shot + "\n";
      expected += "dr. model=" + std::to_string(model) + "\n";
    }
    const std::string script = test::WriteTempFile(std::string("program_sse2/") + run.tag + ".txt", text);
    const test::ProgramRun result =
        test::RunProgram(VARNEL_PROGRAM, {"--headless", "--size", "800x600", "--seed", "3", "--script", script,
                                          test::SourcePath("samples/torus.3ds")},
                         {}, run.environment);
    ASSERT_EQ(result.exit_code, 0) << run.tag << ": " << result.err;
    // The whole output is compared, so a skipped model, a wrong wrap or one extra line fails here,
    // before pictures are matched by a number that would then be wrong.
    EXPECT_EQ(result.out, expected) << run.tag;
    for (int model = 0; model < 14; ++model) {
      const test::Picture picture = test::ReadPng(dir + "/" + run.tag + std::to_string(model) + ".png");
      ASSERT_EQ(picture.width, 800) << run.tag << " " << model;
      pictures[r][model].assign(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size() * 4);
    }
  }
  for (int model = 0; model < 14; ++model) {
    EXPECT_TRUE(pictures[0][model] == pictures[1][model]) << "model " << model;
    // Equal pictures on both paths would also come from a program that changes the model's number
    // but goes on drawing the same one. Requiring each picture to differ from its predecessor
    // rules that out; model 0 has none to compare with.
    if (model > 0) {
      EXPECT_FALSE(pictures[0][model] == pictures[0][model - 1]) << "model " << model << " drew as the one before";
    }
  }
}

TEST(Program, ScriptEndingWithoutQuitQuitsAndTheDefaultSizeIsFullHd) {
  const std::string dir = test::MakeTempDirectory("program_default");
  const std::string object = test::WriteTempFile("program_default/triangle.asc", test::kTriangleAsc);
  // One screenshot line is the entire script, with neither frames nor quit. An exit status of 0
  // therefore shows that running out of lines ends the program normally, and the missing --size
  // leaves the default to decide the width.
  const std::string script = test::WriteTempFile("program_default/script.txt", "screenshot " + dir + "/s.png\n");
  const test::ProgramRun run = test::RunVarnel({"--headless", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(test::ReadPng(dir + "/s.png").width, 1920);
}

// Each case must end with a non-zero status and put the offending word, line number or limit on
// standard error. The cases differ only in their arguments and script; a valid object is supplied
// to all of them, so that it is not the object that fails.
TEST(Program, BadCommandLinesAndScriptsFailNamingTheCulprit) {
  const std::string object = test::WriteTempFile("program_bad/triangle.asc", test::kTriangleAsc);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* script;  // written to a file and passed with --script when not null
    const char* message;
  };
  const Case cases[] = {
      {"unknown option", {"--headless", "--frobnicate"}, nullptr, "--frobnicate"},
      {"bad size", {"--headless", "--size", "12by8"}, nullptr, "12by8"},
      // Below the layout's smallest window: the smallest size that works, not "Memory fail.".
      {"size 64 wide", {"--headless", "--size", "64x600"}, nullptr, "smallest size that works is 440x440"},
      {"size a pixel short", {"--headless", "--size", "439x440"}, nullptr, "smallest size that works is 440x440"},
      {"size 10 x 10", {"--headless", "--size", "10x10"}, nullptr, "smallest size that works is 440x440"},
      {"seed out of range", {"--headless", "--seed", "70000"}, nullptr, "70000"},
      {"option without value", {"--headless", "OBJECT", "--seed"}, nullptr, "--seed"},
      {"two object files without --headless", {"a.asc", "b.asc"}, nullptr, "needs --headless"},
      {"missing script", {"--headless", "--script", "/nonexistent/script.txt"}, nullptr, "/nonexistent/script.txt"},
      {"unknown script line", {"--headless"}, "frames 1\n\nfly away\n", "line 3"},
      {"unknown key", {"--headless"}, "key F13\n", "line 1"},
      {"label without quotes", {"--headless"}, "press rotary\n", "line 1"},
      {"no such button", {"--headless"}, "frames 1\npress \"warp drive\"\n", "warp drive"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    bool object_named = false;
    for (const std::string& a : c.args) {
      object_named |= a == "OBJECT";
      args.push_back(a == "OBJECT" ? object : a);
    }
    if (c.script) {
      args.push_back("--script");
      args.push_back(test::WriteTempFile("program_bad/script.txt", c.script));
    }
    // Appended only if the case did not place it already; for the case of two object files this
    // makes a third name, which changes nothing in the expected message.
    if (!object_named) args.push_back(object);
    const test::ProgramRun run = test::RunVarnel(args);
    EXPECT_NE(run.exit_code, 0) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
}

TEST(Program, HelpAndStartupReadError) {
  const test::ProgramRun help = test::RunVarnel({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  const test::ProgramRun version = test::RunVarnel({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // Compared as a whole, so the version line must be all that is printed. VARNEL_VERSION has to be
  // a string literal for the three pieces to join.
  EXPECT_EQ(version.out, "varnel " VARNEL_VERSION "\n");
  const test::ProgramRun missing = test::RunVarnel({"--headless", "/nonexistent/object.3ds"});
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.err.find("Not an 3d object file or read error."), std::string::npos);
  // Standard error also names the file and why it could not be used.
  const std::string text = test::WriteTempFile("program_read_error/notes.asc", "just some words\n");
  // A directory whose name ends in .3ds: the name looks like an object's, so the refusal has to
  // come from what the path is.
  const std::string dir = test::MakeTempDirectory("program_read_error/folder.3ds");
  const struct {
    std::string path;
    const char* reason;
  } reasons[] = {
      {"/nonexistent/object.3ds", "No such file or directory"},
      {text, "it holds no 3DS or ASC object"},
      {dir, "a directory"},
  };
  for (const auto& r : reasons) {
    const test::ProgramRun run = test::RunVarnel({"--headless", r.path});
    EXPECT_EQ(run.exit_code, 1) << r.path;
    EXPECT_NE(run.err.find("varnel: Not an 3d object file or read error.\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot read the object file " + r.path + ": " + r.reason), std::string::npos) << run.err;
  }
  // With no object named, the headless dialog has no answer: the start-up is cancelled.
  const test::ProgramRun cancelled = test::RunVarnel({"--headless"});
  // Cancelling counts as a normal end with status 0, unlike an unreadable object, which gives 1.
  EXPECT_EQ(cancelled.exit_code, 0);
}

// Checks what one script line parses to. For keys, a is the key code and b the held modifiers, 1
// for CTRL and 2 for SHIFT, so "SHIFT+CTRL+Z" gives 3 in either order; for mouse lines a and b are
// x and y, for sizes width and height, and for frames a is the count.
TEST(ScriptParser, LinesAndKeyNames) {
  struct Case {
    const char* text;
    bool ok;
    ScriptLine::Kind kind;
    std::int32_t a, b;
  };
  using K = ScriptLine::Kind;
  // The limits stand in pairs: F12 is 0x70 + 11 = 0x7B while F0 is refused, and a size of 16384
  // passes while 16385 does not. In rows marked false the kind and the numbers are only fillers
  // and are never compared.
  const Case cases[] = {
      {"key F1", true, K::Key, 0x70, 0},       {"key F12", true, K::Key, 0x7B, 0},
      {"key TAB", true, K::Key, 0x09, 0},      {"key 0x1E", true, K::Key, 0x1E, 0},
      {"key Q", true, K::Key, 'Q', 0},         {"key ADD", true, K::Key, 0x6B, 0},
      {"key F0", false, K::Key, 0, 0},         {"key 0x100", false, K::Key, 0, 0},
      {"key CTRL+Z", true, K::Key, 'Z', 1},    {"key SHIFT+CTRL+Z", true, K::Key, 'Z', 3},
      {"key CTRL+SHIFT+0x1E", true, K::Key, 0x1E, 3}, {"key SHIFT+F1", true, K::Key, 0x70, 2},
      {"key CTRL+", false, K::Key, 0, 0},      {"key CTRL+F13", false, K::Key, 0, 0},
      {"key ctrl+Z", false, K::Key, 0, 0},     {"key CTRL+ Z", false, K::Key, 0, 0},
      {"click 300 -5", true, K::Click, 300, -5}, {"rclick 1 2", true, K::RightClick, 1, 2},
      {"down 300 300", true, K::Down, 300, 300}, {"move 310 290", true, K::Move, 310, 290},
      {"rup 4 4", true, K::RightUp, 4, 4},     {"click 300", false, K::Click, 0, 0},
      {"frames 10", true, K::Frames, 10, 0},   {"frames -1", false, K::Frames, 0, 0},
      {"size 800 600", true, K::Size, 800, 600}, {"size 0 600", false, K::Size, 0, 0},
      {"size 16384 16384", true, K::Size, 16384, 16384}, {"size 16385 600", false, K::Size, 0, 0},
      {"size 32767 32767", false, K::Size, 0, 0}, {"notice", true, K::Notice, 0, 0},
      {"quit now", false, K::Quit, 0, 0},      {"  stats  # comment", true, K::Stats, 0, 0},
  };
  for (const Case& c : cases) {
    // The 7 is the line number the caller passes in; the parser sees only one line and must repeat
    // that number in its message.
    const ParsedLine parsed = ParseScriptLine(c.text, 7);
    EXPECT_EQ(parsed.error.empty(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_NE(parsed.error.find("line 7"), std::string::npos) << c.text;
      continue;
    }
    ASSERT_TRUE(parsed.line) << c.text;
    EXPECT_EQ(parsed.line->kind, c.kind) << c.text;
    EXPECT_EQ(parsed.line->a, c.a) << c.text;
    EXPECT_EQ(parsed.line->b, c.b) << c.text;
  }
  // The label comes back without its quotes and otherwise unchanged, with the space, '&' and '|'
  // as ordinary characters.
  const ParsedLine press = ParseScriptLine("press \"t&d wh|pos\"", 1);
  ASSERT_TRUE(press.line);
  EXPECT_EQ(press.line->text, "t&d wh|pos");
  // A comment after a quoted label; a '#' inside the quotes belongs to the label.
  const ParsedLine commented = ParseScriptLine("press \"Rm cracks\"  # split the long edges", 1);
  ASSERT_TRUE(commented.line) << commented.error;
  EXPECT_EQ(commented.line->text, "Rm cracks");
  const ParsedLine hash = ParseScriptLine("press \"a#b\" # c", 1);
  ASSERT_TRUE(hash.line) << hash.error;
  EXPECT_EQ(hash.line->text, "a#b");
  // Having nothing to run is not a failure: a comment yields no line, and an empty text sets no
  // error. A caller has to look at the error, not at the missing line, to tell a bad line from a
  // blank one.
  EXPECT_FALSE(ParseScriptLine("# only a comment", 1).line);
  EXPECT_TRUE(ParseScriptLine("", 1).error.empty());
}

// A chain of three million prefixes is read in one pass: erasing each prefix from the front of the
// rest would move some 50 terabytes, minutes of work.
TEST(ScriptParser, LongModifierChain) {
  std::string chain;
  // Half the prefixes have 5 characters and half 6, which makes the chain 16.5 million characters
  // long.
  for (int i = 0; i < 3000000; ++i) chain += i % 2 == 0 ? "CTRL+" : "SHIFT+";
  const ParsedLine held = ParseScriptLine("key " + chain + "S", 3);
  // Only the first 80 characters of the error are shown, so that a failure cannot print the whole
  // chain.
  ASSERT_TRUE(held.line) << held.error.substr(0, 80);
  EXPECT_EQ(held.line->kind, ScriptLine::Kind::Key);
  EXPECT_EQ(held.line->a, 'S');
  // Repeating a modifier sets the same bit again, so 1.5 million of each still give just the two
  // flags.
  EXPECT_EQ(held.line->b, platform::kCtrlHeld | platform::kShiftHeld);
  // The same chain with a bad name at its very end: the error path must get through all the
  // prefixes too, and still blame the key name.
  const ParsedLine unknown = ParseScriptLine("key " + chain + "F13", 4);
  EXPECT_FALSE(unknown.line);
  EXPECT_NE(unknown.error.find("line 4: unknown key name"), std::string::npos);
}

TEST(CommandLine, OptionsAndObjectFile) {
  std::string error;
  const auto line = ParseCommandLine({"--headless", "--size", "800x600", "--seed", "0", "--script", "s", "obj.3ds"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->size, std::make_pair(800, 600));
  // Zero is a seed like any other and must come through as the given value.
  EXPECT_EQ(line->seed, std::uint16_t{0});
  EXPECT_EQ(line->script, "s");
  EXPECT_EQ(line->object_files, std::vector<std::string>{"obj.3ds"});
}

}  // namespace
}  // namespace varnel::app

namespace varnel::app {
namespace {

// The smallest --size works, and a client shrunk far below it (a size message of 10 x 10 once
// made the panel blit copy a negative length and corrupt the heap) keeps drawing, clipped, and
// comes back whole when it grows again.
TEST(Program, SmallestSizeAndClientsBelowIt) {
  const std::string dir = test::MakeTempDirectory("program_small");
  const std::string object = test::WriteTempFile("program_small/triangle.asc", test::kTriangleAsc);
  const std::string smallest = test::WriteTempFile("program_small/smallest.txt", "frames 2\nscreenshot " + dir + "/smallest.png\n");
  const test::ProgramRun at_smallest = test::RunVarnel({"--headless", "--size", "440x440", "--seed", "1", "--script", smallest, object});
  ASSERT_EQ(at_smallest.exit_code, 0) << at_smallest.err;
  EXPECT_EQ(test::ReadPng(dir + "/smallest.png").width, 440);

  // A size line may go below the minimum that --size enforces, down to 1 x 1. The steps make the
  // client too small both ways, then too low only (500 x 10), then too narrow only (10 x 900), and
  // the click and the key arrive while it is still 10 wide, so input is handled at such a size as
  // well as drawing.
  const std::string script = test::WriteTempFile(
      "program_small/shrink.txt", "frames 1\nsize 10 10\nframes 2\nscreenshot " + dir + "/tiny.png\n"
                                  "size 1 1\nframes 1\nsize 500 10\nframes 1\nsize 10 900\nclick 5 5\nkey SPACE\nframes 1\n"
                                  "size 800 600\nframes 2\nscreenshot " + dir + "/again.png\nstats\n");
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "800x600", "--seed", "1", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const test::Picture tiny = test::ReadPng(dir + "/tiny.png");
  // The screenshot follows the client's present size, not the 800x600 the program was started
  // with.
  EXPECT_EQ(tiny.width, 10);
  EXPECT_EQ(tiny.height, 10);
  const test::Picture again = test::ReadPng(dir + "/again.png");
  ASSERT_EQ(again.width, 800);
  ASSERT_EQ(again.height, 600);
  EXPECT_EQ(again.At(400 + 2, 2), 0x0000FF00u);  // the panel, 400 wide, right of a 400-wide view
  // The triangle's single face is still counted after all the resizing, so the object came through
  // it along with the picture.
  EXPECT_NE(run.out.find("Faces: 1"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace varnel::app
