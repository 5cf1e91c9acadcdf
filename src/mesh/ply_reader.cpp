// PLY: a text header ("ply", "format", "element NAME COUNT", "property TYPE NAME", "property list
// COUNT_TYPE ITEM_TYPE NAME", "comment", "obj_info", "end_header"), then the elements' records in
// header order, as whitespace-separated numbers (ascii) or packed values (binary, in the byte
// order the format names).

#include "mesh/ply_reader.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/byte_cursor.h"
#include "mesh/text_cursor.h"

namespace varnel::mesh {

namespace {

enum class PlyFormat : std::uint8_t { Ascii, BinaryLittle, BinaryBig };
enum class PlyType : std::uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

struct TypeName {
  std::string_view name;
  PlyType type;
};
// The plain and the sized names share one PlyType, so "uchar" and "uint8" read alike; ParseType
// compares the whole word and is case-sensitive.
constexpr TypeName kTypeNames[] = {
    {"char", PlyType::Int8},     {"int8", PlyType::Int8},       {"uchar", PlyType::UInt8},
    {"uint8", PlyType::UInt8},   {"short", PlyType::Int16},     {"int16", PlyType::Int16},
    {"ushort", PlyType::UInt16}, {"uint16", PlyType::UInt16},   {"int", PlyType::Int32},
    {"int32", PlyType::Int32},   {"uint", PlyType::UInt32},     {"uint32", PlyType::UInt32},
    {"float", PlyType::Float32}, {"float32", PlyType::Float32}, {"double", PlyType::Float64},
    {"float64", PlyType::Float64},
};

std::size_t SizeOf(PlyType t) {
  switch (t) {
    case PlyType::Int8: case PlyType::UInt8: return 1;
    case PlyType::Int16: case PlyType::UInt16: return 2;
    case PlyType::Int32: case PlyType::UInt32: case PlyType::Float32: return 4;
    case PlyType::Float64: return 8;
  }
  return 1;
}
bool IsInteger(PlyType t) { return t != PlyType::Float32 && t != PlyType::Float64; }

struct PlyProperty {
  std::string name;
  PlyType type = PlyType::Float32;  // the item type of a list
  bool is_list = false;
  PlyType count_type = PlyType::UInt8;
};

struct PlyElement {
  std::string name;
  std::uint64_t count = 0;
  std::vector<PlyProperty> properties;
};

struct PlyHeader {
  PlyFormat format = PlyFormat::Ascii;
  std::vector<PlyElement> elements;
  std::size_t data_offset = 0;
  // What the object is made of: element and property indices, or -1.
  int vertex_element = -1, face_element = -1;
  // Indices into the vertex element's properties: for a record declared as nx, x, y, z they become
  // 1, 2 and 3. ParseHeader refuses the file if one of them is still -1 at the end.
  int xyz[3] = {-1, -1, -1};
  int face_list = -1;
};

std::string HeaderError(std::size_t line, const std::string& what) {
  return "header line " + std::to_string(line) + ": " + what;
}

bool ParseType(std::string_view word, PlyType& type) {
  for (const TypeName& t : kTypeNames)
    if (t.name == word) {
      type = t.type;
      return true;
    }
  return false;
}

// The header, or the reason it cannot be used.
std::string ParseHeader(std::span<const std::uint8_t> image, PlyHeader& header) {
  // text only moves from line to line, while the words of a line are read by a copy of it; so
  // however much of a line has been read, one NextLine reaches the next.
  TextCursor text(image);
  if (!text.AtWord("ply")) return "it does not start with \"ply\"";
  bool has_format = false;
  for (std::size_t line = 1;; ++line) {
    text.NextLine();
    if (text.at_end()) return "the header has no end_header line";
    TextCursor words(text);
    words.SkipBlanks();
    const std::string_view keyword = words.Token();
    if (keyword == "end_header") {
      // The records start right after this line's end. Binary data must not be treated as text
      // from here on, so only the offset is kept.
      text.NextLine();
      header.data_offset = text.position();
      break;
    }
    if (keyword.empty() || keyword == "comment" || keyword == "obj_info") continue;
    words.SkipBlanks();
    if (keyword == "format") {
      const std::string_view format = words.Token();
      if (format == "ascii") header.format = PlyFormat::Ascii;
      else if (format == "binary_little_endian") header.format = PlyFormat::BinaryLittle;
      else if (format == "binary_big_endian") header.format = PlyFormat::BinaryBig;
      else return HeaderError(line + 1, "unknown format \"" + std::string(format.substr(0, 32)) + "\"");
      has_format = true;
    } else if (keyword == "element") {
      PlyElement element;
      element.name = std::string(words.Token().substr(0, 64));
      std::int64_t count = 0;
      if (!words.Integer(count) || count < 0) return HeaderError(line + 1, "an element needs a count");
      element.count = static_cast<std::uint64_t>(count);
      header.elements.push_back(std::move(element));
    } else if (keyword == "property") {
      // A property belongs to the element declared last, so there has to be one before back() is
      // used.
      if (header.elements.empty()) return HeaderError(line + 1, "a property before any element");
      PlyProperty property;
      std::string_view type = words.Token();
      if (type == "list") {
        property.is_list = true;
        words.SkipBlanks();
        // The count type comes before the item type: "list uchar int" gives UInt8 for count_type
        // and Int32 for type. A floating-point count is refused because ValueReader::Integer,
        // which reads it, takes integer types only.
        if (!ParseType(words.Token(), property.count_type) || !IsInteger(property.count_type))
          return HeaderError(line + 1, "a list needs an integer count type");
        words.SkipBlanks();
        type = words.Token();
      }
      if (!ParseType(type, property.type))
        return HeaderError(line + 1, "unknown property type \"" + std::string(type.substr(0, 32)) + "\"");
      words.SkipBlanks();
      property.name = std::string(words.Token().substr(0, 64));
      header.elements.back().properties.push_back(std::move(property));
    } else {
      return HeaderError(line + 1, "unknown keyword \"" + std::string(keyword.substr(0, 32)) + "\"");
    }
  }
  // format starts as Ascii, so without this check a binary file lacking the line would be read as
  // text.
  if (!has_format) return "the header has no format line";

  // The first element of each name is the one read; its own properties give x, y, z and the list.
  for (std::size_t e = 0; e < header.elements.size(); ++e) {
    const PlyElement& element = header.elements[e];
    if (element.name == "vertex" && header.vertex_element < 0) {
      header.vertex_element = static_cast<int>(e);
      // "xyz" + k with length 1 is the single letter x, y or z. When a name is declared twice the
      // later property replaces the earlier, and a list is passed over even if it has one of these
      // names.
      for (std::size_t p = 0; p < element.properties.size(); ++p)
        for (int k = 0; k < 3; ++k)
          if (!element.properties[p].is_list && element.properties[p].name == std::string_view("xyz" + k, 1))
            header.xyz[k] = static_cast<int>(p);
    }
    if (element.name == "face" && header.face_element < 0) {
      header.face_element = static_cast<int>(e);
      for (std::size_t p = 0; p < element.properties.size() && header.face_list < 0; ++p) {
        const PlyProperty& property = element.properties[p];
        if (property.is_list && (property.name == "vertex_indices" || property.name == "vertex_index")) {
          if (!IsInteger(property.type)) return "the face indices are not integers";
          header.face_list = static_cast<int>(p);
        }
      }
    }
  }
  if (header.vertex_element < 0 || header.xyz[0] < 0 || header.xyz[1] < 0 || header.xyz[2] < 0)
    return "it has no vertex element with x, y and z";
  if (header.face_element < 0 || header.face_list < 0) return "it holds no triangles (no face element with vertex_indices)";
  return {};
}

// The fewest bytes a record can take: binary, its scalars and list counts; ascii, one digit and
// one separator per scalar and list count.
std::uint64_t SmallestRecord(const PlyElement& element, PlyFormat format) {
  // Three binary floats make 12 and three ascii scalars 6, while a list counts only for its
  // length, since it may be empty: a face with just a "uchar int" list counts 1 in binary.
  std::uint64_t bytes = 0;
  for (const PlyProperty& p : element.properties)
    bytes += format == PlyFormat::Ascii ? 2 : SizeOf(p.is_list ? p.count_type : p.type);
  return bytes;
}

std::string CountsPastTheData(const PlyHeader& header, std::size_t data_bytes) {
  // needed adds up over the elements, as they share one data section. With 8 vertices of 12 bytes
  // and 6 faces of at least 1, it goes to 96 and then 102; an overflow is treated as too many
  // records.
  std::uint64_t needed = 0;
  for (const PlyElement& element : header.elements) {
    std::uint64_t bytes = 0;
    // One byte of slack for an ascii file whose last number has no line end after it.
    const std::uint64_t available = data_bytes + (header.format == PlyFormat::Ascii ? 1 : 0);
    if (__builtin_mul_overflow(element.count, SmallestRecord(element, header.format), &bytes) ||
        __builtin_add_overflow(needed, bytes, &needed) || needed > available)
      return "element \"" + element.name + "\" declares " + std::to_string(element.count) +
             " records, more than the " + std::to_string(data_bytes) + " bytes after the header can hold";
  }
  return {};
}

// Reads the values of the data section, binary or ascii.
class ValueReader {
 public:
  // Both cursors are set on the same bytes, but format_ decides which one moves; the other stays
  // at the start.
  ValueReader(std::span<const std::uint8_t> data, PlyFormat format)
      : format_(format), bytes_(data), text_(data) {}

