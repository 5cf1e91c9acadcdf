// glTF: the container (a JSON text, or the binary form's header, JSON chunk and binary chunk),
// the buffers (data URIs decoded, files handed in, the binary chunk), then the default scene's
// node trees walked into a list of placed meshes. A counting pass over the placed primitives
// checks every accessor and index and sums the vertices and triangles; the data pass writes them.

#include "mesh/gltf_reader.h"

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "mesh/byte_cursor.h"
#include "mesh/json_document.h"

namespace varnel::mesh {

namespace {

// ByteCursor reads these tags as little-endian words, so the first letter sits in the lowest byte:
// 0x67 is 'g'. The two chunk tags below work the same way: 0x4E4F534A is the bytes "JSON", and
// 0x004E4942 is "BIN" and a zero byte.
constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
constexpr std::size_t kGlbHeaderBytes = 12;
constexpr std::uint32_t kNone = JsonDocument::kNone;

// The values are glTF's own mode numbers, so the order matters. Primitive skips points and lines
// with the single test mode < kTriangles, and passes the rest to TrianglesOf.
enum Mode : std::uint64_t { kPoints = 0, kLines, kLineLoop, kLineStrip, kTriangles, kTriangleStrip, kTriangleFan };

// Extensions whose use needs nothing beyond what the reader does.
constexpr std::string_view kKnownRequired[] = {"KHR_mesh_quantization"};

using Matrix = std::array<double, 16>;  // column-major, as glTF stores it
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The product a x b for column vectors: b is applied first, then a. Element (row r, column c)
// lives at c * 4 + r, so a translation sits at 12, 13 and 14. Scene calls it as parent x local;
// swapping the two would place children wrongly.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = s;
    }
  return m;
}

// The determinant of the upper-left 3 x 3 part; the translation plays no role. Primitive uses just
// its sign: a scale of (-1, 1, 1) gives -1, which means the placement mirrors the mesh.
double Determinant3(const Matrix& m) {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// Both members are views into the file image, which must outlive them. For a binary file without a
// second chunk of type BIN, bin stays empty.
struct Container {
  std::string_view json;
  std::span<const std::uint8_t> bin;
  // Lets Buffers accept a first buffer without a uri, which then means the binary chunk.
  bool binary = false;
};

// Splits the image into its JSON text and binary chunk without copying. An image without the
// binary magic is taken whole as JSON, and is not checked here for being JSON at all. On false,
// reason holds the text for the user.
bool ParseContainer(std::span<const std::uint8_t> image, Container& out, std::string& reason) {
  if (!LooksLikeGlb(image)) {
    std::string_view text(reinterpret_cast<const char*>(image.data()), image.size());
    // A UTF-8 byte order mark is dropped, so that the JSON parser starts at the first real
    // character.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    out.json = text;
    return true;
  }
  out.binary = true;
  ByteCursor cursor(image);
  cursor.Skip(4);
  const std::uint32_t version = cursor.U32le();
  const std::uint32_t length = cursor.U32le();
  if (cursor.failed() || version != 2) {
    reason = "it is a binary glTF of version " + std::to_string(version) + ", not 2";
    return false;
  }
  // A declared length below the image size is accepted, and the bytes after it are ignored.
  if (length > image.size()) {
    reason = "its header gives " + std::to_string(length) + " bytes, but it has " + std::to_string(image.size());
    return false;
  }
  // The cursor covers the image from offset 0 and skips the header, rather than starting after it,
  // so that body.position() is also an offset into image for the subspan below. With a declared
  // length under 12 the skip fails and leaves the cursor at the end; the loop then does not run
  // and the missing JSON chunk is reported.
  ByteCursor body = ByteCursor(image.first(length));
  body.Skip(kGlbHeaderBytes);
  // Each round consumes at least the 8 bytes of a chunk header or returns, so the loop ends even
  // with chunks of length 0.
  for (int chunk = 0; !body.at_end(); ++chunk) {
    const std::uint32_t chunk_length = body.U32le(), type = body.U32le();
    if (body.failed() || chunk_length > body.remaining()) {
      reason = "chunk " + std::to_string(chunk) + " reaches past the end of the file";
      return false;
    }
    ByteCursor contents = body.Sub(chunk_length);
    std::span<const std::uint8_t> bytes = image.subspan(body.position(), contents.size());
    if (chunk == 0 && type != kChunkJson) {
      reason = "its first chunk is not JSON";
      return false;
    }
    if (chunk == 0) out.json = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    // The binary chunk counts just in second place. Other chunks are stepped over by their length,
    // whatever their type.
    if (chunk == 1 && type == kChunkBin) out.bin = bytes;
    body.Skip(chunk_length);
  }
  if (out.json.empty()) {
    reason = "it has no JSON chunk";
    return false;
  }
  return true;
}

// A buffer URI's scheme ("data", "http"), or empty for a relative or absolute path.
std::string_view Scheme(std::string_view uri) {
  // Letters may stand anywhere before the colon, but digits, '+', '-' and '.' not in first place;
  // another character, such as a '/', ends the search with an empty result. So "data:x" gives
  // "data", while "dir/a:b" is a path.
  for (std::size_t i = 0; i < uri.size(); ++i) {
    const char c = uri[i];
    if (c == ':') return i >= 2 ? uri.substr(0, i) : std::string_view{};  // "C:" is a drive
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return {};
  }
  return {};
}

// Turns %XX into the byte it names: "a%20b" becomes "a b". A '%' without two hex digits after it
// is kept as it stands, so a plain file name such as "50%.bin" survives.
std::string PercentDecoded(std::string_view uri) {
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    const auto hex = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  return path;
}

// Takes both the standard alphabet ('+', '/') and the URL one ('-', '_'); -1 for any other
// character, white space and '=' included.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

// The bytes of a base64 text (padding optional), or false at a character outside the alphabet.
bool DecodeBase64(std::string_view text, platform::Memory& memory, platform::Block<std::uint8_t>& out, std::size_t& size) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Room for the worst case: n characters give 6n / 8 bytes, rounded down. For 7 characters that
  // is 5 bytes, and the block has 1 * 3 + 3 = 6. The real number of bytes goes to size, not to the
  // block's length.
  out = memory.ObtainElements<std::uint8_t>(text.size() / 4 * 3 + 3);
  size = 0;
  std::uint32_t bits = 0;
  int held = 0;
  // Collects 6 bits per character and emits a byte as soon as 8 are held. "TWE" brings 18 bits:
  // two bytes come out ("Ma") and the 2 left over are dropped. Old bits shifted out at the top of
  // bits have already been written, so their loss does no harm.
  for (const char c : text) {
    const int v = Base64Value(c);
    if (v < 0) return false;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out[size++] = static_cast<std::uint8_t>(bits >> held);
    }
  }
  return true;
}

