// Frame render benchmark: N frames of each drawing model, on a generated torus (the
// same triangles as the llvmpipe peer's --torus, written to an object file), a generated sphere
// or an object file, set up by the program's own start-up, at a given screen size, with each
// model's own dispatch: the binned models on every worker (or the --threads cap), the others on
// their rows' regions. A frame is what the frame cycle does before presenting: its PickBuffer
// and picture fills, then FrameRender. Every mode frame is interleaved with a frame that only
// clears the planes (the same fills, and FrameRender's own clears on the same threads: the
// memory-bandwidth floor), so each figure comes with its floor from the same moments.
//
//   render_frame [--torus N | --sphere N | --object FILE] [--size WxH | --view WxH] [--frames N]
//                [--warmup N] [--threads N] [--regions] [--dump PREFIX] [benchmark flags]
//   render_frame [--torus N | --sphere N] --write-object FILE   (the torus as .3ds, the sphere as .ply)
//   render_frame [--torus N | --object FILE] [--size WxH] --check SCREENSHOT [--check-mode M]
//
// --sphere N draws an octahedron split until it has at least N faces (8 x 4^k; 2000000 gives
// 2097152), written as a binary PLY file.
// --threads N caps the worker threads as the program's --threads does; --regions draws the binned
// models on their rows' own regions instead (two bands, four quarters, the same pictures): the
// baseline of the binned passes.
// --check compares frame 0 of model M (default 21) with the view of the program's screenshot of
// the same object, model and view (tests/bench_frame_check.sh makes one), and fails when they
// differ.
// --size is the screen size the layout is made for (default 1920x1080, a view of 1520x1008);
// --view asks for a view of that size (the screen 400 wider and 72 taller).
// --dump writes the last frame of each mode as PREFIX<mode>.png, to look at.
//
// Counters: median_ms (per mode frame), clear_ms (median of the interleaved clear-only frames),
// ratio_to_clear, min_ms, cpu_ms (process processor time per mode frame, all threads: less
// disturbed by a busy machine than the wall clock), workers (the frame's). Frame k turns the
// object by k 256ths of a turn about y, as the peer does.
//
// BM_Overlay times each overlay over a "Flat Shading" frame: median_ms with it, frame_ms the same
// frames without it, overlay_ms their difference and overlay_ratio that over frame_ms (cpu_ratio
// the same from the process's processor time; run_ratio the same from 16 runs of 25 frames with
// and 16 of 25 without, as an overlay left on is drawn, from the medians run_with_ms and
// run_without_ms); --dump
// writes the last frame with the overlay as PREFIX<100 + overlay>.png.
//
// BM_Band times one raster worker's band alone on the calling thread (the fillers without the
// frame's other stages and threads), against the same band cleared only; its cpu_ms is that
// thread's processor time.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated_objects.h"

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "bench/median.h"
#include "mesh/ply_writer.h"
#include "mesh/writer_3ds.h"
#include "platform/client_surface.h"
#include "platform/files.h"
#include "platform/headless_platform.h"
#include "raster/raster_worker.h"
#include "render/drawing_models.h"
#include "render/edit_overlay.h"
#include "render/frame_render.h"

namespace {

using namespace varnel;
using bench::Median;

struct Options {
  long torus = 43000;
  long sphere = 0;  // a generated sphere of at least this many faces instead of the torus
  std::string object;
  int width = 1920, height = 1080;
  int frames = 200, warmup = 20;
  std::string dump;
  std::string write_object;  // write the generated torus (or sphere) there and stop
  std::string check;         // compare frame 0 of check_mode with this screenshot and stop
  int check_mode = 21;
  bool regions = false;  // the binned models on their rows' own regions: the baseline of the binned passes
  std::optional<std::uint32_t> threads;  // the thread cap, as --threads gives it to the program
};
Options g_options;

// The generated torus as an object file the program reads (3DS floats hold it exactly).
bool WriteTorus(const std::string& path) {
  const bench::GeneratedObject t = bench::MakeTorus(g_options.torus);
  platform::Memory memory;
  const platform::FileImage image = mesh::Object3dsImage(t.vertices, t.faces, memory);
  return image.size != 0 && platform::WriteWholeFile(path, image.view());
}

// The generated sphere as a binary PLY file (a 3DS file holds at most 65535 faces per mesh).
bool WriteSphere(const std::string& path) {
  const bench::GeneratedObject t = bench::MakeSphere(g_options.sphere);
  platform::Memory memory;
  const platform::FileImage image = mesh::PlyBinaryImage(t.vertices, t.faces, memory);
  return image.size != 0 && platform::WriteWholeFile(path, image.view());
}

struct Bench {
  platform::HeadlessPlatform platform;
  std::unique_ptr<app::System> system;

