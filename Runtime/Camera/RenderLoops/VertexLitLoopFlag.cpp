/*
 * Keeps one process-wide flag, false until the vertex-lit loop sets it.
 */
#include "Runtime/Camera/RenderLoops/VertexLitLoopFlag.h"

namespace
{
    bool s_VertexLitLoopActive = false;
}

bool IsVertexLitLoopActive() { return s_VertexLitLoopActive; }
void SetVertexLitLoopActive(bool active) { s_VertexLitLoopActive = active; }