// An accessor resolved to plain bytes. ResolveAccessor fills it and checks that all count elements
// lie inside bytes; Component and IndexAt then read by element number without reporting errors.
struct Accessor {
  std::span<const std::uint8_t> bytes;  // empty: every component is 0
  // offset counts from the start of the buffer view held in bytes, not from the start of the
  // buffer. stride is the distance between elements and is never 0 once resolved.
  std::size_t offset = 0, stride = 0;
  std::uint64_t component_type = 0;
  int components = 0;
  bool normalized = false;
  std::uint64_t count = 0;
};

// The size of a glTF component type. 0 marks a type glTF does not have, such as 5124, and makes
// ResolveAccessor refuse the accessor.
std::size_t ComponentBytes(std::uint64_t type) {
  switch (type) {
    case 5120: case 5121: return 1;
    case 5122: case 5123: return 2;
    case 5125: case 5126: return 4;
    default: return 0;
  }
}

// One component of element i, as a number (normalized integers scaled into [-1, 1] or [0, 1]).
double Component(const Accessor& a, std::uint64_t i, int c) {
  if (a.bytes.empty()) return 0;
  ByteCursor cursor(a.bytes);
  const std::size_t size = ComponentBytes(a.component_type);
  // The value is put together byte by byte through the cursor, so elements at odd addresses need
  // no special care.
  cursor.Seek(a.offset + static_cast<std::size_t>(i) * a.stride + static_cast<std::size_t>(c) * size);
  const std::uint64_t raw = cursor.Uint(size, false);
  switch (a.component_type) {
    // The cast to a signed type restores the sign of the raw bits. The lower bound is for the one
    // value outside the range: -128 / 127 is about -1.008 and becomes -1. The 16-bit case below
    // does the same for -32768.
    case 5120: return a.normalized ? std::fmax(static_cast<std::int8_t>(raw) / 127.0, -1.0) : static_cast<std::int8_t>(raw);
    case 5121: return a.normalized ? static_cast<std::uint8_t>(raw) / 255.0 : static_cast<std::uint8_t>(raw);
    case 5122: return a.normalized ? std::fmax(static_cast<std::int16_t>(raw) / 32767.0, -1.0) : static_cast<std::int16_t>(raw);
    case 5123: return a.normalized ? static_cast<std::uint16_t>(raw) / 65535.0 : static_cast<std::uint16_t>(raw);
    case 5125: return static_cast<std::uint32_t>(raw);
    default: {
      const std::uint32_t bits = static_cast<std::uint32_t>(raw);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
  }
}

// The index of corner i, as an unsigned number. It is not compared with the number of positions
// here; Primitive does that in the counting pass.
std::uint64_t IndexAt(const Accessor& a, std::uint64_t i) {
  if (a.bytes.empty()) return 0;
  ByteCursor cursor(a.bytes);
  const std::size_t size = ComponentBytes(a.component_type);
  cursor.Seek(a.offset + static_cast<std::size_t>(i) * a.stride);
  return cursor.Uint(size, false);
}

// One mesh to write once, with the matrix from mesh space to scene space. A mesh used by several
// nodes has several entries, and the order of the entries is the order of the vertices in the
// result.
struct Placed {
  std::uint64_t mesh = 0;
  Matrix world = kIdentity;
};

// The calls must come in order: Prepare resolves the buffers and fills placed, Walk(false) checks
// and counts, and Walk(true) writes to spans sized from those counts. The write pass does not
// repeat the index check. The document, the image and the handed-in files must stay alive until
// the last Walk, as the object holds views of them.
class Gltf {
 public:
  Gltf(const JsonDocument& doc, platform::Memory& memory) : doc_(doc), memory_(memory) {}

  std::string Prepare(const Container& container, std::span<const std::span<const std::uint8_t>> files);
  std::string Walk(bool write, MeshSpans out);

  std::vector<Placed> placed;
  // Totals after a counting pass, but also the write position during a write pass: the next
  // primitive's vertices go to vertices and its faces to triangles.
  std::uint64_t vertices = 0, triangles = 0, skipped = 0;

 private:
  std::string Buffers(const Container& container, std::span<const std::span<const std::uint8_t>> files);
  std::string Scene();
  std::string LocalMatrix(std::uint32_t node, Matrix& m) const;
  std::string ResolveAccessor(std::uint64_t index, bool positions, Accessor& a) const;
  std::string Primitive(std::uint32_t primitive, const Matrix& world, bool write, MeshSpans out);

  const JsonDocument& doc_;
  platform::Memory& memory_;
  std::vector<std::span<const std::uint8_t>> buffers_;
  // Owns the decoded data URIs that buffers_ points into. Adding a block may move the earlier
  // ones, so the spans rely on a moved block keeping its bytes where they are.
  std::vector<platform::Block<std::uint8_t>> decoded_;
  std::vector<std::uint32_t> views_, accessors_, meshes_, nodes_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> checked_;  // index accessor, position count
};

// Fills buffers_ with one span per buffer, in document order, so that a bufferView's buffer number
// can index it directly. A problem with any buffer refuses the whole file, even if no placed mesh
// uses that buffer.
std::string Gltf::Buffers(const Container& container, std::span<const std::span<const std::uint8_t>> files) {
  const std::vector<std::uint32_t> buffers = doc_.Elements(doc_.Member(0, "buffers"));
  for (std::size_t b = 0; b < buffers.size(); ++b) {
    const std::string name = "buffer " + std::to_string(b);
    std::uint64_t length = 0;
    if (!doc_.Index(buffers[b], "byteLength", std::uint64_t{1} << 62, length)) return name + " has no byteLength";
    const std::uint32_t uri = doc_.Member(buffers[b], "uri");
    std::span<const std::uint8_t> bytes;
    if (uri == kNone) {
      // Only the first buffer of a binary file may lack a uri.
      if (!container.binary || b != 0) return name + " has no uri";
      bytes = container.bin;
    } else if (Scheme(doc_.Text(uri)) == "data") {
      const std::string_view text = doc_.Text(uri);
      const std::size_t comma = text.find(',');
      if (comma == std::string_view::npos || text.substr(0, comma).find(";base64") == std::string_view::npos)
        return name + "'s data URI is not base64";
      platform::Block<std::uint8_t> block;
      std::size_t size = 0;
      if (!DecodeBase64(text.substr(comma + 1), memory_, block, size)) return name + "'s data URI is not base64";
      bytes = {block.data(), size};
      decoded_.push_back(std::move(block));
    } else {
      // files is indexed by buffer number, the order in which GltfBufferFiles lists the names.
      if (b >= files.size()) return name + " (" + std::string(doc_.Text(uri).substr(0, 64)) + ") was not read";
      bytes = files[b];
    }
    if (bytes.size() < length)
      return name + " holds " + std::to_string(bytes.size()) + " bytes, fewer than its byteLength of " + std::to_string(length);
    // Longer data is cut to byteLength. A binary chunk is commonly a few bytes longer, because
    // chunks are padded to a multiple of 4.
    buffers_.push_back(bytes.first(static_cast<std::size_t>(length)));
  }
  return {};
}

// Fills what the later steps need; Scene comes last because it checks node and mesh numbers
// against nodes_ and meshes_. An empty string means success, here and in the other methods that
// return one.
std::string Gltf::Prepare(const Container& container, std::span<const std::span<const std::uint8_t>> files) {
  const std::uint32_t root = 0;
  if (doc_.Kind(root) != JsonKind::Object) return "its JSON is not an object";
  const std::string_view version = doc_.Text(doc_.Member(doc_.Member(root, "asset"), "version"));
  if (version.empty() || version[0] != '2') return "it is not glTF 2.0 (asset version \"" + std::string(version.substr(0, 16)) + "\")";
  // Extensions listed as merely used are not looked at, since a file must be readable without
  // them. A required one that is not in kKnownRequired ends the read, as the mesh could come out
  // wrong.
  for (const std::uint32_t e : doc_.Elements(doc_.Member(root, "extensionsRequired"))) {
    const std::string_view name = doc_.Text(e);
    bool known = false;
    for (const std::string_view k : kKnownRequired) known = known || k == name;
    if (!known) return "it requires the glTF extension " + std::string(name.substr(0, 64)) + ", which Varnel does not read";
  }
  if (std::string problem = Buffers(container, files); !problem.empty()) return problem;
  views_ = doc_.Elements(doc_.Member(root, "bufferViews"));
  accessors_ = doc_.Elements(doc_.Member(root, "accessors"));
  meshes_ = doc_.Elements(doc_.Member(root, "meshes"));
  nodes_ = doc_.Elements(doc_.Member(root, "nodes"));
  return Scene();
}

// Walks the default scene's nodes depth first, with a stack of its own, so deep nesting does not
// use up the call stack. Each node with a mesh adds an entry to placed; cameras, skins and the
// like are ignored.
std::string Gltf::Scene() {
  const std::vector<std::uint32_t> scenes = doc_.Elements(doc_.Member(0, "scenes"));
  if (scenes.empty()) {
    // No scene to draw: every mesh once, as it is.
    for (std::uint64_t m = 0; m < meshes_.size(); ++m) placed.push_back({m, kIdentity});
    return {};
  }
  std::uint64_t scene = 0;
  // Without a "scene" member the first scene is taken.
  if (!doc_.Index(0, "scene", scenes.size(), scene, 0)) return "its default scene is not one of its scenes";
  struct Pending {
    std::uint64_t node;
    Matrix parent;
  };
  std::vector<Pending> stack;
  const auto push_all = [&](std::uint32_t list, const Matrix& parent) -> std::string {
    const std::vector<std::uint32_t> nodes = doc_.Elements(list);
    // Pushed from last to first, so that the first node is popped first and the meshes keep the
    // document's order: for the list [4, 7], node 4 and all its children come before node 7.
    for (std::size_t i = nodes.size(); i-- > 0;) {
      // A value that is no number becomes -1, so the test below refuses it together with negative,
      // fractional and too large ones. The range test must come before the cast to an integer.
      const double d = doc_.IsNumber(nodes[i]) ? doc_.Number(nodes[i]) : -1;
      if (!(d >= 0) || d != std::floor(d) || d >= static_cast<double>(nodes_.size()))
        return "a scene or node names a node that does not exist";
      stack.push_back({static_cast<std::uint64_t>(d), parent});
    }
    return {};
  };
  if (std::string problem = push_all(doc_.Member(scenes[scene], "nodes"), kIdentity); !problem.empty()) return problem;
  // A node has one parent, so each is reached once; a second visit is a cycle or a shared child.
  std::vector<std::uint8_t> reached(nodes_.size(), 0);
  while (!stack.empty()) {
    // Copied, not referenced: the pop ends the element's life, and push_all may move the stack
    // while item is still in use.
    const Pending item = stack.back();
    stack.pop_back();
    const std::uint32_t node = nodes_[item.node];
    // This also bounds the walk: a node's children are pushed at most once, so a cycle ends here
    // instead of looping forever.
    if (reached[item.node]) return "node " + std::to_string(item.node) + " is reached twice (a node has one parent)";
    reached[item.node] = 1;
    Matrix local;
    if (std::string problem = LocalMatrix(node, local); !problem.empty())
      return "node " + std::to_string(item.node) + " " + problem;
    const Matrix world = Multiply(item.parent, local);
    if (doc_.Member(node, "mesh") != kNone) {
      std::uint64_t mesh = 0;
      if (!doc_.Index(node, "mesh", meshes_.size(), mesh))
        return "node " + std::to_string(item.node) + " names a mesh that does not exist";
      placed.push_back({mesh, world});
    }
    if (std::string problem = push_all(doc_.Member(node, "children"), world); !problem.empty()) return problem;
  }
  return {};
}

// Reads `count` numbers of an array member into `out`; false when present but not so.
bool Numbers(const JsonDocument& doc, std::uint32_t object, std::string_view key, std::size_t count, double* out) {
  const std::uint32_t member = doc.Member(object, key);
  // An absent member is fine and leaves out as it was, so the caller puts the defaults there
  // first.
  if (member == kNone) return true;
  const std::vector<std::uint32_t> items = doc.Elements(member);
  if (items.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!doc.IsNumber(items[i])) return false;
    out[i] = doc.Number(items[i]);
  }
  return true;
}

