#pragma once

#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

// Triangle strips: triangle k of strip s is (s[k], s[k+1], s[k+2]) for even k and
// (s[k+1], s[k], s[k+2]) for odd k, so every triangle keeps the first one's winding. Triangles
// with two equal indices are degenerate and dropped when a strip becomes a list.

// Turns a triangle list into one strip. False, with an empty output, for an empty list, an edge
// shared by three or more triangles, more than 2^30 - 1 triangles, or no memory.
bool Stripify(const uint32_t* triangles, uint32_t count, dynamic_array<uint32_t>& outStrip);

// The non-degenerate triangles of a strip.
uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count);
uint32_t CountTrianglesInStrip(const uint32_t* strip, uint32_t count);

// Writes the non-degenerate triangles of a strip, three indices each, in strip order; returns
// the indices written (3 x CountTrianglesInStrip).
uint32_t StripToTriangles(const uint16_t* strip, uint32_t count, uint16_t* outTriangles);
uint32_t StripToTriangles(const uint16_t* strip, uint32_t count, uint32_t* outTriangles);
uint32_t StripToTriangles(const uint32_t* strip, uint32_t count, uint32_t* outTriangles);

// Appends the strip's triangles after what the vector holds.
void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles);
void AppendStripAsTriangles(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles);
