/*
 * Sorts GPU program texts into kinds by the tag they start with, and tells whether the current
 * device can use one. CheckGpuProgramUsable gets the kind from GetGpuProgramTextKind and asks
 * about the device, through CurrentRendererRunsGLES, only for GLES texts; the other kinds have a
 * fixed answer.
 */
#include "Runtime/Shaders/GpuPrograms/GpuProgramText.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>

const char* const kGLESProgramTag = "!!GLES";

namespace
{
    bool StartsWith(const char* text, const char* tag) { return strncmp(text, tag, strlen(tag)) == 0; }

    const char* const kDesktopTags[] = { "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!GLES3" };
    const char* const kOtherPlatformTags[] = { "vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9",
        "ps_4_0_level_9", "vs_dx11", "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0",
        "ds_5_0", "vs_360", "ps_360", "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps" };
}

bool CurrentRendererRunsGLES()
{
    const GfxDevice* device = GetCurrentGfxDevice();
    // With no current device the renderer counts as 0.
    const int renderer = device != nullptr ? device->GetRenderer() : 0;
    return renderer == kGfxRendererOpenGLES20Mobile || renderer == kGfxRendererOpenGLES20Desktop;
}

void PrintRetiredProgramKind() { PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n"); }

GpuProgramTextKind GetGpuProgramTextKind(const char* text)
{
    if (text == nullptr)
        return kProgramTextOther;
    // Desktop tags go first because "!!GLES3" also starts with "!!GLES"; in the other order such a
    // text would be classed as kProgramTextGLES.
    for (const char* tag : kDesktopTags)
        if (StartsWith(text, tag))
            return kProgramTextDesktop;
    if (StartsWith(text, kGLESProgramTag))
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
    case kProgramTextGLES: return CurrentRendererRunsGLES();
    case kProgramTextRetiredATI: PrintRetiredProgramKind(); return false;
    case kProgramTextDesktop:
    case kProgramTextOtherPlatform: return false;
    // Text with no known tag passes, and so does null, which is classed as kProgramTextOther.
    default: return true;
    }
}
