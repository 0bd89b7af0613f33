#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/ColoredTexturedVertex.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Kesto { class Material; }

// The scene's halos: small records drawn for each camera in one strip of camera-facing fans
// after the opaque geometry.
class HaloManager : public LevelGameManager, public Renderable
{
    KESTO_DECLARE_OBJECT_CLASS(HaloManager, LevelGameManager, 127, false)
public:
    enum { kMaxHalos = 3120, kVerticesPerHalo = 21, kRenderQueue = 3000 };

    struct Record
    {
        Vector3f position;
        ColorRGBA32 color;
        float size;
        int handle;
        int layerMask;
    };

    // One vertex of the strip: camera-space position, colour and falloff coordinate.
    typedef ColoredTexturedVertex Vertex;

    HaloManager(MemoryLabel label, ObjectCreationMode mode);
    ~HaloManager() override;

    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    int AddHalo();
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, int layerMask);
    void DeleteHalo(int handle);
    void RenderHalos(bool replacement);
    // Writes the strip of the first kMaxHalos halos in front of a camera with that view matrix
    // and culling mask (room for kVerticesPerHalo each); answers how many were written.
    uint32_t WriteHalos(const Matrix4x4f& view, uint32_t cameraMask, void* vertices) const;
    void RenderRenderable(int replacement) override { RenderHalos(replacement != 0); }

    const dynamic_array<Record>& GetHalos() const { return m_Halos; }

private:
    dynamic_array<Record> m_Halos;
    bool m_Registered;
};

HaloManager* GetHaloManagerPtr();
// The built-in halo material, made on first need; null while the shader is missing.
Kesto::Material* GetHaloMaterial();
void RegisterClass_HaloManager();