// The node's own transform relative to its parent: its matrix if it has one, and then translation,
// rotation and scale are not read; otherwise the three combined. The text returned on failure
// follows "node N " in the message.
std::string Gltf::LocalMatrix(std::uint32_t node, Matrix& m) const {
  m = kIdentity;
  if (doc_.Member(node, "matrix") != kNone) return Numbers(doc_, node, "matrix", 16, m.data()) ? "" : "has a bad matrix";
  double t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
  if (!Numbers(doc_, node, "translation", 3, t) || !Numbers(doc_, node, "rotation", 4, r) ||
      !Numbers(doc_, node, "scale", 3, s))
    return "has a bad translation, rotation or scale";
  // The formulas below hold for a unit quaternion, so rounded input is normalized first. An
  // all-zero quaternion is left alone and gives no rotation, since each product below is then 0.
  const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
  if (length > 0)
    for (double& q : r) q /= length;
  // A quarter turn about z, (0, 0, 0.7071, 0.7071), gives the first column (1 - 2 * 0.5, 2 * 0.5,
  // 0) = (0, 1, 0): the x axis turns onto the y axis.
  const double x = r[0], y = r[1], z = r[2], w = r[3];
  // T * R * S, column by column.
  const double rotation[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                              2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                              2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) m[c * 4 + k] = rotation[c * 3 + k] * s[c];
  for (int k = 0; k < 3; ++k) m[12 + k] = t[k];
  return {};
}