  // The program's own start-up on the object file, or on the generated torus written to one:
  // the layout, planes, images, fur layers, lights and the object with its derived data, as
  // `varnel FILE` has them before its first frame.
  Bench() : platform(app::kPanelFont, {g_options.width, g_options.height}), system(app::MakeSystem(platform)) {
    app::System& s = *system;
    std::string object = g_options.object;
    if (object.empty()) {
      const bool sphere = g_options.sphere > 0;
      object = (std::filesystem::temp_directory_path() /
                ((sphere ? "render_frame_sphere_" : "render_frame_torus_") + std::to_string(getpid()) +
                 (sphere ? ".ply" : ".3ds")))
                   .string();
      if (!(sphere ? WriteSphere(object) : WriteTorus(object))) {
        std::fprintf(stderr, "render_frame: cannot write %s\n", object.c_str());
        std::exit(1);
      }
    }
    app::StartOptions start;
    start.seed = 1;
    start.object_file = object;
    start.threads = g_options.threads;
    app::StartUp(s, start);
    if (g_options.object.empty()) std::filesystem::remove(object);
    // The view the screen size gives (the headless window's first size message gives a client
    // area of the whole screen, 28 rows more): the program's after a size message of the screen
    // less the top band.
    app::RelayoutView(s, g_options.width, g_options.height - app::kTopBandHeight);
    s.panel.SetState(app::Button::MotBlur, 1);  // "off": every frame starts from a cleared picture
  }

  // The frame cycle's fill before the render (the PickBuffer), as RunFrame makes it; the picture
  // is the render's own to clear.
  void FrameCycleClears() {
    app::System& s = *system;
    const std::size_t n = std::size_t{s.layout.view_width} * s.layout.view_height;
    std::fill_n(s.arena.pick_buffer, n, 0xFFFFFFFFu);
  }

  // The frame's input as the program makes it, on the rows' own regions with --regions.
  render::FrameInput Input() {
    render::FrameInput input = app::FrameInputOf(*system);
    input.options.region_workers = g_options.regions;
    return input;
  }

  // A frame that only clears its planes: the frame cycle's fills and the render's own clears.
  void ClearOnly(int mode) {
    app::System& s = *system;
    s.panel.SetState(app::Button::DrModel, static_cast<std::uint8_t>(mode));
    FrameCycleClears();
    render::ClearFrame(Input());
    benchmark::DoNotOptimize(s.arena.color_buffer[0]);
    benchmark::ClobberMemory();
  }

  // The frame cycle's part of a frame that draws: its fills, then FrameRender.
  void Frame(int mode, int k) {
    app::System& s = *system;
    const std::size_t n = std::size_t{s.layout.view_width} * s.layout.view_height;
    s.panel.SetState(app::Button::DrModel, static_cast<std::uint8_t>(mode));
    s.view.angle_y = static_cast<std::uint32_t>(k) & 0xFFu;
    FrameCycleClears();
    render::FrameRender(Input());
    benchmark::DoNotOptimize(s.arena.color_buffer[n - 1]);
    benchmark::ClobberMemory();
  }

