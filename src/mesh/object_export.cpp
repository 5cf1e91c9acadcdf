// Saving the object by extension: the points in file units, the writer the extension names, and
// one write that replaces the file whole.

#include "mesh/object_export.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "mesh/asc_writer.h"
#include "mesh/obj_writer.h"
#include "mesh/ply_writer.h"
#include "mesh/stl_writer.h"
#include "mesh/writer_3ds.h"

namespace varnel::mesh {

namespace {

constexpr std::uint64_t kMaxPlyPoints = 0x7FFFFFFFu;

// The inverse of a row-major 3 x 3 matrix; nothing when it has none.
std::optional<std::array<double, 9>> Inverse(const std::array<double, 9>& m) {
  const double c00 = m[4] * m[8] - m[5] * m[7], c01 = m[5] * m[6] - m[3] * m[8], c02 = m[3] * m[7] - m[4] * m[6];
  const double determinant = m[0] * c00 + m[1] * c01 + m[2] * c02;
  if (!(std::abs(determinant) > 0) || !std::isfinite(determinant)) return std::nullopt;
  const double d = 1 / determinant;
  return std::array<double, 9>{c00 * d, (m[2] * m[7] - m[1] * m[8]) * d, (m[1] * m[5] - m[2] * m[4]) * d,
                               c01 * d, (m[0] * m[8] - m[2] * m[6]) * d, (m[2] * m[3] - m[0] * m[5]) * d,
                               c02 * d, (m[1] * m[6] - m[0] * m[7]) * d, (m[0] * m[4] - m[1] * m[3]) * d};
}

// As the ASC writer writes such a value.
float Finite(double value) {
  if (std::isnan(value)) return 0.0f;
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

bool Writable(const Face& f, std::size_t point_count) {
  return f[0] < point_count && f[1] < point_count && f[2] < point_count;
}

}  // namespace

std::optional<SaveFormat> SaveFormatOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  static constexpr std::pair<std::string_view, SaveFormat> kFormats[] = {
      {"obj", SaveFormat::Obj}, {"ply", SaveFormat::Ply}, {"stl", SaveFormat::Stl},
      {"asc", SaveFormat::Asc}, {"3ds", SaveFormat::ThreeDs},
  };
  for (const auto& [known, format] : kFormats)
    if (extension == known) return format;
  return std::nullopt;
}

std::span<const Face> HeldFaces(const MeshStore& mesh) {
  if (!mesh.faces.held()) return {};
  return {mesh.faces.data(), std::min<std::size_t>(mesh.face_count, mesh.faces.capacity())};
}

platform::Block<math::Vec3> FileUnitPoints(const MeshStore& mesh, platform::Memory& memory) {
  const std::size_t count = mesh.vertices.held() ? std::min<std::size_t>(mesh.vertex_count, mesh.vertices.capacity()) : 0;
  platform::Block<math::Vec3> points = memory.ObtainElements<math::Vec3>(count);
  const FileUnits& units = mesh.file_units;
  // fitted = file x linear + offset, so file = (fitted - offset) x linear^-1. A map without an
  // inverse cannot come from a fit; the positions are then written as they are.
  const std::optional<std::array<double, 9>> inverse = Inverse(units.linear);
  for (std::size_t i = 0; i < count; ++i) {
    // A value that is not finite is made finite first, so that it cannot spread to the others
    // through the map (infinity times zero).
    const math::Vec3 v{Finite(mesh.vertices[i].x), Finite(mesh.vertices[i].y), Finite(mesh.vertices[i].z)};
    if (!inverse) {
      points[i] = v;
      continue;
    }
    const double x = v.x - units.offset[0], y = v.y - units.offset[1], z = v.z - units.offset[2];
    const std::array<double, 9>& m = *inverse;
    points[i] = {Finite(x * m[0] + y * m[3] + z * m[6]), Finite(x * m[1] + y * m[4] + z * m[7]),
                 Finite(x * m[2] + y * m[5] + z * m[8])};
  }
  return points;
}

platform::FileImage SavedObjectImage(SaveFormat format, std::span<const math::Vec3> points, std::span<const Face> faces,
                                     platform::Memory& memory) {
  // The store keeps every index below V; should a face break that, it is left out rather than
  // written as an index no reader accepts.
  platform::Block<Face> kept;
  std::size_t writable = 0;
  for (const Face& f : faces) writable += Writable(f, points.size());
  if (writable != faces.size()) {
    kept = memory.ObtainElements<Face>(writable);
    std::size_t n = 0;
    for (const Face& f : faces)
      if (Writable(f, points.size())) kept[n++] = f;
    faces = {kept.data(), writable};
  }
  switch (format) {
    case SaveFormat::Obj: return ObjText(points, faces, memory);
    case SaveFormat::Ply:
      if (points.size() > kMaxPlyPoints) return {};
      return PlyBinaryImage(points, faces, memory);
    case SaveFormat::Stl: return StlBinaryImage(points, faces, memory);
    case SaveFormat::Asc: return AscObjectText(points, faces, memory);
    case SaveFormat::ThreeDs: return Object3dsImage(points, faces, memory);
  }
  return {};
}

std::string SaveObject(const MeshStore& mesh, const std::string& path, platform::Memory& memory) {
  const std::optional<SaveFormat> format = SaveFormatOf(path);
  if (!format) return std::string("not a format Varnel writes (") + kSaveExtensions + ")";
  const platform::Block<math::Vec3> points = FileUnitPoints(mesh, memory);
  const std::span<const math::Vec3> point_span{points.data(), points.capacity()};
  const platform::FileImage image = SavedObjectImage(*format, point_span, HeldFaces(mesh), memory);
  if (image.size == 0) return "the object is too large for this format";
  return platform::ReplaceFile(path, image.view());
}

}  // namespace varnel::mesh
