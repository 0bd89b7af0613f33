#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;
class RenderTexture;
namespace Kesto { class Material; }

// Full-screen copies through a material: a textured quad over the whole target.
class ImageFilters
{
public:
    // Copies the source with the hidden blit material ("Hidden/BlitCopy"); a null destination
    // is the back buffer.
    static void Blit(Texture* source, RenderTexture* destination);
    // Pass -1 draws every pass of the material.
    static void BlitMaterial(Texture* source, RenderTexture* destination, Kesto::Material* material, int pass,
        bool setRenderTarget);
    static void SetRenderTarget(RenderTexture* texture, uint32_t flags);
    // The texture's surfaces, made when it has none; both null for the back buffer.
    static void GetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
};