// Follows accessor, bufferView and buffer, and checks each range before it is used. positions
// selects the rules: three components of any known type but 32-bit integers, or single unsigned
// integers for indices. The fields of a are meaningful only when the returned text is empty.
std::string Gltf::ResolveAccessor(std::uint64_t index, bool positions, Accessor& a) const {
  const std::string name = "accessor " + std::to_string(index);
  if (index >= accessors_.size()) return name + " does not exist";
  const std::uint32_t acc = accessors_[index];
  if (doc_.Member(acc, "sparse") != kNone) return name + " is sparse, which Varnel does not read";
  std::uint64_t view = 0, offset = 0;
  if (!doc_.Index(acc, "componentType", 5127, a.component_type) || ComponentBytes(a.component_type) == 0)
    return name + " has a bad componentType";
  const bool integer_index = a.component_type == 5121 || a.component_type == 5123 || a.component_type == 5125;
  if (positions ? a.component_type == 5125 : !integer_index) return name + " has a componentType its use does not allow";
  const std::string_view type = doc_.Text(doc_.Member(acc, "type"));
  if (type != (positions ? "VEC3" : "SCALAR")) return name + (positions ? " is not VEC3" : " is not SCALAR");
  a.components = positions ? 3 : 1;
  a.normalized = doc_.Member(acc, "normalized") != kNone && doc_.Kind(doc_.Member(acc, "normalized")) == JsonKind::True;
  if (!doc_.Index(acc, "count", std::uint64_t{1} << 53, a.count)) return name + " has a bad count";
  if (doc_.Member(acc, "bufferView") == kNone) return name + " has no bufferView";
  if (!doc_.Index(acc, "bufferView", views_.size(), view) || !doc_.Index(acc, "byteOffset", std::uint64_t{1} << 53, offset, 0))
    return name + " has a bad bufferView or byteOffset";
  const std::uint32_t v = views_[view];
  std::uint64_t buffer = 0, view_offset = 0, view_length = 0, stride = 0;
  const std::string view_name = "bufferView " + std::to_string(view);
  if (!doc_.Index(v, "buffer", buffers_.size(), buffer) || !doc_.Index(v, "byteOffset", std::uint64_t{1} << 53, view_offset, 0) ||
      !doc_.Index(v, "byteLength", std::uint64_t{1} << 53, view_length) || !doc_.Index(v, "byteStride", 256, stride, 0))
    return view_name + " has a bad buffer, byteOffset, byteLength or byteStride";
  const std::span<const std::uint8_t> bytes = buffers_[buffer];
  // Compared by subtraction, after view_offset is known not to exceed the size, so that neither
  // side can wrap around.
  if (view_offset > bytes.size() || view_length > bytes.size() - view_offset)
    return view_name + " reaches past the end of its buffer";
  const std::uint64_t element = ComponentBytes(a.component_type) * static_cast<std::uint64_t>(a.components);
  // No byteStride means tightly packed: 12 bytes for three floats. The last element needs just its
  // own bytes, not a full stride: 3 such elements at stride 16 need 16 * 2 + 12 = 44 bytes, not
  // 48.
  if (stride == 0) stride = element;
  if (stride < element) return view_name + "'s byteStride is smaller than its elements";
  // All below 2^53 and the stride below 256, so the sum cannot overflow 64 bits.
  if (a.count > 0 && offset + stride * (a.count - 1) + element > view_length)
    return name + " reaches past the end of its bufferView";
  a.bytes = bytes.subspan(static_cast<std::size_t>(view_offset), static_cast<std::size_t>(view_length));
  a.offset = static_cast<std::size_t>(offset);
  a.stride = static_cast<std::size_t>(stride);
  return {};
}

