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
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int32_t transformType = 0;
};

// The renderer record that culling and the render loops see: cached transform and bounds,
// lightmap data, shadow flags, materials and subsets. It owns nothing.
class BaseRenderer
{
public:
    enum { kNoLightmap = 255, kFirstReservedLightmap = 254 };

    explicit BaseRenderer(RendererType type)
        : m_LightmapST(1.0f, 1.0f, 0.0f, 0.0f), m_RendererType(uint8_t(type)), m_LightmapIndex(kNoLightmap),
        m_CastShadows(true), m_ReceiveShadows(true), m_IsVisibleInScene(false), m_TransformDirty(true),
        m_BoundsDirty(true), m_CustomProperties(nullptr)
    {
        m_TransformInfo.worldAABB = AABB(Vector3f::zero, Vector3f::zero);
        m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
    }
    virtual ~BaseRenderer() {}

    // Draws one subset with the current pass.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    // Rebuilds the world matrix, scale and boxes.
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() = 0;
    // Subtracted from the sort distance.
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Kesto::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    // 0: not statically batched.
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshIDForBatching() const { return 0; }

    RendererType GetRendererType() const { return RendererType(m_RendererType); }

    // Rebuilds the transform information once when the transform or bounds changed.
    const AABB& GetWorldAABB()
    {
        if (m_TransformDirty || m_BoundsDirty)
            UpdateTransformInfoAndClearDirty();
        return m_TransformInfo.worldAABB;
    }
    void UpdateTransformInfoAndClearDirty()
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }

    // 255 (none) reads as -1.
    int GetLightmapIndexInt() const { return m_LightmapIndex == kNoLightmap ? -1 : int(m_LightmapIndex); }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index)
    {
        if (index == -1)
            m_LightmapIndex = kNoLightmap;
        else if (index >= 0 && index <= 255)
            m_LightmapIndex = uint8_t(index);
        else
        {
            m_LightmapIndex = kNoLightmap;
            ErrorString("Lightmap index must be less than 256");
        }
    }
    bool IsLightmapped() const { return m_LightmapIndex < kFirstReservedLightmap; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmap; }
    const Vector4f& GetLightmapST() const { return m_LightmapST; }
    void SetLightmapST(const Vector4f& st) { m_LightmapST = st; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    // The owner keeps and frees the block.
    MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    void SetCustomPropertiesPointer(MaterialPropertyBlock* block) { m_CustomProperties = block; }
    // Writes the block's float, colour and matrix entries that the subshader uses into the
    // material; false without a block.
    bool ApplyCustomProperties(Kesto::Material& material, Shader* shader, int subShaderIndex) const;

protected:
    Vector4f m_LightmapST;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    TransformInfo m_TransformInfo;
    MaterialPropertyBlock* m_CustomProperties;
};
