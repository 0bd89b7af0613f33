#pragma once

#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

// The physical surface of a terrain: one height-field shape over the kit height field of its
// terrain data's heightmap, at the game object's world position (rotation and scale are not
// used). The heightmap re-creates it whenever its heights or size change.
class TerrainCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(TerrainCollider, Collider, 154, false)
public:
    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainCollider() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override {}
    void Cleanup() override;
    void TransformChanged(int mask) override;
    void SyncStaticShapePose() override;
    Vector2f GetHitTextureCoord(const Vector2f& barycentric, const Vector3f& point, uint32_t faceID, int uvChannel) override;

    void SetTerrainData(PPtr<TerrainData> terrainData);
    TerrainData* GetTerrainData() const;
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    // One static upright capsule per tree whose prototype's prefab has a capsule collider.
    void CreateTreeColliders();
    const dynamic_array<PhysicsKit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    // 1 / the terrain's world size on x, y and z, kept at every creation.
    const Vector3f& GetCachedInvSize() const { return m_CachedInvSize; }

    static void InitializeClass();
    static void CleanupClass() {}

private:
    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders;
    ListNode<Collider> m_HeightmapNode;
    Vector3f m_CachedInvSize;
    dynamic_array<PhysicsKit::Shape*> m_TreeShapes;

    void ReleaseTreeColliders();
};

template<class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
    transfer.Align();
}

void RegisterClass_TerrainCollider();
