// max_len: 8192
// A shader text from a file or a bundle: scanned, parsed and built into a runtime shader on the
// recording device, then its subshaders prepared as the asset prepares them.
#include <cstdint>
#include <cstddef>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParserTree.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    void Quiet(int, const char*, va_list) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = [] {
        SetConsoleOutputHook(Quiet);
        RecordingGfxDevice* d = new RecordingGfxDevice();
        SetGfxDevice(d);
        ShaderLang::InstallShaderLangServices();
        ShaderLang::InitShaderLang();
        return d;
    }();
    (void)device;
    ShaderLang::ShaderErrors errors;
    ShaderLang::ParserShader* tree = nullptr;
    ShaderLang::IntShader* shader = ShaderLang::ParseShader(reinterpret_cast<const char*>(data), int(size), nullptr, false, &tree,
        errors, 8);
    if (shader != nullptr)
        for (ShaderLang::SubShader* sub : shader->GetSubShaders())
        {
            sub->ComputeFlags();
            sub->RemoveUnsupportedPasses(shader->GetDefaultProperties());
        }
    delete shader;
    delete tree;
    return 0;
}
