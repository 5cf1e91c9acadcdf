// The thumbnail: the start-up's steps that the drawing needs (layout, planes, lights, the object),
// then one "Gouraud Shading" frame and the PNG.

#include "app/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/object_loading.h"
#include "app/panel_font.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "meshops/refresh.h"
#include "platform/headless_platform.h"
#include "procedural/lights.h"
#include "render/drawing_models.h"
#include "render/frame_render.h"

namespace varnel::app {

namespace {

constexpr int kThumbnailModel = static_cast<int>(render::DrawingModel::Gouraud);
// A view from a little to the side and above, so that the object shows its depth.
constexpr std::uint32_t kAngleY = 32;  // in 256ths of a turn
constexpr std::uint32_t kAngleX = 16;
// The share of the picture's half-width the object's farthest vertex reaches.
constexpr float kFill = 0.96f;

}  // namespace

std::optional<platform::ImageView> DrawThumbnail(System& system, int size, const std::string& input, std::string& error) {
  const int view = (size + 3) / 4 * 4;
  // The layout rule rounds W and H down to multiples of 4, then gives the view W - 400 by H - 70
  // rounded down again: H = view + 72 makes it view x view.
  ApplyLayoutRule(system.layout, static_cast<std::uint32_t>(view + kPanelWidth), static_cast<std::uint32_t>(view + 72));
  ReserveRenderArena(system.arena, system.memory, static_cast<std::size_t>(view) * view);
  system.layout.processor_count = system.workers.Threads();
  system.view.angle_y = kAngleY;
  system.view.angle_x = kAngleX;
  math::FillSinCosTable(system.sin_cos);
  procedural::NormaliseLightRecords(system.lights);
  procedural::NormaliseLightTable(system.lights);
  procedural::BuildSphereLightMap(system.lights, system.images);
  procedural::ComputeLightPositions(system.lights);

  const LoadedObject loaded = LoadObjectFileFrom(system, input, false);
  if (!loaded.loaded()) {
    // The reason alone: the caller names the file with its whole path.
    error = loaded.reason.empty() ? "it holds no object" : loaded.reason;
    return std::nullopt;
  }
  // The frame reads the face and vertex normals; nothing else derived is drawn.
  platform::NoProgress quiet;
  platform::Services services{system.memory, quiet, system.workers};
  meshops::RefreshMovedVertices(system.mesh, services, CurrentTextureMapping(system));
  // The view is orthographic: the object turned any way stays within its farthest vertex's
  // distance from the centre, which the zoom puts just inside the picture's edge.
  float farthest = 0;
  for (std::uint32_t v = 0; v < system.mesh.vertex_count; ++v) {
    const math::Vec3& p = system.mesh.vertices[v];
    farthest = std::max(farthest, p.x * p.x + p.y * p.y + p.z * p.z);
  }
  farthest = std::sqrt(farthest);
  // The rasteriser covers the pixels whose centres the edges pass, so two pixels are kept free.
  const float reach = std::min(kFill * static_cast<float>(size) / 2, static_cast<float>(size) / 2 - 2);
  system.view.zoom_factor = std::max(reach, 0.5f) / (farthest > 0 ? farthest : 1.0f);

  render::FrameInput frame = FrameInputOf(system);
  frame.options = render::FrameOptions{};
  frame.options.render_mode = kThumbnailModel;
  render::FrameRender(frame);
  // The view is centred on (view / 2, view / 2): the picture is its middle size x size.
  const int margin = (view - size) / 2;
  return platform::ImageView{system.arena.color_buffer + static_cast<std::size_t>(margin) * view + margin, size, size,
                             system.layout.view_width};
}

int RunThumbnail(int size, const std::string& input, const std::string& output, std::optional<std::uint32_t> threads) {
  platform::HeadlessPlatform platform(kPanelFont, {size + kPanelWidth, size + 72});
  platform.SetExitThrows(true);
  std::unique_ptr<System> system = MakeSystem(platform);
  system->workers.SetThreadCap(threads);
  std::string error;
  try {
    const std::optional<platform::ImageView> picture = DrawThumbnail(*system, size, input, error);
    if (picture) error = platform::WritePng(*picture, output);
  } catch (const platform::MemoryFailure&) {
    error = "Memory fail.";
  }
  if (error.empty()) return 0;
  std::fprintf(stderr, "varnel: no thumbnail of %s: %s\n", input.c_str(), error.c_str());
  return 1;
}

}  // namespace varnel::app
