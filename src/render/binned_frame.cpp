// The binned passes: the front end's set-up and bins, the raster bands and the per-pixel bands.

#include "render/binned_frame.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <atomic>
#include <cstring>
#include <numeric>
#include <span>
#include <utility>

#include "pixel/span_filler_table.h"
#include "raster/face_bins.h"
#include "raster/face_corners.h"
#include "raster/float_depth_walker.h"
#include "render/frame_render.h"

namespace varnel::render {

namespace {

using raster::Share;

// Lists of more than this many entries per item, and this many more (a few large faces each
// reaching many bands), give way to one list of every item that all bands share: each back end
// skips the items that miss its band, so the pictures stay, and the lists stay within 16 bytes
// of scratch per item.
constexpr std::size_t kListedPerItem = 4;
constexpr std::size_t kListedSlack = 65536;

// The lines are listed in bins from this many workers on.
constexpr std::uint32_t kListedLineWorkers = 5;
constexpr int kLineQuarters = 4;

// The most bands a pass has: kBandsPerWorker for each of the most workers.
constexpr int kMostBands = kBandsPerWorker * static_cast<int>(platform::kMaxSpreadWorkers);

// The bins of one pass, or the one list of every item, and the order the bands are taken in.
struct Binned {
  raster::FaceBins bins;
  bool every_item = false;
  std::uint32_t item_count = 0;
  // The fullest bands first, so that the last bands taken are short ones and the workers end
  // together (the object covers some bands much more than others).
  std::array<std::uint8_t, kMostBands> order{};

