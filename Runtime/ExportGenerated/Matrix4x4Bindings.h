#pragma once

// The native side of the managed Matrix4x4's internal calls. A singular matrix inverts to the
// all-zero matrix.
bool RegisterMatrix4x4Bindings();
