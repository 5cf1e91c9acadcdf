// Texture files: raw and BMP placement, hostile headers and truncations, the X command's read,
// and the replay of the texture converter's fuzz corpus.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/object_loading.h"
#include "app/system.h"
#include "app/texture_loading.h"
#include "mesh/bmp_reader.h"
#include "mesh/file_bytes.h"
#include "mesh/texture_file.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::mesh {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kPoison = 0x5A5A5A5Au;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A small BMP writer for fixtures. `pixel(c, r)` gives the palette index (4 and 8 bits) or the
// colour (24 and 32 bits, blue lowest) of file row r, column c. The palette is written in full
// (16 or 256 entries) unless `palette_entries` says fewer; the header's data offset points just
// after the palette unless `header_bytes` adds room after the info header.
struct BmpFixture {
  int bits = 24;
  int width = 1;
  int height = 1;
  bool core = false;
  std::function<std::uint32_t(int, int)> pixel = [](int, int) { return 0u; };
  std::function<std::uint32_t(int)> palette = [](int i) { return 0x01000000u * (i & 0xFF) + 0x00010203u * i; };
  int palette_entries = -1;
  int extra_header_bytes = 0;
};

std::size_t Stride(int bits, int width) { return ((static_cast<std::size_t>(width) * bits + 7) / 8 + 3) & ~std::size_t{3}; }

Bytes MakeBmp(const BmpFixture& f) {
  const std::size_t info = f.core ? 12 : 40;
  const std::size_t entry = f.core ? 3 : 4;
  const int entries = f.bits <= 8 ? (f.palette_entries >= 0 ? f.palette_entries : 1 << f.bits) : 0;
  const std::size_t data = 14 + info + f.extra_header_bytes + entries * entry;
  const std::size_t stride = Stride(f.bits, f.width);
  Bytes b(data + stride * f.height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(data));
  Put32(b, 14, static_cast<std::uint32_t>(info + f.extra_header_bytes));
  if (f.core) {
    Put16(b, 18, f.width);
    Put16(b, 20, f.height);
    Put16(b, 22, 1);
    Put16(b, 24, f.bits);
  } else {
    Put32(b, 18, f.width);
    Put32(b, 22, f.height);
    Put16(b, 26, 1);
    Put16(b, 28, f.bits);
  }
  for (int e = 14 + 40; e < 14 + 40 + f.extra_header_bytes; ++e) b[e] = 0xAB;  // colour masks and such
  const std::size_t palette_at = 14 + info + f.extra_header_bytes;
  for (int i = 0; i < entries; ++i) {
    const std::uint32_t colour = f.palette(i);
    for (std::size_t k = 0; k < entry; ++k) b[palette_at + i * entry + k] = static_cast<std::uint8_t>(colour >> (8 * k));
  }
  for (int r = 0; r < f.height; ++r) {
    std::uint8_t* row = b.data() + data + r * stride;
    for (int c = 0; c < f.width; ++c) {
      const std::uint32_t v = f.pixel(c, r);
      switch (f.bits) {
        case 1: row[c / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - c % 8)); break;
        case 4: row[c / 2] |= static_cast<std::uint8_t>((v & 0xF) << ((c & 1) ? 0 : 4)); break;
        case 8: row[c] = static_cast<std::uint8_t>(v); break;
        default:
          for (int k = 0; k < f.bits / 8; ++k) row[c * (f.bits / 8) + k] = static_cast<std::uint8_t>(v >> (8 * k));
      }
    }
  }
  return b;
}

// The texture a fixture must give over a poisoned one: the placement rules read from the
// generator, not from the bytes.
std::unique_ptr<procedural::TextureImages> ExpectedTexture(const BmpFixture& f, int palette_entries_in_file) {
  auto images = std::make_unique<procedural::TextureImages>();
  images->main_texture.fill(kPoison);
  const std::uint32_t entry_mask = f.core ? 0x00FFFFFFu : 0xFFFFFFFFu;
  for (int r = 0; r < std::min(f.height, 512); ++r)
    for (int c = 0; c < std::min(f.width, 512); ++c) {
      const std::uint32_t v = f.pixel(c, r);
      if (f.bits <= 8) {
        const int index = static_cast<int>(v & ((1u << f.bits) - 1));
        images->main_texture[r * 512 + c] = index < palette_entries_in_file ? f.palette(index) & entry_mask : 0u;
      } else {
        images->main_texture[(511 - r) * 512 + (511 - c)] = f.bits == 24 ? v & 0x00FFFFFFu : v;
      }
    }
  return images;
}

