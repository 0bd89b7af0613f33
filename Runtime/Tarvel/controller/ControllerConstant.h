/*
 * Describes a controller as records joined by offset pointers, so that a byte copy of the blob
 * still resolves at another address. A layer picks its state machine and motion set by index,
 * which lets several layers share one machine. One templated Transfer serves reading, writing and
 * the type tree, so the order of its calls is the stored layout. The check has to pass before the
 * getters are used on loaded data, since they follow indexes and pointers without testing them.
 */
#pragma once

// The root of a controller's blob: layers, state machines, parameters and their defaults.
#include <cstdint>
#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/statemachine/StateMachineConstant.h"

namespace tarvel
{
    struct HumanLayerConstant
    {
        // Index into the controller's m_StateMachineArray: with two machines 0 and 1 are valid,
        // and 2 is refused by the check.
        uint32_t m_StateMachineIndex = 0;
        uint32_t m_StateMachineMotionSetIndex = 0;
        HumanPoseMask m_BodyMask;
        OffsetPtr<SkeletonMask> m_SkeletonMask;
        uint32_t m_Binding = 0;
        int32_t m_LayerBlendingMode = 0;
        float m_DefaultWeight = 0;
        bool m_IKPass = true;
        bool m_SyncedLayerAffectsTiming = false;

        static const char* GetTypeString() { return "HumanLayerConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
            transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
            transfer.Transfer(m_BodyMask, "m_BodyMask");
            TransferOffsetPtr(m_SkeletonMask, "m_SkeletonMask", transfer);
            transfer.Transfer(m_Binding, "m_Binding");
            // The stored name includes the cast text, and the type tree test compares it
            // literally.
            transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
            transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
            transfer.Transfer(m_IKPass, "m_IKPass");
            transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
            // The record ends in two bools, so alignment is restored here before whatever is
            // stored next.
            TransferAlign(transfer);
        }
    };

    struct ControllerConstant
    {
        uint32_t m_LayerCount = 0;
        OffsetPtr<OffsetPtr<HumanLayerConstant>> m_HumanLayerArray;
        uint32_t m_StateMachineCount = 0;
        OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
        OffsetPtr<ValueArrayConstant> m_Values;
        OffsetPtr<ValueArray> m_DefaultValues;

        // Follows two pointers, the array's and then the entry's; i has to be below m_LayerCount.
        const HumanLayerConstant& GetLayer(uint32_t i) const { return *m_HumanLayerArray.Get()[i].Get(); }
        const StateMachineConstant& GetStateMachine(uint32_t i) const { return *m_StateMachineArray.Get()[i].Get(); }

        static const char* GetTypeString() { return "ControllerConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_LayerCount, m_HumanLayerArray, "m_HumanLayerArray", "m_LayerCount", transfer);
            TransferArray(m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray", "m_StateMachineCount", transfer);
            TransferOffsetPtr(m_Values, "m_Values", transfer);
            TransferOffsetPtr(m_DefaultValues, "m_DefaultValues", transfer);
        }
    };

    // After a load: walks every layer and state machine and checks the whole constant (indexes
    // in their arrays, blend trees well formed, parameters and defaults consistent). Null when
    // the constant is sound, else what is wrong with it.
    const char* InitializeControllerConstant(const ControllerConstant& constant, memory::Allocator& allocator);
}
