#pragma once

#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLESFunctions.h"
#include "Platform/GL/GLESExtensionFunctions.h"

// While a device rebuilds its objects after the GL context was lost (or replaced), every GL name
// the engine still holds belongs to the old context: in the new one the same numbers name nothing,
// or objects just made again. The scope forgets the texture names (and their GPU memory records)
// on entry and turns the delete entry points of the device's tables into no-ops until it ends, so
// the unload half of a reload can only forget.
class LostContextScope
{
public:
    LostContextScope();
    ~LostContextScope();
    LostContextScope(const LostContextScope&) = delete;
    LostContextScope& operator=(const LostContextScope&) = delete;

    // Whether a scope is open (the nested ones count as one).
    static bool IsActive();

private:
    PlatformGL::GLES2Functions m_GLES2;
    PlatformGL::GLES1Functions m_GLES1;
    GLESExtensionFunctions m_Extensions;
};
