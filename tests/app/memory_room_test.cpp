// The memory budget in the program: every command that grows the object stays within what it
// said it needs; past the budget it changes nothing, says so and obtains nothing; the undo
// history gives way to it, oldest state first; the growth sequences that once ended in the
// kernel's OOM killer end with the object intact, in a test system and in the program under an
// address-space limit; a view larger than the budget keeps its size.

#include "app/memory_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "app/control_panel.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "mesh/mesh_history.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "procedural/bezier_patches.h"
#include "procedural/long_pipe.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// An 800 x 600 window showing the object after one frame, within `budget` bytes (0: the system's).
struct Started {
  explicit Started(const test::Generated& object, std::uint64_t budget = 0) : s(*h.system) {
    if (budget != 0) SetMemoryBudget(s, platform::MemoryBudget::Explicit(budget));
    h.platform.CreateMainWindow("", 800, 600);
    RelayoutView(s, 800, 570);
    math::FillSinCosTable(s.sin_cos);
    procedural::ConvertPatchIndexTables(s.bezier);
    procedural::MakePipeRing(s.pipe, PipeSegmentsState(s.panel));
    s.view.zoom_factor = 264.0f;
    test::SetMesh(s.mesh, s.memory, object.vertices, object.faces);
    meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
    s.file_object = {s.mesh.vertex_count, s.mesh.face_count};
    RunFrame(s);
  }
  // A click on the button and the frame after it.
  void Press(Button b) {
    AdvanceButton(s.panel, s.panel[b]);
    RunPendingCommand(s);
    RunFrame(s);
  }
  test::HeadlessSystem h{800, 600};
  System& s;
};

// A sphere with some faces taken out: holes for "Fill holes".
test::Generated Holed(test::Generated g) {
  std::vector<mesh::Face> kept;
  for (std::size_t f = 0; f < g.faces.size(); ++f)
    if (f % 97 != 5) kept.push_back(g.faces[f]);
  g.faces = kept;
  return g;
}

// Every face's corners are vertices of the object.
bool Intact(const mesh::MeshStore& mesh) {
  if (mesh.face_count == 0 || !mesh.faces.holds(mesh.face_count) || !mesh.vertices.holds(mesh.vertex_count))
    return false;
  for (std::uint32_t f = 0; f < mesh.face_count; ++f)
    for (int k = 0; k < 3; ++k)
      if (mesh.faces[f][k] >= mesh.vertex_count) return false;
  return true;
}

// Each growing command on objects of two sizes: the most the Memory held while it ran and while
// the next frame drew stays within what the command said it needs, with its undo copy.
TEST(MemoryRoom, GrowingCommandsStayWithinWhatTheyNeed) {
  const struct {
    Button button;
    std::uint8_t state;  // set first (255: as it is); the click then advances it
  } kCommands[] = {
      {Button::DoTriang, 255}, {Button::MakeSerie, 255}, {Button::RmCracks, 255}, {Button::DoDispl, 255},
      {Button::FillHoles, 255}, {Button::Decimate, 255}, {Button::Smooth, 255}, {Button::OrientTop, 255},
      {Button::RmDupFac, 255}, {Button::CurObject, 0},  {Button::BezierSr, 0},  {Button::LongPipe, 1},
  };
  for (const test::Generated& object : {Holed(test::Sphere(24, 32)), Holed(test::Sphere(150, 200))}) {
    for (const auto& c : kCommands) {
      Started w(object);
      System& s = w.s;
      const std::string label(s.panel[c.button].Label());
      if (c.state != 255) s.panel.SetState(c.button, c.state);
      // The need is taken as the command takes it: with the button's new state.
      AdvanceButton(s.panel, s.panel[c.button]);
      const std::optional<Growth> growth = CommandGrowth(s, static_cast<std::uint16_t>(c.button));
      ASSERT_TRUE(growth) << label;
      const std::uint64_t copy = mesh::MeshStoreBytes(s.mesh) + 16 * platform::Memory::Charge(0);
      const std::uint64_t before = s.memory.held();
      s.memory.ResetPeak();
      RunPendingCommand(s);
      RunFrame(s);
      const std::uint64_t used = s.memory.peak() - before;
      EXPECT_LE(used, growth->bytes + copy) << label << " on " << object.faces.size() << " faces";
      EXPECT_TRUE(Intact(s.mesh)) << label << " on " << object.faces.size() << " faces";
    }
  }
}

