#pragma once

// The internal calls of the managed Transform: local and world values, the hierarchy, the
// direction and point conversions, rotations about axes and look-at.
bool RegisterTransformBindings();
