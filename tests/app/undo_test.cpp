// Undo and redo of the object: each kind of change (the table's commands, the chunk click edit,
// the loads, drops) is undone and redone with its statistics and its saved files byte for byte;
// a new change clears redo; a load that fails leaves the history as it was; drops of each kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/window_procedure.h"
#include "support/messages.h"
#include "support/asc_objects.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

// Two triangles apart (two chunks); vertex 3 lies on vertex 0, so the weld merges them.
//
//   2           6
//   | `.        | `.
//   0,3--1      4---5
constexpr char kUntidyAsc[] =
    "Tri-mesh, Vertices: 7 Faces: 3\n"
    "Vertex list:\n"
    "Vertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\nVertex 3: X:0.00001 Y:0 Z:0\n"
    "Vertex 4: X:3 Y:0 Z:0\nVertex 5: X:4 Y:0 Z:0\nVertex 6: X:3 Y:1 Z:0\n"
    "Face list:\n"
    "Face 0: A:0 B:1 C:2\nFace 1: A:1 B:3 C:2\nFace 2: A:4 B:5 C:6\n";

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Workbench {
  explicit Workbench(const std::string& name) : previous(std::filesystem::current_path()) {
    dir = test::MakeTempDirectory(name);
    std::filesystem::current_path(dir);
    object = test::WriteTempFile(name + "/untidy.asc", kUntidyAsc);
    StartUp(s, {std::uint16_t{1}, object});
    SetOption(s.panel, Turning::Stopped);  // every frame draws the same: the saved files compare
    s.view.zoom_factor *= 0.5f;            // the whole object inside the view (and the weld's area)
    RunFrame(s);
  }
  ~Workbench() { std::filesystem::current_path(previous); }

  void Send(platform::Message m) {
    WindowProcedure(s, m);
    RunFrame(s);
  }
  void Key(std::uint32_t key, std::uint8_t modifiers = 0) {
    Send(test::KeyMessage(key, modifiers));
  }
  void Click(int x, int y) {
    platform::Message down{MessageKind::LeftDown};
    down.x = x;
    down.y = y;
    Send(down);
    platform::Message up = down;
    up.kind = MessageKind::LeftUp;
    Send(up);
  }
  void Press(Button b) {
    const ControlButton& r = s.panel[b];
    Click(s.layout.view_width + (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Drop(const std::string& path, std::uint8_t modifiers = 0) {
    platform::Message m{MessageKind::Drop};
    m.path = path;
    m.modifiers = modifiers;
    Send(m);
  }
  // A click on chunk `chunk` as the pick buffer would name it under the cursor.
  void ClickChunk(std::uint32_t chunk) {
    const int x = s.layout.view_width / 2, y = s.layout.view_height / 2;
    s.arena.pick_buffer[static_cast<std::size_t>(y) * s.layout.view_width + static_cast<std::size_t>(x)] = chunk;
    Click(x, y + kTopBandHeight);
  }
  void Undo() { Key(vk::Letter('Z'), platform::kCtrlHeld); }
  void Redo() { Key(vk::Letter('Y'), platform::kCtrlHeld); }

  // The statistics and the three saved files: what the user sees of the object.
  std::string Seen() {
    std::string seen;
    for (const StatisticsText& t : StatisticsBlock(s)) seen += t.text + "\n";
    Key(vk::kF8);
    for (const char* name : {"object.asc", "object.3ds", "chunks.bin"}) seen += "--" + Bytes(dir + "/" + name);
    return seen;
  }

  std::filesystem::path previous;
  std::string dir, object;
  test::HeadlessSystem h{800, 600};
  System& s = *h.system;
};

struct ChangeCase {
  const char* label;  // the undo message's label
  void (*change)(Workbench&);
};

TEST(Undo, EveryKindOfChangeIsUndoneAndRedoneExactly) {
  const ChangeCase cases[] = {
      {"Rm red ver", [](Workbench& w) { w.Key(vk::Letter('Q')); }},
      {"cur object", [](Workbench& w) { w.Press(Button::CurObject); }},
      {"bezier sr.", [](Workbench& w) { w.Press(Button::BezierSr); }},
      {"do triang.", [](Workbench& w) { w.Press(Button::DoTriang); }},
      {"make serie", [](Workbench& w) { w.Press(Button::MakeSerie); }},
      {"Long pipe", [](Workbench& w) {
         w.Press(Button::LongPipe);  // "edit": the editor, the object unchanged
         w.Press(Button::LongPipe);  // "calc": the swept tube
       }},
      {"replace object", [](Workbench& w) {
         w.h.platform.QueueFileAnswer(test::WriteTempFile("undo_kinds/triangle.asc", test::kTriangleAsc));
         w.Key(vk::Letter('N'));
       }},
      {"append object", [](Workbench& w) {
         w.h.platform.QueueFileAnswer(test::WriteTempFile("undo_kinds/triangle.asc", test::kTriangleAsc));
         w.Key(vk::Letter('M'));
       }},
      {"replace object", [](Workbench& w) { w.Drop(test::WriteTempFile("undo_kinds/dropped.asc", test::kTriangleAsc)); }},
      {"Del. chunk", [](Workbench& w) {
         SetOption(w.s.panel, ChunkDelete::Delete);
         w.ClickChunk(1);
         SetOption(w.s.panel, ChunkDelete::Off);
       }},
      {"Invert chn", [](Workbench& w) {
         w.s.panel.SetOn(Button::InvertChn, true);
         w.ClickChunk(2);
         w.s.panel.SetOn(Button::InvertChn, false);
       }},
      {"Mirror ch.", [](Workbench& w) {
         w.s.panel.SetOn(Button::MirrorCh, true);
         w.ClickChunk(1);
         w.s.panel.SetOn(Button::MirrorCh, false);
       }},
  };
  for (const ChangeCase& c : cases) {
    Workbench w("undo_kinds");
    const std::string before = w.Seen();
    c.change(w);
    // One visible change, one step: the first Ctrl+Z gives the object back.
    ASSERT_EQ(w.s.history.undo_count(), 1u) << c.label;
    w.s.edit.selected_chunk = -1;  // a selection is not part of the object; undo drops it
    const std::string after = w.Seen();
    ASSERT_NE(after, before) << c.label << ": the change changed nothing";
    w.Undo();
    EXPECT_EQ(w.s.progress.notice(), std::string("Undo: ") + c.label);
    EXPECT_EQ(w.Seen(), before) << c.label;
    w.Undo();
    EXPECT_EQ(w.s.progress.notice(), "Nothing to undo") << c.label;
    EXPECT_EQ(w.Seen(), before) << c.label;
    w.Redo();
    EXPECT_EQ(w.s.progress.notice(), std::string("Redo: ") + c.label);
    EXPECT_EQ(w.Seen(), after) << c.label;
    w.Redo();
    EXPECT_EQ(w.s.progress.notice(), "Nothing to redo") << c.label;
  }
}

// The buttons that chose the object, and those of its marks, travel with it: undoing a change
// gives back the states they had before it, redoing it the states they had after it. Each is set
// on its own after the change, so a button missing from those that travel shows by name.
TEST(Undo, TheButtonsThatChoseTheObjectComeBackWithIt) {
  struct Travelling {
    Button button;
    std::uint8_t state;  // a state other than its start state
  };
  const Travelling buttons[] = {{Button::CurObject, 2}, {Button::BezierSr, 1}, {Button::LongPipe, 1},
                                {Button::MarkInVr, 1},  {Button::MaCollEd, 1}};
  for (const Travelling& t : buttons) {
    Workbench w("undo_buttons");
    const std::string label(w.s.panel[t.button].Label());
    const std::uint8_t start = w.s.panel.State(t.button);
    ASSERT_NE(start, t.state) << label;
    w.Key(vk::Letter('Q'));
    ASSERT_EQ(w.s.history.undo_count(), 1u) << label;
    w.s.panel.SetState(t.button, t.state);
    w.Undo();
    EXPECT_EQ(w.s.panel.State(t.button), start) << label;
    w.Redo();
    EXPECT_EQ(w.s.panel.State(t.button), t.state) << label;
  }
}

TEST(Undo, ANewChangeClearsRedoAndAFailedLoadLeavesTheHistory) {
  Workbench w("undo_redo_cleared");
  w.Key(vk::Letter('Q'));
  w.Drop(test::WriteTempFile("undo_redo_cleared/triangle.asc", test::kTriangleAsc));
  ASSERT_EQ(w.s.history.undo_count(), 2u);
  w.Undo();
  ASSERT_EQ(w.s.history.redo_count(), 1u);
  // A load that fails, commands with nothing to do: the history is as it was, redo included.
  w.h.platform.QueueFileAnswer(std::string("/nonexistent/object.3ds"));
  w.Key(vk::Letter('N'));
  w.Drop(w.dir + "/missing.asc");
  w.Key(vk::Letter('Q'));
  w.Key(vk::kPause);
  w.Press(Button::RmDeadTr);
  EXPECT_EQ(w.s.history.undo_count(), 1u);
  EXPECT_EQ(w.s.history.redo_count(), 1u);
  // A change clears redo.
  w.Drop(test::WriteTempFile("undo_redo_cleared/triangle.asc", test::kTriangleAsc), platform::kShiftHeld);
  EXPECT_EQ(w.s.history.redo_count(), 0u);
  w.Redo();
  EXPECT_EQ(w.s.progress.notice(), "Nothing to redo");
  // Ctrl+Shift+Z is redo too.
  w.Undo();
  w.Key(vk::Letter('Z'), platform::kCtrlHeld | platform::kShiftHeld);
  EXPECT_EQ(w.s.progress.notice(), "Redo: append object");
}

TEST(Drop, EachKindOfFile) {
  Workbench w("drop_kinds");
  const std::string triangle = test::WriteTempFile("drop_kinds/triangle.ASC", test::kTriangleAsc);
  w.Drop(triangle);  // replaces, as N does (the suffix in either case)
  EXPECT_EQ(w.s.mesh.vertex_count, 3u);
  w.Drop(triangle, platform::kShiftHeld);  // Shift: appends, as M does
  EXPECT_EQ(w.s.mesh.vertex_count, 6u);
  EXPECT_EQ(w.s.mesh.next_object_vertex_count, 3u);

  // A texture: a raw 512 x 512 file of one colour, as X loads it.
  std::vector<std::uint8_t> raw(512 * 512 * 3);
  for (std::size_t i = 0; i < raw.size(); i += 3) raw[i] = 0x40, raw[i + 1] = 0x80, raw[i + 2] = 0xC0;
  w.Drop(test::WriteTempBytes("drop_kinds/grey.raw", raw));
  EXPECT_EQ(w.s.images.main_texture[1234], 0x00C08040u);

  // Anything else: nothing changes and the strip says why.
  const std::uint32_t before = w.s.mesh.vertex_count;
  const std::size_t steps = w.s.history.undo_count();
  w.Drop(test::WriteTempFile("drop_kinds/notes.txt", "not a mesh"));
  EXPECT_EQ(w.s.progress.notice(), "Not an object (.3ds, .asc, .obj, .stl, .ply, .off, .gltf, .glb) or texture (.raw, .bmp): notes.txt");
  EXPECT_EQ(w.s.mesh.vertex_count, before);
  EXPECT_EQ(w.s.history.undo_count(), steps);
  // An object file that holds no object: nothing changes, as with N.
  w.Drop(test::WriteTempFile("drop_kinds/empty.3ds", ""));
  EXPECT_EQ(w.s.mesh.vertex_count, before);
  EXPECT_EQ(w.s.history.undo_count(), steps);
}

// A click that picks a chunk marker, with no chunk tool on and "edit mesh." off, selects the
// chunk and changes nothing of the object: no undo step. With "edit mesh." on, the press and
// release on a marker is the mesh edit's, and its bake is its one step.
TEST(Undo, AClickThatOnlyPicksAddsNoStep) {
  Workbench w("undo_pick_only");
  w.s.view.angle_y = 40;  // a turned view: taking the picture back through it is not exact
  w.s.view.angle_x = 25;
  RunFrame(w.s);
  w.ClickChunk(1);
  EXPECT_EQ(w.s.edit.selected_chunk, 1);
  EXPECT_EQ(w.s.edit.edit_selection, -1);
  EXPECT_EQ(w.s.history.undo_count(), 0u);
  w.Undo();
  EXPECT_EQ(w.s.progress.notice(), "Nothing to undo");

  SetOption(w.s.panel, procedural::EditMode::Vertices);
  const int x = w.s.layout.view_width / 2, y = w.s.layout.view_height / 2;
  w.s.arena.pick_buffer[static_cast<std::size_t>(y) * w.s.layout.view_width + static_cast<std::size_t>(x)] = 0;
  platform::Message m{MessageKind::LeftDown};
  m.x = x;
  m.y = y + kTopBandHeight;
  w.Send(m);
  m.kind = MessageKind::MouseMove;
  m.x += 20;
  w.Send(m);
  m.kind = MessageKind::LeftUp;
  w.Send(m);
  EXPECT_EQ(w.s.history.undo_count(), 1u);
  EXPECT_EQ(w.s.history.next_undo_label(), "edit mesh.");
}

// A drag of a tea-set control point, from the press to the release, is one undo step.
TEST(Undo, AControlPointDragIsOneStep) {
  Workbench w("undo_control_point");
  w.Press(Button::BezierSr);  // the teapot
  w.s.panel.SetOn(Button::BDerEdit, true);
  const std::string teapot = w.Seen();
  const std::size_t steps = w.s.history.undo_count();
  const auto plant = [&w](int x, int y, std::uint32_t id) {
    w.s.arena.pick_buffer[static_cast<std::size_t>(y - kTopBandHeight) * w.s.layout.view_width + static_cast<std::size_t>(x)] = id;
  };
  platform::Message m{MessageKind::LeftDown};
  m.x = 150;
  m.y = 200;
  plant(m.x, m.y, 7);
  WindowProcedure(w.s, m);
  ASSERT_TRUE(w.s.edit.bezier_drag.active);
  m.kind = MessageKind::MouseMove;
  for (int step = 1; step <= 3; ++step) {
    m.x = static_cast<std::int16_t>(150 + 10 * step);
    WindowProcedure(w.s, m);
  }
  m.kind = MessageKind::LeftDown;  // a second press while dragging keeps the drag and its step
  plant(m.x, m.y, 9);
  WindowProcedure(w.s, m);
  m.kind = MessageKind::LeftUp;
  w.Send(m);
  // The drag's step alone: with "edit mesh." off the release bakes nothing.
  ASSERT_EQ(w.s.history.undo_count(), steps + 1);
  EXPECT_NE(w.Seen(), teapot);
  w.Undo();
  EXPECT_EQ(w.s.progress.notice(), "Undo: b.der.edit");
  EXPECT_EQ(w.Seen(), teapot);
}

// The notice stays in the top band, right of the drawing model's name, frame after frame.
TEST(Undo, TheNoticeStaysInTheTopBand) {
  Workbench w("undo_notice");
  w.Key(vk::Letter('Q'));
  w.Undo();
  RunFrame(w.s);
  RunFrame(w.s);
  const platform::ClientSurface& surface = w.h.platform.Surface();
  test::GoldenPicture band;
  band.width = w.s.layout.view_width;
  band.height = kTopBandHeight;
  for (int y = 0; y < band.height; ++y)
    for (int x = 0; x < band.width; ++x) band.colour.push_back(surface.At(x, y));
  const std::uint32_t ink_or_paper = surface.At(10 + 8 * 37 + 1, 12);
  EXPECT_TRUE(ink_or_paper == 0x00FFFFFFu || ink_or_paper == 0u);
  EXPECT_EQ(test::CompareWithGolden("notice_undo_top_band",
                                    "the top band after a weld and Ctrl+Z: the model's name, then \"Undo: Rm re\" cut to the view",
                                    band),
            "");
  // Its frames over, the notice goes and its place shows the band's background again.
  for (int f = 0; f < Progress::kNoticeFrames; ++f) RunFrame(w.s);
  EXPECT_TRUE(w.s.progress.notice().empty());
  const std::uint32_t background = surface.At(5, 5);
  for (int x = 10 + 8 * 37; x < w.s.layout.view_width; ++x)
    for (int y = 0; y < kTopBandHeight; ++y) ASSERT_EQ(surface.At(x, y), background) << x << "," << y;
}

// The table marks every command that changes the object, and none that only changes a view,
// an option or a file. "Submit obj" only asks for the bake: the frame that bakes records it.
TEST(Undo, TheCommandTableMarksTheCommandsThatChangeTheObject) {
  const Button changes[] = {Button::DoDispl,  Button::DoTriang,  Button::CurObject, Button::BezierSr, Button::RmUnuVer,
                            Button::LongPipe, Button::LpSegsCn,  Button::LpQuality, Button::RmRedVer, Button::RmInsFac,
                            Button::SrchChunk, Button::SmInsEdg, Button::ClipFaces, Button::CropFront, Button::TesTivIe,
                            Button::RmTivNie, Button::RmDeadTr,  Button::RmCracks,  Button::FixNormV, Button::MakeSerie,
                            Button::SortChunk};
  for (const Button b : changes) EXPECT_TRUE(ChangesObject(static_cast<std::uint16_t>(b))) << static_cast<int>(b);
  const Button views[] = {Button::ZoomIn,  Button::ZoomOut, Button::TexMapp, Button::RanLight, Button::DrModel,
                          Button::SaveObj, Button::RandShd, Button::TexPlus, Button::TexMinus, Button::ZeroNext,
                          Button::MotBlur, Button::SubmitObj};
  for (const Button b : views) EXPECT_FALSE(ChangesObject(static_cast<std::uint16_t>(b))) << static_cast<int>(b);
}

// Through the headless program: the script's undo, redo and drop lines.
TEST(Undo, ScriptLines) {
  const std::string dir = test::MakeTempDirectory("undo_script");
  const std::string object = test::WriteTempFile("undo_script/untidy.asc", kUntidyAsc);
  const std::string triangle = test::WriteTempFile("undo_script/triangle.asc", test::kTriangleAsc);
  const std::string script = test::WriteTempFile(
      "undo_script/s.txt", "press \"run / stop\"\nkey F4\nkey F4\nkey F4\nframes 1\nstats\nkey Q\nframes 1\nstats\n"
                           "undo\nframes 1\nstats\nredo\nframes 1\nstats\ndrop " + triangle + "\nframes 1\nstats\n"
                           "drop shift " + triangle + "\nframes 1\nstats\nundo\nundo\nundo\nframes 1\nstats\n");
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "800x600", "--seed", "1", "--script", script, object}, dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> vertex_lines;
  std::size_t at = 0;
  while ((at = run.out.find("Vertices: ", at)) != std::string::npos) {
    vertex_lines.push_back(run.out.substr(at, run.out.find('\n', at) - at));
    ++at;
  }
  ASSERT_EQ(vertex_lines.size(), 7u) << run.out;
  EXPECT_EQ(vertex_lines[0], "Vertices: 7");
  EXPECT_EQ(vertex_lines[1], "Vertices: 6");  // vertices 0 and 3 welded
  EXPECT_EQ(vertex_lines[2], "Vertices: 7");  // undo
  EXPECT_EQ(vertex_lines[3], "Vertices: 6");  // redo
  EXPECT_EQ(vertex_lines[4], "Vertices: 3");  // the dropped triangle replaces the object
  EXPECT_EQ(vertex_lines[5], "Vertices: 6");  // and is appended to itself
  EXPECT_EQ(vertex_lines[6], "Vertices: 7");  // three undos: back before the weld
}

}  // namespace
}  // namespace varnel::app
