// The second page end to end: a script presses its buttons on the sample cube (side 200 in its
// file) and reads the report through `stats`.

#include <gtest/gtest.h>

#include <string>

#include "../support/run_program.h"

namespace varnel::app {
namespace {

std::string RunScript(const std::string& name, const std::string& lines) {
  const std::string script = test::WriteTempFile("repairs_" + name + "/script.txt", lines);
  const test::ProgramRun run = test::RunVarnel(
      {"--headless", "--size", "1024x768", "--seed", "1", "--script", script, VARNEL_SOURCE_DIR "/samples/cube.3ds"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out;
}

TEST(RepairCommands, TheReportShowsInStatsUntilTheObjectChanges) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> present, absent;
  };
  const std::string report = "frames 1\npress \"Mesh rep.\"\n";
  const std::vector<Case> cases = {
      // In the file's units: side 200, whatever the fit did (the fitted floats keep six digits).
      {"report", report + "stats\n",
       {"Faces: 12", "Boundary edges: 0", "Holes: 0", "Watertight: yes", "Oriented: yes", "Euler characteristic: 2",
        "Genus: 0", "Surface area: 240000.0\n", "Volume: 800000", "Duplicate faces: 0", "Degenerate faces: 0"},
       {}},
      {"no report before the press", "frames 1\nstats\n", {"Faces: 12"}, {"Boundary edges:"}},
      // Nothing to remove: the object stays, and so does the report.
      {"a command that cannot act", report + "press \"Rm dup fac\"\nstats\n", {"Watertight: yes"}, {}},
      {"a change takes it away", report + "press \"Smooth\"\nstats\n", {"Faces: 12"}, {"Watertight:"}},
      {"so does an undo", report + "press \"Smooth\"\npress \"Mesh rep.\"\nundo\nstats\n", {"Faces: 12"}, {"Genus:"}},
      // After a decimation to a half and a refit the units are still the file's.
      {"decimated, the units kept", "frames 1\npress \"Decimate\"\npress \"Mesh rep.\"\nstats\nstate \"dec. ratio\"\n",
       {"dec. ratio=1/2"}, {"Surface area: 0."}},
      // Edge collapses alone would leave no face of the cube at a tenth, and two back to back at
      // a quarter: the smallest closed surface stays.
      {"decimated to a tenth, still closed",
       "frames 1\npress \"dec. ratio\"\npress \"dec. ratio\"\npress \"Decimate\"\npress \"Mesh rep.\"\nstats\n",
       {"Faces: 4\n", "Watertight: yes", "Genus: 0", "Duplicate faces: 0", "Degenerate faces: 0"}, {}},
      {"the page key and the states", "key F10\nframes 1\npress \"hole size\"\nstate \"hole size\"\npress \"smooth it.\"\nstate \"smooth it.\"\n",
       {"hole size=128", "smooth it.=20"}, {}},
  };
  for (const Case& c : cases) {
    const std::string out = RunScript(std::to_string(&c - cases.data()), c.script);
    for (const std::string& p : c.present) EXPECT_NE(out.find(p), std::string::npos) << c.name << ": " << p << "\n" << out;
    for (const std::string& a : c.absent) EXPECT_EQ(out.find(a), std::string::npos) << c.name << ": " << a << "\n" << out;
  }
}

}  // namespace
}  // namespace varnel::app
