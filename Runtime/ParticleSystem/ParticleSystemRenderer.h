#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/AABB.h"

class Mesh;
class ParticleSystem;
class ParticleSystemParticles;
struct ParticleRenderData;
struct BatchRendererEntry;

// Draws the particles of the particle system on its game object, and of every system below it
// that has no renderer of its own: camera-facing, stretched, horizontal or vertical quads, or
// copies of up to four meshes.
class ParticleSystemRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer, 199, false)
public:
    enum RenderMode { kBillboard = 0, kStretch = 1, kHorizontalBillboard = 2, kVerticalBillboard = 3, kMesh = 4 };
    enum SortMode { kSortNone = 0, kSortDistance = 1, kSortOldestInFront = 2, kSortYoungestInFront = 3 };
    enum { kMaxMeshes = 4, kMaxParticlesPerChunk = 5333, kQuadChannels = 47 };

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int mode) override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateLocalAABB() override;
    void UpdateSceneRegistration() override;
    void UpdateTransformInfo() override;
    float GetSortingFudge() const override { return m_SortingFudge; }
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    static void RenderMultiple(const BatchRendererEntry* entries, int count, const ChannelAssigns& channels);

    void GetLocalAABB(AABB& out) const { out = m_LocalAABB; }
    void GetWorldAABB(AABB& out);
    void SetLocalAABB(const AABB& aabb);
    // Rebuilds the usable meshes and their triangle lists from the four references.
    void UpdateCachedMesh();
    Mesh* GetCachedMesh(int index) const { return m_CachedMeshes[index]; }
    const dynamic_array<uint16_t>& GetCachedMeshIndices(int index) const { return m_CachedMeshIndices[index]; }

    // The sub-hierarchy this renderer draws: the system and every system below it without a
    // renderer of its own.
    int CountParticlesRecursive(ParticleSystem& system, bool isRoot);
    void CombineBoundsRecursive(ParticleSystem& system, MinMaxAABB& bounds, bool isRoot);
    void SetUsesAxisOfRotationRecursive(ParticleSystem& system);
    void CombineParticleBuffersRecursive(int& offset, ParticleSystemParticles& target, ParticleRenderData& data, ParticleSystem& system,
        bool isRoot, bool withAxis);
    // Sorts the particles (and, when asked, the render data with them) by the sort mode.
    static void SortParticles(const Matrix4x4f& matrix, ParticleSystemParticles& ps, int sortMode, ParticleRenderData* data);
    // Vertices of count particles for the current camera: into the given chunk of 4 x count quad
    // vertices, or drawn in chunks of its own when vertices is null.
    void RenderInternal(ParticleSystem& system, const ChannelAssigns& channels, uint8_t* vertices, int count);

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float direction) { m_NormalDirection = direction; }
    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Meshes[index] = mesh; }

    static void InitializeClass() {}

private:
    ParticleSystem* GetParticleSystem();

    int m_RenderMode;
    int m_SortMode;
    float m_MaxParticleSize;
    float m_CameraVelocityScale;
    float m_VelocityScale;
    float m_LengthScale;
    float m_SortingFudge;
    float m_NormalDirection;
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    Mesh* m_CachedMeshes[kMaxMeshes];
    dynamic_array<uint16_t> m_CachedMeshIndices[kMaxMeshes];
    AABB m_LocalAABB;
};

template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

void RegisterClass_ParticleSystemRenderer();
