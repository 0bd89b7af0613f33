/*
 * Decides from a text's leading tag and the renderer number whether the device takes it.
 */
#include "Runtime/Shaders/GpuProgramText.h"

#include "Runtime/Utilities/Word.h"

bool IsGpuProgramTextSupported(int renderer, const char* text)
{
    if (renderer == 4)
        return true;
    if (text == nullptr)
        return false;
    // "!!GLES3" has to be rejected here, as it would also match the "!!GLES" test below.
    static const char* const kUnsupported[] = { "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!GLES3" };
    for (const char* prefix : kUnsupported)
        if (BeginsWith(text, prefix))
            return false;
    if (BeginsWith(text, "!!GLES"))
        return renderer == 8 || renderer == 10;
    return true;
}
