#pragma once

#include <cstdint>

// The triangles of a 17 x 17 terrain patch for each stitch mask. Bit 0 stands for the side
// x = 0, bit 1 for x = 16, bit 2 for y = 16 and bit 3 for y = 0: a set bit keeps the side at full
// resolution, a clear one stitches it to a neighbour one level coarser.
enum { kPatchTriangleBufferSize = 1734 };

// The triangle list of a mask (low four bits) into a buffer of kPatchTriangleBufferSize indices;
// returns the number of indices.
int BuildPatchTriangles(int stitchMask, uint32_t* out);

// The cached single strip of a mask (low four bits), built on first use.
const uint16_t* GetPatchIndices(int stitchMask, int& count);

// Frees the sixteen cached strips: at the terrain classes' clean-up, and between tests.
void ClearPatchIndexCache();
