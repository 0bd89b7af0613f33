#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

// The objects one loadable asset needs, in order.
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>, stl_allocator<PPtr<Object> > > m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Object);
        TRANSFER(m_Dependencies);
    }
};

// The project's assets loadable by path at run time, and what each of them depends on.
class ResourceManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager, 147, false)
public:
    typedef std::multimap<EngineString, PPtr<Object>, std::less<EngineString>,
        stl_allocator<std::pair<const EngineString, PPtr<Object> > > > Container;
    typedef Container::const_iterator iterator;
    typedef std::pair<iterator, iterator> range;
    typedef std::vector<ResourceManager_Dependency, stl_allocator<ResourceManager_Dependency> > Dependencies;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);

    bool IsKeptOutOfDependencyWalk() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Entries whose key equals the path lower-cased; within one key in file order.
    range GetPathRange(const EngineString& path) const;
    range GetAll() const { return range(m_Container.begin(), m_Container.end()); }
    // Loads, recursively and once each, everything the asset depends on.
    void PreloadDependencies(int32_t instanceID);
    // Adds an entry after those of the same path (the path as stored: lower case).
    void AddResource(const EngineString& path, PPtr<Object> object) { m_Container.insert(Container::value_type(path, object)); }

    const Dependencies& GetDependentAssets() const { return m_DependentAssets; }

private:
    typedef std::pair<EngineString, PPtr<Object> > StoredPair;
    typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t> > VisitedSet;

    void PreloadDependencies(int32_t instanceID, VisitedSet& visited);
    void SortDependencies();
    const ResourceManager_Dependency* FindDependencies(int32_t instanceID) const;

    Dependencies m_DependentAssets;
    Container m_Container;
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();

void RegisterClass_ResourceManager();

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    dynamic_array<StoredPair> pairs(kMemTempAlloc);
    if (!transfer.IsReading())
    {
        pairs.reserve(m_Container.size());
        for (Container::const_iterator i = m_Container.begin(); i != m_Container.end(); ++i)
            pairs.push_back(StoredPair(i->first, i->second));
    }
    transfer.TransferWithTypeString(pairs, "m_Container", "map");
    if (transfer.ChangesData())
    {
        // Inserting at the end keeps equal keys in file order.
        m_Container.clear();
        for (size_t i = 0; i < pairs.size(); ++i)
            m_Container.insert(m_Container.end(), Container::value_type(pairs[i].first, pairs[i].second));
    }
    TRANSFER(m_DependentAssets);
    if (transfer.IsReading())
    {
        m_DependentAssets.shrink_to_fit();
        SortDependencies();
    }
}
