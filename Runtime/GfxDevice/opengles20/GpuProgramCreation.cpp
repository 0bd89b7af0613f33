/*
 * Turns a shader program text into a device program according to its kind: GLES text is built if
 * the current renderer runs GLES, and every other path returns null. Only an empty or unrecognised
 * text adds to the error list; the known but unusable kinds leave it alone.
 */
#include "Runtime/GfxDevice/opengles20/GpuProgramCreation.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstdio>
#include <cstring>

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
        if (!CurrentRendererRunsGLES())
            return nullptr;
        // The program receives the text after its tag, which is no GLSL.
        return KESTO_NEW(GlslGpuProgramGLES20, kMemShader)(owner, source + strlen(kGLESProgramTag), usedProperties);
    case kProgramTextRetiredATI:
        PrintRetiredProgramKind();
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
    // Quoting at most 10 characters keeps the message within 43, so it fits the buffer.
    snprintf(message, sizeof(message), "Unrecognized program string: %.10s ...", source);
    errors.AddShaderError(message, -1, false);
    return nullptr;
}
