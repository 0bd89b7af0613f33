#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the animator target: an animator as reset, one always animating with physics, one
// with both flags off, each stored whole; the first cut at several points and with flag bytes
// that are neither 0 nor 1. put(name, bytes) stores one.
void AnimatorSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
