/*
 * Keeps LOD groups in step with a shared table of entries. A group holds its index into the table;
 * the setters write through it, and adding or removing changes it. Entries are never erased, so
 * the indices of the other groups stay valid.
 */
#include "Runtime/Misc/LODGroup.h"

#include <cmath>
#include "Runtime/BaseClasses/Transform.h"

namespace
{
CalculateLocalAABBFunction s_CalculateLocalAABB = nullptr;
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    RefreshManagerEntry();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    RefreshManagerEntry();
}

float LODGroup::GetWorldSpaceScale() const
{
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return 1.0f;
    Vector3f scale = transform->GetWorldScaleLossy();
    // Absolute values make a mirrored axis count: a scale of (1, -4, 2) gives 4.
    return std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
}

void LODGroup::RefreshManagerEntry()
{
    // A group without an entry loses nothing: AddLODGroupToManager copies its current values.
    if (LODGroupEntry* entry = FindLODGroupEntry(*this))
    {
        entry->localReferencePoint = m_LocalReferencePoint;
        entry->size = m_Size;
    }
}

dynamic_array<LODGroupEntry>& GetLODGroupEntries()
{
    static dynamic_array<LODGroupEntry> entries(kMemRenderer);
    return entries;
}

void AddLODGroupToManager(LODGroup& group)
{
    if (FindLODGroupEntry(group) != nullptr)
        return;
    LODGroupEntry entry = { group.GetLocalReferencePoint(), group.GetSize(), 0 };
    dynamic_array<LODGroupEntry>& entries = GetLODGroupEntries();
    // The size before the append is the new entry's index.
    group.SetLODGroupManagerIndex(int(entries.size()));
    entries.push_back(entry);
}

void RemoveLODGroupFromManager(LODGroup& group)
{
    // The entry must be looked up before the index is reset, as the index is the only way to it.
    if (LODGroupEntry* entry = FindLODGroupEntry(group))
        entry->forceLODMask = 0;
    group.SetLODGroupManagerIndex(-1);
}

// Do not keep the pointer while groups are added, since the array may move when it grows.
LODGroupEntry* FindLODGroupEntry(const LODGroup& group)
{
    int index = group.GetLODGroupManagerIndex();
    dynamic_array<LODGroupEntry>& entries = GetLODGroupEntries();
    return index >= 0 && size_t(index) < entries.size() ? &entries[size_t(index)] : nullptr;
}

void SetCalculateLocalAABBFunction(CalculateLocalAABBFunction function)
{
    s_CalculateLocalAABB = function;
}

bool CalculateLocalAABB(Kesto::GameObject& gameObject, AABB& bounds)
{
    return s_CalculateLocalAABB != nullptr && s_CalculateLocalAABB(gameObject, bounds);
}