  std::span<const std::uint32_t> Band(int band) const {
    return every_item ? std::span<const std::uint32_t>(bins.items, item_count) : bins.Band(band);
  }
};

// The front end over `count` items on `workers` workers, in pieces: piece p of n runs
// set_up(p, n, begin, end) for its items begin .. end - 1 (which writes their rows) and counts
// their bands; the lists are placed, the pieces in item order within each band; each piece
// writes its items in.
template <class SetUp>
Binned BinItems(const FrameInput& frame, const raster::BandGrid& grid, std::uint32_t workers, std::uint32_t count,
                const raster::FaceRows* rows, SetUp&& set_up) {
  FrameScratch& scratch = frame.scratch;
  Binned out;
  out.item_count = count;
  raster::FaceBins& bins = out.bins;
  bins.grid = grid;
  const std::uint32_t pieces = FrontEndPieces(count, workers);
  bins.shares = pieces;
  bins.cursors = ScratchFor<std::uint32_t>(scratch.bin_cursors, frame.memory, raster::BinCursorEntries(bins.grid, pieces));
  bins.band_begin = ScratchFor<std::uint32_t>(scratch.bin_begins, frame.memory, raster::BinBeginEntries(bins.grid));
  TakePieces(frame, workers, pieces, [&](std::uint32_t p) {
    const std::uint32_t begin = Share(count, p, pieces), end = Share(count, p + 1, pieces);
    set_up(p, pieces, begin, end);
    raster::CountBins(rows, begin, end, bins.grid, bins.CursorsOf(p));
  });
  const std::size_t total = raster::PlaceBins(bins);
  const int bands = bins.grid.Count();
  assert(bands <= kMostBands);
  std::iota(out.order.begin(), out.order.begin() + bands, std::uint8_t{0});
  std::stable_sort(out.order.begin(), out.order.begin() + bands, [&](std::uint8_t a, std::uint8_t b) {
    return bins.band_begin[a + 1] - bins.band_begin[a] > bins.band_begin[b + 1] - bins.band_begin[b];
  });
  if (total > kListedPerItem * count + kListedSlack) {
    out.every_item = true;
    bins.items = ScratchFor<std::uint32_t>(scratch.bin_items, frame.memory, count);
    TakePieces(frame, workers, pieces, [&](std::uint32_t p) {
      const std::uint32_t begin = Share(count, p, pieces), end = Share(count, p + 1, pieces);
      std::iota(bins.items + begin, bins.items + end, begin);
    });
    return out;
  }
  bins.items = ScratchFor<std::uint32_t>(scratch.bin_items, frame.memory, total);
  TakePieces(frame, workers, pieces, [&](std::uint32_t p) {
    const std::uint32_t begin = Share(count, p, pieces), end = Share(count, p + 1, pieces);
    raster::FillBins(rows, begin, end, bins.grid, bins.CursorsOf(p), bins.items);
  });
  return out;
}

// Every band drawn by whichever of the workers takes it next, in the bins' order (without bins,
// top to bottom), each worker then running `beside`.
template <class Draw>
void DrawBands(const FrameInput& frame, std::uint32_t workers, int bands, const Binned* binned, Draw&& draw,
               const std::function<void()>& beside = {}) {
  std::atomic<int> next{0};
  frame.workers.Spread(
      [&](std::uint32_t) {
        for (int b = next.fetch_add(1, std::memory_order_relaxed); b < bands; b = next.fetch_add(1, std::memory_order_relaxed))
          draw(binned ? binned->order[static_cast<std::size_t>(b)] : b);
        if (beside) beside();
      },
      workers);
}

// The fragments of the pixels begin .. end - 1.
std::uint64_t CountFragments(const ViewPlanes& planes, std::size_t begin, std::size_t end) {
  std::uint64_t sum = 0;
  for (std::size_t p = begin; p < end; ++p) sum += planes.layer_counts[p];
  return sum;
}

// The store of `count` slots. At most 255 fragments for each of N pixels: the count fits 32 bits
// for any view there is.
pixel::FragmentStore ObtainFragmentStore(const FrameInput& frame, std::uint64_t count) {
  pixel::FragmentStore store;
  store.count = static_cast<std::uint32_t>(count);
  if (store.count != 0) store.slots = ScratchFor<float>(frame.scratch.fragment_slots, frame.memory, store.count);
  return store;
}

// The lists of the pixels begin .. end - 1, whose first slot is `first`: each pixel's address (its
// first slot's index + 1, or 0 without fragments) in the AuxBuffer, its slots at far depth.
void PlaceFragmentLists(const ViewPlanes& planes, const pixel::FragmentStore& store, std::size_t begin, std::size_t end,
                        std::uint64_t first) {
  auto next = static_cast<std::uint32_t>(first);
  for (std::size_t p = begin; p < end; ++p) {
    const std::uint8_t count = planes.layer_counts[p];
    planes.aux[p] = count == 0 ? 0 : next + 1;
    next += count;
  }
  if (store.count != 0) std::fill(store.slots + first, store.slots + next, raster::kFloatDepthClear);
}

}  // namespace

std::uint32_t BinnedWorkers(const FrameInput& frame) {
  return std::clamp<std::uint32_t>(frame.workers.Threads(), 1, platform::kMaxSpreadWorkers);
}

// A piece of fewer items costs more in taking it than a held-back worker costs.
constexpr std::uint32_t kPiecesPerWorker = 4;
constexpr std::uint32_t kPieceItems = 4096;

std::uint32_t FrontEndPieces(std::uint32_t count, std::uint32_t workers) {
  return std::clamp(count / kPieceItems, workers, workers * kPiecesPerWorker);
}

raster::BandGrid BandsFor(int height, std::uint32_t workers) {
  const int bands = kBandsPerWorker * static_cast<int>(workers);
  return {std::max(kMinBandRows, (height + bands - 1) / bands), height};
}

void FillFrameRows(const FrameInput& frame, const DrawingModelRow& row, int begin, int end) {
  const ViewPlanes& planes = frame.planes;
  const std::size_t first = static_cast<std::size_t>(begin) * static_cast<std::size_t>(planes.width);
  const std::size_t count = static_cast<std::size_t>(end - begin) * static_cast<std::size_t>(planes.width);
  if (!frame.options.motion_blur) std::fill_n(planes.color + first, count, row.picture_clear);
  if (planes.pick && planes.pick_clear) std::fill_n(planes.pick + first, count, raster::kNothingPicked);
  switch (row.depth) {
    case DepthKind::Integer: std::fill_n(planes.depth_int() + first, count, raster::kIntDepthClear); break;
    case DepthKind::Float: std::fill_n(planes.depth_float() + first, count, raster::kFloatDepthClear); break;
    case DepthKind::FourFloatLayers:
      std::fill_n(planes.depth_float() + 4 * first, 4 * count, raster::kFloatDepthClear);
      break;
  }
  if (row.clears_aux) std::fill_n(planes.aux_float() + first, count, raster::kFloatDepthClear);
  if (row.prepass) std::memset(planes.layer_counts + first, 0, count);
}

PrepassWalk PrepassWalkOf(const ViewPlanes& planes, const DrawingModelRow& row) {
  PrepassWalk w;
  w.span = pixel::SpanFillerOf(*row.prepass).prepass;
  w.target = planes.aux;
  if (row.prepass_target == PrepassTarget::LayerCounts) w.target = planes.layer_counts;
  if (row.prepass_target == PrepassTarget::DepthLayers) w.target = planes.depth;
  w.extent = {static_cast<std::uint16_t>(planes.height), static_cast<std::uint16_t>(planes.width)};
  w.color = planes.color;
  return w;
}

pixel::FragmentStore BuildFragmentStore(const FrameInput& frame, std::size_t n) {
  // Every worker takes a share of the pixels: first their fragment count, then (from the counts
  // before theirs) their addresses and slots.
  const auto pixels = static_cast<std::uint32_t>(n);
  const std::uint32_t workers = BinnedWorkers(frame);
  std::array<std::uint64_t, platform::kMaxSpreadWorkers + 1> share_counts{};
  frame.workers.Spread(
      [&](std::uint32_t i) {
        share_counts[i + 1] = CountFragments(frame.planes, Share(pixels, i, workers), Share(pixels, i + 1, workers));
      },
      workers);
  for (std::uint32_t i = 0; i < workers; ++i) share_counts[i + 1] += share_counts[i];
  pixel::FragmentStore store = ObtainFragmentStore(frame, share_counts[workers]);
  frame.workers.Spread(
      [&](std::uint32_t i) {
        PlaceFragmentLists(frame.planes, store, Share(pixels, i, workers), Share(pixels, i + 1, workers),
                           share_counts[i]);
      },
      workers);
  return store;
}

void RunBinnedRaster(const FrameInput& frame, raster::RasterScene& scene, const std::function<void()>& beside) {
  const std::uint32_t workers = BinnedWorkers(frame);
  const raster::BandGrid grid = BandsFor(scene.height, workers);
  const bool lines = scene.fill.path == raster::RasterPath::Edges;
  const bool drawn = scene.screen_vertices != nullptr && (lines ? scene.edge_list != nullptr : scene.faces != nullptr);
  if (!drawn) {
    DrawBands(frame, workers, grid.Count(), nullptr, [&](int b) { raster::RasterBand(scene, grid.Rows(b), {}); },
              beside);
    return;
  }
  // A line's work is too little for the lists to pay for themselves on a few workers: there the
  // bands walk every edge, as the lines' four quarters do, one band per worker. On two workers
  // the lines that test depth take the four quarters in turn instead: measured on two
  // processors, the halves drew them 3 to 4 % slower than the quarters, while on one and three
  // processors the walks that more bands add cost more than they gain (3 to 10 %), as they do
  // for the lines without depth.
  if (lines && workers < kListedLineWorkers) {
    const bool quarters = workers == 2 && raster::LineTestsDepth(scene.fill.line);
    const int bands = quarters ? kLineQuarters : static_cast<int>(workers);
    const raster::BandGrid shares{(scene.height + bands - 1) / bands, scene.height};
    DrawBands(frame, workers, shares.Count(), nullptr, [&](int b) { raster::RasterBand(scene, shares.Rows(b)); },
              beside);
    return;
  }
  const std::uint32_t count = lines ? scene.edge_count : scene.face_count;
  const std::uint32_t vertices = scene.vertex_count;
  const bool records = scene.fill.path == raster::RasterPath::VertexRecords;
  raster::FaceRows* rows = ScratchFor<raster::FaceRows>(frame.scratch.face_rows, frame.memory, count);
  raster::VertexRecord* vertex_records =
      records ? ScratchFor<raster::VertexRecord>(frame.scratch.vertex_records, frame.memory, vertices) : nullptr;
  const Binned binned = BinItems(frame, grid, workers, count, rows,
                                 [&](std::uint32_t p, std::uint32_t pieces, std::uint32_t begin, std::uint32_t end) {
    if (records)
      raster::PrepareVertexRecords(scene, vertex_records, Share(vertices, p, pieces), Share(vertices, p + 1, pieces));
    if (lines)
      raster::PrepareEdgeRows(scene, rows, begin, end);
    else
      raster::PrepareFaceRows(scene, rows, begin, end);
  });
  scene.vertex_records = vertex_records;
  scene.face_rows = rows;
  DrawBands(frame, workers, grid.Count(), &binned,
            [&](int b) { raster::RasterBand(scene, grid.Rows(b), binned.Band(b)); }, beside);
}

void RunBinnedPixels(const FrameInput& frame, const DrawingModelRow& row, bool walk) {
  const std::uint32_t workers = BinnedWorkers(frame);
  const ViewPlanes& planes = frame.planes;
  const raster::BandGrid grid = BandsFor(planes.height, workers);
  if (!walk) {
    DrawBands(frame, workers, grid.Count(), nullptr, [&](int b) {
      const raster::RowRange r = grid.Rows(b);
      FillFrameRows(frame, row, r.begin, r.end);
    });
    return;
  }
  pixel::FragmentStore fragments;
  const pixel::PixelScene scene = PixelSceneOf(frame, frame.options.render_mode, fragments);
  raster::FaceRows* rows = ScratchFor<raster::FaceRows>(frame.scratch.face_rows, frame.memory, scene.face_count);
  const Binned binned = BinItems(frame, grid, workers, scene.face_count, rows,
                                 [&](std::uint32_t, std::uint32_t, std::uint32_t begin, std::uint32_t end) {
                                   raster::PrepareHeldFaceRows(scene, rows, begin, end);
                                 });
  const PrepassWalk prepass = PrepassWalkOf(planes, row);
  // A band's fills, then its faces walked over its rows with the pre-pass span: every pre-pass
  // span writes only the row it is given.
  auto prepass_band = [&](int b) {
    const raster::RowRange r = grid.Rows(b);
    FillFrameRows(frame, row, r.begin, r.end);
    const std::span<const std::uint32_t> faces = binned.Band(b);
    for (std::uint32_t i = 0; i < faces.size(); ++i) {
      raster::PrefetchListedFaces(scene.faces, faces, i, scene.vertex_count, scene.screen_vertices);
      raster::FaceCorners c;
      if (!raster::LoadCorners(scene.faces[faces[i]], scene.screen_vertices, scene.vertex_count, c)) continue;
      prepass.Walk(c, r.begin, r.end);
    }
  };
  auto shade_band = [&](int b) { pixel::PixelBand(scene, grid.Rows(b), binned.Band(b)); };
  if (scene.reference == pixel::PixelReference::FragmentLists) {
    // The lists follow the pixels in index order, so a band's first slot is the count of every
    // fragment in the bands above it: each band counts its own after its pre-pass, and places its
    // lists before it draws.
    std::array<std::uint64_t, kMostBands + 1> band_first{};
    const auto pixels_of = [&](int b) {
      const raster::RowRange r = grid.Rows(b);
      const auto w = static_cast<std::size_t>(planes.width);
      return std::pair{static_cast<std::size_t>(r.begin) * w, static_cast<std::size_t>(r.end) * w};
    };
    DrawBands(frame, workers, grid.Count(), &binned, [&](int b) {
      prepass_band(b);
      const auto [begin, end] = pixels_of(b);
      band_first[static_cast<std::size_t>(b) + 1] = CountFragments(planes, begin, end);
    });
    for (int b = 0; b < grid.Count(); ++b) band_first[static_cast<std::size_t>(b) + 1] += band_first[static_cast<std::size_t>(b)];
    fragments = ObtainFragmentStore(frame, band_first[static_cast<std::size_t>(grid.Count())]);
    DrawBands(frame, workers, grid.Count(), &binned, [&](int b) {
      const auto [begin, end] = pixels_of(b);
      PlaceFragmentLists(planes, fragments, begin, end, band_first[static_cast<std::size_t>(b)]);
      shade_band(b);
    });
    return;
  }
  DrawBands(frame, workers, grid.Count(), &binned, [&](int b) {
    prepass_band(b);
    shade_band(b);
  });
}

}  // namespace varnel::render
