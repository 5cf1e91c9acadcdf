// Test support for the end-to-end render tests: a square facing the viewer, as an ASCII object
// file, and where the view starts in the client area.
#pragma once

namespace varnel::test {

// The square of -1..1 in x and y at z = 0, two faces. On a 1280 x 800 screen the window's client
// area (800 rows, plus the top band's 30 in the layout) gives the view 880 x 756, zoom 378 and
// centre (440, 378): the square covers columns 62..817 and rows 0..755 of the view.
inline constexpr char kSquareObject[] =
    "Tri-mesh, Vertices: 4  Faces: 2\r\nVertex list:\r\n"
    "Vertex 0: X: -1.0 Y: -1.0 Z: 0.0\r\nVertex 1: X: 1.0 Y: -1.0 Z: 0.0\r\n"
    "Vertex 2: X: 1.0 Y: 1.0 Z: 0.0\r\nVertex 3: X: -1.0 Y: 1.0 Z: 0.0\r\n"
    "Face list:\r\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nFace 1: A:0 B:2 C:3 AB:1 BC:1 CA:1\r\n";

inline constexpr int kViewTop = 30;  // the view starts 30 rows down the client area

}  // namespace varnel::test
