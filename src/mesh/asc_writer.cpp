// The ASC writer. The text is produced twice by the same code: once to measure it, once into a
// block of exactly that size.

#include "mesh/asc_writer.h"

#include <cfloat>
#include <cmath>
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
  void PutUnsigned(unsigned __int128 value) {
    char digits[40];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
      value /= 10;
    } while (value != 0);
    while (n > 0) Put(digits[--n]);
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
    // Every float fits an extended-precision value exactly, and so do its integer part (below
    // 2^128) and each step of the fraction below (24 significant bits grow by at most 4 per
    // multiplication by 10, far below the 64 bits of the extended mantissa).
    long double magnitude = std::isnan(value) ? 0.0L : std::isinf(value) ? FLT_MAX : std::fabs(value);
    const long double whole = std::truncl(magnitude);
    PutUnsigned(static_cast<unsigned __int128>(whole));
    Put('.');
    long double fraction = magnitude - whole;
    for (int k = 0; k < kMaxFractionDigits; ++k) {
      fraction *= 10;
      const long double digit = std::truncl(fraction);
      Put(static_cast<char>('0' + static_cast<int>(digit)));
      fraction -= digit;
      if (fraction == 0) break;
    }
  }
};

void PutText(TextSink& sink, std::span<const Vec3> points, std::span<const Face> faces) {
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

platform::FileImage AscObjectText(std::span<const Vec3> points, std::span<const Face> faces, Memory& memory) {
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
