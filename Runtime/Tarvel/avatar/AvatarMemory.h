#pragma once

// The per-animator avatar records: the input filled before each evaluation and the memory kept
// from frame to frame. The memory holds only offset pointers, so that with its controller
// memory it can be copied as one blob.
#include <cstddef>
#include <cstdint>
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/serialize/Transfer.h"

namespace tarvel
{
    struct ControllerMemory;

    struct AvatarInput
    {
        float m_DeltaTime = 0;
        int32_t m_TargetIndex = -1;
        float m_TargetNormalizedTime = 1.0f;
        float m_FeetPivotWeight = 1.0f;
        bool m_StabilizeFeet = false;
        bool m_ForceStateTime = false;
        float m_ForcedNormalizedTime = 0;
        bool m_LayersAffectMassCenter = false;
    };
    static_assert(alignof(AvatarInput) == 4, "avatar input alignment");

    struct alignas(16) AvatarMemory
    {
        OffsetPtr<ControllerMemory> m_ControllerMemory;
        xform m_AvatarX;
        xform m_LeftFootX;
        xform m_RightFootX;
        float4 m_Pivot = F4(0.0f);
        float m_PivotWeight = 0.5f;
        bool m_FirstEval = true;

        // Only ever copied as one blob (the memory snapshot); the tree is completed by the
        // controller memory's own transfer.
        static const char* GetTypeString() { return "AvatarMemory"; }
        template<class V>
        void Transfer(V& transfer);
    };
    static_assert(sizeof(AvatarMemory) == 192 && alignof(AvatarMemory) == 16 && offsetof(AvatarMemory, m_AvatarX) == 16 &&
                  offsetof(AvatarMemory, m_FirstEval) == 180, "avatar memory layout");

    template<class V>
    void AvatarMemory::Transfer(V& transfer)
    {
        static_assert(kIsBlobTransfer<V>, "the animator memory is copied as a blob only");
        TransferOffsetPtr(m_ControllerMemory, "m_ControllerMemory", transfer);
        transfer.Transfer(m_AvatarX, "m_AvatarX");
        transfer.Transfer(m_LeftFootX, "m_LeftFootX");
        transfer.Transfer(m_RightFootX, "m_RightFootX");
        transfer.Transfer(m_Pivot, "m_Pivot");
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
    }

    AvatarInput* CreateAvatarInput(const AvatarConstant& avatar, memory::Allocator& allocator);
    void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
    // Destroying the memory frees only its own record (the controller memory has its own pair).
    AvatarMemory* CreateAvatarMemory(const AvatarConstant& avatar, memory::Allocator& allocator);
    void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
}
