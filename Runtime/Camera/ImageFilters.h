#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoBehaviour;
class Object;
class Texture;
class RenderTexture;
namespace Kesto { class Material; }

// One script's image method: it reads the source and writes the destination.
struct ImageFilter
{
    MonoBehaviour* component;
    void (*render)(MonoBehaviour& component, Object* source, Object* destination);
    bool transformsToLDR;
    bool opaque;
};

// A camera's image filters: the chain of the opaque stage, the chain after everything and the
// temporaries the camera renders into; full-screen copies through a material.
class ImageFilters
{
public:
    ImageFilters();
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Lists follow the order of the components on their game object.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetFinalTarget() const { return m_FinalTarget; }
    RenderTexture* GetSourceTexture(bool flag, int mode) const;

    // Takes the two temporaries of one camera render; nothing without filters unless forced.
    void Prepare(bool force, bool hdr, int antiAliasing);
    // Runs one stage's chain into the target (null: the back buffer).
    void DoRender(RenderTexture* target, bool secondTemporary, bool opaqueStage, bool targetFirst, bool hdr);

    // Copies the source with the hidden blit material ("Hidden/BlitCopy"); a null destination
    // is the back buffer.
    static void Blit(Texture* source, RenderTexture* destination);
    // Pass -1 draws every pass of the material.
    static void BlitMaterial(Texture* source, RenderTexture* destination, Kesto::Material* material, int pass,
        bool setRenderTarget);
    // Every pass of the material with one texture coordinate set per tap, moved by its offset in texels.
    static void BlitMultiTap(Texture* source, RenderTexture* destination, Kesto::Material* material, int count,
        const Vector2f* offsets);
    static void SetRenderTarget(RenderTexture* texture, uint32_t flags);
    // The texture's surfaces, made when it has none; both null for the back buffer.
    static void GetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);

private:
    void ReleaseTemporary(RenderTexture* texture);
    RenderTexture* ReplaceWithLDR(RenderTexture* texture, bool linear);

    dynamic_array<ImageFilter> m_OpaqueFilters;
    dynamic_array<ImageFilter> m_FinalFilters;
    RenderTexture* m_FirstTemporary;
    RenderTexture* m_SecondTemporary;
    RenderTexture* m_FinalTarget;
};