// Converts a copy of exactly the image's bytes (so that AddressSanitizer sees any overread)
// over a poisoned texture.
std::unique_ptr<procedural::TextureImages> Convert(const Bytes& image) {
  auto images = std::make_unique<procedural::TextureImages>();
  images->main_texture.fill(kPoison);
  auto exact = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(image.size(), 1));
  std::copy(image.begin(), image.end(), exact.get());
  ConvertTextureImage({exact.get(), image.size()}, images->main_texture);
  return images;
}

bool Untouched(const procedural::TextureImages& images) {
  return std::all_of(images.main_texture.begin(), images.main_texture.end(), [](std::uint32_t t) { return t == kPoison; });
}

std::uint32_t Unique24(int c, int r) { return static_cast<std::uint32_t>(c * 7 + r * 4099) & 0x00FFFFFFu; }

struct PlacementCase {
  const char* name;
  BmpFixture fixture;
};

TEST(ConvertTextureImage, BmpPlacementByBitsPerPixel) {
  const auto index8 = [](int c, int r) { return static_cast<std::uint32_t>((c * 3 + r * 5) & 0xFF); };
  const auto index4 = [](int c, int r) { return static_cast<std::uint32_t>((c + 3 * r) & 0xF); };
  const auto colour32 = [](int c, int r) { return 0x80000000u | Unique24(c, r) | static_cast<std::uint32_t>(r & 0x3F) << 24; };
  const PlacementCase cases[] = {
      // The whole texture, turned by half a turn.
      {"24 bits 512 x 512", {24, 512, 512, false, Unique24}},
      // Only the top-left quarter; the other three keep the previous texture.
      {"8 bits 256 x 256", {8, 256, 256, false, index8}},
      // Cut to its first 512 rows and their first 512 columns; rows advance by the full file row.
      {"24 bits 1024 x 1024", {24, 1024, 1024, false, Unique24}},
      // Odd widths: rows padded to 4 bytes (3 x 3 = 9 -> 12, 3 pixels of 4 bits = 2 -> 4).
      {"24 bits 3 x 2 padded rows", {24, 3, 2, false, Unique24}},
      {"4 bits 3 x 2 padded rows", {4, 3, 2, false, index4}},
      {"4 bits 600 x 3 wide rows", {4, 600, 3, false, index4}},
      // All four bytes of a 32-bit pixel; all four of a Windows palette entry.
      {"32 bits 5 x 4", {32, 5, 4, false, colour32}},
      {"8 bits 7 x 3", {8, 7, 3, false, index8}},
      // Core headers: 3-byte palette entries (fourth byte 0) and their own offsets.
      {"core 8 bits 9 x 2", {8, 9, 2, true, index8}},
      {"core 4 bits 5 x 2", {4, 5, 2, true, index4}},
      {"core 24 bits 2 x 3", {24, 2, 3, true, Unique24}},
  };
  for (const PlacementCase& c : cases) {
    const auto got = Convert(MakeBmp(c.fixture));
    const auto expected = ExpectedTexture(c.fixture, 1 << std::min(c.fixture.bits, 8));
    EXPECT_TRUE(got->main_texture == expected->main_texture) << c.name;
    EXPECT_FALSE(Untouched(*got)) << c.name;
  }
}

TEST(ConvertTextureImage, NamedTexelsOfThePlacementRules) {
  // A 512 x 512 24-bit picture: its first pixel in the file lands on texel 262143.
  BmpFixture full{24, 512, 512, false, Unique24};
  full.pixel = [](int c, int r) { return c == 0 && r == 0 ? 0x00ABCDEFu : 0x00010101u; };
  const auto whole = Convert(MakeBmp(full));
  EXPECT_EQ(whole->main_texture[262143], 0x00ABCDEFu);
  EXPECT_EQ(whole->main_texture[0], 0x00010101u);

  // A 4-bit pixel byte 0x1F: first the colour of entry 1, then that of entry 15.
  BmpFixture nibbles{4, 2, 1, false, [](int c, int) { return c == 0 ? 1u : 15u; }};
  nibbles.palette = [](int i) { return 0x11000000u + static_cast<std::uint32_t>(i); };
  const Bytes image = MakeBmp(nibbles);
  ASSERT_EQ(image[118], 0x1F);
  const auto texels = Convert(image);
  EXPECT_EQ(texels->main_texture[0], 0x11000001u);
  EXPECT_EQ(texels->main_texture[1], 0x1100000Fu);
  EXPECT_EQ(texels->main_texture[2], kPoison);
  EXPECT_EQ(texels->main_texture[512], kPoison);
}

