#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/LogAssert.h"

class ChannelAssigns;
class MaterialPropertyBlock;
class Shader;
namespace Kesto { class Material; }

// Renderer kinds as each renderer stores them.
enum RendererType
{
    kRendererUnknown = 0, kRendererMesh = 1, kRendererSkinnedMesh = 2, kRendererCloth = 3,
    kRendererLegacyParticle = 5, kRendererTrail = 6, kRendererLine = 7, kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// What culling copies into each render node.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    float invScale = 1.0f;
    int transformType = 0;
};

// The renderer record that culling and the render loops see.
class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(uint8_t(type)) { m_TransformInfo.worldMatrix.SetIdentity(); }
    virtual ~BaseRenderer() {}

    // Draws one subset with the current pass.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Kesto::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshIDForBatching() { return 0; }

    RendererType GetRendererType() const { return RendererType(m_RendererType); }

    // Rebuilds the transform information when it is dirty.
    const AABB& GetWorldAABB()
    {
        if (m_TransformDirty || m_BoundsDirty)
        {
            UpdateTransformInfo();
            m_TransformDirty = false;
            m_BoundsDirty = false;
        }
        return m_TransformInfo.worldAABB;
    }
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    void ClearTransformDirty() { m_TransformDirty = false; m_BoundsDirty = false; }

    int GetLightmapIndexInt() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    // -1 stores 255 (none); values past 255 store 255 with an error.
    void SetLightmapIndex(int index)
    {
        if (index == -1)
            m_LightmapIndex = 255;
        else if (index >= 0 && index <= 255)
            m_LightmapIndex = uint8_t(index);
        else
        {
            m_LightmapIndex = 255;
            ErrorString("Lightmap index must be less than 256");
        }
    }
    bool IsLightmapped() const { return m_LightmapIndex < 254; }
    bool HasLightmapIndex() const { return m_LightmapIndex != 255; }
    const Vector4f& GetLightmapST() const { return m_LightmapST; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }

protected:
    Vector4f m_LightmapST = Vector4f(1, 1, 0, 0);
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = 255;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    MaterialPropertyBlock* m_CustomProperties = nullptr;
};
