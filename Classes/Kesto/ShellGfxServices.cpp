/*
 * Keeps one process-wide table of function pointers that callers can replace entry by entry,
 * beside wrappers over the texture ID map. The table starts from MakeDefaults, whose entries use
 * GL, the shell's window rectangle or a local framebuffer record, and whose surface entries create
 * nothing. SetShellGfxServices overlays the table and ResetShellGfxServices rebuilds it from the
 * same defaults.
 */
#include "Classes/Kesto/ShellGfxServices.h"
#include "Classes/Kesto/QuadBlit.h"
#include "Runtime/Graphics/Texture.h"
#include <GLES2/gl2.h>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    // Only SetDefault writes this, so an installed setDefaultFramebuffer that does not call
    // through to it leaves the record as it was. Resetting the table does not clear it.
    unsigned s_DefaultFramebuffer = 0;

    // Null in gives null out, so a caller without a record stays without one and a caller that has
    // one keeps it.
    RenderSurfaceES2* NoSurface(int, RenderSurfaceES2* reuse, unsigned, unsigned, int, int, bool) { return reuse; }
    void NoDestroy(RenderSurfaceES2*) {}

    void SetDefault(unsigned framebuffer) { s_DefaultFramebuffer = framebuffer; }
    void DepthOff() { glDisable(GL_DEPTH_TEST); }
    void Blit(Texture& texture) { BlitTextureToCurrentFramebuffer(texture); }

    ShellGfxServices MakeDefaults()
    {
        ShellGfxServices s;
        s.createColorSurface = NoSurface;
        s.createDepthSurface = NoSurface;
        s.destroySurface = NoDestroy;
        s.setDefaultFramebuffer = SetDefault;
        s.disableDepthTest = DepthOff;
        s.blit = Blit;
        s.setWindowRect = SetShellWindowRect;
        s.getWindowRect = GetShellWindowRect;
        return s;
    }

    ShellGfxServices s_Services = MakeDefaults();
}

ShellGfxServices& GetShellGfxServices() { return s_Services; }

void SetShellGfxServices(const ShellGfxServices& given)
{
// Null means "keep", so the caller must clear the entries it does not set: an uninitialised
// pointer would be installed. A new entry also needs a line here, in MakeDefaults and in the list
// below.
#define KESTO_TAKE(name) if (given.name != nullptr) s_Services.name = given.name;
    KESTO_TAKE(createColorSurface)
    KESTO_TAKE(createDepthSurface)
    KESTO_TAKE(destroySurface)
    KESTO_TAKE(setDefaultFramebuffer)
    KESTO_TAKE(disableDepthTest)
    KESTO_TAKE(blit)
    KESTO_TAKE(setWindowRect)
    KESTO_TAKE(getWindowRect)
#undef KESTO_TAKE
}

void ResetShellGfxServices() { s_Services = MakeDefaults(); }

namespace
{
    void ListShellGfxServicesAtDefault(dynamic_array<const char*>& out)
    {
        // Built afresh because s_Services may already hold replacements.
        const ShellGfxServices d = MakeDefaults();
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, createColorSurface);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, createDepthSurface);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, destroySurface);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, setDefaultFramebuffer);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, disableDepthTest);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, blit);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, setWindowRect);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, d, getWindowRect);
    }
    KESTO_REGISTER_HOOK_TABLE(ShellGfxServices, ListShellGfxServicesAtDefault);
}

unsigned GetDefaultFramebufferGLES() { return s_DefaultFramebuffer; }

bool FindTextureIDMapping(int textureID, unsigned& name)
{
    uintptr_t found = 0;
    // On a miss the caller's name is left untouched.
    if (!GetTextureIDMap().find(TextureID(textureID), found))
        return false;
    name = unsigned(found);
    return true;
}

bool InsertTextureIDMapping(int textureID, unsigned name)
{
    return GetTextureIDMap().insert_new(TextureID(textureID), name);
}

void SetTextureIDMapping(int textureID, unsigned name)
{
    GetTextureIDMap().insert(TextureID(textureID), name);
}

void RemoveTextureIDMapping(int textureID)
{
    GetTextureIDMap().erase(TextureID(textureID));
}

int AllocateTextureID()
{
    return int(HasGfxDevice() ? GetGfxDevice().CreateTextureID() : AllocateTextureIDFromCounter());
}
