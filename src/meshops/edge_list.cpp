// BuildEdgeList: three records per face, sorted by the lower index with PairSort, each run of
// equal lower index ordered by the higher index, then one record kept per distinct edge.

#include "meshops/edge_list.h"

#include <algorithm>

#include "mesh/mesh_arrays.h"
#include "meshops/pair_sort.h"

namespace varnel::meshops {
namespace {

// Runs up to this long are ordered by a straight insertion sort; longer ones (a vertex shared
// by very many faces) by std::sort. Records of equal (lower, higher) are identical, so both give
// the same array and the long runs cannot turn the rebuild quadratic.
constexpr std::size_t kLongRun = 32;

void OrderRunByHigher(KeyValue* run, std::size_t length) {
  if (length > kLongRun) {
    std::sort(run, run + length, [](const KeyValue& a, const KeyValue& b) { return a.value < b.value; });
    return;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const KeyValue moving = run[i];
    std::size_t j = i;
    while (j > 0 && run[j - 1].value > moving.value) {
      run[j] = run[j - 1];
      --j;
    }
    run[j] = moving;
  }
}

inline KeyValue EdgeRecord(std::uint32_t a, std::uint32_t b) {
  return a > b ? KeyValue{b, a} : KeyValue{a, b};
}

}  // namespace

std::uint32_t BuildEdgeList(mesh::MeshStore& mesh, platform::Services& services) {
  services.progress.Message("Calculating edges ..");
  mesh.edge_list.reset();

  const std::size_t record_count = 3 * static_cast<std::size_t>(mesh.face_count);
  platform::Block<KeyValue> records = services.memory.ObtainElements<KeyValue>(record_count);
  platform::Block<KeyValue> scratch = services.memory.ObtainElements<KeyValue>(record_count);
  KeyValue* r = records.data();
  for (std::size_t f = 0; f < mesh.face_count; ++f) {
    const mesh::Face& face = mesh.faces[f];
    r[3 * f] = EdgeRecord(face[0], face[1]);
    r[3 * f + 1] = EdgeRecord(face[1], face[2]);
    r[3 * f + 2] = EdgeRecord(face[2], face[0]);
  }
  PairSort(r, scratch.data(), record_count);
  scratch.reset();

  // One record of every run of identical records moves to the front as the runs are ordered;
  // unique <= begin, so no record is overwritten before it is read.
  std::size_t unique = 0;
  for (std::size_t begin = 0; begin < record_count;) {
    std::size_t end = begin + 1;
    while (end < record_count && r[end].key == r[begin].key) ++end;
    OrderRunByHigher(r + begin, end - begin);
    for (std::size_t k = begin; k < end; ++k)
      if (k == begin || r[k].value != r[unique - 1].value) r[unique++] = r[k];
    begin = end;
  }

  // The spare room after the last record matches the other face-sized arrays.
  mesh.edge_list = services.memory.ObtainElements<mesh::Edge>(unique, varnel::mesh::kFaceArraySpareBytes);
  mesh::Edge* out = mesh.edge_list.data();
  for (std::size_t k = 0; k < unique; ++k) out[k] = mesh::Edge{r[k].key, r[k].value};
  records.reset();
  services.progress.Clear();
  return static_cast<std::uint32_t>(unique);
}

}  // namespace varnel::meshops