  void Dump(int mode) {
    if (g_options.dump.empty()) return;
    const app::System& s = *system;
    platform::ClientSurface surface(app::kPanelFont);
    surface.Resize(s.layout.view_width, s.layout.view_height);
    surface.StretchBlit({s.arena.color_buffer, s.layout.view_width, s.layout.view_height, s.layout.view_width}, 0, 0,
                        s.layout.view_width, s.layout.view_height);
    platform::WritePng(surface, g_options.dump + std::to_string(mode) + ".png");
  }
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time so far by a CPU-time clock: the process's (all threads) or the calling thread's.
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

void BM_Frame(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Bench& b = TheBench();
  for (int k = 0; k < g_options.warmup; ++k) b.Frame(mode, k);
  std::vector<double> frame_ms, clear_ms, cpu_ms;
  int k = g_options.warmup;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    b.ClearOnly(mode);
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ProcessCpuMs();
    b.Frame(mode, k++);
    const double c2 = ProcessCpuMs();
    const auto t2 = std::chrono::steady_clock::now();
    clear_ms.push_back(Ms(t1 - t0));
    frame_ms.push_back(Ms(t2 - t1));
    cpu_ms.push_back(c2 - c1);
  }
  b.Dump(mode);
  const double median = Median(frame_ms), clear = Median(clear_ms);
  state.counters["median_ms"] = median;
  state.counters["min_ms"] = *std::min_element(frame_ms.begin(), frame_ms.end());
  state.counters["clear_ms"] = clear;
  state.counters["cpu_ms"] = Median(cpu_ms);
  state.counters["ratio_to_clear"] = median / clear;
  state.counters["workers"] = render::RowOf(mode).dispatch == render::RasterDispatch::Binned && !g_options.regions
                                  ? b.system->workers.Threads()
                                  : render::RowOf(mode).raster_workers;
  const app::System& s = *b.system;
  state.counters["triangles"] = s.mesh.face_count;
  state.SetLabel("mode " + std::to_string(mode) + " view " + std::to_string(s.layout.view_width) + "x" +
                 std::to_string(s.layout.view_height));
}

// One raster band on the calling thread: worker 0's rows of frame k (drawn first, untimed, for
// its ScreenVertices), with the band's own clears, interleaved with the same band cleared only
// (its floor). The frame's other stages and the threads are left out, so the figure moves with
// the fillers alone.
void BM_Band(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Bench& b = TheBench();
  app::System& s = *b.system;
  std::vector<raster::VertexRecord> records(s.mesh.vertex_count);
  std::vector<raster::FaceRows> rows(s.mesh.face_count);
  std::vector<double> band_ms, clear_ms, cpu_ms;
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Frame(mode, k++);
    raster::RasterScene scene = render::RasterSceneOf(app::FrameInputOf(s), mode);
    raster::PrepareVertexRecords(scene, records.data(), 0, s.mesh.vertex_count);
    raster::PrepareFaceRows(scene, rows.data(), 0, s.mesh.face_count);
    scene.vertex_records = records.data();
    scene.face_rows = rows.data();
    scene.clear_depth = true;
    scene.clear_colour = mode != 0;
    raster::RasterScene clear_only = scene;
    clear_only.faces = nullptr;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    raster::RasterWorker(clear_only, 0);
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ThreadCpuMs();
    raster::RasterWorker(scene, 0);
    const double c2 = ThreadCpuMs();
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::ClobberMemory();
    clear_ms.push_back(Ms(t1 - t0));
    band_ms.push_back(Ms(t2 - t1));
    cpu_ms.push_back(c2 - c1);
  }
  const double median = Median(band_ms), clear = Median(clear_ms);
  state.counters["median_ms"] = median;
  state.counters["cpu_ms"] = Median(cpu_ms);
  state.counters["min_ms"] = *std::min_element(band_ms.begin(), band_ms.end());
  state.counters["clear_ms"] = clear;
  state.counters["ratio_to_clear"] = median / clear;
  state.SetLabel("mode " + std::to_string(mode) + " band 0");
}

