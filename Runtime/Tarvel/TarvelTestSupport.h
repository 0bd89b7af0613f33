/*
 * Puts a counting layer over a real heap and builds a small animation controller through whichever
 * allocator it is handed. Passing a TestAllocator to MakeTwoLayerController makes a chosen
 * allocation of the build fail, after which the request count and the set of live blocks tell what
 * happened. The build goes from the leaves up: parameters, conditions and transitions first, then
 * trees, states and machines, because states take the trees and transitions and machines take the
 * states.
 */
#pragma once

// Test helpers of the runtime: an allocator that fails a chosen request and counts what is
// still allocated, so failure paths can be shown to release everything.
#include <cstddef>
#include <set>
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/memory/Allocator.h"

namespace tarvel
{
    class TestAllocator : public memory::Allocator
    {
    public:
        // failAt: the request (1-based) that fails; 0 never fails.
        explicit TestAllocator(int failAt = 0) : m_Heap(kMemAnimation), m_FailAt(failAt) {}
        // Returns leftover blocks straight to the heap; going through Deallocate would erase from
        // m_Live while this loop is walking it.
        ~TestAllocator()
        {
            for (void* block : m_Live)
                m_Heap.Deallocate(block);
        }

        void* AlignAddress(void* address, size_t alignment) override { return memory::AlignAddressTo(address, alignment); }
        void* Allocate(size_t size, size_t alignment) override
        {
            // Counted before the comparison, so a failing request has a number too. With failAt 3,
            // requests 1 and 2 go to the heap, the third returns null and the fourth goes to the
            // heap again. With failAt 0 the first comparison already sees 1, so there is no match.
            ++m_Requests;
            if (m_Requests == m_FailAt)
                return nullptr;
            void* block = m_Heap.Allocate(size, alignment);
            if (block != nullptr)
                m_Live.insert(block);
            return block;
        }
        void Deallocate(void* block) override
        {
            if (block == nullptr)
                return;
            m_Live.erase(block);
            m_Heap.Deallocate(block);
        }
        void TrackAllocation(size_t, size_t, size_t, const char* typeName, const char*, int) override
        {
            ++m_Tracked;
            // Keeps the pointer and not a copy of the text, so the name must outlive later uses of
            // GetLastTypeName.
            m_LastTypeName = typeName;
        }

        int GetRequests() const { return m_Requests; }
        int GetTracked() const { return m_Tracked; }
        size_t GetLiveBlocks() const { return m_Live.size(); }
        const char* GetLastTypeName() const { return m_LastTypeName; }

    private:
        memory::TarvelAllocator m_Heap;
        int m_FailAt;
        int m_Requests = 0;
        int m_Tracked = 0;
        const char* m_LastTypeName = nullptr;
        std::set<void*> m_Live;
    };

    // Two layers over two state machines: layer "Base" plays Idle (one clip) and Move (a 1D tree
    // on "Speed"), with Idle -> Move when Speed > 0.1 and back when it is below; layer "Upper"
    // plays Aim, a 2D freeform tree on "AimX" and "AimY" over five clips. Clip ids 100 and up.
    inline ControllerConstant* MakeTwoLayerController(memory::Allocator& allocator)
    {
        using namespace builder;
        const Parameter parameters[] = { { "Speed", kFloatType, 0.0f }, { "AimX", kFloatType, 0.0f }, { "AimY", kFloatType, 0.0f },
            { "Grounded", kBoolType, 1.0f }, { "Mode", kIntType, 2.0f } };
        ValueArrayConstant* values = MakeParameters(allocator, parameters, 5);
        // The defaults are built from the value array by reference, so they are skipped when that
        // array could not be made.
        ValueArray* defaults = values != nullptr ? MakeDefaultValues(allocator, *values, parameters, 5) : nullptr;
        ConditionConstant* faster = MakeCondition(allocator, kConditionModeGreater, "Speed", 0.1f, 0);
        ConditionConstant* slower = MakeCondition(allocator, kConditionModeLess, "Speed", 0.1f, 0);
        // The second argument is the target's position in baseStates: 1 for Move here, 0 for Idle
        // below. Reordering that array means changing these numbers.
        TransitionConstant* toMove = MakeTransition(allocator, 1, &faster, 1, 0.25f, 0.0f, true);
        TransitionConstant* toIdle = MakeTransition(allocator, 0, &slower, 1, 0.25f, 0.0f, false);
        const float thresholds[3] = { 0.0f, 0.5f, 1.0f };
        // Thresholds, clips and durations run in parallel: entry 1 pairs threshold 0.5 with clip
        // 102 and a duration of 0.8.
        const uint32_t moveClips[3] = { 101, 102, 103 };
        const float moveDurations[3] = { 1.0f, 0.8f, 0.6f };
        BlendTreeConstant* idleTree = MakeLeafTree(allocator, 100, 2.0f);
        BlendTreeConstant* moveTree = Make1dTree(allocator, "Speed", thresholds, moveClips, moveDurations, 3);
        const uint32_t idleSlot = 0, moveSlot = 1;
        // Idle passes a transition count of 0, so toIdle is not attached to it; its own transition
        // is added in the block below.
        StateConstant* baseStates[2] = { MakeState(allocator, "Idle", &toIdle, 0, &idleTree, &idleSlot, 1, 1.0f),
            MakeState(allocator, "Move", &toIdle, 1, &moveTree, &moveSlot, 1, 1.0f) };
        if (baseStates[0] != nullptr)
        {
            // Idle leaves by its own transition to Move.
            OffsetPtr<TransitionConstant>* own = memory::ConstructArray<OffsetPtr<TransitionConstant>>(allocator, 1);
            if (own == nullptr)
                return nullptr;
            own[0].Set(toMove);
            baseStates[0]->m_TransitionConstantCount = 1;
            baseStates[0]->m_TransitionConstantArray.Set(own);
        }
        const Vector2 positions[5] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
        // Parallel to positions: 110 sits at the centre and 111 at (1, 0).
        const uint32_t aimClips[5] = { 110, 111, 112, 113, 114 };
        const float aimDurations[5] = { 1, 1, 1, 1, 1 };
        BlendTreeConstant* aimTree = Make2dTree(allocator, kFreeformDirectional2d, "AimX", "AimY", positions, aimClips, aimDurations, 5);
        const uint32_t aimSlot = 0;
        StateConstant* upperState = MakeState(allocator, "Aim", nullptr, 0, &aimTree, &aimSlot, 1, 1.0f);
        StateMachineConstant* machines[2] = { MakeStateMachine(allocator, baseStates, 2, nullptr, 0, 0, 1),
            MakeStateMachine(allocator, &upperState, 1, nullptr, 0, 0, 1) };
        HumanLayerConstant* layers[2] = { MakeLayer(allocator, 0, 0, "Base", 1.0f), MakeLayer(allocator, 1, 0, "Upper", 0.5f) };
        if (machines[0] == nullptr || machines[1] == nullptr || layers[0] == nullptr || layers[1] == nullptr)
            return nullptr;
        return MakeController(allocator, layers, 2, machines, 2, values, defaults);
    }
}