// The header's own data offset: shorter palettes and larger headers show right.
TEST(ConvertTextureImage, PixelDataFromTheHeadersDataOffset) {
  BmpFixture two_colours{8, 4, 2, false, [](int c, int r) { return static_cast<std::uint32_t>((c + r) & 1); }};
  two_colours.palette_entries = 2;
  const auto got = Convert(MakeBmp(two_colours));
  EXPECT_TRUE(got->main_texture == ExpectedTexture(two_colours, 2)->main_texture);

  BmpFixture masks{32, 3, 2, false, [](int c, int r) { return 0x01000000u * (c + 1) + Unique24(c, r); }};
  masks.extra_header_bytes = 84;  // a 124-byte info header: data at 138
  EXPECT_TRUE(Convert(MakeBmp(masks))->main_texture == ExpectedTexture(masks, 0)->main_texture);

  BmpFixture core_short{4, 4, 1, true, [](int c, int) { return static_cast<std::uint32_t>(c % 3); }};
  core_short.palette_entries = 3;
  EXPECT_TRUE(Convert(MakeBmp(core_short))->main_texture == ExpectedTexture(core_short, 3)->main_texture);
}

// Palettes follow the info header whatever its size: 40, 56, 108 and 124 bytes, full and short
// palettes, 4 and 8 bits. The palette of a 108- or 124-byte header was once read at 54, inside the
// header's colour masks (0xAB bytes here), so every texel came out wrong.
TEST(ConvertTextureImage, PaletteAfterTheInfoHeaderOfEverySize) {
  const auto index8 = [](int c, int r) { return static_cast<std::uint32_t>((c * 37 + r * 11) & 0xFF); };
  const auto index4 = [](int c, int r) { return static_cast<std::uint32_t>((c + 5 * r) & 0xF); };
  const auto index2 = [](int c, int r) { return static_cast<std::uint32_t>((c + r) & 1); };
  struct Case {
    int bits;
    int info_bytes;
    int palette_entries;  // -1: the full 16 or 256
    std::function<std::uint32_t(int, int)> pixel;
  };
  const Case cases[] = {
      {8, 40, -1, index8},  {8, 56, -1, index8},  {8, 108, -1, index8}, {8, 124, -1, index8},
      {4, 40, -1, index4},  {4, 56, -1, index4},  {4, 108, -1, index4}, {4, 124, -1, index4},
      {8, 108, 2, index2},  {8, 124, 2, index2},  {4, 108, 2, index2},  {4, 124, 2, index2},
  };
  for (const Case& c : cases) {
    BmpFixture f{c.bits, 7, 3, false, c.pixel};
    f.extra_header_bytes = c.info_bytes - 40;
    f.palette_entries = c.palette_entries;
    const std::string name = std::to_string(c.bits) + " bits, " + std::to_string(c.info_bytes) + "-byte header, " +
                             std::to_string(c.palette_entries) + " entries";
    const Bytes image = MakeBmp(f);
    ASSERT_EQ(ReadBmpLayout(image)->palette_start, 14u + c.info_bytes) << name;
    const int entries = c.palette_entries >= 0 ? c.palette_entries : 1 << c.bits;
    EXPECT_TRUE(Convert(image)->main_texture == ExpectedTexture(f, entries)->main_texture) << name;
  }
  // A header size that cannot be (below 40, or past the image) is not believed: the palette
  // starts at 54, as for the 40-byte header.
  BmpFixture plain{8, 7, 3, false, index8};
  for (const std::uint32_t lie : {0u, 39u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    Bytes image = MakeBmp(plain);
    Put32(image, 14, lie);
    ASSERT_TRUE(ReadBmpLayout(image).has_value()) << lie;
    EXPECT_EQ(ReadBmpLayout(image)->palette_start, 54u) << lie;
    EXPECT_TRUE(Convert(image)->main_texture == ExpectedTexture(plain, 256)->main_texture) << lie;
  }
}

TEST(ConvertTextureImage, RawNeedsAllOf512By512ThreeBytePixels) {
  Bytes raw(786433);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
  const auto used = Convert(raw);  // 786433 bytes: used, the last byte ignored
  for (int i = 0; i < kTexels; ++i)
    ASSERT_EQ(used->main_texture[i], raw[3 * i] | raw[3 * i + 1] << 8 | raw[3 * i + 2] << 16) << i;
  raw.resize(786432);
  EXPECT_TRUE(Convert(raw)->main_texture == used->main_texture);
  raw.resize(786431);
  EXPECT_TRUE(Untouched(*Convert(raw)));
  EXPECT_TRUE(Untouched(*Convert({})));
}

// Every truncation of small valid files, each in a fresh buffer of exactly that size, leaves
// the texture untouched (their rows have no padding, so every byte counts).
TEST(ConvertTextureImage, EveryTruncationChangesNothing) {
  const BmpFixture fixtures[] = {
      {24, 4, 3, false, Unique24},
      {8, 4, 2, false, [](int c, int r) { return static_cast<std::uint32_t>(c * 50 + r); }},
      {4, 8, 2, true, [](int c, int) { return static_cast<std::uint32_t>(c); }},
      {32, 2, 2, false, Unique24},
  };
  auto images = std::make_unique<procedural::TextureImages>();  // one texture for all: it must stay poisoned
  images->main_texture.fill(kPoison);
  for (const BmpFixture& f : fixtures) {
    const Bytes whole = MakeBmp(f);
    ASSERT_FALSE(Untouched(*Convert(whole))) << f.bits;
    for (std::size_t n = 0; n < whole.size(); ++n) {
      auto cut = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(n, 1));
      std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n), cut.get());
      ConvertTextureImage({cut.get(), n}, images->main_texture);
      ASSERT_TRUE(Untouched(*images)) << f.bits << " bits cut to " << n;
    }
  }
}

