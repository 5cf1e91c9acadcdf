// The triangle walk with a test policy whose vertices carry a letter and whose sides report the
// edge they run on and their exact x: which rows are handed over, in which order, with which
// edge as side A and side B, and where a walk that starts below the top vertex picks its sides up.

#include "raster/triangle_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using test::P;

// Side x at k rows down an edge: x_from + floor(k dx / dy), formed from k alone, so that a side
// picked up k rows down is exactly the side stepped there.
struct LabelPolicy {
  using Vertex = char;
  struct Edge {
    char from = '?', to = '?';
    int x = 0, dx = 0, dy = 0;
  };
  struct Side {
    Edge edge;
    int k = 0;
  };
  using End = std::string;  // "AC 3": the edge from A to C, at x = 3

  static Edge EdgeOf(PackedPoint a, char va, PackedPoint b, char vb) { return {va, vb, a.x, b.x - a.x, b.y - a.y}; }
  static Side Start(const Edge& e, PackedPoint, char, std::int32_t k) { return {e, k}; }
  static void Step(Side& s, const Edge&) { ++s.k; }
  static End EndOf(const Side& s) {
    const int n = s.k * s.edge.dx, d = s.edge.dy;
    const int floor = n / d - (n % d != 0 && (n < 0) != (d < 0));
    return std::string{s.edge.from, s.edge.to} + " " + std::to_string(s.edge.x + floor);
  }
};
static_assert(WalkPolicy<LabelPolicy>);

std::vector<std::string> Walk(const PackedPoint (&points)[3], const char (&names)[3], RowRange rows) {
  std::vector<std::string> out;
  WalkTriangle<LabelPolicy>(points, names, rows, [&](int y, const std::string& a, const std::string& b) {
    out.push_back(std::to_string(y) + ": " + a + " | " + b);
  });
  return out;
}

struct Case {
  const char* name;
  PackedPoint points[3];
  char names[3];
  RowRange rows;
  std::vector<std::string> expected;
};

// A (0,0)
//   |  \_
//   |    B (6,2)      side A runs down A-C at x 0; side B down A-B (3 a row) to row 2, then
//   |  _/             restarts at B on B-C (-3 a row). Row 4, C's, is never handed over.
// C (0,4)
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"two halves",
       {P(0, 0), P(6, 2), P(0, 4)},
       {'A', 'B', 'C'},
       {0, 10},
       {"0: AC 0 | AB 0", "1: AC 0 | AB 3", "2: AC 0 | BC 6", "3: AC 0 | BC 3"}},
      // Rows outside the range are not handed over; the sides of the first row handed over are
      // those the whole walk has there, above and below B.
      {"rows cut to the range",
       {P(0, 0), P(6, 2), P(0, 4)},
       {'A', 'B', 'C'},
       {1, 3},
       {"1: AC 0 | AB 3", "2: AC 0 | BC 6"}},
      {"range starting below the middle vertex",
       {P(0, 0), P(6, 2), P(0, 4)},
       {'A', 'B', 'C'},
       {3, 10},
       {"3: AC 0 | BC 3"}},
      {"range below the triangle", {P(0, 0), P(6, 2), P(0, 4)}, {'A', 'B', 'C'}, {4, 10}, {}},
      {"empty range", {P(0, 0), P(6, 2), P(0, 4)}, {'A', 'B', 'C'}, {2, 2}, {}},
      // A flat top: A and B share row 0, so A-B has no rows and side B starts on B-C at once.
      {"flat top", {P(0, 0), P(4, 0), P(0, 4)}, {'A', 'B', 'C'}, {0, 10},
       {"0: AC 0 | BC 4", "1: AC 0 | BC 3", "2: AC 0 | BC 2", "3: AC 0 | BC 1"}},
      // Equal y keep their order: with B given first, B is the top vertex and the long edge B-C.
      {"flat top, other order", {P(4, 0), P(0, 0), P(0, 4)}, {'B', 'A', 'C'}, {0, 10},
       {"0: BC 4 | AC 0", "1: BC 3 | AC 0", "2: BC 2 | AC 0", "3: BC 1 | AC 0"}},
      // A flat bottom: B and C share row 3, the last row drawn is 2 and B-C is never walked.
      {"flat bottom", {P(2, 0), P(0, 3), P(5, 3)}, {'A', 'B', 'C'}, {0, 10},
       {"0: AC 2 | AB 2", "1: AC 3 | AB 1", "2: AC 4 | AB 0"}},
      {"one row only", {P(0, 3), P(7, 3), P(3, 3)}, {'A', 'B', 'C'}, {0, 10}, {}},
      // A vertex far above the range: the sides at row 0 are those 40 rows down their edges.
      {"vertex above the range", {P(0, -40), P(40, 0), P(0, 40)}, {'A', 'B', 'C'}, {0, 2},
       {"0: AC 0 | BC 40", "1: AC 0 | BC 39"}},
  };
  return cases;
}

TEST(WalkTriangle, RowsAndSides) {
  for (const Case& c : Cases()) EXPECT_EQ(Walk(c.points, c.names, c.rows), c.expected) << c.name;
}

// The vertices in any of their six orders give the same rows: the labels travel with the points.
TEST(WalkTriangle, AnyVertexOrderGivesTheSameRows) {
  const Case& c = Cases().front();
  int order[3] = {0, 1, 2};
  int permutations = 0;
  do {
    const PackedPoint p[3] = {c.points[order[0]], c.points[order[1]], c.points[order[2]]};
    const char n[3] = {c.names[order[0]], c.names[order[1]], c.names[order[2]]};
    EXPECT_EQ(Walk(p, n, c.rows), c.expected) << order[0] << order[1] << order[2];
    ++permutations;
  } while (std::next_permutation(order, order + 3));
  EXPECT_EQ(permutations, 6);
}

}  // namespace
}  // namespace varnel::raster
