#include "Classes/Kesto/ShellGfxServices.h"
#include "Classes/Kesto/QuadBlit.h"
#include "Classes/Kesto/TextureStandIn.h"
#include <GLES2/gl2.h>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
    unsigned s_DefaultFramebuffer = 0;
    int s_LiveSurfaces = 0;

    RenderSurfaceGLES* MakeSurface(int api, RenderSurfaceGLES* reuse, bool color, unsigned texture, unsigned renderbuffer, int width, int height, bool flag)
    {
        RenderSurfaceGLES* surface = reuse;
        if (surface == nullptr)
        {
            surface = new RenderSurfaceGLES();
            ++s_LiveSurfaces;
        }
        int textureID = surface->textureID;
        *surface = RenderSurfaceGLES();
        surface->api = api;
        surface->colorSurface = color;
        surface->textureName = texture;
        surface->renderbuffer = renderbuffer;
        surface->width = width;
        surface->height = height;
        surface->highPrecision = flag;
        if (texture != 0)
        {
            surface->textureID = textureID != 0 ? textureID : AllocateTextureID();
            SetTextureIDMapping(surface->textureID, texture);
        }
        else if (textureID != 0)
            RemoveTextureIDMapping(textureID);
        return surface;
    }

    RenderSurfaceGLES* CreateColor(int api, RenderSurfaceGLES* reuse, unsigned texture, unsigned renderbuffer, int width, int height, bool flag)
    {
        return MakeSurface(api, reuse, true, texture, renderbuffer, width, height, flag);
    }

    RenderSurfaceGLES* CreateDepth(int api, RenderSurfaceGLES* reuse, unsigned texture, unsigned renderbuffer, int width, int height, bool flag)
    {
        return MakeSurface(api, reuse, false, texture, renderbuffer, width, height, flag);
    }

    void Destroy(RenderSurfaceGLES* surface)
    {
        if (surface == nullptr)
            return;
        if (surface->textureID != 0)
            RemoveTextureIDMapping(surface->textureID);
        delete surface;
        --s_LiveSurfaces;
    }

    void SetDefault(unsigned framebuffer) { s_DefaultFramebuffer = framebuffer; }
    void DepthOff() { glDisable(GL_DEPTH_TEST); }
    void Blit(TextureStandIn& texture) { BlitTextureToCurrentFramebuffer(texture); }

    ShellGfxServices MakeDefaults()
    {
        ShellGfxServices s;
        s.createColorSurface = CreateColor;
        s.createDepthSurface = CreateDepth;
        s.destroySurface = Destroy;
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
int GetLiveRenderSurfaceCount() { return s_LiveSurfaces; }

bool FindTextureIDMapping(int textureID, unsigned& name)
{
    uintptr_t found = 0;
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