// Corners left over in a triangle list are dropped: 7 corners give 2 triangles. A strip or fan of
// 5 corners gives 3. The test for 3 keeps the unsigned subtraction from wrapping for 0 or 1
// corners.
std::uint64_t TrianglesOf(std::uint64_t mode, std::uint64_t corners) {
  if (mode == kTriangles) return corners / 3;
  return corners >= 3 ? corners - 2 : 0;
}

// Handles one primitive in either pass, and moves vertices and triangles on by the same amounts in
// both. That equality is what keeps the write pass inside the spans, so a change to one branch's
// totals must be made in the other too.
std::string Gltf::Primitive(std::uint32_t primitive, const Matrix& world, bool write, MeshSpans out) {
  std::uint64_t mode = 0;
  if (!doc_.Index(primitive, "mode", 7, mode, kTriangles)) return "a primitive has a bad mode";
  // Points and lines are counted for the notice and left before their accessors are looked at, so
  // a fault in those does not refuse the file.
  if (mode < kTriangles) {
    ++skipped;
    return {};
  }
  std::uint64_t position_index = 0, index_index = 0;
  if (!doc_.Index(doc_.Member(primitive, "attributes"), "POSITION", kNone, position_index))
    return "a primitive has no POSITION";
  Accessor positions, indices;
  if (std::string problem = ResolveAccessor(position_index, true, positions); !problem.empty()) return problem;
  const bool indexed = doc_.Member(primitive, "indices") != kNone;
  if (indexed) {
    if (!doc_.Index(primitive, "indices", kNone, index_index)) return "a primitive has bad indices";
    if (std::string problem = ResolveAccessor(index_index, false, indices); !problem.empty()) return problem;
  }
  const std::uint64_t corners = indexed ? indices.count : positions.count;
  const std::uint64_t count = TrianglesOf(mode, corners);
  if (!write) {
    // Each index list is checked once against each position count it is used with, so that
    // many primitives sharing one long list cost no more than one.
    if (indexed && checked_.insert({index_index, positions.count}).second)
      for (std::uint64_t i = 0; i < corners; ++i)
        if (IndexAt(indices, i) >= positions.count)
          return "accessor " + std::to_string(index_index) + " has an index past its " + std::to_string(positions.count) +
                 " positions";
    vertices += positions.count;
    triangles += count;
    return {};
  }
  // Indices in the file count from the primitive's own first position. Adding base makes them
  // count from the start of the object: index 2 of a primitive that follows 24 vertices becomes
  // 26.
  const std::uint64_t base = vertices;
  // All positions are written, including ones no triangle uses, so that the indices need no
  // renumbering.
  for (std::uint64_t i = 0; i < positions.count; ++i) {
    const double x = Component(positions, i, 0), y = Component(positions, i, 1), z = Component(positions, i, 2);
    out.vertices[base + i] = {FiniteCoordinate(world[0] * x + world[4] * y + world[8] * z + world[12]),
                              FiniteCoordinate(world[1] * x + world[5] * y + world[9] * z + world[13]),
                              FiniteCoordinate(world[2] * x + world[6] * y + world[10] * z + world[14])};
  }
  // A mirroring placement turns each triangle's corner order around, which would make the faces
  // point inward; swapping two corners below turns it back.
  const bool mirrored = Determinant3(world) < 0;
  const auto corner = [&](std::uint64_t k) {
    return static_cast<std::uint32_t>(base + (indexed ? IndexAt(indices, k) : k));
  };
  for (std::uint64_t t = 0; t < count; ++t) {
    Face f;
    // Corners 0 to 4 as a strip give (0, 1, 2), (2, 1, 3), (2, 3, 4); as a fan they give (0, 1,
    // 2), (0, 2, 3), (0, 3, 4).
    if (mode == kTriangles) f = Face{{corner(3 * t), corner(3 * t + 1), corner(3 * t + 2)}};
    else if (mode == kTriangleFan) f = Face{{corner(0), corner(t + 1), corner(t + 2)}};
    else if (t % 2 == 0) f = Face{{corner(t), corner(t + 1), corner(t + 2)}};
    else f = Face{{corner(t + 1), corner(t), corner(t + 2)}};  // odd strip triangles turn the other way
    if (mirrored) std::swap(f[1], f[2]);
    out.faces[triangles + t] = f;
  }
  vertices += positions.count;
  triangles += count;
  return {};
}

