// The commands of the panel's second page: the mesh report and the surface repairs.
#pragma once

namespace varnel::app {

struct System;

// "Mesh rep.": measures the object (areas and volumes in the file's units) and shows the report
// on the second page until the object changes.
void ShowMeshReport(System& s);
// "Fill holes" with "hole size", "Decimate" with "dec. ratio", "Smooth" with "smooth it.",
// "Orient top", "Rm dup fac": each changes the object and refreshes it, or leaves it as it was
// and says why in the top band.
void FillHoles(System& s);
void DecimateObject(System& s);
void SmoothObject(System& s);
void OrientByTopology(System& s);
void RemoveDuplicateFaces(System& s);

}  // namespace varnel::app
