#pragma once

// The internal calls of the quaternions, matrices, bounds, layer masks and asset bundles.
bool RegisterMathRecordBindings();