// Visits the placed meshes in order. The totals start from 0 each time, because the write pass
// uses them as positions in the output.
std::string Gltf::Walk(bool write, MeshSpans out) {
  vertices = triangles = skipped = 0;
  // Each mesh is checked once; its other placements add its totals.
  struct Totals {
    bool known = false;
    std::uint64_t vertices = 0, triangles = 0, skipped = 0;
  };
  std::vector<Totals> totals(meshes_.size());
  for (const Placed& p : placed) {
    Totals& t = totals[p.mesh];
    // Counts do not depend on the world matrix, so a mesh seen before adds its stored totals: 24
    // vertices placed three times count 72 after one check. The write pass has to visit each
    // placement, as the coordinates differ.
    if (!write && t.known) {
      vertices += t.vertices;
      triangles += t.triangles;
      skipped += t.skipped;
    } else {
      const std::uint64_t v0 = vertices, f0 = triangles, s0 = skipped;
      for (const std::uint32_t primitive : doc_.Elements(doc_.Member(meshes_[p.mesh], "primitives")))
        if (std::string problem = Primitive(primitive, p.world, write, out); !problem.empty())
          return "mesh " + std::to_string(p.mesh) + ": " + problem;
      // The growth since the snapshot is this mesh's own share.
      t = {true, vertices - v0, triangles - f0, skipped - s0};
    }
    // Refused as soon as the placements pass what an object holds, before the sums could overflow.
    if (vertices > kMaxObjectCount || triangles > kMaxObjectCount) return CountsProblem(vertices, triangles);
  }
  return {};
}

}  // namespace