// Past the budget a command obtains nothing, changes nothing (the history neither), says so in
// the top band and is counted; the object can still be undone.
TEST(MemoryRoom, ARefusedCommandChangesAndObtainsNothing) {
  Started w(test::Sphere(24, 32), 48 * kMiB);
  System& s = w.s;
  platform::Memory aside;  // the copies the test compares with, outside the budget
  mesh::MeshStore before;
  std::size_t undo = 0, history_bytes = 0, held = 0;
  int presses = 0;
  for (; presses < 8 && MemoryRefusals(s) == 0; ++presses) {
    before = mesh::CopyMeshStore(s.mesh, aside);
    undo = s.history.undo_count();
    history_bytes = s.history.bytes();
    held = s.memory.held();
    s.memory.ResetPeak();
    AdvanceButton(s.panel, s.panel[Button::DoTriang]);
    RunPendingCommand(s);
  }
  ASSERT_EQ(MemoryRefusals(s), 1u) << "48 MB held " << presses << " splits";
  ASSERT_GE(presses, 3) << "the first splits fit";
  EXPECT_EQ(s.memory.peak(), held) << "nothing was obtained";
  EXPECT_TRUE(mesh::MeshStoresEqual(s.mesh, before));
  EXPECT_EQ(s.history.undo_count(), undo);
  EXPECT_EQ(s.history.bytes(), history_bytes);
  const std::string notice = s.progress.notice();
  EXPECT_EQ(notice.rfind("Not enough memory for do triang.: " + std::to_string(4 * before.face_count) + " faces need ", 0),
            0u)
      << notice;
  EXPECT_EQ(notice.substr(notice.size() - 5), " free") << notice;
  ASSERT_TRUE(s.history.Undo(s.mesh));
  EXPECT_EQ(s.mesh.face_count, before.face_count / 4);
}

// The history gives way to a command, oldest state first, as far as the command needs.
TEST(MemoryRoom, TheHistoryGivesWayOldestFirst) {
  Started w(test::Sphere(40, 60));
  System& s = w.s;
  for (int i = 0; i < 6; ++i) w.Press(Button::Smooth);  // six states of the object's size
  ASSERT_EQ(s.history.undo_count(), 6u);
  // A budget that leaves the split room only once half the states have gone.
  AdvanceButton(s.panel, s.panel[Button::DoTriang]);
  const std::uint64_t need = CommandGrowth(s, static_cast<std::uint16_t>(Button::DoTriang))->bytes;
  const std::uint64_t states = s.history.bytes();
  SetMemoryBudget(s, platform::MemoryBudget::Explicit(s.memory.held() + need - states / 2));
  s.history.SetBudget(SIZE_MAX);  // the share of the budget is not what this test is about
  RunPendingCommand(s);
  EXPECT_EQ(MemoryRefusals(s), 0u) << s.progress.notice();
  EXPECT_EQ(s.mesh.face_count, 4u * 2 * 60 * 39);
  EXPECT_GE(s.history.undo_count(), 1u);
  EXPECT_LE(s.history.undo_count(), 4u) << "the oldest states gave way";
  EXPECT_EQ(*s.history.next_undo_label(), "do triang.");
}

