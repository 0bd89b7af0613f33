#pragma once

#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// The objects a scene or bundle asset needs loaded first. A level's shared-assets file holds it
// as local id 1.
class PreloadData : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(PreloadData, NamedObject, 150, false)
public:
    typedef std::vector<PPtr<Object>, stl_allocator<PPtr<Object> > > Assets;

    PreloadData(MemoryLabel label, ObjectCreationMode mode);
    ~PreloadData() override;

    bool IsKeptOutOfDependencyWalk() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Assets);
    }

    Assets m_Assets;
};

void RegisterClass_PreloadData();