// Checks the magic alone. A binary file of another version also passes, so that ParseContainer can
// refuse it with a proper reason.
bool LooksLikeGlb(std::span<const std::uint8_t> image) {
  ByteCursor cursor(image);
  return cursor.PeekU32le() == kGlbMagic && image.size() >= 4;
}

// A cheap guess, without parsing: the first character after a byte order mark and white space is
// '{', and the quoted word asset occurs somewhere after it. Prepare does the real check of the
// version.
bool LooksLikeGltfJson(std::span<const std::uint8_t> image) {
  ByteCursor cursor(image);
  std::size_t at = (image.size() >= 3 && image[0] == 0xEF && image[1] == 0xBB && image[2] == 0xBF) ? 3 : 0;
  at = cursor.FindIf([](std::uint8_t b) { return b != ' ' && b != '\t' && b != '\n' && b != '\r'; }, at);
  return at != ByteCursor::npos && image[at] == '{' && cursor.Find("\"asset\"", at) != ByteCursor::npos;
}

// Returns one entry per buffer, in order, and an empty string where no file is needed (no uri, or
// a data URI). The caller must keep the empty places when it hands the files to ReadGltf, which
// finds them by buffer number.
std::optional<std::vector<std::string>> GltfBufferFiles(std::span<const std::uint8_t> image, std::string& reason) {
  Container container;
  if (!ParseContainer(image, container, reason)) return std::nullopt;
  const std::optional<JsonDocument> doc = JsonDocument::Parse(container.json, reason);
  if (!doc) return std::nullopt;
  std::vector<std::string> files;
  for (const std::uint32_t buffer : doc->Elements(doc->Member(0, "buffers"))) {
    const std::string_view uri = doc->Text(doc->Member(buffer, "uri"));
    const std::string_view scheme = Scheme(uri);
    if (uri.empty() || scheme == "data") {
      files.emplace_back();
    } else if (!scheme.empty()) {
      // Each earlier buffer has added one entry, so files.size() is the number of the current
      // buffer.
      reason = "buffer " + std::to_string(files.size()) + " is at " + std::string(uri.substr(0, 64)) + ", which is not read";
      return std::nullopt;
    } else {
      files.push_back(PercentDecoded(uri));
    }
  }
  return files;
}

