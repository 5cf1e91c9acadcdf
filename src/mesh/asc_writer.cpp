// The ASC writer. The text is produced twice by the same code: once to measure it, once into a
// block of exactly that size.

#include "mesh/asc_writer.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace varnel::mesh {

namespace {

constexpr int kMaxFractionDigits = 6;

// Writes to `out` when it is set; always counts.
struct TextSink {
  char* out = nullptr;
  std::size_t size = 0;

  void Put(char c) {
    if (out) out[size] = c;
    ++size;
  }
  void Put(std::string_view text) {
    if (out) std::memcpy(out + size, text.data(), text.size());
    size += text.size();
  }
  void PutUnsigned(std::uint64_t value) {
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) Put(digits[--n]);
  }
  // Integer parts of floats reach 2^128; 128-bit division is slow, so only those beyond 64 bits
  // take it, split into 19-digit groups.
  void PutUnsigned128(unsigned __int128 value) {
    constexpr std::uint64_t kGroup = 10000000000000000000ull;  // 10^19
    if (value <= UINT64_MAX) return PutUnsigned(static_cast<std::uint64_t>(value));
    PutUnsigned128(value / kGroup);
    const std::uint64_t low = static_cast<std::uint64_t>(value % kGroup);
    char digits[19];
    std::uint64_t rest = low;
    for (int k = 18; k >= 0; --k, rest /= 10) digits[k] = static_cast<char>('0' + rest % 10);
    Put(std::string_view(digits, 19));
  }
  // The coordinate after a template's two spaces: the second space becomes the '-' of a
  // negative value.
  void PutCoordinateAfterSpace(float value) {
    if (value < 0) {
      Put('-');
      PutMagnitude(-value);
    } else {
      Put(' ');
      PutMagnitude(value);
    }
  }
  void PutMagnitude(float value) {
    // Exact arithmetic: a float's integer part is exact in a double below 2^64 (and in 128 bits
    // above it), and its fraction has at most 24 significant bits, which six multiplications by
    // 10 grow by at most 18, well inside the 53 bits of a double. So every digit is the true
    // truncated digit, as extended precision would give it, without the x87 unit's slow
    // rounding-mode switches.
    const double magnitude = std::isnan(value) ? 0.0 : std::isinf(value) ? FLT_MAX : std::fabs(double{value});
    double fraction;
    if (magnitude < 18446744073709551616.0) {  // 2^64: the conversion truncates exactly
      const std::uint64_t whole = static_cast<std::uint64_t>(magnitude);
      PutUnsigned(whole);
      fraction = magnitude - static_cast<double>(whole);
    } else {  // no fraction this large
      PutUnsigned128(static_cast<unsigned __int128>(magnitude));
      fraction = 0;
    }
    Put('.');
    for (int k = 0; k < kMaxFractionDigits; ++k) {
      fraction *= 10;
      const int digit = static_cast<int>(fraction);  // below 10, truncated
      Put(static_cast<char>('0' + digit));
      fraction -= digit;
      if (fraction == 0) break;
    }
  }
};

void PutText(TextSink& sink, std::span<const math::Vec3> points, std::span<const Face> faces) {
  sink.Put("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n");
  sink.Put("Named Object: \"Object01\"\r\n");
  sink.Put("Tri-mesh, Vertices:  ");
  sink.PutUnsigned(points.size());
  sink.Put("  Faces:  ");
  sink.PutUnsigned(faces.size());
  sink.Put("  \r\n");
  sink.Put("Vertex list: \r\n");
  for (std::size_t i = 0; i < points.size(); ++i) {
    sink.Put("Vertex  ");
    sink.PutUnsigned(i);
    sink.Put(" :  X: ");
    sink.PutCoordinateAfterSpace(points[i].x);
    sink.Put(" Y: ");
    sink.PutCoordinateAfterSpace(points[i].y);
    sink.Put(" Z: ");
    sink.PutCoordinateAfterSpace(points[i].z);
    sink.Put("\r\n");
  }
  sink.Put("Face list: \r\n");
  for (std::size_t j = 0; j < faces.size(); ++j) {
    sink.Put("Face ");
    sink.PutUnsigned(j);
    sink.Put(" :    A: ");
    sink.PutUnsigned(faces[j][0]);
    sink.Put("  B:  ");
    sink.PutUnsigned(faces[j][1]);
    sink.Put(" C: ");
    sink.PutUnsigned(faces[j][2]);
    sink.Put("  AB:1 BC:1 CA:1  \r\n");
    sink.Put("Material:\"r0g0b255a255\"\r\n");
  }
}

}  // namespace

platform::FileImage AscObjectText(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory) {
  TextSink measure;
  PutText(measure, points, faces);
  platform::FileImage text;
  text.bytes = memory.Obtain<std::uint8_t>(measure.size);
  TextSink fill{reinterpret_cast<char*>(text.bytes.data())};
  PutText(fill, points, faces);
  text.size = fill.size;
  return text;
}

std::string AscCoordinateText(float value) {
  TextSink measure;
  measure.PutCoordinateAfterSpace(value);
  std::string text(measure.size, '\0');
  TextSink fill{text.data()};
  fill.PutCoordinateAfterSpace(value);
  if (text[0] == ' ') text.erase(0, 1);
  return text;
}

}  // namespace varnel::mesh