struct CorruptionCase {
  const char* name;
  std::function<void(Bytes&)> corrupt;
  bool used;
};

TEST(ConvertTextureImage, HeadersThatLie) {
  // A 24-bit 4 x 3 picture (90 bytes) and an 8-bit 1 x 1 picture with a two-entry palette.
  const BmpFixture base{24, 4, 3, false, Unique24};
  const CorruptionCase cases[] = {
      {"height beyond the data", [](Bytes& b) { Put32(b, 22, 600); }, false},
      {"width beyond the data", [](Bytes& b) { Put32(b, 18, 5); }, false},
      {"huge 65535 x 65535", [](Bytes& b) { Put32(b, 18, 65535); Put32(b, 22, 65535); b[28] = 32; }, false},
      {"top-down (negative) height", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-3)); }, false},
      {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, false},
      {"1 bit", [](Bytes& b) { b[28] = 1; }, false},
      {"16 bits", [](Bytes& b) { b[28] = 16; }, false},
      {"no signature", [](Bytes& b) { b[1] = 'N'; }, false},
      {"data offset past the end: the fixed offset", [](Bytes& b) { Put32(b, 10, 0xFFFFFFFFu); }, true},
      {"data offset inside the header: the fixed offset", [](Bytes& b) { Put32(b, 10, 4); }, true},
      {"data offset leaving too few bytes", [](Bytes& b) { Put32(b, 10, 60); }, false},
  };
  for (const CorruptionCase& c : cases) {
    Bytes image = MakeBmp(base);
    c.corrupt(image);
    const auto got = Convert(image);
    if (c.used)
      EXPECT_TRUE(got->main_texture == ExpectedTexture(base, 0)->main_texture) << c.name;
    else
      EXPECT_TRUE(Untouched(*got)) << c.name;
  }

  // An index past a short palette at the end of the file: entries inside the image are whatever
  // bytes lie there, entries beyond it read as 0; nothing is read past the end.
  BmpFixture tiny{8, 1, 1, false, [](int, int) { return 255u; }};
  tiny.palette_entries = 2;
  const Bytes image = MakeBmp(tiny);
  ASSERT_EQ(image.size(), 66u);
  const auto got = Convert(image);
  EXPECT_EQ(got->main_texture[0], 0u);
  EXPECT_EQ(got->main_texture[1], kPoison);
  // The last row may lack its padding, not its pixels.
  EXPECT_TRUE(ReadBmpLayout({image.data(), 63}).has_value());
  EXPECT_FALSE(ReadBmpLayout({image.data(), 62}).has_value());
  ASSERT_TRUE(ReadBmpLayout(image).has_value());
  EXPECT_EQ(ReadBmpLayout(image)->data_offset, 62u);
}

