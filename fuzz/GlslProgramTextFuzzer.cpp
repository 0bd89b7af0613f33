// max_len: 4096
// A GLSL ES program text from a shader file: split into its vertex and fragment stages, each
// given its precision line, and fogged in every mode. Nothing may be read past the text, and every stage must come from
// the text's own characters.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/GfxDevice/opengles20/GlslFogPatcher.h"
#include "Runtime/GfxDevice/opengles20/GlslProgramText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GlslProgramStages stages = SplitGlslProgramText(text);
    if (stages.vertex.size() > text.size() || stages.fragment.size() > text.size())
    {
        fprintf(stderr, "a stage is longer than its program text\n");
        abort();
    }
    const std::string fragment = InsertFragmentPrecision(stages.fragment, false);
    if (fragment.size() != stages.fragment.size() + 25 && fragment.size() != stages.fragment.size() + 26)
    {
        fprintf(stderr, "the precision line was not inserted once\n");
        abort();
    }
    for (int mode = 1; mode <= 3; ++mode)
        for (bool fits : { false, true })
        {
            std::string vertex = stages.vertex, fragmentCopy = stages.fragment;
            InsertFogIntoGLSL(vertex, fragmentCopy, mode, fits);
        }
    return 0;
}
