#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the animation clip target: a clip with curves of every kind and events, stored and
// played, cut, with a huge count and with keys at times that are not numbers, and the same clip
// with its rotation curves compressed (whole, cut and with raised counts).
// put(name, bytes) stores one.
void AnimationSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