  // failed_ is set but never cleared, so a caller may make several reads and test once afterwards,
  // before relying on the values.
  bool failed() const { return failed_ || bytes_.failed(); }

  double Real(PlyType type) {
    if (format_ == PlyFormat::Ascii) {
      double v = 0;
      // Records are not tied to lines: white space is skipped before each number, wherever the
      // line ends fall.
      text_.SkipSpace();
      // An ascii integer is not held to its declared range: 300 under uchar comes back as 300.
      if (IsInteger(type)) {
        std::int64_t i = 0;
        if (!text_.Integer(i)) failed_ = true;
        return static_cast<double>(i);
      }
      if (!text_.Number(v)) failed_ = true;
      return v;
    }
    // raw holds the value's bits without a sign; the cast to the declared width brings it back, so
    // a byte of 0xFF is -1 as Int8 and 255 as UInt8.
    const std::uint64_t raw = bytes_.Uint(SizeOf(type), format_ == PlyFormat::BinaryBig);
    switch (type) {
      case PlyType::Int8: return static_cast<std::int8_t>(raw);
      case PlyType::UInt8: return static_cast<std::uint8_t>(raw);
      case PlyType::Int16: return static_cast<std::int16_t>(raw);
      case PlyType::UInt16: return static_cast<std::uint16_t>(raw);
      case PlyType::Int32: return static_cast<std::int32_t>(raw);
      case PlyType::UInt32: return static_cast<std::uint32_t>(raw);
      case PlyType::Float32: {
        const std::uint32_t bits = static_cast<std::uint32_t>(raw);
        float f;
        // The bits are copied, not converted: 0x3F800000 becomes 1.0, where a cast would give
        // 1065353216.
        std::memcpy(&f, &bits, sizeof f);
        return f;
      }
      case PlyType::Float64: {
        double d;
        std::memcpy(&d, &raw, sizeof d);
        return d;
      }
    }
    return 0;
  }
  // An integer value (list counts and indices; the type is an integer type).
  std::int64_t Integer(PlyType type) {
    if (format_ == PlyFormat::Ascii) {
      std::int64_t i = 0;
      text_.SkipSpace();
      if (!text_.Integer(i)) failed_ = true;
      return i;
    }
    const std::uint64_t raw = bytes_.Uint(SizeOf(type), format_ == PlyFormat::BinaryBig);
    // Only the signed types need a cast to restore the sign; raw already is the value of an
    // unsigned one, at most 4294967295.
    switch (type) {
      case PlyType::Int8: return static_cast<std::int8_t>(raw);
      case PlyType::Int16: return static_cast<std::int16_t>(raw);
      case PlyType::Int32: return static_cast<std::int32_t>(raw);
      default: return static_cast<std::int64_t>(raw);
    }
  }
  // Steps over `count` values of the type.
  void Skip(PlyType type, std::uint64_t count) {
    if (format_ == PlyFormat::Ascii) {
      // Text values have no fixed width, so each is parsed in turn; the failed() test stops the
      // loop when the data runs out, even if count is huge.
      for (std::uint64_t i = 0; i < count && !failed(); ++i) Real(type);
      return;
    }
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, SizeOf(type), &bytes) || bytes > bytes_.remaining()) {
      failed_ = true;
      return;
    }
    bytes_.Skip(static_cast<std::size_t>(bytes));
  }