MeshReadResult ReadGltf(std::span<const std::uint8_t> image, std::span<const std::span<const std::uint8_t>> files,
                        platform::Memory& memory, const MeshPlacer& place) {
  std::string reason;
  Container container;
  if (!ParseContainer(image, container, reason)) return ReadFailure(reason);
  const std::optional<JsonDocument> doc = JsonDocument::Parse(container.json, reason);
  if (!doc) return ReadFailure(reason);
  Gltf gltf(*doc, memory);
  if (std::string problem = gltf.Prepare(container, files); !problem.empty()) return ReadFailure(problem);
  // The counting pass gets empty spans, as it writes nothing. It must succeed before place is
  // called, so that no room is asked for on behalf of a file with bad accessors or indices.
  if (std::string problem = gltf.Walk(false, {}); !problem.empty()) return ReadFailure(problem);
  if (std::string problem = CountsProblem(gltf.vertices, gltf.triangles); !problem.empty()) return ReadFailure(problem);
  MeshReadResult result;
  result.ok = true;
  // Narrowed to 32 bits only after CountsProblem has accepted the totals.
  result.counts = {static_cast<std::uint32_t>(gltf.vertices), static_cast<std::uint32_t>(gltf.triangles)};
  if (gltf.skipped > 0)
    result.notice = "skipped " + std::to_string(gltf.skipped) + " primitive" + (gltf.skipped == 1 ? "" : "s") +
                    " of points or lines";
  const std::optional<MeshSpans> out = place(result.counts);
  // When place gives no spans, the read ends here with ok still true: the counts and the notice
  // are valid, but no vertices or faces have been written.
  if (!out) return result;
  if (std::string problem = gltf.Walk(true, *out); !problem.empty()) return ReadFailure(problem);
  return result;
}

}  // namespace varnel::mesh
