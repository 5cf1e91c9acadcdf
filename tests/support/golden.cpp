// Golden pictures: PNG files for the eye, a manifest of digests for every bit.

#include "support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/client_surface.h"
#include "support/run_program.h"

namespace varnel::test {

namespace {

// Checks a drawn picture against a stored PNG and a manifest line, or rewrites both when the
// environment asks for it. The PNG comparison covers the low 24 bits of each pixel and can name
// the first one that differs; the manifest digests then catch changes in the top byte and in the
// other planes, which the PNG doesn't hold. An update rewrites the whole manifest from a map keyed
// by name, so reading, changing and writing it happen under one lock.
constexpr char kGoldenDirectory[] = "tests/data/golden";

// Only the exact value "1" switches updating on; "0", an empty value or an unset variable all mean
// compare.
bool Updating() {
  const char* flag = std::getenv("VARNEL_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

std::string ManifestPath() { return SourcePath(std::string(kGoldenDirectory) + "/MANIFEST"); }

// name -> the rest of the manifest line: width height colour-digest other-digest description.
struct ManifestLine {
  int width = 0, height = 0;
  std::string colour_digest, other_digest, description;
};

// A manifest that cannot be opened reads as empty. For a repeated name the map keeps the last
// line, while order lists the name each time.
std::map<std::string, ManifestLine> ReadManifest(std::vector<std::string>* order) {
  std::map<std::string, ManifestLine> lines;
  std::ifstream in(ManifestPath());
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    std::string name;
    ManifestLine line;
    fields >> name >> line.width >> line.height >> line.colour_digest >> line.other_digest;
    // The description is the rest of the line, so it may contain spaces; std::ws drops the
    // separator before it.
    std::getline(fields >> std::ws, line.description);
    if (order) order->push_back(name);
    lines[name] = line;
  }
  return lines;
}

// The map makes the lines come out sorted by name, whatever their order was before.
void WriteManifest(const std::map<std::string, ManifestLine>& lines) {
  std::ofstream out(ManifestPath(), std::ios::trunc);
  out << "# Golden pictures: name width height colour-digest other-digest description.\n"
         "# Regenerate: VARNEL_UPDATE_GOLDEN=1 build/release/tests/varnel_tests --gtest_filter='Golden*'\n";
  for (const auto& [name, line] : lines)
    out << name << ' ' << line.width << ' ' << line.height << ' ' << line.colour_digest << ' ' << line.other_digest
        << ' ' << line.description << '\n';
}

std::mutex manifest_mutex;

}  // namespace

std::string Digest(const std::vector<std::uint32_t>& words) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint32_t w : words)
    for (int k = 0; k < 4; ++k) {
      // Shifting takes the bytes lowest first, so the digest doesn't depend on the machine's byte
      // order.
      h ^= (w >> (8 * k)) & 0xFFu;
      h *= 1099511628211ull;
    }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string CompareWithGolden(const std::string& name, const std::string& description, const GoldenPicture& picture) {
  const std::string png = SourcePath(std::string(kGoldenDirectory) + "/" + name + ".png");
  const std::string colour_digest = Digest(picture.colour), other_digest = Digest(picture.other);
  if (Updating()) {
    platform::Glyphs no_font{};
    platform::ClientSurface surface(no_font);
    surface.Resize(picture.width, picture.height);
    surface.StretchBlit({picture.colour.data(), picture.width, picture.height, picture.width}, 0, 0, picture.width,
                        picture.height);
    // The PNG goes first: if it cannot be written, the manifest keeps its old line.
    if (!platform::WritePng(surface, png)) return "cannot write " + png;
    const std::lock_guard<std::mutex> lock(manifest_mutex);
    std::map<std::string, ManifestLine> lines = ReadManifest(nullptr);
    lines[name] = {picture.width, picture.height, colour_digest, other_digest, description};
    WriteManifest(lines);
    return "";
  }
  const std::map<std::string, ManifestLine> lines = ReadManifest(nullptr);
  const auto found = lines.find(name);
  if (found == lines.end()) return name + " is not in the manifest";
  const Picture golden = ReadPng(png);
  // An unreadable PNG arrives as 0 x 0 and is reported here. The pixel loop relies on this check,
  // since At tests no bounds.
  if (golden.width != picture.width || golden.height != picture.height)
    return name + ": size " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ", golden " +
           std::to_string(golden.width) + " x " + std::to_string(golden.height);
  std::size_t differing = 0;
  std::string first;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // ReadPng leaves the top byte 0, so it is masked off here too.
      const std::uint32_t shown = picture.colour[static_cast<std::size_t>(y) * picture.width + x] & 0xFFFFFFu;
      if (shown == golden.At(x, y)) continue;
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, " first at (%d, %d): %06x, golden %06x", x, y, shown, golden.At(x, y));
        first = text;
      }
    }
  if (differing > 0) return name + ": " + std::to_string(differing) + " pixels differ;" + first;
  // All shown colours matched by now, so the picture can differ from its recorded digest only in
  // what the mask dropped.
  if (found->second.colour_digest != colour_digest)
    return name + ": the picture's words differ (not in the colours shown)";
  if (found->second.other_digest != other_digest) return name + ": the other planes differ";
  return "";
}

std::vector<std::string> GoldenManifestNames() {
  std::vector<std::string> order;
  ReadManifest(&order);
  return order;
}

}  // namespace varnel::test
