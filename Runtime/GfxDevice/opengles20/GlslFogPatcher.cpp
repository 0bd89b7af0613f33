#include "Runtime/GfxDevice/opengles20/GlslFogPatcher.h"

// The text patcher is not written yet: every fogged variant is refused, so each fog mode is tried
// once and draws keep the unfogged program.
bool InsertFogIntoGLSL(std::string&, std::string&, int, bool)
{
    return false;
}
