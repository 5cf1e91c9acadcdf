// The 3DS chunk walk, shared by the counting and the data pass.
//
// A chunk is a 16-bit identifier, a 32-bit length that counts the whole chunk with its 6 header
// bytes, then its contents. The walk moves forward over the image: to find a chunk it steps over
// chunk after chunk by their lengths; a chunk shorter than its header or longer than what remains
// of its region ends the walk, keeping what was gathered. A named object whose length is at least
// 6 confines the search for its mesh to its own bytes, so that named objects without a mesh
// (cameras, lights) do not hide the meshes after them; a length of 0 (as some writers leave it)
// gives no bound and the walk goes on from just past the faces.

#include "mesh/reader_3ds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "mesh/byte_cursor.h"

namespace varnel::mesh {

namespace {

constexpr std::size_t kChunkHeaderBytes = 6;
constexpr std::size_t kPointBytes = 12;
constexpr std::size_t kFaceRecordBytes = 8;

// Where the walk puts what it finds; empty destinations only count.
struct Sink {
  std::span<math::Vec3> vertices;
  std::span<Face> faces;
  bool writes = false;
  std::uint64_t vertex_total = 0;
  std::uint64_t face_total = 0;
  std::uint64_t base = 0;  // vertices of the meshes before the current one
  bool full = false;       // a destination or a 32-bit count is exhausted: the walk stops
};

// Steps over chunks until one with this identifier starts at the cursor's position. False when
// the walk ends: fewer than 6 bytes remain, or a chunk to step over is shorter than 6 bytes or
// reaches past the region.
bool FindChunk(ByteCursor& cursor, std::uint16_t id) {
  for (;;) {
    if (cursor.remaining() < kChunkHeaderBytes) return false;
    if (cursor.PeekU16le() == id) return true;
    const std::uint32_t length = cursor.PeekU32le(2);
    if (length < kChunkHeaderBytes || length > cursor.remaining()) return false;
    cursor.Skip(length);
  }
}

// A broken file's NaN becomes 0 and an infinity the largest float of its sign, as the ASC reader
// does with numbers beyond the float range: everything after the reader (the fit, the
// projection, the fillers' fixed point) then works on finite numbers.
float FiniteCoordinate(float v) {
  if (std::isnan(v)) return 0.0f;
  if (std::isinf(v)) return v > 0 ? FLT_MAX : -FLT_MAX;
  return v;
}

// Reads the triangle mesh of one named object; the cursor stands just past the object's name.
// False when the walk of this region has ended.
bool ReadMesh(ByteCursor& cursor, Sink& sink) {
  if (!FindChunk(cursor, kChunkTriangleMesh)) return false;
  cursor.Skip(kChunkHeaderBytes);
  if (!FindChunk(cursor, kChunkPointList)) return false;
  cursor.Skip(kChunkHeaderBytes);
  const std::uint32_t n = cursor.U16le();
  // Points whose records would reach past the region are not read.
  if (cursor.failed() || n > cursor.remaining() / kPointBytes) return false;
  if (sink.vertex_total + n > std::numeric_limits<std::uint32_t>::max() ||
      (sink.writes && sink.vertex_total + n > sink.vertices.size())) {
    sink.full = true;
    return false;
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    math::Vec3 point;
    point.x = FiniteCoordinate(cursor.F32le());
    point.y = FiniteCoordinate(cursor.F32le());
    point.z = FiniteCoordinate(cursor.F32le());
    if (sink.writes) sink.vertices[sink.vertex_total + i] = point;
  }
  sink.vertex_total += n;
  const std::uint64_t base = sink.base;
  sink.base += n;

  if (!FindChunk(cursor, kChunkFaceList)) return false;
  cursor.Skip(kChunkHeaderBytes);
  const std::uint32_t m = cursor.U16le();
  if (cursor.failed() || m > cursor.remaining() / kFaceRecordBytes) return false;
  for (std::uint32_t j = 0; j < m; ++j) {
    const std::uint32_t a = cursor.U16le(), b = cursor.U16le(), c = cursor.U16le();
    cursor.U16le();  // the edge flags
    if (a >= n || b >= n || c >= n) continue;  // keeps every index below V
    if (sink.face_total >= std::numeric_limits<std::uint32_t>::max() ||
        (sink.writes && sink.face_total >= sink.faces.size())) {
      sink.full = true;
      return false;
    }
    if (sink.writes) {
      sink.faces[sink.face_total] = Face{{static_cast<std::uint32_t>(a + base), static_cast<std::uint32_t>(b + base),
                                          static_cast<std::uint32_t>(c + base)}};
    }
    ++sink.face_total;
  }
  return true;
}

ObjectScan Walk(std::span<const std::uint8_t> image, Sink& sink) {
  ObjectScan scan;
  ByteCursor cursor(image);
  if (cursor.remaining() < kChunkHeaderBytes || cursor.PeekU16le() != kChunkMain ||
      cursor.PeekU32le(2) != image.size())
    return scan;
  scan.is_object = true;
  cursor.Skip(kChunkHeaderBytes);
  if (FindChunk(cursor, kChunkEditor)) {
    cursor.Skip(kChunkHeaderBytes);
    while (!sink.full && FindChunk(cursor, kChunkNamedObject)) {
      const std::size_t start = cursor.position();
      const std::uint32_t length = cursor.PeekU32le(2);
      cursor.Skip(kChunkHeaderBytes);
      const std::size_t nul = cursor.FindIf([](std::uint8_t b) { return b == 0; }, cursor.position());
      if (length >= kChunkHeaderBytes) {
        // Clamped to the region, so the object's cursor can never reach past its parent.
        const std::size_t end = start + std::min<std::size_t>(length, cursor.size() - start);
        if (nul != ByteCursor::npos && nul < end) {
          cursor.Seek(nul + 1);
          ByteCursor object = cursor.Sub(end - cursor.position());
          ReadMesh(object, sink);
        }
        cursor.Seek(end);  // end > start: the walk always moves on
      } else {
        if (nul == ByteCursor::npos) break;
        cursor.Seek(nul + 1);
        if (!ReadMesh(cursor, sink)) break;
      }
    }
  }
  scan.counts = {static_cast<std::uint32_t>(sink.vertex_total), static_cast<std::uint32_t>(sink.face_total)};
  return scan;
}

}  // namespace

ObjectScan Count3ds(std::span<const std::uint8_t> image) {
  Sink sink;
  return Walk(image, sink);
}

ObjectCounts Read3ds(std::span<const std::uint8_t> image, std::span<math::Vec3> vertices, std::span<Face> faces) {
  Sink sink;
  sink.vertices = vertices;
  sink.faces = faces;
  sink.writes = true;
  return Walk(image, sink).counts;
}

}  // namespace varnel::mesh
