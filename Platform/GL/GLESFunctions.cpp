/*
 * Expands one function list into the driver table, the name array and the initial g_GLES2, so
 * adding a function to the list updates them together and in the same order. g_GLES2 can be
 * changed at run time, while s_Driver is const and keeps the original pointers.
 */
#include "Platform/GL/GLESFunctions.h"

namespace PlatformGL
{
namespace
{
    const GLES2Functions s_Driver = {
#define KESTO_GLES2_DRIVER(ret, name, params, args) &gl##name,
        KESTO_GLES2_FUNCTIONS(KESTO_GLES2_DRIVER)
#undef KESTO_GLES2_DRIVER
    };

    const char* const s_Names[] = {
#define KESTO_GLES2_NAME(ret, name, params, args) "gl" #name,
        KESTO_GLES2_FUNCTIONS(KESTO_GLES2_NAME)
#undef KESTO_GLES2_NAME
    };
}

const GLES2Functions& GetDriverGLES2Functions() { return s_Driver; }
int GetGLES2FunctionCount() { return int(sizeof(s_Names) / sizeof(s_Names[0])); }
const char* GetGLES2FunctionName(int index)
{
    return index >= 0 && index < GetGLES2FunctionCount() ? s_Names[index] : "";
}
}

PlatformGL::GLES2Functions g_GLES2 = {
#define KESTO_GLES2_DRIVER(ret, name, params, args) &gl##name,
    KESTO_GLES2_FUNCTIONS(KESTO_GLES2_DRIVER)
#undef KESTO_GLES2_DRIVER
};
