#pragma once

#include <cstdio>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/EngineString.h"

// One navigation layer: its name and the cost per unit of distance of its polygons. editType
// bits 0 and 1 leave the name and the cost editable.
struct NavMeshLayerData
{
    EngineString name;
    float cost = 1.0f;
    int editType = 3;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name", (editType & 1) != 0 ? 0 : 0x10);
        transfer.Transfer(cost, "cost", (editType & 2) != 0 ? 0 : 0x10);
        transfer.Transfer(editType, "editType", 0x11);
    }
};

// The project's 32 navigation layers with their names and default costs.
class NavMeshLayers : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(NavMeshLayers, GlobalGameManager, 126, false)
public:
    enum { kLayerCount = 32, kBuiltinLayerCount = 3 };

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshLayers() override;

    void Reset() override;

    // Out-of-range indexes (read unsigned) log "Index out of bounds"; the getter then gives 0.
    void SetLayerCost(unsigned int index, float cost);
    float GetLayerCost(unsigned int index) const;
    // The first layer of that name, or -1.
    int GetLayerFromName(const EngineString& name) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }

    // The serialized field name of a layer: "Built-in Layer %d" for the first three, then
    // "User Layer %d" counted from 0.
    static void LayerFieldName(int index, char (&out)[32]);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

template<class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    for (int i = 0; i < kLayerCount; ++i)
    {
        char name[32];
        LayerFieldName(i, name);
        transfer.Transfer(m_Layers[i], name);
    }
}

// The project's layers, or null before the global managers are loaded.
NavMeshLayers* GetNavMeshLayers();
void RegisterClass_NavMeshLayers();
