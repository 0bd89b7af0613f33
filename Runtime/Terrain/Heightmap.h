#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace PhysicsKit
{
    class HeightField;
    struct HeightFieldDesc;
}
class Collider;
class Mesh;
class TerrainData;
class TerrainRenderer;

// The height grid of a terrain: 16-bit samples (0..32766) stored x-major, with a patch quadtree
// of precomputed errors and height ranges for the renderer, and the physics height field that
// terrain colliders share.
class Heightmap
{
public:
    enum { kPatchSize = 16, kPatchVertices = 17, kMaxHeight = 32766 };

    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();

    // Sample access.
    float GetHeight(int x, int z) const;
    int GetRawHeight(int index) const { return m_Heights[index]; }
    Vector3f GetSize() const;
    void SetSize(const Vector3f& size);
    static int GetAdjustedSize(int requested);
    void SetResolution(int requested);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material) { m_DefaultPhysicMaterial = material; }

    float GetInterpolatedHeight(float u, float v) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    float GetSteepness(float u, float v) const;
    Vector3f CalculateNormalSobel(int x, int z) const;
    Vector3f CalculateNormalSobelRespectingNeighbors(int x, int z, const TerrainRenderer* renderer) const;
    float GetHeightRespectingNeighbors(int x, int z, const TerrainRenderer* renderer) const;

    // Blocks of normalized heights, rows along z with x fastest. A block outside the grid is
    // refused with an error and nothing is read or written.
    bool GetHeights(int xBase, int zBase, int width, int height, float* out) const;
    bool SetHeights(int xBase, int zBase, int width, int height, const float* values, bool delayLod);
    // Finishes the delayed error computations; the indices of the patches computed.
    dynamic_array<int> ComputeDelayedLod();

    // The patch quadtree.
    int GetPatchIndex(int x, int y, int level) const;
    int GetPatchCount() const { return GetTotalPatchCount(m_Levels); }
    static int GetTotalPatchCount(int levels);
    float GetPatchError(int x, int y, int level) const;
    AABB GetPatchBounds(int x, int y, int level) const;
    float ComputeMaximumHeightError(int x, int y, int level) const;
    void UpdatePatchMesh(Mesh& mesh, int x, int y, int level, const TerrainRenderer* renderer) const;
    void UpdatePatchIndices(Mesh& mesh, int x, int y, int level, int stitchMask) const;

    // The physics height field.
    void BuildHeightFieldDesc(PhysicsKit::HeightFieldDesc& desc, dynamic_array<uint32_t>& samples) const;
    void CreateOrUpdatePhysicsHeightField();
    void UpdatePhysicsHeightField();
    void ReleasePhysicsHeightField();
    PhysicsKit::HeightField* GetPhysicsHeightField() const { return m_HeightField; }
    // Every listed collider makes its shape again.
    void RecreateColliders();
    void AddCollider(ListNode<Collider>& node) { m_Colliders.push_back(node); }
    size_t GetColliderCount() const;
    // The kit material index of the default material (0 without one).
    int GetMaterialIndex() const;

    dynamic_array<int16_t>& GetHeights() { return m_Heights; }
    dynamic_array<float>& GetPrecomputedErrors() { return m_PrecomputedError; }
    dynamic_array<float>& GetMinMaxPatchHeights() { return m_MinMaxPatchHeights; }
    // After the arrays were filled from outside (a load): sizes that do not fit the grid are
    // rebuilt from the samples, so that no read leaves the arrays.
    void CheckConsistency();

    static const char* GetTypeString() { return "Heightmap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    float InterpolatePatchHeight(const float* patch, float x, float z) const;
    void GetPatchHeights(int x, int y, int level, float* out) const;
    void UpdatePatchMinMax(int x, int y, int level);
    void RecomputeRegion(int xBase, int zBase, int width, int height, bool delayLod);
    void PrecomputeAll();
    void NotifyOwner(int flags);
    uint32_t PackSample(int16_t height) const;
    bool BlockInside(int xBase, int zBase, int width, int height) const;

    TerrainData* m_Owner;
    dynamic_array<int16_t> m_Heights;
    dynamic_array<float> m_PrecomputedError;
    dynamic_array<float> m_MinMaxPatchHeights;
    List<Collider> m_Colliders;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Levels;
    Vector3f m_Scale;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    PhysicsKit::HeightField* m_HeightField;
};

template<class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
    if (transfer.IsReading())
        CheckConsistency();
}
