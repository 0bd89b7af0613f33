#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the animator controller target: a two-layer controller (two state machines, a 1D
// and a 2D freeform tree, transitions on parameters) stored whole, cut at several points, with
// a huge layer count and with a layer pointing past the state machines; and an empty one.
// put(name, bytes) stores one.
void AnimatorControllerSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
