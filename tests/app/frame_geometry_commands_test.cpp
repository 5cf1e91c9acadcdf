// The commands that read the frame's geometry (screen positions, turned normals) when no frame
// has drawn the object since it changed: with "Ray shdows" on, or in the "Long pipe" editor, the
// main loop draws no frame of the object. Each such command must act on the object as it is now,
// seen as the last frame saw it: the same result as when a frame of the changed object was drawn
// in between.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/chunk_click_edits.h"
#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "mesh/object_writers.h"
#include "meshops/command_fixture.h"
#include "meshops/refresh.h"
#include "procedural/images.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

void Press(System& s, Button b) {
  AdvanceButton(s.panel, s.panel[b]);
  RunPendingCommand(s);
}

// How the main loop comes to draw no frame of the object.
enum class NoFrame { RayShadows, PipeEditor };

// What the command left: the object, its inside-vertex marks, and for "save obj." the file it
// wrote.
struct Outcome {
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
  std::vector<std::uint8_t> inside_marks;
  std::string file;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A small closed torus in an 800 x 600 window (a view of 400 x 528), the nodes model (a quick
// frame), turned a little, after one frame.
struct Window {
  explicit Window(NoFrame mode, const std::string& out) : s(*h.system) {
    h.platform.CreateMainWindow("", 800, 600);
    RelayoutView(s, 800, 570);
    math::FillSinCosTable(s.sin_cos);
    procedural::MakeStripeTexture(s.images);
    s.output.directory = out;
    s.view.zoom_factor = 120.0f;
    s.view.angle_x = 40;
    s.panel.SetState(Button::DrModel, 14);
    // The editor's frames set two of the angles from the mouse: the object's view must not turn
    // between its frames there.
    if (mode == NoFrame::PipeEditor) SetOption(s.panel, Turning::Stopped);
    const test::Generated torus = test::Torus(16, 8);
    test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
    meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
    RunFrame(s);
  }
  // The main loop draws no frame of the object from here on.
  void StopObjectFrames(NoFrame mode) {
    if (mode == NoFrame::RayShadows) {
      Press(s, Button::RayShdows);  // draws the ray-cast picture once
    } else {
      Press(s, Button::LongPipe);  // "edit"
      RunFrame(s);
    }
  }
  test::HeadlessSystem h{800, 600};
  System& s;
};

// One command that reads the frame's geometry: what it needs first, and how it runs.
struct Row {
  const char* name;
  void (*prepare)(System&);  // after the object's change, just before the command
  void (*run)(System&);
  // Whether the command changed anything, from the object before and the outcome.
  bool (*acted)(const Outcome& before, const Outcome& after);
};

bool Grew(const Outcome& before, const Outcome& after) { return after.faces.size() > before.faces.size(); }
bool Shrank(const Outcome& before, const Outcome& after) {
  return after.faces.size() < before.faces.size() || after.vertices.size() < before.vertices.size();
}
bool Moved(const Outcome& before, const Outcome& after) { return after.vertices != before.vertices; }
bool Turned(const Outcome& before, const Outcome& after) { return after.faces != before.faces; }
bool Marked(const Outcome& before, const Outcome& after) {
  return !after.inside_marks.empty() && after.inside_marks != before.inside_marks;
}
// The file's vertices are no single point: "Vertex i:" lines that differ after their number.
bool WroteDistinctVertices(const Outcome&, const Outcome& after) {
  std::set<std::string> positions;
  for (std::size_t at = after.file.find("Vertex "); at != std::string::npos; at = after.file.find("Vertex ", at + 1)) {
    const std::size_t colon = after.file.find(':', at), end = after.file.find('\n', at);
    if (colon != std::string::npos && end != std::string::npos) positions.insert(after.file.substr(colon, end - colon));
  }
  return positions.size() > 100;
}

void Nothing(System&) {}

// The visibility passes render views of their own from the object's positions: the fixtures
// give each something to do. One vertex mirrored through the centre into the far side of the
// tube, so that its edges cross faces there ("Ma Coll Ed" finds them).
void PierceTheTube(System& s) {
  const float n = static_cast<float>(s.mesh.vertex_count);
  math::Vec3 c{0, 0, 0};
  for (std::uint32_t v = 0; v < s.mesh.vertex_count; ++v) {
    c.x += s.mesh.vertices[v].x / n;
    c.y += s.mesh.vertices[v].y / n;
    c.z += s.mesh.vertices[v].z / n;
  }
  math::Vec3& p = s.mesh.vertices[0];
  p = {c.x - 0.9f * (p.x - c.x), c.y - 0.9f * (p.y - c.y), c.z - 0.9f * (p.z - c.z)};
  Press(s, Button::MaCollEd);
}
// The torus winds its faces inward: "fix norm V" turns round those it sees, on the object fitted
// into the unit cube its probe view shows.
void FitForProbeViews(System& s) { meshops::FitUnitCube(s.mesh.vertices.data(), s.mesh.vertex_count); }

const Row kRows[] = {
    {"save obj.", Nothing, [](System& s) { Press(s, Button::SaveObj); }, WroteDistinctVertices},
    {"make serie", Nothing, [](System& s) { Press(s, Button::MakeSerie); }, Grew},
    {"Rm red ver",
     [](System& s) { s.panel.SetState(Button::SetApTol, 11); },  // t = 24 pixels
     [](System& s) { Press(s, Button::RmRedVer); }, Shrank},
    {"do triang.", Nothing, [](System& s) { Press(s, Button::DoTriang); }, Grew},
    {"do triang. facing side", [](System& s) { SetOption(s.panel, FacingScope::Positive); },
     [](System& s) { Press(s, Button::DoTriang); }, Grew},
    {"do triang. target area",
     [](System& s) {
       SetOption(s.panel, TessellationTarget::TargetArea);
       s.view.texture_area_first = {0, 0};
       s.view.texture_area_second = {200, 600};
     },
     [](System& s) { Press(s, Button::DoTriang); }, Grew},
    {"Tes TIV IE",
     [](System& s) {
       // Every vertex inside, every edge collided: the split runs where the faces are seen.
       s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(s.mesh.vertex_count / 8 + 1);
       s.mesh.collided_edge_marks = s.memory.Obtain<std::uint8_t>(s.mesh.edge_count / 8 + 32);
       std::fill_n(s.mesh.collided_edge_marks.data(), s.mesh.edge_count / 8 + 32, std::uint8_t{0xFF});
       s.panel.SetOn(Button::MarkInVr, true);
       s.panel.SetOn(Button::MaCollEd, true);
       SetOption(s.panel, FacingScope::Positive);
     },
     [](System& s) { Press(s, Button::TesTivIe); }, Grew},
    {"Clip faces",
     [](System& s) {
       s.view.texture_area_first = {0, 0};
       s.view.texture_area_second = {200, 600};
     },
     [](System& s) { Press(s, Button::ClipFaces); }, Shrank},
    {"Crop front", Nothing, [](System& s) { Press(s, Button::CropFront); }, Shrank},
    {"do displ. facing side",
     [](System& s) {
       s.view.colour_key = 0;  // "set t. col" "blck": the stripes move every vertex they reach
       SetOption(s.panel, FacingScope::Positive);
     },
     [](System& s) { Press(s, Button::DoDispl); }, Moved},
    {"Mirror ch.", [](System& s) { s.panel.SetOn(Button::MirrorCh, true); },
     [](System& s) { RunChunkTool(s, 1); }, Grew},
    {"Sm ins edg", PierceTheTube, [](System& s) { Press(s, Button::SmInsEdg); }, Moved},
    {"fix norm V", FitForProbeViews, [](System& s) { Press(s, Button::FixNormV); }, Turned},
    {"Mark in vr", Nothing, [](System& s) { Press(s, Button::MarkInVr); }, Marked},
};

// The change of the object that comes before the command: a rebuild of the derived arrays, or a
// change of every position (a frame would have to be drawn again for either).
struct Change {
  const char* name;
  Button button;
};
const Change kChanges[] = {{"Rm cracks", Button::RmCracks}, {"Smooth", Button::Smooth}};

Outcome OutcomeOf(const System& s, const std::string& out) {
  Outcome o{test::VerticesOf(s.mesh), test::FacesOf(s.mesh), {}, {}};
  if (s.mesh.inside_vertex_marks) {
    const std::uint8_t* marks = s.mesh.inside_vertex_marks.data();
    o.inside_marks.assign(marks, marks + s.mesh.vertex_count / 8 + 1);
  }
  std::ifstream file(out + "/" + mesh::kAscObjectFileName, std::ios::binary);
  o.file.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return o;
}

// The command after the change with no frame between them, and after the change with a frame of
// the changed object drawn (and then no more frames: the command runs in the same mode).
Outcome RunSequence(const Row& row, NoFrame mode, Button change, bool frame_after_change, Outcome* before) {
  const std::string out = test::MakeTempDirectory(std::string("frame_geometry_commands/") + row.name +
                                                  (frame_after_change ? "/drawn" : "/stale"));
  Window w(mode, out);
  if (frame_after_change) {
    Press(w.s, change);
    if (mode == NoFrame::PipeEditor) RunFrame(w.s);  // the ray-cast picture is the other mode's frame
    w.StopObjectFrames(mode);
  } else {
    w.StopObjectFrames(mode);
    Press(w.s, change);
  }
  row.prepare(w.s);
  if (before) *before = OutcomeOf(w.s, out);
  row.run(w.s);
  return OutcomeOf(w.s, out);
}

TEST(FrameGeometryCommands, ActOnTheChangedObjectAsAFrameWouldShowIt) {
  for (const Row& row : kRows)
    for (const NoFrame mode : {NoFrame::RayShadows, NoFrame::PipeEditor})
      for (const Change& change : kChanges) {
        if (mode == NoFrame::PipeEditor && change.button != Button::RmCracks) continue;
        SCOPED_TRACE(std::string(row.name) + (mode == NoFrame::RayShadows ? ", Ray shdows, " : ", Long pipe edit, ") +
                     change.name);
        Outcome before;
        const Outcome drawn = RunSequence(row, mode, change.button, true, &before);
        ASSERT_TRUE(row.acted(before, drawn)) << "the command changes nothing here: the row shows nothing";
        EXPECT_TRUE(RunSequence(row, mode, change.button, false, nullptr) == drawn);
      }
}

}  // namespace
}  // namespace varnel::app
