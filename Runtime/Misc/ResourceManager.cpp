/*
 * Finds assets by lower-cased path in a multimap and loads what an asset depends on by walking its
 * dependency lists. Those lists sit in a vector that Transfer sorts by instance ID after reading,
 * and the binary search behind the walk relies on that order. A set of visited IDs, made anew for
 * each outer call, ends the walk on lists that refer to each other.
 */
#include "Runtime/Misc/ResourceManager.h"

#include <algorithm>
#include <set>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/Word.h"

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DependentAssets(stl_allocator<ResourceManager_Dependency>(label)),
      m_Container(std::less<EngineString>(), stl_allocator<std::pair<const EngineString, PPtr<Object> > >(label))
{
}

ResourceManager::range ResourceManager::GetPathRange(const EngineString& path) const
{
    // Only the query is lowered, so an entry stored as "A/B" is not found by any spelling of its
    // path.
    return m_Container.equal_range(ToLower(path));
}

void ResourceManager::SortDependencies()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(),
        [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
            return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
        });
}

const ResourceManager_Dependency* ResourceManager::FindDependencies(int32_t instanceID) const
{
    // Gives the first entry whose ID is not below the wanted one, which may be a different ID or
    // the end; both are ruled out next.
    Dependencies::const_iterator found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
        [](const ResourceManager_Dependency& entry, int32_t id) { return entry.m_Object.GetInstanceID() < id; });
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    VisitedSet visited{ std::less<int32_t>(), stl_allocator<int32_t>(kMemTempAlloc) };
    PreloadDependencies(instanceID, visited);
}

void ResourceManager::PreloadDependencies(int32_t instanceID, VisitedSet& visited)
{
    if (visited.count(instanceID) != 0)
        return;
    const ResourceManager_Dependency* entry = FindDependencies(instanceID);
    if (entry == nullptr)
        return;
    // Marked before the recursion, or two assets that list each other would recurse without end.
    visited.insert(instanceID);
    for (const PPtr<Object>& dependency : entry->m_Dependencies)
    {
        // Loads it when needed; one that cannot be loaded still has its own list walked.
        dependency.Get();
        PreloadDependencies(dependency.GetInstanceID(), visited);
    }
}

ResourceManager* GetResourceManagerPtr()
{
    Object* manager = GetManagerByIndex(kResourceManager);
    return manager != nullptr && manager->IsDerivedFrom(ResourceManager::GetClassIDStatic()) ? static_cast<ResourceManager*>(manager) : nullptr;
}

ResourceManager& GetResourceManager()
{
    return *GetResourceManagerPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(ResourceManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ResourceManager, nullptr, nullptr, nullptr)
