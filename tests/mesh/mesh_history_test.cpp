// The undo and redo history: exact round trips of whole states, redo cleared by a new record,
// the budget dropping the oldest states, and a record that cannot be kept clearing the history
// without touching the object.

#include "mesh/mesh_history.h"

#include <gtest/gtest.h>

#include "mesh/mesh_arrays.h"

namespace varnel::mesh {
namespace {

// A store of v vertices and f faces with every derived array obtained, the vertices and faces
// filled from `seed` so that different seeds give different objects.
MeshStore MakeStore(platform::Memory& memory, std::uint32_t v, std::uint32_t f, float seed) {
  MeshStore mesh;
  mesh.vertex_count = v;
  mesh.face_count = f;
  AllocateMeshArrays(mesh, memory, MeshAllocation::Replace);
  for (std::uint32_t i = 0; i < v; ++i) mesh.vertices[i] = math::Vec3{seed + i, seed - i, seed * i};
  for (std::uint32_t j = 0; j < f; ++j) mesh.faces[j] = Face{{j % v, (j + 1) % v, (j + 2) % v}};
  mesh.edge_count = 3 * f;
  mesh.chunk_count = 1;
  mesh.chunk_ids = memory.ObtainElements<std::uint16_t>(f);
  for (std::uint32_t j = 0; j < f; ++j) mesh.chunk_ids[j] = 1;
  mesh.face_normals[0] = math::Vec3{0, 0, seed};
  return mesh;
}

TEST(MeshHistory, UndoAndRedoGiveBackExactlyTheStates) {
  platform::Memory memory;
  MeshStore mesh = MakeStore(memory, 4, 2, 1.0f);
  const MeshStore first = CopyMeshStore(mesh, memory);
  ASSERT_TRUE(MeshStoresEqual(mesh, first));
  MeshHistory history(std::size_t{64} << 20);

  // "Rm red ver": the object loses a vertex and a face; then "make serie" doubles it.
  ASSERT_TRUE(history.Record("Rm red ver", mesh, memory));
  mesh = MakeStore(memory, 3, 1, 2.0f);
  const MeshStore second = CopyMeshStore(mesh, memory);
  ASSERT_TRUE(history.Record("make serie", mesh, memory));
  mesh = MakeStore(memory, 6, 2, 3.0f);
  const MeshStore third = CopyMeshStore(mesh, memory);
  EXPECT_EQ(history.undo_count(), 2u);
  EXPECT_EQ(history.bytes(), MeshStoreBytes(first) + MeshStoreBytes(second));

  EXPECT_EQ(history.Undo(mesh), "make serie");
  EXPECT_TRUE(MeshStoresEqual(mesh, second));
  EXPECT_EQ(history.Undo(mesh), "Rm red ver");
  EXPECT_TRUE(MeshStoresEqual(mesh, first));
  EXPECT_EQ(history.Undo(mesh), std::nullopt);  // back at the first object: nothing more
  EXPECT_TRUE(MeshStoresEqual(mesh, first));
  EXPECT_EQ(history.redo_count(), 2u);
  EXPECT_EQ(history.next_redo_label(), "Rm red ver");

  EXPECT_EQ(history.Redo(mesh), "Rm red ver");
  EXPECT_TRUE(MeshStoresEqual(mesh, second));
  EXPECT_EQ(history.Redo(mesh), "make serie");
  EXPECT_TRUE(MeshStoresEqual(mesh, third));
  EXPECT_EQ(history.Redo(mesh), std::nullopt);
  EXPECT_TRUE(MeshStoresEqual(mesh, third));
  EXPECT_EQ(history.bytes(), MeshStoreBytes(first) + MeshStoreBytes(second));
}

TEST(MeshHistory, ANewRecordClearsRedo) {
  platform::Memory memory;
  MeshStore mesh = MakeStore(memory, 4, 2, 1.0f);
  MeshHistory history(std::size_t{64} << 20);
  ASSERT_TRUE(history.Record("Rm dead tr", mesh, memory));
  mesh = MakeStore(memory, 4, 1, 2.0f);
  ASSERT_TRUE(history.Undo(mesh));
  ASSERT_EQ(history.redo_count(), 1u);
  ASSERT_TRUE(history.Record("Rm unu ver", mesh, memory));
  EXPECT_EQ(history.redo_count(), 0u);
  EXPECT_EQ(history.Redo(mesh), std::nullopt);
  EXPECT_EQ(history.undo_count(), 1u);
  EXPECT_EQ(history.bytes(), MeshStoreBytes(mesh));
}

TEST(MeshHistory, TheBudgetDropsTheOldestStates) {
  platform::Memory memory;
  std::vector<MeshStore> states;
  for (int i = 0; i < 5; ++i) states.push_back(MakeStore(memory, 10, 10, static_cast<float>(i)));
  const std::size_t one = MeshStoreBytes(states[0]);
  // Room for two and a half states: the third record drops the first, and so on.
  MeshHistory history(one * 5 / 2);
  MeshStore mesh = CopyMeshStore(states[0], memory);
  for (int i = 1; i < 5; ++i) {
    ASSERT_TRUE(history.Record("step " + std::to_string(i), mesh, memory));
    mesh = CopyMeshStore(states[i], memory);
    EXPECT_LE(history.bytes(), history.budget());
  }
  EXPECT_EQ(history.undo_count(), 2u);
  EXPECT_EQ(history.Undo(mesh), "step 4");
  EXPECT_TRUE(MeshStoresEqual(mesh, states[3]));
  EXPECT_EQ(history.Undo(mesh), "step 3");
  EXPECT_TRUE(MeshStoresEqual(mesh, states[2]));
  EXPECT_EQ(history.Undo(mesh), std::nullopt);  // steps 1 and 2 were dropped, oldest first
  EXPECT_TRUE(MeshStoresEqual(mesh, states[2]));
}

// The redo side shares the budget: an undo that puts a larger object on the redo side drops
// states until the whole fits, the oldest undo states first, then the redo states farthest from
// the present (reached only through the nearer ones). A state larger than the whole budget is
// dropped at once, with the redo states beyond it, and costs the undo side nothing.
TEST(MeshHistory, TheRedoSideStaysWithinTheBudget) {
  platform::Memory memory;
  const MeshStore small = MakeStore(memory, 10, 10, 1.0f);
  const MeshStore big = MakeStore(memory, 20000, 20000, 2.0f);
  const MeshStore bigger = MakeStore(memory, 20000, 20000, 3.0f);
  const std::size_t s = MeshStoreBytes(small), b = MeshStoreBytes(big);
  ASSERT_GT(b, 2 * s);
  const auto within = [](const MeshHistory& h) { return h.bytes() <= h.budget(); };

  // Room for one big state and the small one, not for two big ones: "small" grows to "big",
  // then to "bigger"; undoing both would hold both big states on the redo side.
  {
    MeshHistory history(2 * b - 1);
    MeshStore mesh = CopyMeshStore(small, memory);
    ASSERT_TRUE(history.Record("grow", mesh, memory));
    mesh = CopyMeshStore(big, memory);
    ASSERT_TRUE(history.Record("grow more", mesh, memory));
    mesh = CopyMeshStore(bigger, memory);
    ASSERT_TRUE(within(history));
    EXPECT_EQ(history.Undo(mesh), "grow more");
    EXPECT_TRUE(within(history));
    EXPECT_EQ(history.Undo(mesh), "grow");
    EXPECT_TRUE(MeshStoresEqual(mesh, small));
    EXPECT_TRUE(within(history));
    EXPECT_EQ(history.redo_count(), 1u);  // "bigger", the farthest, went
    EXPECT_EQ(history.bytes(), b);
    EXPECT_EQ(history.Redo(mesh), "grow");
    EXPECT_TRUE(MeshStoresEqual(mesh, big));
    EXPECT_EQ(history.Redo(mesh), std::nullopt);
    EXPECT_TRUE(within(history));
  }
  // A budget below one big state: the big object the undo leaves cannot be kept for a redo, and
  // the small states before it stay.
  {
    MeshHistory history(3 * s);
    MeshStore mesh = MakeStore(memory, 10, 10, 4.0f);
    const MeshStore first = CopyMeshStore(mesh, memory);
    ASSERT_TRUE(history.Record("Rm red ver", mesh, memory));
    mesh = CopyMeshStore(small, memory);
    ASSERT_TRUE(history.Record("do triang.", mesh, memory));
    mesh = CopyMeshStore(big, memory);
    EXPECT_EQ(history.Undo(mesh), "do triang.");
    EXPECT_TRUE(MeshStoresEqual(mesh, small));
    EXPECT_EQ(history.redo_count(), 0u);
    EXPECT_EQ(history.undo_count(), 1u);
    EXPECT_EQ(history.bytes(), s);
    EXPECT_EQ(history.Undo(mesh), "Rm red ver");
    EXPECT_TRUE(MeshStoresEqual(mesh, first));
    EXPECT_TRUE(within(history));
  }
}

TEST(MeshHistory, ARecordThatCannotBeKeptClearsTheHistoryAndLeavesTheObject) {
  platform::Memory memory;
  MeshStore mesh = MakeStore(memory, 8, 8, 1.0f);
  const MeshStore before = CopyMeshStore(mesh, memory);
  struct Case {
    const char* name;
    std::size_t budget;
    std::int64_t obtains_left;  // -1: no failure
  };
  const std::size_t one = MeshStoreBytes(mesh);
  const Case cases[] = {
      {"no memory for the first array", 4 * one, 0},
      {"no memory half way through the copy", 4 * one, 3},
      {"larger than the whole budget", one - 1, -1},
  };
  for (const Case& c : cases) {
    MeshHistory history(c.budget);
    if (c.budget >= one) {
      ASSERT_TRUE(history.Record("earlier", mesh, memory)) << c.name;
      ASSERT_TRUE(history.Undo(mesh)) << c.name;  // one state on each side
      ASSERT_EQ(history.redo_count(), 1u);
    }
    memory.FailAfter(c.obtains_left);
    EXPECT_FALSE(history.Record("Rm red ver", mesh, memory)) << c.name;
    memory.FailAfter(-1);
    EXPECT_EQ(history.undo_count(), 0u) << c.name;
    EXPECT_EQ(history.redo_count(), 0u) << c.name;
    EXPECT_EQ(history.bytes(), 0u) << c.name;
    EXPECT_TRUE(MeshStoresEqual(mesh, before)) << c.name;
    // The history works again afterwards.
    EXPECT_EQ(history.Record("again", mesh, memory), c.budget >= one) << c.name;
  }
}

TEST(MeshHistory, CopiesKeepEveryArrayAndItsSpareRoom) {
  platform::Memory memory;
  MeshStore mesh = MakeStore(memory, 5, 3, 1.0f);
  mesh.inside_vertex_marks = memory.Obtain<std::uint8_t>(1);
  mesh.inside_vertex_marks[0] = 0x15;
  mesh.next_object_vertex_count = 2;
  mesh.collided_edge_count = 7;
  const MeshStore copy = CopyMeshStore(mesh, memory);
  EXPECT_TRUE(MeshStoresEqual(mesh, copy));
  EXPECT_EQ(copy.vertices.bytes(), mesh.vertices.bytes());
  EXPECT_FALSE(copy.collided_edge_marks.held());
  EXPECT_NE(copy.vertices.data(), mesh.vertices.data());
  // Any difference shows: a count, a byte of a derived array.
  MeshStore other = CopyMeshStore(mesh, memory);
  other.texture_coords[4].u = 1;
  EXPECT_FALSE(MeshStoresEqual(mesh, other));
  other = CopyMeshStore(mesh, memory);
  other.next_object_face_count = 1;
  EXPECT_FALSE(MeshStoresEqual(mesh, other));
}

// Begin and Commit around a command: a command that changed nothing (a failed load, a weld
// with nothing to merge) leaves the history exactly as it was, redo side included; one that
// changed the object keeps the copy and clears redo. The owner's bytes travel with the states.
TEST(MeshHistory, CommitKeepsOnlyChangesAndTheOwnerBytesTravel) {
  platform::Memory memory;
  MeshStore mesh = MakeStore(memory, 4, 2, 1.0f);
  MeshHistory history(std::size_t{64} << 20);
  OwnerBytes owner{1};
  ASSERT_TRUE(history.Begin("cur object", mesh, memory, owner));
  mesh = MakeStore(memory, 4, 4, 2.0f);
  owner = OwnerBytes{2};
  EXPECT_TRUE(history.Commit(mesh));
  ASSERT_TRUE(history.Undo(mesh, owner));
  EXPECT_EQ(owner, OwnerBytes{1});
  ASSERT_EQ(history.redo_count(), 1u);
  const std::size_t bytes = history.bytes();

  ASSERT_TRUE(history.Begin("Rm red ver", mesh, memory, owner));  // a weld that merges nothing
  EXPECT_FALSE(history.Commit(mesh));
  EXPECT_EQ(history.undo_count(), 0u);
  EXPECT_EQ(history.redo_count(), 1u);
  EXPECT_EQ(history.bytes(), bytes);
  EXPECT_FALSE(history.Commit(mesh));  // no Begin: nothing

  EXPECT_EQ(history.Redo(mesh, owner), "cur object");
  EXPECT_EQ(owner, OwnerBytes{2});
  ASSERT_TRUE(history.Begin("Rm dead tr", mesh, memory, owner));
  mesh.faces[0] = Face{{3, 3, 3}};
  EXPECT_TRUE(history.Commit(mesh));
  EXPECT_EQ(history.undo_count(), 2u);
  EXPECT_EQ(history.redo_count(), 0u);
  EXPECT_EQ(history.next_undo_label(), "Rm dead tr");
}

// The history shares the memory with the commands: a copy that does not fit the room left gives
// up the oldest states first, a command's need gives them up on request, and a copy that cannot
// fit even with every state given up clears the history. A lower budget drops states at once.
TEST(MeshHistory, GivesWayToTheRoomLeft) {
  platform::Memory memory;
  MeshStore mesh = MakeStore(memory, 4, 2, 1.0f);
  const std::size_t state = MeshStoreBytes(mesh);
  MeshHistory history;
  for (const char* label : {"one", "two", "three"}) ASSERT_TRUE(history.Record(label, mesh, memory));
  ASSERT_EQ(history.bytes(), 3 * state);

  // Room for half a copy: the oldest state goes, and the copy is taken.
  ASSERT_TRUE(history.Begin("four", mesh, memory, {}, state / 2));
  EXPECT_EQ(history.undo_count(), 2u);
  EXPECT_EQ(history.next_undo_label(), "three");
  mesh.vertices[0].x += 1;
  ASSERT_TRUE(history.Commit(mesh));
  EXPECT_EQ(history.undo_count(), 3u);

  EXPECT_EQ(history.ReleaseOldest(state + 1), 2 * state) << "whole states go, oldest first";
  EXPECT_EQ(history.undo_count(), 1u);
  EXPECT_EQ(history.next_undo_label(), "four");
  EXPECT_EQ(history.ReleaseOldest(0), 0u);
  EXPECT_EQ(history.undo_count(), 1u);

  // No room at all: the last state gives its bytes to the copy; with none left, nothing is copied.
  EXPECT_TRUE(history.Begin("five", mesh, memory, {}, 0));
  EXPECT_EQ(history.undo_count(), 0u);
  EXPECT_FALSE(history.Commit(mesh));
  ASSERT_TRUE(history.Record("six", mesh, memory));
  const MeshStore big = MakeStore(memory, 400, 200, 3.0f);
  ASSERT_GT(MeshStoreBytes(big), state + 100);
  EXPECT_FALSE(history.Begin("seven", big, memory, {}, MeshStoreBytes(big) - state - 100))
      << "larger than every state and the room together";
  EXPECT_EQ(history.undo_count(), 0u);
  EXPECT_EQ(history.bytes(), 0u);

  for (const char* label : {"a", "b", "c"}) ASSERT_TRUE(history.Record(label, mesh, memory));
  history.SetBudget(2 * state);
  EXPECT_EQ(history.undo_count(), 2u);
  EXPECT_EQ(history.next_undo_label(), "c");
  EXPECT_EQ(history.budget(), 2 * state);
}

}  // namespace
}  // namespace varnel::mesh
