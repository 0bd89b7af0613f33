#pragma once

// The combiner-cache flag: set while the vertex-lit loop draws its own items, so a device may
// skip texture combiners equal to the last ones it applied.
bool IsVertexLitLoopActive();
void SetVertexLitLoopActive(bool active);