 private:
  PlyFormat format_;
  ByteCursor bytes_;
  TextCursor text_;
  bool failed_ = false;
};

struct PlyWalk {
  // The number found so far and, when writing, the index of the next face in out.
  std::uint64_t triangles = 0;
  MeshSpans out;  // empty in the counting pass
  std::string error;
};

// Without a list, SmallestRecord is the exact size of a binary record, which lets Walk pass a
// whole element in one step.
bool FixedSize(const PlyElement& element) {
  for (const PlyProperty& p : element.properties)
    if (p.is_list) return false;
  return true;
}

// Every record of every element in header order; the vertex and face elements are read, the
// others stepped over.
template <bool kWrite>
bool Walk(const PlyHeader& header, ValueReader& values, PlyWalk& walk) {
  // Taken from the header instead of counted along the way, so that indices can be checked even
  // when the face element comes before the vertices.
  const std::uint64_t vertex_count = header.elements[header.vertex_element].count;
  for (std::size_t e = 0; e < header.elements.size(); ++e) {
    const PlyElement& element = header.elements[e];
    const bool is_vertex = static_cast<int>(e) == header.vertex_element;
    const bool is_face = static_cast<int>(e) == header.face_element;
    // An element without properties takes no bytes, whatever its count says.
    if (element.properties.empty()) continue;
    if (!is_vertex && !is_face && FixedSize(element) && header.format != PlyFormat::Ascii) {
      // One step over the whole element: its size was checked against the data.
      values.Skip(PlyType::UInt8, element.count * SmallestRecord(element, header.format));
      if (values.failed()) break;
      continue;
    }
    // Elements without properties were passed over above, so each record here takes at least one
    // byte and the count is bounded by the size of the data.
    for (std::uint64_t r = 0; r < element.count; ++r) {
      double xyz[3] = {0, 0, 0};
      for (std::size_t p = 0; p < element.properties.size(); ++p) {
        const PlyProperty& property = element.properties[p];
        // Every scalar is read, wanted or not, because reading it is what moves the cursor to the
        // next value.
        if (!property.is_list) {
          const double v = values.Real(property.type);
          if (is_vertex)
            for (int k = 0; k < 3; ++k)
              if (header.xyz[k] == static_cast<int>(p)) xyz[k] = v;
          continue;
        }
        const std::int64_t n = values.Integer(property.count_type);
        // A failed read has no usable length, so it is tested before n. The break leaves only the
        // property loop; the same test after each outer loop passes it on.
        if (values.failed()) break;
        if (n < 0) {
          walk.error = "element \"" + element.name + "\" record " + std::to_string(r) + " has a negative list length";
          return false;
        }
        if (!is_face || static_cast<int>(p) != header.face_list) {
          values.Skip(property.type, static_cast<std::uint64_t>(n));
          continue;
        }
        Fan fan;
        for (std::int64_t k = 0; k < n; ++k) {
          const std::int64_t index = values.Integer(property.type);
          // Tested before the range, so that data ending inside a list is reported as such and not
          // as a bad index.
          if (values.failed()) break;
          if (index < 0 || static_cast<std::uint64_t>(index) >= vertex_count) {
            walk.error = "face " + std::to_string(r) + " has the vertex index " + std::to_string(index) +
                         ", not below the " + std::to_string(vertex_count) + " vertices";
            return false;
          }
          Face triangle;
          if (fan.Add(static_cast<std::uint32_t>(index), triangle)) {
            if constexpr (kWrite) walk.out.faces[walk.triangles] = triangle;
            ++walk.triangles;
          }
        }
      }
      if (values.failed()) break;
      // The vertex is stored once the whole record is read, since x, y and z may stand in any
      // order among other properties.
      if constexpr (kWrite)
        if (is_vertex) walk.out.vertices[r] = {FiniteCoordinate(xyz[0]), FiniteCoordinate(xyz[1]), FiniteCoordinate(xyz[2])};
    }
    if (values.failed()) break;
  }
  if (values.failed()) {
    walk.error = "the data ends early or holds something other than the numbers its header declares";
    return false;
  }
  return true;
}

}  // namespace

