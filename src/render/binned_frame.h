// The binned passes of the frame: a front end that sets the faces (or edges) up on every worker
// and bins them to bands of rows in submission order, and back ends that draw each band on
// whichever worker takes it. The raster models' bands are drawn by the raster worker's fillers;
// the per-pixel models' bands run their fills, pre-pass, attribute walk and shading one band at a
// time, while its planes are in cache. Every pixel sees its faces in the order the whole walk
// gives them, so the pictures are those of the rows' own regions, whatever the worker count.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "pixel/pixel_worker.h"
#include "raster/face_bins.h"
#include "raster/face_corners.h"
#include "raster/float_depth_walker.h"
#include "raster/raster_worker.h"
#include "render/drawing_models.h"
#include "render/frame_input.h"

namespace varnel::render {

// How many workers the binned passes run on: the thread cap (--threads), else every processor the
// process may run on, at most platform::kMaxSpreadWorkers.
std::uint32_t BinnedWorkers(const FrameInput& frame);

// The bands of a view `height` rows high for `workers` workers: kBandsPerWorker bands each, so
// that the workers finish together although the object covers some bands more than others, of at
// least kMinBandRows rows (a face reaching two bands is set up twice: taller bands, fewer twice).
inline constexpr int kBandsPerWorker = 4;
inline constexpr int kMinBandRows = 16;
raster::BandGrid BandsFor(int height, std::uint32_t workers);

// The pieces the front end cuts `count` items into on `workers` workers: up to four per worker,
// each taken by whichever worker is free (so that a worker held back by a machine busy with other
// work does not hold up the frame); never fewer than the workers, and more only while each piece
// keeps at least 4096 items.
std::uint32_t FrontEndPieces(std::uint32_t count, std::uint32_t workers);

// piece(p) for every p below `pieces`, on `workers` workers taking them in turn.
template <class Piece>
void TakePieces(const FrameInput& frame, std::uint32_t workers, std::uint32_t pieces, Piece&& piece) {
  std::atomic<std::uint32_t> next{0};
  frame.workers.Spread(
      [&](std::uint32_t) {
        for (std::uint32_t p = next.fetch_add(1, std::memory_order_relaxed); p < pieces;
             p = next.fetch_add(1, std::memory_order_relaxed))
          piece(p);
      },
      workers);
}

// The fills of the frame's first two steps for the rows begin .. end - 1: the picture (unless
// motion blur keeps it), the PickBuffer, the depth plane, and the AuxBuffer and LayerCounts of
// the models with a pre-pass. Any thread; bands of rows that do not overlap at once.
void FillFrameRows(const FrameInput& frame, const DrawingModelRow& row, int begin, int end);

// A row's pre-pass: its span into the plane the row names for it (the picture beside), over the
// view's extent. Walk runs it for one face's corners on the rows begin .. end - 1 alone.
struct PrepassWalk {
  raster::PrepassSpan span = nullptr;
  void* target = nullptr;
  raster::PrepassExtent extent{};
  std::uint32_t* color = nullptr;

  void Walk(const raster::FaceCorners& c, int begin, int end) const {
    raster::PrepassWalkerRows(c.points, c.z, span, target, extent, color, begin, end);
  }
};
// The pre-pass of `row`, which has one, on the frame's planes.
PrepassWalk PrepassWalkOf(const ViewPlanes& planes, const DrawingModelRow& row);

// Depth peeling: the fragment lists' addresses in the AuxBuffer, pixel by pixel in index order,
// and the n pixels' slots at far depth, in the frame's scratch, each of BinnedWorkers on its
// share of the pixels. Frame thread (it obtains the slots, then spreads).
pixel::FragmentStore BuildFragmentStore(const FrameInput& frame, std::size_t n);

// The raster pass of a binned model (its row's dispatch Binned) on BinnedWorkers: the vertex
// records (the record models) and the rows of every face (or edge, for the lines), the bins, then
// every band by RasterBand, each worker running `beside` once no band is left (null: nothing).
// The scene's clears are made band by band (SetBandClears); a scene without faces and edges only
// clears. Frame thread; obtains the records, rows and bins from the frame's scratch first.
void RunBinnedRaster(const FrameInput& frame, raster::RasterScene& scene, const std::function<void()>& beside);

// The per-pixel pass of a binned model lit per pixel, on BinnedWorkers: the rows of every face,
// the bins, then band by band its fills of the first two steps, the pre-pass into the row's
// target and the model's pixel span over the band's two halves (PixelBandRegions). Depth peeling,
// whose lists follow the pixels in index order, draws in two rounds of bands: the fills and
// pre-pass, each band then counting its fragments; then, the slots obtained for all, each band's
// lists placed after those of the bands above it, and drawn. Without `walk`, the fills only.
// Frame thread.
void RunBinnedPixels(const FrameInput& frame, const DrawingModelRow& row, bool walk);

}  // namespace varnel::render