// The overlays, each over a "Flat Shading" frame: frames with the overlay's options on,
// interleaved with the same frames with them off, so that each overlay's cost comes as the
// difference of two medians from the same moments. The data the commands would make is set up
// once: every third edge collided, every third vertex inside, a chunk per 1000 faces, a Bezier
// net of 32 patches, the texture area's corners.
enum class OverlayKind { FaceNormals, VertexNormals, BezierNet, CollidedEdges, ChunkMarkers, InsideVertices,
                         TextureArea, EditVertices, EditFaces, EditEdges };
constexpr const char* kOverlayNames[] = {"face normals", "vertex normals", "bezier net", "collided edges",
                                         "chunk markers", "inside vertices", "texture area", "edit vert",
                                         "edit face", "edit edge"};

struct OverlayData {
  explicit OverlayData(app::System& s) {
    mesh::MeshStore& m = s.mesh;
    m.collided_edge_marks = s.memory.Obtain<std::uint8_t>(m.edge_count / 8 + 32);
    for (std::uint32_t i = 0; i < m.edge_count; i += 3)
      m.collided_edge_marks[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    m.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(m.vertex_count / 8 + 1);
    std::fill_n(m.inside_vertex_marks.data(), m.vertex_count / 8 + 1, std::uint8_t{0xFF});
    for (std::uint32_t v = 0; v < m.vertex_count; v += 3)
      m.inside_vertex_marks[v / 8] &= static_cast<std::uint8_t>(~(1u << (v % 8)));
    m.chunk_ids = s.memory.ObtainElements<std::uint16_t>(m.face_count);
    for (std::uint32_t f = 0; f < m.face_count; ++f) m.chunk_ids[f] = static_cast<std::uint16_t>(1 + f / 1000);
    m.chunk_count = 1 + m.face_count / 1000;
    // 32 patches sharing their edge points, on a 17 x 18 lattice over -0.9 .. 0.9.
    for (std::size_t p = 0; p < patches.size(); ++p)
      for (std::uint16_t i = 0; i < 16; ++i) patches[p][i] = static_cast<std::uint16_t>(p * 9 + (i / 4) * 3 + i % 4 % 3);
    procedural::BezierPatches& bezier = s.bezier;
    bezier.patch_table = patches;
    bezier.control_point_count = procedural::kMaxControlPoints;
    for (std::uint16_t i = 0; i < procedural::kMaxControlPoints; ++i)
      bezier.control_points[i] = {-0.9f + 1.8f * static_cast<float>(i % 17) / 16,
                                  -0.9f + 1.8f * static_cast<float>(i / 17) / 17, 0.1f * static_cast<float>(i % 5)};
    s.view.texture_area_first = {7, 7};
    s.view.texture_area_second = {static_cast<float>(s.layout.view_width - 7), static_cast<float>(s.layout.view_height - 7)};
  }
  std::array<procedural::PatchIndices, 32> patches{};
};

// The options of the overlay, on or back to the start-up states.
void SetOverlay(app::ControlPanel& panel, OverlayKind kind, bool on) {
  using app::Button;
  switch (kind) {
    case OverlayKind::FaceNormals:
    case OverlayKind::VertexNormals:
      app::SetOption(panel, !on ? render::NormalsOverlay::Off
                                : kind == OverlayKind::FaceNormals ? render::NormalsOverlay::Faces
                                                                   : render::NormalsOverlay::Vertices);
      break;
    case OverlayKind::BezierNet:
      app::SetOption(panel, on ? app::BezierSet::Teapot : app::BezierSet::Off);
      panel.SetOn(Button::BDerEdit, on);
      break;
    case OverlayKind::CollidedEdges: panel.SetOn(Button::MaCollEd, on); break;
    case OverlayKind::ChunkMarkers: panel.SetOn(Button::ShowChunk, on); break;
    case OverlayKind::InsideVertices: panel.SetOn(Button::MarkInVr, on); break;
    case OverlayKind::TextureArea: panel.SetOn(Button::SetTArea, on); break;
    case OverlayKind::EditVertices:
      // With culling on in both frames: culling changes the frame under the markers too.
      app::SetOption(panel, on ? procedural::EditMode::Vertices : procedural::EditMode::Off);
      panel.SetOn(Button::Culling, true);
      break;
    case OverlayKind::EditFaces: app::SetOption(panel, on ? procedural::EditMode::Faces : procedural::EditMode::Off); break;
    case OverlayKind::EditEdges: app::SetOption(panel, on ? procedural::EditMode::Edges : procedural::EditMode::Off); break;
  }
}

// A "Flat Shading" frame with or without the overlay (the frame render draws the edit markers
// too, when "edit mesh." is on).
void OverlayFrame(Bench& b, OverlayKind kind, bool on, int k) {
  SetOverlay(b.system->panel, kind, on);
  b.Frame(1, k);
  benchmark::ClobberMemory();
}

void BM_Overlay(benchmark::State& state) {
  const auto kind = static_cast<OverlayKind>(state.range(0));
  Bench& b = TheBench();
  app::System& s = *b.system;
  static OverlayData data(s);
  for (int k = 0; k < g_options.warmup; ++k) OverlayFrame(b, kind, k % 2 == 0, k);
  std::vector<double> without_ms, with_ms, without_cpu, with_cpu;
  int k = g_options.warmup;
  for (auto _ : state) {
    const double c0 = ProcessCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    OverlayFrame(b, kind, false, k);
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ProcessCpuMs();
    OverlayFrame(b, kind, true, k++);
    const auto t2 = std::chrono::steady_clock::now();
    const double c2 = ProcessCpuMs();
    without_ms.push_back(Ms(t1 - t0));
    with_ms.push_back(Ms(t2 - t1));
    without_cpu.push_back(c1 - c0);
    with_cpu.push_back(c2 - c1);
  }
  // The same in runs of 25 frames each way, as an overlay left on is drawn: frames follow frames
  // of their own kind, so that what a frame's overlay leaves to the next frame counts too.
  std::vector<double> run_with, run_without;
  for (int round = 0; round < 16; ++round)
    for (int on = 0; on < 2; ++on)
      for (int f = 0; f < 25; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        OverlayFrame(b, kind, on != 0, k++);
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        if (f != 0) (on != 0 ? run_with : run_without).push_back(ms);
      }
  b.Dump(100 + static_cast<int>(kind));
  SetOverlay(s.panel, kind, false);
  s.panel.SetOn(app::Button::Culling, false);
  const double with = Median(with_ms), without = Median(without_ms);
  state.counters["median_ms"] = with;
  state.counters["frame_ms"] = without;
  state.counters["overlay_ms"] = with - without;
  state.counters["overlay_ratio"] = (with - without) / without;
  // The same from the processor time of all threads: steadier than the clock on a busy machine.
  const double with_cpu_ms = Median(with_cpu), without_cpu_ms = Median(without_cpu);
  state.counters["cpu_ratio"] = (with_cpu_ms - without_cpu_ms) / without_cpu_ms;
  const double run_with_ms = Median(run_with), run_without_ms = Median(run_without);
  state.counters["run_ratio"] = (run_with_ms - run_without_ms) / run_without_ms;
  state.counters["run_with_ms"] = run_with_ms;
  state.counters["run_without_ms"] = run_without_ms;
  state.SetLabel(std::string(kOverlayNames[static_cast<int>(kind)]) + " over mode 1");
}

// The check that the benchmark's frame is the program's: frame 0 of the model (the object turned
// by nothing) against the view in a screenshot of the program showing that model and view (a
// PNG of the whole client area, the view 30 rows down; the program's window sized as the
// benchmark's layout, a client area of the screen less the top band). Prints both digests; 0 when they agree.
int CheckAgainstScreenshot(const std::string& path, int mode) {
  Bench& b = TheBench();
  b.Frame(mode, 0);
  const app::System& s = *b.system;
  const int w = s.layout.view_width, h = s.layout.view_height;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> rgb;
  if (png_image_begin_read_from_file(&png, path.c_str())) {
    png.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  }
  if (rgb.empty() || static_cast<int>(png.width) < w || static_cast<int>(png.height) < h + app::kTopBandHeight) {
    std::fprintf(stderr, "render_frame: %s is no screenshot of a %dx%d view\n", path.c_str(), w, h);
    return 2;
  }
  // FNV-1a over blue, green and red of every pixel, row by row.
  auto digest = [w, h](auto&& pixel) {
    std::uint64_t d = 0xCBF29CE484222325u;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = pixel(x, y) & 0xFFFFFFu;
        for (int k = 0; k < 3; ++k) d = (d ^ ((c >> (8 * k)) & 0xFFu)) * 0x100000001B3u;
      }
    return d;
  };
  const std::uint64_t frame = digest([&](int x, int y) { return s.arena.color_buffer[std::size_t(y) * w + x]; });
  const std::uint64_t shot = digest([&](int x, int y) {
    const std::uint8_t* p = rgb.data() + (std::size_t(y + app::kTopBandHeight) * png.width + std::size_t(x)) * 3;
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  });
  std::printf("mode %d view %dx%d: benchmark %016llx, program %016llx\n", mode, w, h,
              static_cast<unsigned long long>(frame), static_cast<unsigned long long>(shot));
  return frame == shot ? 0 : 1;
}

