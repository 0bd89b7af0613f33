/*
 * Tells whether the current context has an extension, asking the shell's emulation first and then
 * a cached copy of the driver's string. The string is fetched through g_GLES2, so a table
 * installed there can supply it. The mutex guards the cache arrays, which are indexed by API
 * value.
 */
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESFunctions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include <GLES2/gl2.h>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
    std::mutex s_Mutex;
    std::string s_Extensions[3];
    bool s_Read[3] = { false, false, false };
}

bool ExtensionListContains(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || *name == '\0' || strchr(name, ' ') != nullptr)
        return false;
    size_t length = strlen(name);
    // A hit inside a longer word is skipped and the search goes on: for "GL_OES_depth" in
    // "GL_OES_depth24 GL_OES_depth", the first hit is followed by '2' and the second ends the
    // list. Stepping by the full length misses nothing, since a name without blanks cannot contain
    // the start of another word.
    for (const char* p = extensions; (p = strstr(p, name)) != nullptr; p += length)
    {
        bool startsWord = p == extensions || p[-1] == ' ';
        bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool IsGLExtensionSupported(const char* name)
{
    PlatformGL::GLESContext* context = PlatformGL::GLESContext::GetCurrent();
    if (context == nullptr || name == nullptr)
        return false;
    // Asked on each call and not cached, so this answer can change while the stored string stays
    // the same.
    if (PlatformGL::IsEmulatedGLExtension(name))
        return true;
    int api = context->GetAPI();
    if (api < 0 || api > 2)
        return false;
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_Read[api])
    {
        const char* text = (const char*)g_GLES2.GetString(GL_EXTENSIONS);
        // A failed query is cached as an empty string, so it is not repeated until a reset.
        s_Extensions[api] = text != nullptr ? text : "";
        s_Read[api] = true;
    }
    return ExtensionListContains(s_Extensions[api].c_str(), name);
}

void ResetGLExtensionCache()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    for (int i = 0; i < 3; ++i)
    {
        s_Extensions[i].clear();
        s_Read[i] = false;
    }
}
