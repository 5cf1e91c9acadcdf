// Reading object files: the start-up verdict and its exit, BuildCurrentObject from the kept
// image, and the append-or-replace load with its all-or-nothing contract.

#include "app/object_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "app/exit_codes.h"
#include "app/memory_room.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "app/system.h"
#include "mesh/chunk_fixture.h"
#include "mesh/mesh_store_arrays.h"
#include "mesh/object_file.h"
#include "meshops/refresh.h"
#include "support/asc_objects.h"
#include "support/messages.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using mesh::kChunkNamedObject;

using test::Bytes;

std::string WriteBytes(const std::string& name, const Bytes& bytes) {
  return test::WriteTempBytes("object_file/" + name, bytes);
}
Bytes TwoMeshes() {
  std::vector<math::Vec3> tetra = test::TetraPoints();
  for (math::Vec3& p : tetra) p.x += 5;
  return test::MainFile(test::Cat({test::NamedMesh("cube", test::CubePoints(), test::CubeFaces()),
                                   test::NamedMesh("tetra", tetra, test::TetraFaces())}));
}

std::pair<std::uint32_t, std::uint32_t> Counts(const LoadedObject& loaded) { return {loaded.vertices, loaded.faces}; }

// The fixed seed makes the same bytes on every run, so a failure can be repeated.
Bytes RandomBytes(std::size_t n) {
  std::mt19937 rng(7);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Files that hold no object the system can show, and the reason a load of one (named without
// an extension) gives.
struct NotAnObject {
  const char* name;
  Bytes bytes;
  const char* reason = "it holds no 3DS or ASC object";
};
std::vector<NotAnObject> NotObjects() {
  Bytes mismatch = TwoMeshes();
  test::SetU32(mismatch, 2, static_cast<std::uint32_t>(mismatch.size() + 1));
  const Bytes camera_only = test::MainFile(test::Chunk(kChunkNamedObject, test::Cat({test::Name("cam"),
                                                                                     test::Chunk(0x4700, Bytes(32, 1))})));
  const std::string header_only = "Tri-mesh, Vertices: 3  Faces: 1\r\n";
  return {
      {"empty", {}},
      {"png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1}},
      {"bmp", {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0}},
      {"random", RandomBytes(4096)},
      {"3ds main length not the size", mismatch, "its 3DS main chunk is not as long as the file"},
      {"3ds with a camera and no mesh", camera_only, "its 3DS meshes hold no face"},
      {"asc header without entries", Bytes(header_only.begin(), header_only.end()), "its ASC object has no face"},
  };
}

TEST(ReadObjectFileAtStartup, FilesWithoutAnObjectShowTheReadErrorAndEndWithStatus1) {
  std::vector<NotAnObject> cases = NotObjects();
  // Added here because it has no file to write; the empty bytes are not used, and the name selects
  // a path that does not exist.
  cases.push_back({"missing file", {}});
  for (const NotAnObject& c : cases) {
    // A new system for each case, declared outside the try block so that its errors and files can
    // still be read after the exit was thrown.
    test::HeadlessSystem h;
    const std::string path = std::string(c.name) == "missing file" ? "/nonexistent/object.3ds"
                                                                    : WriteBytes(std::string(c.name) + ".bin", c.bytes);
    try {
      // On failure the headless platform throws ProcessExit instead of ending the test program, so
      // a plain return means that the file was accepted.
      ReadObjectFileAtStartup(*h.system, path);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const platform::ProcessExit& exit) {
      EXPECT_EQ(exit.code, 1) << c.name;
    }
    EXPECT_EQ(h.platform.errors_shown(), std::vector<std::string>{"Not an 3d object file or read error."}) << c.name;
    EXPECT_FALSE(h.system->files.object_file_image.bytes.held()) << c.name;
  }
}

TEST(ReadObjectFileAtStartup, KeepsTheImageAndItsKind) {
  const Bytes bytes = TwoMeshes();
  const struct {
    std::string path;
    std::uint8_t kind;
    std::size_t size;
  } cases[] = {{WriteBytes("two.3ds", bytes), mesh::kObjectKind3ds, bytes.size()},
               {test::WriteTempFile("object_file/tri.asc", test::kTriangleAsc), mesh::kObjectKindAsc, sizeof test::kTriangleAsc - 1}};
  for (const auto& c : cases) {
    test::HeadlessSystem h;
    h.platform.QueueFileAnswer(c.path);  // through the dialog this time
    ReadObjectFileAtStartup(*h.system, std::nullopt);
    EXPECT_EQ(h.system->files.object_file_kind, c.kind);
    EXPECT_EQ(h.system->files.object_file_image.size, c.size);
    EXPECT_EQ(h.system->files.object_file_name, c.path);
    EXPECT_TRUE(h.platform.errors_shown().empty());
  }
}

TEST(ReadObjectFileAtStartup, AHeaderClaimingABillionEntriesCostsOnlyWhatTheFileHolds) {
  std::string text = test::kTriangleAsc;
  // 21 is the length of the replaced text, so only the two counts change and the entries below
  // stay as they are.
  text.replace(text.find("Vertices: 3  Faces: 1"), 21, "Vertices: 999999999  Faces: 999999999");
  test::HeadlessSystem h(800, 600);
  // Set before StartUp so that it covers the reading. At 12 bytes a vertex the claim alone would
  // take about 12 GB against 64 MB here.
  h.system->memory.SetLimit(std::size_t{64} << 20);  // far below what the claim would need
  app::StartUp(*h.system, {std::uint16_t{1}, test::WriteTempFile("object_file/billion.asc", text)});
  EXPECT_EQ(h.system->mesh.vertex_count, 3u);
  EXPECT_EQ(h.system->mesh.face_count, 1u);
  EXPECT_TRUE(h.platform.errors_shown().empty());
}

// A start-up object past the memory budget is a file that cannot be used, not "Memory fail.": the
// read error's box and status, the refusal counted (a batch run's "memory"). Budgets of what is
// held and a little more: too little for the file and its object, then enough for them but not
// for the refresh that follows (some 7 MB for the torus's 43200 faces).
TEST(ReadObjectFileAtStartup, AnObjectPastTheMemoryBudgetIsRefusedAsUnreadable) {
  const std::string path = test::SourcePath("samples/torus.3ds");
  std::size_t read_bytes = 0;  // what the read takes, on a system without a budget
  {
    test::HeadlessSystem h(800, 600);
    const std::size_t before = h.system->memory.held();
    h.system->memory.ResetPeak();
    const mesh::MeshStore read = ReadObjectFileAtStartup(*h.system, path);
    read_bytes = h.system->memory.peak() - before;
    ASSERT_GT(read.face_count, 40000u);
  }
  const struct {
    const char* name;
    std::size_t room;
  } kCases[] = {
      {"no room for the object", read_bytes / 2},
      {"no room for its refresh", read_bytes + (std::size_t{1} << 20)},
  };
  for (const auto& c : kCases) {
    test::HeadlessSystem h(800, 600);
    SetMemoryBudget(*h.system, platform::MemoryBudget::Explicit(h.system->memory.held() + c.room));
    try {
      ReadObjectFileAtStartup(*h.system, path);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const platform::ProcessExit& exit) {
      EXPECT_EQ(exit.code, kExitReadError) << c.name;
    }
    EXPECT_EQ(h.platform.errors_shown(), std::vector<std::string>{"Not an 3d object file or read error."}) << c.name;
    EXPECT_EQ(MemoryRefusals(*h.system), 1u) << c.name;
    EXPECT_FALSE(h.system->files.object_file_image.bytes.held()) << c.name;
  }
}

// A started system on the triangle, with its object as built.
struct Started {
  test::HeadlessSystem h{800, 600};
  app::System& s = *h.system;
  explicit Started(const std::string& object = test::WriteTempFile("object_file/start.asc", test::kTriangleAsc)) {
    app::StartUp(s, {std::uint16_t{1}, object});
    while (h.platform.PeekMessage()) h.platform.GetMessage();
  }
  std::vector<math::Vec3> Vertices() const { return {s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count}; }
  std::vector<mesh::Face> Faces() const { return {s.mesh.faces.data(), s.mesh.faces.data() + s.mesh.face_count}; }
  Bytes Image() const {
    return {s.files.object_file_image.bytes.data(), s.files.object_file_image.bytes.data() + s.files.object_file_image.size};
  }
  bool RepaintQueued() {
    bool paint = false;
    while (h.platform.PeekMessage()) paint |= h.platform.GetMessage().kind == platform::MessageKind::Paint;
    return paint;
  }
};

TEST(BuildCurrentObject, ChoosingFileAgainRestoresTheObjectAsFirstRead) {
  Started run(WriteBytes("rebuild.3ds", TwoMeshes()));
  app::System& s = run.s;
  ASSERT_EQ(s.mesh.vertex_count, 12u);
  ASSERT_EQ(s.mesh.face_count, 16u);
  const std::vector<math::Vec3> vertices = run.Vertices();
  const std::vector<mesh::Face> faces = run.Faces();
  s.mesh.vertices[3] = {9, 9, 9};
  s.mesh.faces[0] = mesh::Face{{1, 1, 1}};
  s.mesh.vertex_count = 11;
  BuildCurrentObject(s);
  EXPECT_EQ(run.Vertices(), vertices);
  EXPECT_EQ(run.Faces(), faces);
}

std::vector<math::Vec3> Fitted(std::vector<math::Vec3> points) {
  meshops::FitUnitCube(points.data(), static_cast<std::uint32_t>(points.size()));
  return points;
}
std::vector<math::Vec3> TwoMeshesPoints() {
  std::vector<math::Vec3> points = test::CubePoints();
  for (math::Vec3 p : test::TetraPoints()) points.push_back({p.x + 5, p.y, p.z});
  return points;
}
std::vector<mesh::Face> TwoMeshesFaces(std::uint32_t base) {
  std::vector<mesh::Face> faces;
  for (mesh::Face f : test::CubeFaces()) faces.push_back(mesh::Face{{f[0] + base, f[1] + base, f[2] + base}});
  for (mesh::Face f : test::TetraFaces()) faces.push_back(mesh::Face{{f[0] + base + 8, f[1] + base + 8, f[2] + base + 8}});
  return faces;
}

TEST(LoadObjectFile, ReplaceTakesTheNewObjectAndItsImage) {
  Started run;
  app::System& s = run.s;
  const Bytes file = TwoMeshes();
  run.h.platform.QueueFileAnswer(WriteBytes("replace.3ds", file));
  EXPECT_EQ(Counts(LoadObjectFile(s, false)), std::make_pair(12u, 16u));
  EXPECT_EQ(s.mesh.vertex_count, 12u);
  EXPECT_EQ(s.mesh.face_count, 16u);
  EXPECT_EQ(run.Faces(), TwoMeshesFaces(0));
  EXPECT_EQ(run.Vertices(), Fitted(TwoMeshesPoints()));
  EXPECT_EQ(s.files.object_file_kind, mesh::kObjectKind3ds);  // the start was an ASC file
  EXPECT_EQ(run.Image(), file);
  // Fresh derived arrays for the new counts, and the repaint.
  EXPECT_GE(s.mesh.vertex_normals.capacity(), 12u);
  EXPECT_GE(s.mesh.face_normals.capacity(), 16u);
  EXPECT_GE(s.mesh.vertices.bytes(), 12u * 12 + 40);
  EXPECT_GE(s.mesh.faces.bytes(), 16u * 12 + 65536);
  EXPECT_TRUE(run.RepaintQueued());
}

TEST(LoadObjectFile, AppendKeepsTheObjectsBeforeIt) {
  Started run;
  app::System& s = run.s;
  const std::vector<math::Vec3> triangle = run.Vertices();
  const std::vector<mesh::Face> triangle_faces = run.Faces();
  const std::string path = WriteBytes("append.3ds", TwoMeshes());
  run.h.platform.QueueFileAnswer(path);
  ASSERT_EQ(Counts(LoadObjectFile(s, true)), std::make_pair(12u, 16u));
  ASSERT_EQ(s.mesh.vertex_count, 15u);
  ASSERT_EQ(s.mesh.face_count, 17u);
  std::vector<mesh::Face> faces = triangle_faces;
  for (mesh::Face f : TwoMeshesFaces(3)) faces.push_back(f);
  EXPECT_EQ(run.Faces(), faces);
  std::vector<math::Vec3> vertices = Fitted(triangle);  // both objects fitted on their own
  for (math::Vec3 p : Fitted(TwoMeshesPoints())) vertices.push_back(p);
  EXPECT_EQ(run.Vertices(), vertices);
  // A second append copies the first two (now one object) and adds the third.
  run.h.platform.QueueFileAnswer(test::WriteTempFile("object_file/third.asc", test::kTriangleAsc));
  ASSERT_EQ(Counts(LoadObjectFile(s, true)), std::make_pair(3u, 1u));
  EXPECT_EQ(s.mesh.vertex_count, 18u);
  EXPECT_EQ(s.mesh.face_count, 18u);
  EXPECT_EQ(s.mesh.faces[17], (mesh::Face{{15, 16, 17}}));
  EXPECT_EQ(s.mesh.faces[16], faces[16]);
  EXPECT_EQ(s.files.object_file_kind, mesh::kObjectKindAsc);  // the image is the last file read
}

TEST(LoadObjectFile, EveryFailureLeavesObjectImageAndKindUntouched) {
  Started run(WriteBytes("keep.3ds", TwoMeshes()));
  app::System& s = run.s;
  s.panel.SetState(app::Button::MarkInVr, 1);
  const std::vector<math::Vec3> vertices = run.Vertices();
  const std::vector<mesh::Face> faces = run.Faces();
  const Bytes image = run.Image();
  const auto unchanged = [&](const std::string& what) {
    EXPECT_EQ(run.Vertices(), vertices) << what;
    EXPECT_EQ(run.Faces(), faces) << what;
    EXPECT_EQ(run.Image(), image) << what;
    EXPECT_EQ(s.files.object_file_kind, mesh::kObjectKind3ds) << what;
    EXPECT_EQ(s.panel.State(app::Button::MarkInVr), 1) << what;
    EXPECT_TRUE(s.mesh.vertex_normals.held()) << what;
  };
  for (bool append : {false, true}) {
    // A cancelled dialog is no failure; every refused file comes back named, with the reason.
    run.h.platform.QueueFileAnswer(std::nullopt);
    LoadedObject result = LoadObjectFile(s, append);
    EXPECT_FALSE(result.loaded());
    EXPECT_EQ(result.failure, "");
    unchanged("cancelled");
    run.h.platform.QueueFileAnswer("/nonexistent/x.3ds");
    result = LoadObjectFile(s, append);
    EXPECT_FALSE(result.loaded());
    EXPECT_EQ(result.failure, "x.3ds: No such file or directory");
    unchanged("missing");
    run.h.platform.QueueFileAnswer(test::MakeTempDirectory("object_file_folder.3ds"));
    EXPECT_EQ(LoadObjectFile(s, append).failure, "object_file_folder.3ds: a directory");
    unchanged("a directory");
    for (const NotAnObject& c : NotObjects()) {
      run.h.platform.QueueFileAnswer(WriteBytes(std::string("load_") + c.name, c.bytes));
      result = LoadObjectFile(s, append);
      EXPECT_FALSE(result.loaded()) << c.name;
      EXPECT_EQ(result.failure, std::string("load_") + c.name + ": " + c.reason);
      unchanged(c.name);
    }
  }
  EXPECT_TRUE(run.h.platform.errors_shown().empty());  // no message box: the caller says why
}

TEST(LoadObjectFile, MissingMemoryAtAnyStepChangesNothing) {
  Started run;
  app::System& s = run.s;
  const std::vector<math::Vec3> vertices = run.Vertices();
  const Bytes image = run.Image();
  const std::string path = WriteBytes("memory.3ds", TwoMeshes());
  int failures = 0;
  for (int successes = 0;; ++successes) {
    ASSERT_LT(successes, 64) << "the load never succeeded";
    run.h.platform.QueueFileAnswer(path);
    s.memory.FailAfter(successes);
    const LoadedObject result = LoadObjectFile(s, true);
    s.memory.FailAfter(-1);
    if (result.loaded()) break;
    ++failures;
    EXPECT_EQ(result.failure, "memory.3ds: not enough memory for its object") << successes;
    EXPECT_EQ(run.Vertices(), vertices) << successes;
    EXPECT_EQ(run.Image(), image) << successes;
  }
  EXPECT_GT(failures, 0);
  // The load that succeeded holds every array of the object and its derived arrays for the new
  // counts: the failures above came from those obtains and each left the object as it was.
  EXPECT_EQ(s.mesh.vertex_count, 15u);
  mesh::ForEachMeshStoreArray([&](const auto& row) {
    if (row.length == mesh::ArrayLength::Own) return;
    EXPECT_TRUE((s.mesh.*row.member).holds(mesh::ElementsFor(row.length, s.mesh)));
  });
}

TEST(LoadObjectFile, SuccessClearsTheMarksOfThePreviousObject) {
  Started run;
  app::System& s = run.s;
  s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(33);
  s.mesh.collided_edge_marks = s.memory.Obtain<std::uint8_t>(33);
  s.panel.SetState(app::Button::MarkInVr, 1);
  s.panel.SetState(app::Button::MaCollEd, 1);
  run.h.platform.QueueFileAnswer(WriteBytes("marks.3ds", TwoMeshes()));
  ASSERT_EQ(LoadObjectFile(s, true).vertices, 12u);
  EXPECT_FALSE(s.mesh.inside_vertex_marks.held());
  EXPECT_FALSE(s.mesh.collided_edge_marks.held());
  EXPECT_EQ(s.panel.State(app::Button::MarkInVr), 0);
  EXPECT_EQ(s.panel.State(app::Button::MaCollEd), 0);
}

// A refused M, N or drop says why in the top band and keeps the object, its NextObject and the
// history as they were; a cancelled dialog says nothing.
TEST(LoadObject, ARefusedFileIsNamedInTheTopBandWithTheReason) {
  const std::string dir = test::MakeTempDirectory("object_refused");
  const std::string fifo = dir + "/pipe.asc";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string picture = WriteBytes("picture.3ds", NotObjects()[1].bytes);
  struct Case {
    const char* name;
    char key;  // 'M', 'N', or 0 for a drop (with Shift for 'm')
    std::optional<std::string> file;
    std::string notice;
  };
  const Case cases[] = {
      {"M, a missing file", 'M', dir + "/gone.3ds", "Not appended, the object stays: gone.3ds: No such file or directory"},
      {"N, a FIFO", 'N', fifo, "Not loaded, the object stays: pipe.asc: not a regular file"},
      {"N, no object in it", 'N', picture, "Not loaded, the object stays: picture.3ds: it is not a 3DS file"},
      {"a drop", 0, picture, "Not loaded, the object stays: picture.3ds: it is not a 3DS file"},
      {"a drop with Shift", 'm', fifo, "Not appended, the object stays: pipe.asc: not a regular file"},
      {"M, cancelled", 'M', std::nullopt, ""},
  };
  for (const Case& c : cases) {
    Started run;
    app::System& s = run.s;
    s.mesh.next_object_vertex_count = 3;
    s.mesh.next_object_face_count = 1;
    const std::vector<math::Vec3> vertices = run.Vertices();
    platform::Message m{platform::MessageKind::KeyDown};
    if (c.key == 'M' || c.key == 'N') {
      run.h.platform.QueueFileAnswer(c.file);
      m.key = vk::Letter(c.key);
    } else {
      m.kind = platform::MessageKind::Drop;
      m.path = *c.file;
      m.modifiers = c.key == 'm' ? platform::kShiftHeld : 0;
    }
    WindowProcedure(s, m);
    EXPECT_EQ(s.progress.notice(), c.notice) << c.name;
    EXPECT_EQ(run.Vertices(), vertices) << c.name;
    EXPECT_EQ(s.mesh.next_object_vertex_count, 3u) << c.name;
    EXPECT_EQ(s.mesh.next_object_face_count, 1u) << c.name;
    EXPECT_EQ(s.history.undo_count(), 0u) << c.name;
    EXPECT_TRUE(run.h.platform.errors_shown().empty()) << c.name;
  }
}

// Without zenity or kdialog, each request says what to do instead: at start-up, name the file on
// the command line; for M, N and X, which the command line cannot do, drop the file on the window.
TEST(LoadObject, WithoutADialogProgramEachRequestSaysWhatToDoInstead) {
  const char* const kNoDialog = "No file dialog program (zenity or kdialog) was found.\n";
  const std::pair<char, std::string> keys[] = {
      {'M', "To append an object, drag its .3ds, .asc, .obj, .stl, .ply, .off, .gltf or .glb file onto the window "
            "with Shift held."},
      {'N', "To replace the object, drag a .3ds, .asc, .obj, .stl, .ply, .off, .gltf or .glb file onto the window."},
      {'X', "To load a texture, drag a .raw or .bmp file onto the window."},
  };
  for (const auto& [key, instead] : keys) {
    Started run;
    run.h.platform.SetNoDialogProgram(true);
    WindowProcedure(run.s, test::KeyMessage(vk::Letter(key)));
    EXPECT_EQ(run.h.platform.errors_shown(), std::vector<std::string>{kNoDialog + instead}) << key;
  }
  test::HeadlessSystem h;
  h.platform.SetNoDialogProgram(true);
  EXPECT_THROW(ReadObjectFileAtStartup(*h.system, std::nullopt), platform::ProcessExit);
  EXPECT_EQ(h.platform.errors_shown(),
            std::vector<std::string>{std::string(kNoDialog) +
                                     "Pass the file on the command line instead, for example: varnel samples/torus.3ds"});
}

// A FIFO, or any file that is not a regular file, named at start-up, dropped, or chosen for M, N
// and X is refused with the reason: opening one to read would wait for a writer for ever, with
// no frame and no input. Through the headless program, with real FIFOs.
TEST(HostileFiles, AFifoIsRefusedWhereverItIsNamed) {
  const std::string dir = test::MakeTempDirectory("object_fifo");
  const std::string object_fifo = dir + "/pipe.3ds", texture_fifo = dir + "/pipe.raw";
  ASSERT_EQ(::mkfifo(object_fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(texture_fifo.c_str(), 0600), 0);

  const test::ProgramRun start = test::RunVarnel({"--headless", "--size", "640x480", object_fifo}, dir);
  EXPECT_EQ(start.exit_code, 1);
  EXPECT_NE(start.err.find("cannot read the object file " + object_fifo + ": not a regular file"), std::string::npos)
      << start.err;

  const std::string object = test::WriteTempFile("object_fifo/triangle.asc", test::kTriangleAsc);
  const std::string script = test::WriteTempFile(
      "object_fifo/s.txt", "drop " + object_fifo + "\ndrop shift " + object_fifo + "\ndrop " + texture_fifo +
                               "\nopen " + object_fifo + "\nkey M\nopen " + object_fifo + "\nkey N\nopen " +
                               texture_fifo + "\nkey X\nframes 1\nstats\nquit\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "640x480", "--seed", "1", "--script", script, object}, dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Vertices: 3\n"), std::string::npos) << run.out;  // the triangle is kept
  // The texture's two refusals (the drop and X) show the texture box.
  std::size_t boxes = 0;
  for (std::size_t at = 0; (at = run.err.find("Not an RAW 512X512 file or read error.", at)) != std::string::npos; ++at)
    ++boxes;
  EXPECT_EQ(boxes, 2u) << run.err;
}

// The panel side of ClearMeshMarks: both buttons switched off, with or without marks, and no other.
TEST(ClearMarks, ReleasesTheMarksAndSwitchesTheirButtonsOff) {
  test::HeadlessSystem h;
  System& s = *h.system;
  // The order matters: the first pass releases the marks, so the second pass on the same system
  // really starts without them.
  for (bool marks : {true, false}) {  // without marks it only switches the two buttons off
    if (marks) {
      s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(40);
      s.mesh.collided_edge_marks = s.memory.Obtain<std::uint8_t>(40);
    }
    s.panel.SetState(Button::MarkInVr, 1);
    s.panel.SetState(Button::MaCollEd, 1);
    // A button that has nothing to do with the marks, switched on to show that ClearMarks leaves
    // it alone.
    s.panel.SetState(Button::ShowChunk, 1);
    ClearMarks(s);
    EXPECT_FALSE(s.mesh.inside_vertex_marks.held());
    EXPECT_FALSE(s.mesh.collided_edge_marks.held());
    EXPECT_EQ(s.panel.State(Button::MarkInVr), 0);
    EXPECT_EQ(s.panel.State(Button::MaCollEd), 0);
    EXPECT_EQ(s.panel.State(Button::ShowChunk), 1);
  }
}

}  // namespace
}  // namespace varnel::app
