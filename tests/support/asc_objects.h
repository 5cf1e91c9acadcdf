// Test support: small objects as .asc text, for the tests that start the system or the program
// on a file.
#pragma once

namespace varnel::test {

// One face: (0, 0, 0), (1, 0, 0), (0, 1, 0).
inline constexpr char kTriangleAsc[] =
    "Tri-mesh, Vertices: 3  Faces: 1\r\nVertex list:\r\n"
    "Vertex 0: X: 0.0 Y: 0.0 Z: 0.0\r\nVertex 1: X: 1.0 Y: 0.0 Z: 0.0\r\n"
    "Vertex 2: X: 0.0 Y: 1.0 Z: 0.0\r\nFace list:\r\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\r\n";

// The unit square 0..1 in x and y as two faces sharing the diagonal 0-2.
inline constexpr char kUnitSquareAsc[] =
    "Tri-mesh, Vertices: 4  Faces: 2\r\nVertex list:\r\n"
    "Vertex 0: X: 0.0 Y: 0.0 Z: 0.0\r\nVertex 1: X: 1.0 Y: 0.0 Z: 0.0\r\n"
    "Vertex 2: X: 1.0 Y: 1.0 Z: 0.0\r\nVertex 3: X: 0.0 Y: 1.0 Z: 0.0\r\nFace list:\r\n"
    "Face 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nFace 1: A:0 B:2 C:3 AB:1 BC:1 CA:1\r\n";

}  // namespace varnel::test
