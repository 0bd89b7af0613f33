/*
 * Holds the default table of navigation layers and the lookups on it. Costs live in the layer
 * array, and a changed cost is also passed to the navigation manager, so agents already in a crowd
 * follow it.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Utilities/LogAssert.h"

NavMeshLayers::NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

NavMeshLayers::~NavMeshLayers()
{
}

void NavMeshLayers::Reset()
{
    Super::Reset();
    static const char* const kBuiltinNames[kBuiltinLayerCount] = { "Default", "Not Walkable", "Jump" };
    static const float kBuiltinCosts[kBuiltinLayerCount] = { 1.0f, 1.0f, 2.0f };
    static const int kBuiltinEditTypes[kBuiltinLayerCount] = { 2, 0, 2 };
    // The built-in layers get fixed names: editType 2 leaves just the cost editable and 0 locks
    // both. Layers 3 to 31 get cost 1 and editType 3, and their names are left alone.
    for (int i = 0; i < kLayerCount; ++i)
    {
        NavMeshLayerData& layer = m_Layers[i];
        if (i < kBuiltinLayerCount)
        {
            layer.name = kBuiltinNames[i];
            layer.cost = kBuiltinCosts[i];
            layer.editType = kBuiltinEditTypes[i];
        }
        else
        {
            layer.cost = 1.0f;
            layer.editType = 3;
        }
    }
}

void NavMeshLayers::SetLayerCost(unsigned int index, float cost)
{
    if (index >= kLayerCount)
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
    // The stored cost changes even without a manager; with one, the new cost also reaches the
    // running crowd.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UpdateLayerCost(int(index), cost);
}

float NavMeshLayers::GetLayerCost(unsigned int index) const
{
    if (index >= kLayerCount)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

int NavMeshLayers::GetLayerFromName(const EngineString& name) const
{
    for (int i = 0; i < kLayerCount; ++i)
        if (m_Layers[i].name == name)
            return i;
    return -1;
}

void NavMeshLayers::LayerFieldName(int index, char (&out)[32])
{
    // Transfer uses these names as field keys, so a new format would no longer match saved data.
    // Index 31 gives "User Layer 28".
    if (index < kBuiltinLayerCount)
        snprintf(out, sizeof(out), "Built-in Layer %d", index);
    else
        snprintf(out, sizeof(out), "User Layer %d", index - kBuiltinLayerCount);
}

NavMeshLayers* GetNavMeshLayers()
{
    Object* manager = GetManagerByIndex(kNavMeshLayers);
    // The class is checked before the static_cast, which does no check of its own.
    return manager != nullptr && manager->IsDerivedFrom(NavMeshLayers::GetClassIDStatic()) ? static_cast<NavMeshLayers*>(manager) : nullptr;
}

KESTO_IMPLEMENT_OBJECT_CLASS(NavMeshLayers)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NavMeshLayers, nullptr, nullptr, nullptr)