// The seed corpus of the texture converter's fuzz target: a name with ".keeps." must leave the
// texture untouched, every other seed must change it.
TEST(ConvertTextureImage, FuzzCorpusReplays) {
  const std::filesystem::path dir = test::SourcePath("fuzz/corpus/texture");
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const Bytes image = test::ReadFileBytes(entry.path());
    const bool keeps = entry.path().filename().string().find(".keeps.") != std::string::npos;
    EXPECT_EQ(Untouched(*Convert(image)), keeps) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 8);
}

std::string WriteBytes(const std::string& name, const Bytes& bytes) { return test::WriteTempBytes(name, bytes); }

bool PaintQueued(platform::HeadlessPlatform& p) {
  bool paint = false;
  while (p.PeekMessage()) paint |= p.GetMessage().kind == platform::MessageKind::Paint;
  return paint;
}

TEST(LoadTextureFile, ReadsConvertsAndRequestsARepaint) {
  test::HeadlessSystem h;
  app::System& s = *h.system;
  s.images.main_texture.fill(kPoison);
  const BmpFixture fixture{24, 4, 3, false, Unique24};
  const Bytes bytes = MakeBmp(fixture);
  const std::string path = WriteBytes("texture_file/good.bmp", bytes);
  h.platform.QueueFileAnswer(path);
  app::LoadTextureFile(s);
  EXPECT_TRUE(s.images.main_texture == ExpectedTexture(fixture, 0)->main_texture);
  EXPECT_TRUE(PaintQueued(h.platform));
  EXPECT_TRUE(h.platform.errors_shown().empty());
  EXPECT_EQ(s.files.texture_file_name, path);
  ASSERT_TRUE(s.files.texture_file_image.bytes.held());
  EXPECT_EQ(s.files.texture_file_image.size, bytes.size());
  EXPECT_GE(s.files.texture_file_image.bytes.bytes(), bytes.size() + kTextureFileSpareBytes);

  // A cancelled dialog changes nothing: the image stays held and no message appears.
  const auto before = std::make_unique<procedural::TextureImages>(s.images);
  app::LoadTextureFile(s);
  EXPECT_TRUE(s.files.texture_file_image.bytes.held());
  EXPECT_TRUE(s.images.main_texture == before->main_texture);
  EXPECT_FALSE(PaintQueued(h.platform));

  EXPECT_TRUE(s.progress.notice().empty());

  // A picture it cannot use (1 bit, a raw one byte short) is read and held without a message
  // box, changes nothing, and the top band says why.
  const struct {
    std::string name;
    Bytes bytes;
    std::string reason;
  } refused[] = {{"one_bit.bmp", MakeBmp({1, 8, 1}), "not a BMP of 4, 8, 24 or 32 bits whose rows the file holds"},
                 {"short.raw", Bytes(512 * 512 * 3 - 1, 7), "shorter than a raw 512 x 512 x 3 picture"}};
  for (const auto& r : refused) {
    h.platform.QueueFileAnswer(WriteBytes("texture_file/" + r.name, r.bytes));
    app::LoadTextureFile(s);
    EXPECT_TRUE(h.platform.errors_shown().empty()) << r.name;
    EXPECT_TRUE(s.files.texture_file_image.bytes.held()) << r.name;
    EXPECT_TRUE(s.images.main_texture == before->main_texture) << r.name;
    EXPECT_EQ(s.progress.notice(), "Texture not loaded, the texture stays: " + r.name + ": " + r.reason);
  }
}