// Takes this program's own flags out of argv before the benchmark library sees the rest.
void ParseOwnFlags(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--torus") {
      g_options.torus = std::stol(value());
    } else if (a == "--sphere") {
      g_options.sphere = std::stol(value());
    } else if (a == "--object") {
      g_options.object = value();
    } else if (a == "--size") {
      const std::string v = value();
      std::sscanf(v.c_str(), "%dx%d", &g_options.width, &g_options.height);
    } else if (a == "--frames") {
      g_options.frames = std::stoi(value());
    } else if (a == "--view") {
      const std::string v = value();
      if (std::sscanf(v.c_str(), "%dx%d", &g_options.width, &g_options.height) == 2) {
        g_options.width += 400;
        g_options.height += 72;
      }
    } else if (a == "--dump") {
      g_options.dump = value();
    } else if (a == "--warmup") {
      g_options.warmup = std::stoi(value());
    } else if (a == "--write-object") {
      g_options.write_object = value();
    } else if (a == "--check") {
      g_options.check = value();
    } else if (a == "--check-mode") {
      g_options.check_mode = std::stoi(value());
    } else if (a == "--regions") {
      g_options.regions = true;
    } else if (a == "--threads") {
      g_options.threads = static_cast<std::uint32_t>(std::stoul(value()));
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
}

}  // namespace

int main(int argc, char** argv) {
  ParseOwnFlags(argc, argv);
  if (!g_options.write_object.empty())
    return (g_options.sphere > 0 ? WriteSphere(g_options.write_object) : WriteTorus(g_options.write_object)) ? 0 : 1;
  if (!g_options.check.empty()) return CheckAgainstScreenshot(g_options.check, g_options.check_mode);
  // One iteration per frame; every state of "dr. model", from the drawing models' table (the
  // ray-cast picture of "Ray shdows" has its own benchmark, pixel_ray_shadows).
  benchmark::RegisterBenchmark("BM_Frame", BM_Frame)
      ->ArgName("mode")
      ->DenseRange(0, render::kDrawingModelCount - 1)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(g_options.frames);
  benchmark::RegisterBenchmark("BM_Overlay", BM_Overlay)
      ->ArgName("overlay")
      ->DenseRange(0, static_cast<int>(OverlayKind::EditEdges))
      ->Unit(benchmark::kMillisecond)
      ->Iterations(g_options.frames);
  benchmark::RegisterBenchmark("BM_Band", BM_Band)
      ->ArgName("mode")
      ->DenseRange(0, 2)
      ->Arg(10)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(g_options.frames);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
