/*
 * Lays out the controller's state as plain records linked by offset pointers, so that a whole tree
 * can be copied as one block. A ControllerMemory holds the arrays, and its per-layer BlendingState
 * records hold poses, values and transforms. Both Transfer methods go through the fields in
 * declaration order, since the blob layout must equal the memory layout. What
 * CreateControllerMemory builds goes back through DestroyControllerMemory with the same allocator.
 */
#pragma once

// The controller's part of an animator's persistent memory: the state machine memories, the
// layer weights and masks, the parameters and, per layer, the frozen result of an
// interruptible transition. Everything is linked by offset pointers (one copyable blob).
#include <cstddef>
#include <cstdint>
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"

namespace tarvel
{
    // One record exists per layer, whether the avatar is human or not. The skeleton pose mask has
    // one entry per skeleton node, the additional value index array one per parameter.
    struct alignas(16) BlendingState
    {
        OffsetPtr<HumanPose> m_Pose;
        OffsetPtr<SkeletonPose> m_SkeletonPose;
        uint32_t m_SkeletonPoseMaskCount = 0;
        OffsetPtr<uint32_t> m_SkeletonPoseMask;
        xform m_DX;
        xform m_TargetX;
        xform m_PrevLeftFootX;
        xform m_PrevRightFootX;
        float m_GravityWeight = 0;
        float m_BlendFactor = 0;
        uint32_t m_AdditionalValueCount = 0;
        OffsetPtr<ValueArrayConstant> m_AdditionalValueConstant;
        OffsetPtr<ValueArray> m_AdditionalValue;
        OffsetPtr<int32_t> m_AdditionalValueIndexArray;

        static const char* GetTypeString() { return "BlendingState"; }
        template<class V>
        void Transfer(V& transfer)
        {
            static_assert(kIsBlobTransfer<V>, "the animator memory is copied as a blob only");
            TransferOffsetPtr(m_Pose, "m_Pose", transfer);
            TransferOffsetPtr(m_SkeletonPose, "m_SkeletonPose", transfer);
            TransferArray(m_SkeletonPoseMaskCount, m_SkeletonPoseMask, "m_SkeletonPoseMask", "data.m_SkeletonPoseMaskCount", transfer);
            transfer.Transfer(m_DX, "m_DX");
            transfer.Transfer(m_TargetX, "m_TargetX");
            transfer.Transfer(m_PrevLeftFootX, "m_PrevLeftFootX");
            transfer.Transfer(m_PrevRightFootX, "m_PrevRightFootX");
            transfer.Transfer(m_GravityWeight, "m_GravityWeight");
            transfer.Transfer(m_BlendFactor, "m_BlendFactor");
            transfer.Transfer(m_AdditionalValueCount, "m_AdditionalValueCount");
            TransferOffsetPtr(m_AdditionalValueConstant, "m_AdditionalValueConstant", transfer);
            TransferOffsetPtr(m_AdditionalValue, "m_AdditionalValue", transfer);
            // Takes its length from m_AdditionalValueCount, which is transferred on its own above:
            // two other pointers lie between the count and this array, and handling count and
            // array together would break the field order.
            TransferArrayData(m_AdditionalValueCount, m_AdditionalValueIndexArray, "m_AdditionalValueIndexArray", transfer);
        }
    };
    // The first 28 bytes are padded to 32 so that m_DX starts on a 16-byte boundary. Four
    // transforms of 48 bytes end at 224, the other fields at 260, and the tail is padded to 272.
    static_assert(sizeof(BlendingState) == 272 && alignof(BlendingState) == 16 && offsetof(BlendingState, m_DX) == 32,
                  "blending state layout");

    struct ControllerMemory
    {
        uint32_t m_StateMachineCount = 0;
        OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
        // The length of three arrays: the blending states, the layer weights and the layer
        // skeleton masks. They must be resized together.
        uint32_t m_HumanLayerCount = 0;
        OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
        OffsetPtr<float> m_LayerWeights;
        OffsetPtr<OffsetPtr<SkeletonMask>> m_LayerSkeletonMask;
        uint32_t m_AdditionalCount = 0;
        OffsetPtr<bool> m_IsAdditionalArray;
        OffsetPtr<ValueArray> m_Values;

        static const char* GetTypeString() { return "ControllerMemory"; }
        template<class V>
        void Transfer(V& transfer)
        {
            static_assert(kIsBlobTransfer<V>, "the animator memory is copied as a blob only");
            TransferArray(m_StateMachineCount, m_StateMachineMemory, "m_StateMachineMemory", "m_StateMachineCount", transfer);
            TransferArray(m_HumanLayerCount, m_InteruptedTransitionsBlendingStateArray, "m_InteruptedTransitionsBlendingStateArray",
                          "m_HumanLayerCount", transfer);
            // The count went with the blending states, so this array and the next transfer their
            // data only; sending it again would add a field the record does not have.
            TransferArrayData(m_HumanLayerCount, m_LayerWeights, "m_LayerWeights", transfer);
            TransferArrayData(m_HumanLayerCount, m_LayerSkeletonMask, "m_LayerSkeletonMask", transfer);
            TransferArray(m_AdditionalCount, m_IsAdditionalArray, "m_IsAdditionalArray", "m_AdditionalCount", transfer);
            TransferOffsetPtr(m_Values, "m_Values", transfer);
        }
    };
    static_assert(sizeof(ControllerMemory) == 60 && alignof(ControllerMemory) == 4, "controller memory layout");

    // Null when an allocation fails (what was built is released).
    ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar, memory::Allocator& allocator);
    // Frees every sub-record; the layer skeleton masks themselves belong to the animator.
    void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
}