TEST(LoadTextureFile, ReadErrorsShowTheMessageAndKeepTheTexture) {
  test::HeadlessSystem h;
  app::System& s = *h.system;
  s.images.main_texture.fill(kPoison);
  h.platform.QueueFileAnswer(WriteBytes("texture_file/first.bmp", MakeBmp({24, 2, 2, false, Unique24})));
  app::LoadTextureFile(s);
  const auto before = std::make_unique<procedural::TextureImages>(s.images);
  const std::string missing = test::MakeTempDirectory("texture_file_missing") + "/nothing.raw";
  const std::string directory = test::MakeTempDirectory("texture_file_directory");
  const std::pair<std::string, std::string> cases[] = {
      {missing, "nothing.raw: No such file or directory"}, {directory, "texture_file_directory: a directory"}};
  for (const auto& [path, why] : cases) {
    h.platform.QueueFileAnswer(path);
    app::LoadTextureFile(s);
    EXPECT_FALSE(s.files.texture_file_image.bytes.held()) << path;  // released before the read
    EXPECT_TRUE(s.images.main_texture == before->main_texture) << path;
    EXPECT_EQ(s.files.texture_file_name, path);
    EXPECT_EQ(s.progress.notice(), "Texture not loaded, the texture stays: " + why);
  }
  EXPECT_EQ(h.platform.errors_shown(),
            (std::vector<std::string>{"Not an RAW 512X512 file or read error.", "Not an RAW 512X512 file or read error."}));
}

// Memory that cannot be had for the file is a refusal like a read error: the texture stays and
// the program goes on.
TEST(LoadTextureFile, MissingMemoryIsARefusal) {
  test::HeadlessSystem h;
  app::System& s = *h.system;
  s.images.main_texture.fill(kPoison);
  h.platform.QueueFileAnswer(WriteBytes("texture_file/memory.bmp", MakeBmp({24, 2, 2, false, Unique24})));
  s.memory.FailAfter(0);
  app::LoadTextureFile(s);
  EXPECT_TRUE(Untouched(s.images));
  EXPECT_EQ(s.progress.notice(), "Texture not loaded, the texture stays: memory.bmp: not enough memory to read it");
  EXPECT_EQ(h.platform.errors_shown(), std::vector<std::string>{"Not an RAW 512X512 file or read error."});
}

// A file of 64 GB (sparse: nothing on disk) chosen for X or dropped is refused by its size before
// anything is obtained for it: a raw picture has one size, and a BMP is as long as its header
// says. A raw file a byte too long goes the same way; one of the right size still loads.
TEST(LoadTextureFile, FilesTooLargeAreRefusedBeforeTheyAreRead) {
  const std::string dir = test::MakeTempDirectory("texture_file_large");
  auto sparse = [&](const std::string& name, const Bytes& head, std::uintmax_t size) {
    const std::string path = dir + "/" + name;
    test::WriteTempBytes("texture_file_large/" + name, head);
    std::filesystem::resize_file(path, size);
    return path;
  };
  const std::uintmax_t k64G = std::uintmax_t{64} << 30;
  const Bytes header = MakeBmp({24, 2, 2, false, Unique24});
  const struct {
    std::string path;
    bool drop;
    std::string reason;  // empty: loaded
  } kCases[] = {
      {sparse("huge.raw", {}, k64G), false, "64 GB, larger than a raw 512 x 512 x 3 picture"},
      {sparse("huge.raw", {}, k64G), true, "64 GB, larger than a raw 512 x 512 x 3 picture"},
      {sparse("huge.bmp", header, k64G), false, "64 GB, larger than the 1.2 KB its BMP header describes"},
      {sparse("huge.bmp", header, k64G), true, "64 GB, larger than the 1.2 KB its BMP header describes"},
      {sparse("long.raw", {}, kRawTextureBytes + 1), false, "768 KB, larger than a raw 512 x 512 x 3 picture"},
      {sparse("exact.raw", {}, kRawTextureBytes), false, ""},
  };
  for (const auto& c : kCases) {
    test::HeadlessSystem h;
    app::System& s = *h.system;
    s.images.main_texture.fill(kPoison);
    const std::size_t held = s.memory.held();
    s.memory.ResetPeak();
    if (c.drop) {
      app::DropFile(s, c.path, 0);
    } else {
      h.platform.QueueFileAnswer(c.path);
      app::LoadTextureFile(s);
    }
    const std::string name = std::filesystem::path(c.path).filename().string();
    if (c.reason.empty()) {
      EXPECT_FALSE(Untouched(s.images)) << name;
      continue;
    }
    EXPECT_TRUE(Untouched(s.images)) << name;
    EXPECT_EQ(s.memory.peak(), held) << name << ": nothing is obtained for it";
    EXPECT_EQ(s.progress.notice(), "Texture not loaded, the texture stays: " + name + ": " + c.reason);
    EXPECT_EQ(h.platform.errors_shown(), std::vector<std::string>{"Not an RAW 512X512 file or read error."}) << name;
  }
}

}  // namespace
}  // namespace varnel::mesh