bool LooksLikePly(std::span<const std::uint8_t> image) {
  return TextCursor(image).AtWord("ply");
}

MeshReadResult ReadPly(std::span<const std::uint8_t> image, const MeshPlacer& place) {
  PlyHeader header;
  if (std::string problem = ParseHeader(image, header); !problem.empty()) return ReadFailure(problem);
  const std::span<const std::uint8_t> data = image.subspan(header.data_offset);
  if (std::string problem = CountsPastTheData(header, data.size()); !problem.empty()) return ReadFailure(problem);

  PlyWalk count;
  // Each pass gets its own reader, as a reader only moves forward.
  ValueReader count_values(data, header.format);
  if (!Walk<false>(header, count_values, count)) return ReadFailure(count.error);
  const std::uint64_t vertex_count = header.elements[header.vertex_element].count;
  // The counts are tested as 64-bit numbers, before the casts below cut them to 32 bits.
  if (std::string problem = CountsProblem(vertex_count, count.triangles); !problem.empty()) return ReadFailure(problem);
  MeshReadResult result;
  result.ok = true;
  result.counts = {static_cast<std::uint32_t>(vertex_count), static_cast<std::uint32_t>(count.triangles)};
  const std::optional<MeshSpans> out = place(result.counts);
  // place may return no spans; the counts are then the whole result and the second pass does not
  // run.
  if (!out) return result;
  PlyWalk data_walk;
  data_walk.out = *out;
  ValueReader values(data, header.format);
  if (!Walk<true>(header, values, data_walk)) return ReadFailure(data_walk.error);
  return result;
}

}  // namespace varnel::mesh
