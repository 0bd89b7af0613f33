#include "Runtime/GfxDevice/opengles20/GpuProgramCreation.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstdio>
#include <cstring>

namespace
{
    bool StartsWith(const char* text, const char* tag) { return strncmp(text, tag, strlen(tag)) == 0; }

    const char* const kDesktopTags[] = { "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!GLES3" };
    const char* const kOtherPlatformTags[] = { "vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9",
        "ps_4_0_level_9", "vs_dx11", "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0",
        "ds_5_0", "vs_360", "ps_360", "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps" };
    const char* const kGLESTag = "!!GLES";

    bool RendererRunsGLES()
    {
        const GfxDevice* device = GetCurrentGfxDevice();
        const int renderer = device != nullptr ? device->GetRenderer() : 0;
        return renderer == kGfxRendererOpenGLES20Mobile || renderer == kGfxRendererOpenGLES20Desktop;
    }

    void PrintRetiredKind() { PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n"); }
}

GpuProgramTextKind GetGpuProgramTextKind(const char* text)
{
    if (text == nullptr)
        return kProgramTextOther;
    for (const char* tag : kDesktopTags)
        if (StartsWith(text, tag))
            return kProgramTextDesktop;
    if (StartsWith(text, kGLESTag))
        return kProgramTextGLES;
    if (StartsWith(text, "!!ATIfs1.0"))
        return kProgramTextRetiredATI;
    for (const char* tag : kOtherPlatformTags)
        if (StartsWith(text, tag))
            return kProgramTextOtherPlatform;
    if (StartsWith(text, "!!error"))
        return kProgramTextError;
    return kProgramTextOther;
}

bool CheckGpuProgramUsable(const char* text)
{
    switch (GetGpuProgramTextKind(text))
    {
    case kProgramTextGLES: return RendererRunsGLES();
    case kProgramTextRetiredATI: PrintRetiredKind(); return false;
    case kProgramTextDesktop:
    case kProgramTextOtherPlatform: return false;
    default: return true;
    }
}

GpuProgram* CreateGpuProgram(ShaderLang::SubProgram& owner, const char* text, ShaderLang::ShaderErrors& errors,
    GpuProgramUsedProperties* usedProperties)
{
    const char* source = text != nullptr ? text : "";
    switch (GetGpuProgramTextKind(source))
    {
    case kProgramTextDesktop:
    case kProgramTextOtherPlatform:
        return nullptr;
    case kProgramTextGLES:
        if (!RendererRunsGLES())
            return nullptr;
        return KESTO_NEW(GlslGpuProgramGLES20, kMemShader)(owner, source + strlen(kGLESTag), usedProperties);
    case kProgramTextRetiredATI:
        PrintRetiredKind();
        return nullptr;
    case kProgramTextError:
        PrintConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    default:
        break;
    }
    if (*source == '\0')
    {
        errors.AddShaderError("Empty program string", -1, false);
        return nullptr;
    }
    char message[64];
    snprintf(message, sizeof(message), "Unrecognized program string: %.10s ...", source);
    errors.AddShaderError(message, -1, false);
    return nullptr;
}
