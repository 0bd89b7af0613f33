#pragma once

// Stand-ins for the level-of-detail group component and its manager, holding what the LOD
// utilities use: the levels with their renderer references, the local reference point, the
// size, the group's entry in the manager and its forced-level mask; and the local bounds of a
// game object's renderer, installed by the renderers.
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;
namespace Kesto
{
class GameObject;
class Component;
}

// One level: the renderers shown at it.
struct LOD
{
    dynamic_array<PPtr<Kesto::Component> > renderers;
};

class LODGroup
{
public:
    LODGroup() : m_LocalReferencePoint(0.0f, 0.0f, 0.0f), m_Size(1.0f), m_LODGroupManagerIndex(-1) {}

    void SetTransform(Transform* transform) { m_Transform = PPtr<Transform>(transform); }
    Transform* GetTransform() const { return m_Transform.Get(); }

    dynamic_array<LOD>& GetLODs() { return m_LODs; }
    int GetLODCount() const { return int(m_LODs.size()); }
    LOD& GetLOD(int index) { return m_LODs[size_t(index)]; }

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    float GetSize() const { return m_Size; }
    // Both setters refresh the group's entry in the manager.
    void SetLocalReferencePoint(const Vector3f& point);
    void SetSize(float size);
    // The largest absolute component of the transform's world scale (1 without a transform).
    float GetWorldSpaceScale() const;

    // Negative while the group has no entry in the manager.
    int GetLODGroupManagerIndex() const { return m_LODGroupManagerIndex; }
    void SetLODGroupManagerIndex(int index) { m_LODGroupManagerIndex = index; }

private:
    void RefreshManagerEntry();

    dynamic_array<LOD> m_LODs;
    PPtr<Transform> m_Transform;
    Vector3f m_LocalReferencePoint;
    float m_Size;
    int m_LODGroupManagerIndex;
};

// A registered group's entry in the LOD group manager.
struct LODGroupEntry
{
    Vector3f localReferencePoint;
    float size;
    int forceLODMask;   // bit i forces level i; 0 forces none
};

// The manager's entries, indexed by the groups' manager index.
dynamic_array<LODGroupEntry>& GetLODGroupEntries();
// Gives the group an entry (and its index); a group that has one keeps it.
void AddLODGroupToManager(LODGroup& group);
// The entry stays unused; the group's index becomes -1.
void RemoveLODGroupFromManager(LODGroup& group);
// The entry of the group, or null when it has none.
LODGroupEntry* FindLODGroupEntry(const LODGroup& group);

// The local-space bounds of a game object's enabled renderer; false when there is none.
typedef bool (*CalculateLocalAABBFunction)(Kesto::GameObject& gameObject, AABB& bounds);
void SetCalculateLocalAABBFunction(CalculateLocalAABBFunction function);
bool CalculateLocalAABB(Kesto::GameObject& gameObject, AABB& bounds);