// "do triang." thirty times, and "make serie" and "do triang." in turns: the growth stops at the
// budget with the object intact and a message; the run goes on.
TEST(MemoryRoom, GrowthSequencesStopAtTheBudget) {
  const struct {
    const char* name;
    std::vector<Button> presses;
  } kSequences[] = {
      {"do triang. thirty times", std::vector<Button>(30, Button::DoTriang)},
      {"make serie and do triang. in turns", [] {
         std::vector<Button> b;
         for (int i = 0; i < 15; ++i) b.insert(b.end(), {Button::MakeSerie, Button::DoTriang});
         return b;
       }()},
  };
  for (const auto& sequence : kSequences) {
    Started w(test::Sphere(12, 16), 64 * kMiB);
    System& s = w.s;
    for (const Button b : sequence.presses) w.Press(b);
    EXPECT_TRUE(Intact(s.mesh)) << sequence.name;
    EXPECT_GT(MemoryRefusals(s), 0u) << sequence.name;
    EXPECT_EQ(s.progress.last_notice().rfind("Not enough memory for ", 0), 0u) << s.progress.last_notice();
    EXPECT_LE(s.memory.peak(), 64 * kMiB) << sequence.name;
    // The object still draws and still changes.
    w.Press(Button::RmUnuVer);
    EXPECT_TRUE(Intact(s.mesh)) << sequence.name;
  }
}

// The same sequences in the program on the samples, under an address-space limit where the
// sanitizer's allocator allows one, else with --memory-limit: exit status 0, the object as it
// was before the refused step, and the message.
TEST(MemoryRoom, TheProgramKeepsItsObjectUnderALimit) {
  std::string thirty, turns;
  for (int i = 0; i < 30; ++i) thirty += "key T\n";
  for (int i = 0; i < 15; ++i) turns += "press \"make serie\"\nkey T\n";
  const struct {
    const char* sample;
    std::string script;
    std::string faces_prefix;  // the stats line's start: a count of faces the sequence reaches
  } kRuns[] = {
      {"samples/sphere.asc", thirty + "notice\nstats\n", "Faces: "},
      {"samples/torus.3ds", turns + "notice\nstats\n", "Faces: "},
  };
  const bool limit_address_space = !platform::kPoisonsMemory && std::filesystem::exists("/usr/bin/prlimit");
  for (const auto& run : kRuns) {
    const std::string script = test::WriteTempFile("memory_room/script.txt", run.script);
    std::vector<std::string> args = {"--headless", "--threads", "2", "--size", "640x480", "--seed", "1",
                                     "--script",   script,      test::SourcePath(run.sample)};
    test::ProgramRun result;
    if (limit_address_space) {
      args.insert(args.begin(), {"--as=600000000", VARNEL_PROGRAM});
      result = test::RunProgram("/usr/bin/prlimit", args);
    } else {
      args.insert(args.begin(), {"--memory-limit", "64M"});
      result = test::RunVarnel(args);
    }
    EXPECT_EQ(result.exit_code, 0) << run.sample << "\n" << result.err;
    EXPECT_NE(result.out.find("notice=Not enough memory for do triang.: "), std::string::npos) << result.out;
    const std::size_t at = result.out.find("\nFaces: ");
    ASSERT_NE(at, std::string::npos) << result.out;
    const std::uint64_t faces = std::stoull(result.out.substr(at + 8));
    EXPECT_GT(faces, 100000u) << run.sample << ": the object grew before the budget stopped it";
  }
}

// A view whose planes do not fit the budget keeps its size, with a message; a window past the
// largest layout is laid out at it.
TEST(MemoryRoom, AViewTooLargeForTheBudgetKeepsItsSize) {
  Started w(test::Sphere(8, 8), 32 * kMiB);
  System& s = w.s;
  const Layout before = s.layout;
  RelayoutView(s, 16000, 16000);
  EXPECT_EQ(s.layout.view_width, before.view_width);
  EXPECT_EQ(s.layout.view_height, before.view_height);
  EXPECT_EQ(MemoryRefusals(s), 1u);
  EXPECT_EQ(s.progress.notice().rfind("Not enough memory for a view of 15600 x 15956: its planes need ", 0), 0u)
      << s.progress.notice();
  RunFrame(s);  // and the frame still draws in the planes it has
  RelayoutView(s, 700, 500);  // a smaller one is taken
  EXPECT_EQ(s.layout.view_width, 300);

  Started large(test::Sphere(8, 8));
  RelayoutView(large.s, 20000, 600);
  EXPECT_EQ(large.s.layout.window_width, kLargestLayoutWidth);
  EXPECT_EQ(large.s.layout.view_width, kLargestLayoutWidth - 400);
}

}  // namespace
}  // namespace varnel::app
