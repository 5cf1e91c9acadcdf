// FrameRender: the current object drawn into the 3D view once per frame.
#pragma once

#include <cstdint>

#include "pixel/pixel_worker.h"
#include "raster/raster_worker.h"
#include "render/frame_input.h"
#include "render/geometry.h"

namespace varnel::render {

// Draws one frame for options.render_mode in the order: background (clear or motion-blur pass),
// depth clears by the model's row, view matrices, the geometry (on every worker), the shadowed
// texture background, the mesh-edit drag, centring, the pre-pass and per-pixel workers of the
// models lit per pixel, the raster workers, normals, baking of edits, overlays. A binned row's
// model is drawn binned (binned_frame.h) on every worker; the others on their row's regions (1, 2
// or 4 workers; 4 when "Ray shdows" is on), as are the binned ones with options.region_workers.
// Frame thread; the workers it starts obtain no memory. Raises MemoryFailure when a work area
// cannot be had. The frame's geometry is made anew, stamped with the frame's object version and
// view (a stamp that says nothing is made when the object cannot be drawn).
FrameResult FrameRender(const FrameInput& frame);

// The frame's geometry of the object made in two parts, so that the frame can draw the mode-0
// shadow of the positions before they are centred. BeginObjectGeometry: ReserveObjectGeometry
// (nothing drawn for an object without its arrays: 0 vertices and faces), then the transform and
// the normal rotations with the matrices, on the binned passes' workers, and with `centre_now`
// (nothing reads the positions before they are centred) the centring too where no drag or
// deformation comes between. Returns the scene.
// FinishObjectGeometry: the mesh-edit drag, the centring (a large object's on every worker), and
// the stamp (frame.object_version, the matrices, the view's size). Frame thread; raise
// MemoryFailure when an array or the chunk's list cannot be had.
GeometryScene BeginObjectGeometry(const FrameInput& frame, const ViewMatrices& matrices, bool centre_now);
void FinishObjectGeometry(const FrameInput& frame, const GeometryScene& scene);
// Both in turn: what a frame with these matrices makes of the object, without drawing it.
void MakeObjectGeometry(const FrameInput& frame, const ViewMatrices& matrices);

// The plane clears of a FrameRender for the frame's model and options, and nothing else, on the
// same threads as in FrameRender: the floor under every frame (for measurements).
void ClearFrame(const FrameInput& frame);

// The RasterScene of the frame for a RenderMode: the model's row, mesh arrays, images, light 0
// and the planes, on the frame options' processor path.
raster::RasterScene RasterSceneOf(const FrameInput& frame, int render_mode);
// The PixelScene of the frame for a RenderMode: the row's per-pixel span (the SSE4.1 one or its
// scalar twin, as the frame options' processor path says; none for a row without one) and the
// plane it reads, the mesh arrays, images, lights, the planes and the fragment lists.
pixel::PixelScene PixelSceneOf(const FrameInput& frame, int render_mode, pixel::FragmentStore& fragments);

// The texture background of "Shadow + spot light": every pixel (x, y) of the width x height image becomes the
// MainTexture texel in column x mod 512, row y mod 512.
void PaintTextureBackground(std::uint32_t* image, int width, int height, const std::uint32_t* texture);

}  // namespace varnel::render
