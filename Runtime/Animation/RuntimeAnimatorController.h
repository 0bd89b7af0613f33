#pragma once

// An animator controller asset: the controller constant in one blob owned by its chained
// allocator, the clips its states play and the names of the ids it holds. Clips tell it when
// they change; it tells the animators that use it.
#include <cstdint>
#include <map>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Misc/ObjectDependentList.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Utilities/EngineString.h"

class RuntimeAnimatorController : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject, 93, false)
public:
    typedef std::map<uint32_t, EngineString> TOSMap;
    typedef dynamic_array<PPtr<AnimationClip>> AnimationClips;

    // A stored constant is reserved as one block only up to this size.
    enum { kMaximumReservedControllerSize = 64 * 1024 * 1024 };

    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;

    // Links the controller to the dependents of every clip of the list that exists.
    void RebuildClipDependencies();
    const AnimationClips& GetAnimationClips() const { return m_AnimationClips; }
    AnimationClips& GetAnimationClipsForEditing() { return m_AnimationClips; }
    // The name of an id, "" when the id has none.
    EngineString StringFromID(uint32_t id) const;
    TOSMap& GetTOS() { return m_TOS; }

    // Replaces the constant with a blob copy of source (the allocator is reset first).
    bool SetControllerConstant(tarvel::ControllerConstant& source);
    // The loaded constant when it passed its check, else null (also while the controller is
    // being destroyed, until the constant is released).
    const tarvel::ControllerConstant* GetControllerConstant() const { return m_ControllerValid ? m_Controller : nullptr; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    ObjectDependentList& GetDependents() { return m_Dependents; }
    ObjectDependentList& GetClipDependencies() { return m_ClipDependencies; }

    static void InitializeClass();
    static void CleanupClass() {}

private:
    template<class TransferFunction>
    void TransferConstant(TransferFunction& transfer);

    tarvel::memory::ChainedAllocator m_Allocator;
    AnimationClips m_AnimationClips;
    tarvel::ControllerConstant* m_Controller;
    uint32_t m_ControllerSize;
    bool m_ControllerValid;
    TOSMap m_TOS;
    ObjectDependentList m_ClipDependencies;
    ObjectDependentList m_Dependents;
};

template<class TransferFunction>
void RuntimeAnimatorController::TransferConstant(TransferFunction& transfer)
{
    using tarvel::ControllerConstant;
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return; // the constant holds no object references
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        ControllerConstant standIn;
        transfer.Transfer(standIn, "m_Controller");
    }
    else
    {
        if constexpr (TransferFunction::IsReading())
        {
            if (m_Controller == nullptr && m_ControllerSize <= kMaximumReservedControllerSize)
                m_Allocator.Reserve(m_ControllerSize);
            m_ControllerValid = false;
        }
        if (m_Controller == nullptr)
            m_Controller = tarvel::memory::ConstructObject<ControllerConstant>(m_Allocator, 16);
        if (m_Controller == nullptr)
        {
            if constexpr (TransferFunction::IsReading())
                tarvel::FailRead(transfer);
            return;
        }
        transfer.SetUserAllocator(&m_Allocator);
        transfer.Transfer(*m_Controller, "m_Controller");
        transfer.SetUserAllocator(nullptr);
    }
}

template<class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    TransferConstant(transfer);
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
}

void RegisterClass_RuntimeAnimatorController();
