/*
 * Fills the table of OpenGL ES 1.1 entry points. Core functions are linked directly, while each
 * extension slot holds a small Call function that looks up the real entry on first use and stores
 * it in s_Entries. g_GLES1 starts as a copy of the driver table, so replacing entries in it leaves
 * s_Driver intact.
 */
#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLESExtensionFunctions.h"

namespace PlatformGL
{
namespace
{
    struct ExtensionEntries
    {
#define KESTO_GLES1_ENTRY(ret, name, params, args) ret (GL_APIENTRY *name) params = nullptr;
        KESTO_GLES1_EXTENSION_FUNCTIONS(KESTO_GLES1_ENTRY)
#undef KESTO_GLES1_ENTRY
    };
    ExtensionEntries s_Entries;

    // Each extension call resolves its entry on first use.
#define KESTO_GLES1_TRAMPOLINE(ret, name, params, args) \
    ret GL_APIENTRY Call##name params \
    { \
        if (s_Entries.name == nullptr) \
            s_Entries.name = (decltype(s_Entries.name))LookupGLFunction("gl" #name); \
        if (s_Entries.name == nullptr) \
            return ret(); \
        return s_Entries.name args; \
    }
    // A failed lookup is tried again at every call, which returns a zero value meanwhile; for
    // void, ret() is simply void().
    KESTO_GLES1_EXTENSION_FUNCTIONS(KESTO_GLES1_TRAMPOLINE)
#undef KESTO_GLES1_TRAMPOLINE

    const GLES1Functions s_Driver = {
#define KESTO_GLES1_CORE(ret, name, params, args) &gl##name,
        KESTO_GLES1_CORE_FUNCTIONS(KESTO_GLES1_CORE)
#undef KESTO_GLES1_CORE
#define KESTO_GLES1_EXT(ret, name, params, args) &Call##name,
        KESTO_GLES1_EXTENSION_FUNCTIONS(KESTO_GLES1_EXT)
#undef KESTO_GLES1_EXT
    };

    // Same order as the indices that GLESCallRecorder builds from this list.
    const char* const s_Names[] = {
#define KESTO_GLES1_NAME(ret, name, params, args) "gl" #name,
        KESTO_GLES1_FUNCTIONS(KESTO_GLES1_NAME)
#undef KESTO_GLES1_NAME
    };
}

const GLES1Functions& GetDriverGLES1Functions() { return s_Driver; }
int GetGLES1FunctionCount() { return int(sizeof(s_Names) / sizeof(s_Names[0])); }
const char* GetGLES1FunctionName(int index)
{
    return index >= 0 && index < GetGLES1FunctionCount() ? s_Names[index] : "";
}
void ResetGLES1ExtensionEntries() { s_Entries = ExtensionEntries(); }
}

PlatformGL::GLES1Functions g_GLES1 = PlatformGL::GetDriverGLES1Functions();
