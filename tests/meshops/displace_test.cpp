// Displace: vertices pushed along their normals by the texel under their texture coordinates.

#include "meshops/displace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "meshops/command_fixture.h"

namespace varnel::meshops {
namespace {

using test::CommandFixture;

// The three colour bytes of kWhite add up to 3 x 255 = 765, the numerator of the expected
// distances; those of kBlack add up to 0.
constexpr std::uint32_t kWhite = 0x00FFFFFF, kBlack = 0;

std::vector<std::uint32_t> Texture(std::uint32_t texel) { return std::vector<std::uint32_t>(512 * 512, texel); }

// One vertex at the origin with normal (0, 0, 1) and texture coordinates (u, v).
void OneVertex(CommandFixture& t, std::int16_t u, std::int16_t v) {
  // Set comes first because the normals and texture coordinates below are written into arrays it
  // obtains. All three vertices get the same normal and coordinates, so the tests can look at
  // vertex 0 alone.
  t.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
  // Turned towards the viewer (negative z), so that with the positive side on a vertex stays put
  // only if a test overrides its entry.
  t.rotated_vertex_normals.assign(3, math::Vec3{0, 0, -1});
  for (std::uint32_t i = 0; i < 3; ++i) {
    t.mesh.vertex_normals[i] = {0, 0, 1};
    t.mesh.texture_coords[i] = {u, v};
  }
}

TEST(Displace, MovesByTheTexelSumOverTheFactor) {
  // The "dsp factor" states give 3400 x 2^(state + 1); 5800 is the factor at start-up.
  struct Case {
    const char* name;
    std::uint32_t texel;
    // White texels under a white key leave the vertex where it is, while under a black key they
    // move it by the full 765 / factor.
    std::uint32_t key;
    std::int32_t factor;
    float expected;
  };
  const std::vector<Case> cases = {
      {"white texture, white key: nothing moves", kWhite, kWhite, 6800, 0.0f},
      {"white texture, black key, factor 1", kWhite, kBlack, 3400 << 1, 765.0f / 6800},
      {"white texture, black key, factor 2", kWhite, kBlack, 3400 << 2, 765.0f / 13600},
      {"white texture, black key, factor 3", kWhite, kBlack, 3400 << 3, 765.0f / 27200},
      {"white texture, black key, factor 4", kWhite, kBlack, 3400 << 4, 765.0f / 54400},
      {"pure blue at the start-up factor", 0x000000FF, kWhite, 5800, 255.0f / 5800},
      {"the fourth byte is not a colour", 0xFF000000, kBlack, 5800, 0.0f},
      {"black texture, white key", kBlack, kWhite, 5800, 0.0f},
      {"grey (1, 2, 3)", 0x00030201, kWhite, 6800, 6.0f / 6800},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    OneVertex(t, 300, 300);
    const std::vector<std::uint32_t> texture = Texture(c.texel);
    // With the positive side off, the rotated normals may be left empty.
    Displace(t.mesh, t.services, {texture.data(), c.factor, c.key, false, {}});
    EXPECT_NEAR(t.mesh.vertices[0].z, c.expected, 1e-6f) << c.name;
    EXPECT_EQ(t.mesh.vertices[0].x, 0.0f) << c.name;
  }
  // 765 / 6800 is the 0.1125 of a black key on a white texture; 255 / 5800 about 0.044.
  EXPECT_NEAR(765.0f / 6800, 0.1125f, 1e-7f);
  EXPECT_NEAR(255.0f / 5800, 0.044f, 1e-4f);
}

TEST(Displace, ReadsTheTexelAtTheWrappedIndex) {
  // u and v are taken as unsigned 16-bit numbers; v x 512 + u wraps modulo 512 x 512.
  struct Case {
    const char* name;
    std::int16_t u, v;
    std::uint32_t index;
  };
  // Worked through: v = 514 gives 514 x 512 + 5 = 263173, less 262144 is 1029 = 2 x 512 + 5. v =
  // -1 reads as 65535 and lands on 261632, the start of row 511.
  const std::vector<Case> cases = {
      {"inside", 7, 3, 3 * 512 + 7},
      {"u of -1 is 65535", -1, 0, 65535},
      {"v past the texture", 5, 512 + 2, 2 * 512 + 5},
      {"v of -1", 0, -1, (65535u * 512u) % 262144u},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    OneVertex(t, c.u, c.v);
    std::vector<std::uint32_t> texture = Texture(kWhite);
    // Every other texel equals the key and moves nothing, so reading any wrong index would leave z
    // at 0.
    texture[c.index] = 0x00000001;  // the one texel that moves the vertex by 1 / 5800
    Displace(t.mesh, t.services, {texture.data(), 5800, kWhite, false, {}});
    EXPECT_NEAR(t.mesh.vertices[0].z, 1.0f / 5800, 1e-9f) << c.name;
  }
}

TEST(Displace, PositiveSideMovesOnlyVerticesTurnedTowardsTheViewer) {
  struct Case {
    const char* name;
    float turned_z;
    bool moves;
  };
  // -0 and +0 compare equal, so these two cases tell a test of the sign bit from a comparison with
  // zero.
  const std::vector<Case> cases = {
      {"facing the viewer", -0.5f, true}, {"facing away", 0.5f, false}, {"-0 has its sign bit set", -0.0f, true},
      {"+0 does not", 0.0f, false},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    OneVertex(t, 10, 10);
    t.rotated_vertex_normals[0] = {0, 0, c.turned_z};
    const std::vector<std::uint32_t> texture = Texture(kWhite);
    // The result counts the moved vertices: 1 and 2 still have the normal z of -1 from OneVertex
    // and move in each case, vertex 0 makes the third.
    EXPECT_EQ(Displace(t.mesh, t.services, {texture.data(), 6800, kBlack, true, t.rotated_vertex_normals}),
              c.moves ? 3u - 0u : 2u)
        << c.name;
    EXPECT_EQ(t.mesh.vertices[0].z != 0.0f, c.moves) << c.name;
    // Set starts the progress record afresh after building the edges, so the one message counted
    // here comes from Displace.
    EXPECT_EQ(t.progress.shown(), 1u) << c.name;
    EXPECT_EQ(t.progress.last(), "Making displacement ..") << c.name;
    EXPECT_EQ(t.progress.cleared(), 1u) << c.name;
  }
}

TEST(Displace, MovesNothingWithoutItsInputs) {
  const std::vector<std::uint32_t> texture = Texture(kWhite);
  for (int which = 0; which < 4; ++which) {
    CommandFixture t;
    OneVertex(t, 10, 10);
    // Complete options, which would move the vertices; each round then spoils one input. The
    // positive side is on only in round 3, where the length of the rotated normals matters.
    DisplaceOptions o{texture.data(), 6800, kBlack, which == 3, t.rotated_vertex_normals};
    if (which == 0) o.texture = nullptr;
    if (which == 1) o.factor = 0;
    if (which == 2) t.mesh.texture_coords.reset();
    if (which == 3) o.rotated_vertex_normals = o.rotated_vertex_normals.first(2);  // short of V
    EXPECT_EQ(Displace(t.mesh, t.services, o), 0u) << which;
    EXPECT_EQ(t.mesh.vertices[0].z, 0.0f) << which;
  }
}

}  // namespace
}  // namespace varnel::meshops
