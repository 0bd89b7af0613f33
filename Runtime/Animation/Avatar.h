#pragma once

// An avatar asset: how a character is built, as one position-independent blob rooted at the
// avatar constant (skeleton, default pose and, for a humanoid, the human), and the names of the
// ids it stores. Animators that use it hear "OnDidModifyAvatar" when it changes or goes.
#include <cstdint>
#include <map>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Misc/ObjectDependentList.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Utilities/EngineString.h"

class Avatar : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(Avatar, NamedObject, 90, false)
public:
    typedef std::map<uint32_t, EngineString> TOSMap;

    // A stored constant is reserved as one block only up to this size.
    enum { kMaximumReservedAvatarSize = 64 * 1024 * 1024 };
    enum Parameter { kArmTwist, kForeArmTwist, kUpperLegTwist, kLegTwist, kArmStretch, kLegStretch, kFeetSpacing };

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;

    // The constant when it has a skeleton of at least one node and passed its check; else null.
    const tarvel::AvatarConstant* GetAvatarConstant() const { return IsValid() ? m_Avatar : nullptr; }
    const TOSMap& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    ObjectDependentList& GetDependents() { return m_Dependents; }

    // Replaces the content with a blob copy of constant; on failure (logged) the old content stays.
    bool SetAvatarConstant(tarvel::AvatarConstant& constant, const TOSMap& tos);
    bool IsValid() const;
    bool IsHuman() const;
    // The human skeleton's node of a human bone (0..53), -1 when there is none.
    int32_t GetHumanBoneNodeIndex(int32_t bone) const;
    void SetParameter(int32_t parameter, float value);
    void SetMuscleMinMax(int32_t muscle, float minimum, float maximum);

    static void InitializeClass() {}
    static void CleanupClass() {}

private:
    template<class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    tarvel::Human* GetHuman() const;

    tarvel::memory::ChainedAllocator m_Allocator;
    tarvel::AvatarConstant* m_Avatar;
    TOSMap m_TOS;
    uint32_t m_AvatarSize;
    bool m_AvatarValid;
    ObjectDependentList m_Dependents;
};

// The name id of a string; (id, string) is inserted when the id is not in the map yet.
uint32_t ProcessString(Avatar::TOSMap& tos, const EngineString& name);

template<class TransferFunction>
void Avatar::TransferConstant(TransferFunction& transfer)
{
    using tarvel::AvatarConstant;
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return; // the constant holds no object references
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        AvatarConstant standIn;
        transfer.Transfer(standIn, "m_Avatar");
    }
    else
    {
        if constexpr (TransferFunction::IsReading())
            m_AvatarValid = false;
        if (m_Avatar == nullptr)
        {
            if (m_AvatarSize <= kMaximumReservedAvatarSize)
                m_Allocator.Reserve(m_AvatarSize);
            m_Avatar = tarvel::memory::ConstructObject<AvatarConstant>(m_Allocator, 16);
        }
        if (m_Avatar == nullptr)
        {
            if constexpr (TransferFunction::IsReading())
                tarvel::FailRead(transfer);
            return;
        }
        transfer.SetUserAllocator(&m_Allocator);
        transfer.Transfer(*m_Avatar, "m_Avatar");
        transfer.SetUserAllocator(nullptr);
    }
}

template<class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    TransferConstant(transfer);
    transfer.Transfer(m_TOS, "m_TOS");
}

void RegisterClass_Avatar();
