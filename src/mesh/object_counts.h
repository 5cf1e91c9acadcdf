// What a reader finds in an object file image: whether it is an object of its format at all, and
// how many vertices and faces its data pass will write.
#pragma once

#include <cstdint>

namespace varnel::mesh {

struct ObjectCounts {
  std::uint32_t vertex_count = 0;
  std::uint32_t face_count = 0;
  friend bool operator==(const ObjectCounts&, const ObjectCounts&) = default;
};

struct ObjectScan {
  bool is_object = false;  // the image has the structure of the format
  ObjectCounts counts;     // what the data pass writes (0, 0 when it is not an object)
  // An object the system can show: of its format and with at least one face (which implies a vertex).
  bool usable() const { return is_object && counts.face_count > 0; }
};

}  // namespace varnel::mesh
