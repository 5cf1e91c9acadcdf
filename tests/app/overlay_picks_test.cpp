// Picks through the overlays the frame draws: a control point of the tea set under its marker
// starts the control-point drag on that point; a chunk marker under the cursor is the chunk a
// chunk tool acts on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "platform/key_codes.h"
#include "support/messages.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

struct Started {
  Started() : s(*h.system) {
    const std::string object = test::WriteTempFile("overlay_picks/square.asc", test::kUnitSquareAsc);
    StartUp(s, {std::uint16_t{1}, object});
    SetOption(s.panel, Turning::Stopped);
  }
  void Send(MessageKind kind, int x, int y) {
    WindowProcedure(s, test::MouseMessage(kind, x, y));
  }
  void Key(std::uint32_t key) {
    WindowProcedure(s, test::KeyMessage(key));
  }
  test::HeadlessSystem h{1024, 768};
  System& s;
};

TEST(OverlayPicks, ControlPointMarkerStartsTheDragOnItsPoint) {
  Started w;
  System& s = w.s;
  w.Key(vk::Letter('B'));  // "bezier sr." "pot"
  w.Key(vk::Letter('E'));  // "b.der.edit" "on"
  ASSERT_TRUE(s.panel.IsOn(Button::BDerEdit));
  RunFrame(s);
  // A control point whose marker lies inside the view and is the last drawn at its centre.
  const std::uint32_t n = s.bezier.control_point_count;
  ASSERT_GT(n, 0u);
  int found = -1;
  for (std::uint32_t i = 0; i < n && found < 0; ++i) {
    const math::Vec3 p = s.frame_geometry.control_points.points[i];
    const long x = std::lround(p.x), y = std::lround(p.y);
    if (x <= 5 || y <= 5 || x > s.layout.view_width - 4 || y > s.layout.view_height - 4) continue;
    if (s.arena.pick_buffer[static_cast<std::size_t>(y) * s.layout.view_width + static_cast<std::size_t>(x)] == i)
      found = static_cast<int>(i);
  }
  ASSERT_GE(found, 0);
  const math::Vec3 p = s.frame_geometry.control_points.points[static_cast<std::size_t>(found)];
  w.Send(MessageKind::LeftDown, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)) + 30);
  EXPECT_TRUE(s.edit.bezier_drag.active);
  EXPECT_EQ(s.edit.bezier_drag.grabbed_index, found);
  // Where nothing was drawn the PickBuffer holds "nothing": no drag starts.
  w.Send(MessageKind::LeftUp, 0, 0);
  w.Send(MessageKind::LeftDown, 2, 32);
  EXPECT_FALSE(s.edit.bezier_drag.active);
}

TEST(OverlayPicks, ChunkMarkerPicksTheChunkForTheTool) {
  Started w;
  System& s = w.s;
  ASSERT_EQ(s.mesh.chunk_count, 1u);
  s.panel.SetOn(Button::ShowChunk, true);
  RunFrame(s);
  // The square's two faces are one chunk: the marker at face 0's centroid carries chunk id 1.
  const math::Vec3 a = s.frame_geometry.screen_vertices[s.mesh.faces[0][0]], b = s.frame_geometry.screen_vertices[s.mesh.faces[0][1]],
             c = s.frame_geometry.screen_vertices[s.mesh.faces[0][2]];
  const int x = static_cast<int>(std::lround((a.x + b.x + c.x) * 0.333333f));
  const int y = static_cast<int>(std::lround((a.y + b.y + c.y) * 0.333333f));
  EXPECT_EQ(s.arena.pick_buffer[static_cast<std::size_t>(y) * s.layout.view_width + static_cast<std::size_t>(x)], 1u);
  SetOption(s.panel, ChunkDelete::Delete);
  w.Send(MessageKind::LeftDown, x, y + 30);
  EXPECT_EQ(s.mesh.face_count, 0u);  // the one chunk deleted: both faces gone
}

}  // namespace
}  // namespace varnel::app
