/*
 * Allocates and frees the records of an animation state machine and advances the machine by one
 * step per call. EvaluateStateMachine evaluates the current state, tests transitions against the
 * time that state has just covered, and evaluates the destination state while a transition runs.
 * State times and the running transition live in StateMachineMemory and carry over from step to
 * step, while the output is refilled. The Create functions hand a partly built record to the
 * matching Destroy function on failure, so counts and pointers are stored in an order that Destroy
 * can follow.
 */
#include "Runtime/Tarvel/statemachine/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    using memory::Allocator;
    using memory::ConstructArray;
    using memory::ConstructObject;

    namespace
    {
        // For arrays that may be null because their creation failed or their count is zero. It
        // runs no destructor, so whatever the elements own has to be released first.
        template<class T>
        void Free(T* block, Allocator& allocator)
        {
            if (block != nullptr)
                allocator.Deallocate(block);
        }
    }

    // Returns a complete record or null. On failure the parts already made are released here, so
    // the caller has nothing to clean up.
    StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, Allocator& allocator)
    {
        StateMachineMemory* memory = ConstructObject<StateMachineMemory>(allocator, 4);
        if (memory == nullptr)
            return nullptr;
        memory->m_CurrentStateIndex = constant.m_DefaultState;
        memory->m_MotionSetCount = constant.m_MotionSetCount;
        float* weights = ConstructArray<float>(allocator, constant.m_MotionSetCount);
        OffsetPtr<StateMemory>* states = ConstructArray<OffsetPtr<StateMemory>>(allocator, constant.m_StateConstantCount);
        // Both pointers are stored before they are tested. If one allocation failed,
        // DestroyStateMachineMemory still finds the other.
        memory->m_MotionSetAutoWeightArray.Set(weights);
        memory->m_StateMemoryArray.Set(states);
        // A null array counts as a failure only when it should have held elements.
        bool ok = (constant.m_MotionSetCount == 0 || weights != nullptr) && (constant.m_StateConstantCount == 0 || states != nullptr);
        if (weights != nullptr)
            std::fill_n(weights, constant.m_MotionSetCount, 0.0f);
        if (ok)
        {
            memory->m_StateMemoryCount = constant.m_StateConstantCount;
            // The loop goes on after a failed allocation, so that every entry has been set, to a
            // record or to null, before the destroy function walks through them all.
            for (uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
            {
                StateMemory* state = ConstructObject<StateMemory>(allocator, 4);
                states[i].Set(state);
                if (state == nullptr)
                    ok = false;
            }
        }
        if (!ok)
        {
            DestroyStateMachineMemory(memory, allocator);
            return nullptr;
        }
        return memory;
    }

    // The states go before the array that holds their offsets, and the record goes last, because
    // the way to each block leads through the next one to be freed. Null is accepted.
    void DestroyStateMachineMemory(StateMachineMemory* memory, Allocator& allocator)
    {
        if (memory == nullptr)
            return;
        if (!memory->m_StateMemoryArray.IsNull())
        {
            OffsetPtr<StateMemory>* states = memory->m_StateMemoryArray.Get();
            for (uint32_t i = 0; i < memory->m_StateMemoryCount; ++i)
                if (!states[i].IsNull())
                    allocator.Deallocate(states[i].Get());
            allocator.Deallocate(states);
        }
        if (!memory->m_MotionSetAutoWeightArray.IsNull())
            allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
        allocator.Deallocate(memory);
    }

    // Builds a blend tree memory, output and workspace for each motion set of the state that has a
    // tree. All of it is released again if one part fails.
    StateWorkspace* CreateStateWorkspace(const StateConstant& state, uint32_t leafCapacity, Allocator& allocator)
    {
        StateWorkspace* workspace = ConstructObject<StateWorkspace>(allocator);
        if (workspace == nullptr)
            return nullptr;
        const uint32_t n = state.m_MotionSetCount;
        workspace->m_Memories = ConstructArray<BlendTreeMemory*>(allocator, n);
        workspace->m_Outputs = ConstructArray<BlendTreeOutput*>(allocator, n);
        workspace->m_Workspaces = ConstructArray<BlendTreeWorkspace*>(allocator, n);
        bool ok = n == 0 || (workspace->m_Memories != nullptr && workspace->m_Outputs != nullptr && workspace->m_Workspaces != nullptr);
        if (ok)
        {
            // From here on the destroy function visits all n entries. They are cleared before the
            // first tree is created, because the creation loop stops at the first failure and
            // would leave the later entries undefined.
            workspace->m_MotionSetCount = n;
            for (uint32_t i = 0; i < n; ++i)
                workspace->m_Memories[i] = nullptr, workspace->m_Outputs[i] = nullptr, workspace->m_Workspaces[i] = nullptr;
            for (uint32_t i = 0; i < n && ok; ++i)
            {
                const BlendTreeConstant* tree = state.GetBlendTree(i);
                // A motion set without a tree keeps three null pointers. EvaluateStateBlendTrees
                // tests for that and skips the set.
                if (tree == nullptr)
                    continue;
                workspace->m_Memories[i] = CreateBlendTreeMemory(*tree, allocator);
                workspace->m_Outputs[i] = CreateBlendTreeOutput(*tree, leafCapacity, allocator);
                workspace->m_Workspaces[i] = CreateBlendTreeWorkspace(*tree, allocator);
                // Tested after all three calls, so a half-made triple is already stored where the
                // destroy function looks for it.
                ok = workspace->m_Memories[i] != nullptr && workspace->m_Outputs[i] != nullptr && workspace->m_Workspaces[i] != nullptr;
            }
        }
        if (!ok)
        {
            DestroyStateWorkspace(workspace, allocator);
            return nullptr;
        }
        return workspace;
    }

    // The trees' records are released first, while the three arrays that point to them still
    // exist.
    void DestroyStateWorkspace(StateWorkspace* workspace, Allocator& allocator)
    {
        if (workspace == nullptr)
            return;
        for (uint32_t i = 0; i < workspace->m_MotionSetCount; ++i)
        {
            DestroyBlendTreeWorkspace(workspace->m_Workspaces[i], allocator);
            DestroyBlendTreeOutput(workspace->m_Outputs[i], allocator);
            DestroyBlendTreeMemory(workspace->m_Memories[i], allocator);
        }
        Free(workspace->m_Workspaces, allocator);
        Free(workspace->m_Outputs, allocator);
        Free(workspace->m_Memories, allocator);
        allocator.Deallocate(workspace);
    }

    // Makes one StateWorkspace per state, with leafCapacity passed on to the blend tree outputs.
    // The parameter table m_Values is not set here, although EvaluateStateMachine looks parameters
    // up in it.
    StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity, Allocator& allocator)
    {
        StateMachineWorkspace* workspace = ConstructObject<StateMachineWorkspace>(allocator);
        if (workspace == nullptr)
            return nullptr;
        const uint32_t n = constant.m_StateConstantCount;
        workspace->m_States = ConstructArray<StateWorkspace*>(allocator, n);
        bool ok = n == 0 || workspace->m_States != nullptr;
        if (ok)
        {
            workspace->m_StateCount = n;
            // Cleared before the count is used, because the loop below ends at the first failure
            // and the destroy function still visits all n entries.
            std::fill_n(workspace->m_States, n, nullptr);
            for (uint32_t i = 0; i < n && ok; ++i)
            {
                workspace->m_States[i] = CreateStateWorkspace(constant.GetState(i), leafCapacity, allocator);
                ok = workspace->m_States[i] != nullptr;
            }
        }
        if (!ok)
        {
            DestroyStateMachineWorkspace(workspace, allocator);
            return nullptr;
        }
        return workspace;
    }

    void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, Allocator& allocator)
    {
        if (workspace == nullptr)
            return;
        for (uint32_t i = 0; i < workspace->m_StateCount; ++i)
            DestroyStateWorkspace(workspace->m_States[i], allocator);
        Free(workspace->m_States, allocator);
        allocator.Deallocate(workspace);
    }

    namespace
    {
        // Frees the five arrays but not the MotionSetLeaves itself, which is an element of the
        // m_MotionSets array.
        void DestroyLeaves(MotionSetLeaves& leaves, Allocator& allocator)
        {
            Free(leaves.m_ClipSlots, allocator);
            Free(leaves.m_Weights, allocator);
            Free(leaves.m_Reverse, allocator);
            Free(leaves.m_Mirror, allocator);
            Free(leaves.m_CycleOffsets, allocator);
        }

        void DestroyStateBlendOutput(StateBlendOutput* output, Allocator& allocator)
        {
            if (output == nullptr)
                return;
            for (uint32_t i = 0; i < output->m_MotionSetCount; ++i)
                DestroyLeaves(output->m_MotionSets[i], allocator);
            Free(output->m_MotionSets, allocator);
            allocator.Deallocate(output);
        }

        // The five arrays of a motion set run in parallel: one index describes one leaf in all of
        // them, so they share a single capacity.
        StateBlendOutput* CreateStateBlendOutput(uint32_t motionSets, uint32_t leafCapacity, Allocator& allocator)
        {
            StateBlendOutput* output = ConstructObject<StateBlendOutput>(allocator);
            if (output == nullptr)
                return nullptr;
            output->m_MotionSets = ConstructArray<MotionSetLeaves>(allocator, motionSets);
            bool ok = motionSets == 0 || output->m_MotionSets != nullptr;
            if (ok)
            {
                // Stored before the sets are filled, so a failure halfway lets the destroy
                // function reach the arrays already made.
                output->m_MotionSetCount = motionSets;
                for (uint32_t i = 0; i < motionSets && ok; ++i)
                {
                    MotionSetLeaves& leaves = output->m_MotionSets[i];
                    leaves.m_ClipSlots = ConstructArray<int32_t>(allocator, leafCapacity);
                    leaves.m_Weights = ConstructArray<float>(allocator, leafCapacity);
                    leaves.m_Reverse = ConstructArray<bool>(allocator, leafCapacity, 1);
                    leaves.m_Mirror = ConstructArray<bool>(allocator, leafCapacity, 1);
                    leaves.m_CycleOffsets = ConstructArray<float>(allocator, leafCapacity);
                    ok = leafCapacity == 0 || (leaves.m_ClipSlots != nullptr && leaves.m_Weights != nullptr && leaves.m_Reverse != nullptr &&
                        leaves.m_Mirror != nullptr && leaves.m_CycleOffsets != nullptr);
                    // Granted only when all five arrays exist, since EvaluateStateBlendTrees
                    // checks nothing but this number before writing to them.
                    if (ok)
                        leaves.m_Capacity = leafCapacity;
                }
            }
            if (!ok)
            {
                DestroyStateBlendOutput(output, allocator);
                return nullptr;
            }
            return output;
        }
    }

    // The two blend outputs are built alike, sized by the machine's motion set count, because
    // EvaluateStateMachine swaps them when a transition ends.
    StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity, Allocator& allocator)
    {
        StateMachineOutput* output = ConstructObject<StateMachineOutput>(allocator);
        if (output == nullptr)
            return nullptr;
        output->m_Current = CreateStateBlendOutput(constant.m_MotionSetCount, leafCapacity, allocator);
        // The second is attempted only if the first succeeded, so the single null test below
        // covers both failures.
        output->m_Next = output->m_Current != nullptr ? CreateStateBlendOutput(constant.m_MotionSetCount, leafCapacity, allocator) : nullptr;
        if (output->m_Next == nullptr)
        {
            DestroyStateMachineOutput(output, allocator);
            return nullptr;
        }
        output->m_MotionSetCount = constant.m_MotionSetCount;
        return output;
    }

    void DestroyStateMachineOutput(StateMachineOutput* output, Allocator& allocator)
    {
        if (output == nullptr)
            return;
        DestroyStateBlendOutput(output->m_Next, allocator);
        DestroyStateBlendOutput(output->m_Current, allocator);
        allocator.Deallocate(output);
    }

    // Both kinds of transition share one range of ids: from kAnyStateTransitionBase upwards they
    // index the any-state list, below it the list of the given state. Base + 2 is thus any-state
    // transition 2. The id is not checked against the lists.
    const TransitionConstant& GetTransitionConstant(const StateMachineConstant& constant, const StateConstant& state, uint32_t transitionId)
    {
        if (transitionId >= kAnyStateTransitionBase)
            return constant.GetAnyStateTransition(transitionId - kAnyStateTransitionBase);
        return state.GetTransition(transitionId);
    }

    // The stored id is kept after a transition ends, so the answer has meaning only while
    // m_InTransition is set.
    bool IsCurrentTransitionAtomic(const StateMachineConstant& constant, const StateMachineMemory& memory)
    {
        return GetTransitionConstant(constant, constant.GetState(memory.m_CurrentStateIndex), memory.m_TransitionId).m_Atomic;
    }

    // Exit time conditions look at the state's time, the others at a parameter found by id. An
    // unknown mode or a missing parameter gives false, even for the negated modes.
    bool EvaluateCondition(const ConditionConstant& condition, const TransitionInput& input)
    {
        const uint32_t mode = condition.m_ConditionMode;
        if (mode == kConditionModeExitTime)
        {
            const float e = condition.m_ExitTime;
            const float t = input.m_StateTime, t0 = input.m_StatePreviousTime;
            // Above 1 the exit time counts whole loops and is compared with the unwrapped time.
            // The window leaves out its start and includes its end, so successive steps neither
            // skip a moment nor report it twice: 2.5 is met by the step from 2.4 to 2.6.
            if (e > 1.0f)
                return t0 < e && e <= t;
            // Up to 1 the exit time is a point in the loop and can be met again in each loop, so
            // the fractions are compared. 0.75 is met by the step from 3.7 to 3.8.
            const float f0 = std::fmod(t0, 1.0f), f = std::fmod(t, 1.0f);
            if (f0 <= f)
                return f0 < e && e <= f;
            // The step passed the end of a loop. From 0.9 to 1.1 the fractions are 0.9 and 0.1: an
            // exit time of 0.05 meets the first half of the test, 0.95 the second, and 0.5
            // neither.
            return (f0 - 1.0f < e && e <= f) || (f0 < e && e <= f + 1.0f);
        }
        if (mode < kConditionModeIf || mode > kConditionModeNotEqual)
            return false;
        const int32_t found = FindValueIndex(input.m_ValuesConstant, condition.m_EventID);
        if (found < 0)
            return false;
        // Two different indices: found is the place in the parameter table, while entry.m_Index is
        // the place in the value array.
        const ValueConstant& entry = input.m_ValuesConstant->m_ValueArray.Get()[found];
        const ValueArray& values = *input.m_Values;
        switch (mode)
        {
        case kConditionModeIf:
            return values.GetBool(entry.m_Index);
        case kConditionModeIfNot:
            return !values.GetBool(entry.m_Index);
        case kConditionModeGreater:
        case kConditionModeLess:
        {
            // Integers are compared as floats, because the threshold is a float. A parameter that
            // is neither integer nor float cannot be ordered and fails the condition.
            float value;
            if (entry.m_Type == kIntType)
                value = float(values.GetInt(entry.m_Index));
            else if (entry.m_Type == kFloatType)
                value = values.GetFloat(entry.m_Index);
            else
                return false;
            return mode == kConditionModeGreater ? value > condition.m_EventThreshold : value < condition.m_EventThreshold;
        }
        case kConditionModeEquals:
            return float(values.GetInt(entry.m_Index)) == condition.m_EventThreshold;
        case kConditionModeNotEqual:
            return float(values.GetInt(entry.m_Index)) != condition.m_EventThreshold;
        default:
            return false;
        }
    }

    // All conditions have to hold, and testing stops at the first that does not. A transition
    // without conditions does not fire.
    bool EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input)
    {
        bool fired = transition.m_ConditionConstantCount > 0;
        for (uint32_t i = 0; i < transition.m_ConditionConstantCount && fired; ++i)
            fired = EvaluateCondition(transition.GetCondition(i), input);
        return fired;
    }

    namespace
    {
        // The motion-set weighted duration of a state; fills its leaves.
        float EvaluateStateBlendTrees(const StateConstant& state, const StateMachineInput& input, StateBlendOutput& output,
            StateWorkspace& workspace, const ValueArrayConstant* parameters)
        {
            float w = 0.0f;
            // The state and the output may differ in their number of motion sets, so only the sets
            // that both have are visited.
            const uint32_t motionSets = std::min(state.m_MotionSetCount, output.m_MotionSetCount);
            for (uint32_t i = 0; i < motionSets; ++i)
            {
                const BlendTreeConstant* tree = state.GetBlendTree(i);
                if (tree == nullptr || workspace.m_Memories[i] == nullptr)
                    continue;
                BlendTreeMemory& treeMemory = *workspace.m_Memories[i];
                BlendTreeOutput& treeOutput = *workspace.m_Outputs[i];
                // The tree reads its blend parameters from its own memory, so they are copied
                // there before it is evaluated. The tree's entries are matched to the machine's
                // parameters by id, and one that is missing or not a float is written as 0.
                if (!tree->m_BlendEventArrayConstant.IsNull() && treeMemory.m_BlendValues != nullptr)
                {
                    const ValueArrayConstant& events = *tree->m_BlendEventArrayConstant.Get();
                    const ValueConstant* entries = events.m_ValueArray.Get();
                    for (uint32_t k = 0; k < events.m_Count; ++k)
                    {
                        const int32_t found = FindValueIndex(parameters, entries[k].m_ID);
                        float value = 0.0f;
                        if (found >= 0)
                        {
                            const ValueConstant& parameter = parameters->m_ValueArray.Get()[found];
                            if (parameter.m_Type == kFloatType)
                                value = input.m_Values->GetFloat(parameter.m_Index);
                        }
                        treeMemory.m_BlendValues->SetFloat(entries[k].m_Index, value);
                    }
                }
                EvaluateBlendTree(*tree, treeMemory, treeOutput, *workspace.m_Workspaces[i]);

                MotionSetLeaves& leaves = output.m_MotionSets[i];
                const LeafInfoConstant& info = state.m_LeafInfoArray.Get()[i];
                const uint32_t* ids = info.m_IDArray.IsNull() ? nullptr : info.m_IDArray.Get();
                // Clips are matched in order, with the search going on behind the last hit, so a
                // clip used twice gets two slots. With ids 7, 9, 7 and an index offset of 10, the
                // leaves 7, 9, 7 take the slots 10, 11 and 12. The ids therefore have to follow
                // the order of the tree's leaves.
                uint32_t search = 0;
                // The leaves in use stand at the front, and the first one without a clip ends the
                // list.
                for (uint32_t l = 0; l < treeOutput.m_Capacity && treeOutput.m_Leaves[l].m_ClipID != kNoClip; ++l)
                {
                    if (leaves.m_Count >= leaves.m_Capacity)
                        break; // more leaves than the output holds: the rest are dropped
                    const BlendTreeLeaf& leaf = treeOutput.m_Leaves[l];
                    const uint32_t at = leaves.m_Count;
                    leaves.m_Weights[at] = leaf.m_Weight;
                    // Two reversals cancel out: a reversed leaf in a state with negative speed
                    // plays forwards. The sign of the speed has its effect here, as EvaluateState
                    // uses just its size.
                    leaves.m_Reverse[at] = leaf.m_Reverse != (state.m_Speed < 0.0f);
                    leaves.m_Mirror[at] = leaf.m_Mirror != state.m_Mirror;
                    leaves.m_CycleOffsets[at] = leaf.m_CycleOffset + state.m_CycleOffset;
                    uint32_t k = search;
                    while (k < info.m_Count && ids[k] != leaf.m_ClipID)
                        ++k;
                    if (k < info.m_Count)
                    {
                        // The count moves on only for a leaf whose clip was found. Otherwise the
                        // values written above are left outside the count, and the next leaf may
                        // overwrite them.
                        leaves.m_ClipSlots[at] = int32_t(info.m_IndexOffset + k);
                        ++leaves.m_Count;
                        search = k + 1;
                    }
                    else
                        search = info.m_Count;
                }

                // Later motion sets cover earlier ones, so a set counts by its own weight times
                // what the later sets with a tree leave free. With weights 1 and 0.25 and
                // durations 2 and 4, the result is 0.75 * 2 + 0.25 * 4 = 2.5.
                float e = 1.0f;
                for (uint32_t j = i + 1; j < motionSets; ++j)
                    if (state.GetBlendTree(j) != nullptr)
                        e *= 1.0f - input.m_MotionSetWeights[j];
                w += e * input.m_MotionSetWeights[i] * treeOutput.m_Duration;
            }
            return w;
        }

        // Fills one blend output and moves the state's time on. It serves the current and the next
        // state alike. The trees have to run first, because the step in normalized time depends on
        // the duration they yield.
        void EvaluateState(const StateConstant& state, const StateMachineInput& input, StateBlendOutput& output, StateMemory& memory,
            StateWorkspace& workspace, const ValueArrayConstant* parameters)
        {
            // Covers all sets of the output, including those that this state does not have, so no
            // leaves of another state remain.
            for (uint32_t i = 0; i < output.m_MotionSetCount; ++i)
                output.m_MotionSets[i].m_Count = 0;
            output.m_IKOnFeet = state.m_IKOnFeet;
            const float w = EvaluateStateBlendTrees(state, input, output, workspace, parameters);
            const float speed = std::fabs(state.m_Speed);
            // No motion at no speed has no duration, so the time moves by the raw delta.
            const float duration = w == 0.0f ? 0.0f : w / speed;
            // Turns seconds into a share of the state. A weighted duration of 2 at speed 0.5 lasts
            // 4 seconds, so a step of 0.1 moves the time by 0.025. At speed 0 the duration becomes
            // infinite and the time stands still.
            const float delta = duration != 0.0f ? input.m_DeltaTime / duration : input.m_DeltaTime;
            float time, previous;
            if (input.m_UseAbsoluteTime)
            {
                // The time is given from outside, so the previous time is worked out backwards and
                // the exit time test still has a window one step wide.
                time = input.m_AbsoluteTime;
                previous = time - delta;
            }
            else
            {
                // The time is not wrapped at 1, so 2.25 means a quarter into the third loop. Exit
                // times above 1 depend on that.
                time = memory.m_PreviousTime + delta;
                previous = memory.m_PreviousTime;
            }
            memory.m_PreviousTime = time;
            memory.m_Duration = duration;
            output.m_NormalizedTime = time;
            output.m_PreviousNormalizedTime = previous;
            output.m_Duration = duration;
        }

        // A motion set beyond the output's count is treated as empty. That test comes first and
        // guards the array access.
        bool LeavesEmpty(const StateBlendOutput& output, uint32_t k)
        {
            return k >= output.m_MotionSetCount || output.m_MotionSets[k].m_Count == 0;
        }
    }

    // One step of the machine. It expects memory, workspace and output made for the same constant,
    // and the parameter table set in the workspace. On return m_Current holds leaves to play,
    // m_Next is used while a transition runs, and m_BlendFactor tells how far the blend has gone.
    void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
        StateMachineMemory& memory, StateMachineWorkspace& workspace)
    {
        output.m_BlendFactor = 0.0f;
        // Both outputs are emptied up front, because the function can return early and must not
        // leave leaves from the previous step behind.
        for (StateBlendOutput* blend : { output.m_Current, output.m_Next })
            for (uint32_t i = 0; i < blend->m_MotionSetCount; ++i)
                blend->m_MotionSets[i].m_Count = 0;
        float* autoWeights = memory.m_MotionSetAutoWeightArray.IsNull() ? nullptr : memory.m_MotionSetAutoWeightArray.Get();
        const uint32_t motionSets = memory.m_MotionSetCount;
        if (constant.m_StateConstantCount == 0)
        {
            std::fill_n(autoWeights, motionSets, 0.0f);
            return;
        }
        const ValueArrayConstant* parameters = workspace.m_Values;
        const StateConstant& current = constant.GetState(memory.m_CurrentStateIndex);
        // Has to come before the transition tests, which need the time window and the duration
        // that this call writes.
        EvaluateState(current, input, *output.m_Current, memory.GetStateMemory(memory.m_CurrentStateIndex),
            *workspace.m_States[memory.m_CurrentStateIndex], parameters);

        // Kept from before the tests, because a firing transition sets the flag and the code below
        // has to tell a transition that is starting from one already running.
        const bool wasInTransition = memory.m_InTransition;
        const bool atomic = wasInTransition && GetTransitionConstant(constant, current, memory.m_TransitionId).m_Atomic;

        TransitionInput test;
        test.m_ValuesConstant = parameters;
        test.m_Values = input.m_Values;
        test.m_StateDuration = output.m_Current->m_Duration;
        test.m_StateTime = output.m_Current->m_NormalizedTime;
        test.m_StatePreviousTime = output.m_Current->m_PreviousNormalizedTime;

        // The weights outside a transition: 1 where the current state has leaves and 0 where it
        // has none. A running transition changes some of them further down.
        for (uint32_t k = 0; k < motionSets; ++k)
            autoWeights[k] = LeavesEmpty(*output.m_Current, k) ? 0.0f : 1.0f;

        // Pass 0 the any-state list, pass 1 the state's own, each up to a limit.
        uint32_t anyLimit = constant.m_AnyStateTransitionConstantCount;
        uint32_t stateLimit = current.m_TransitionConstantCount;
        // A running transition can be interrupted only by one that ranks before it, and an atomic
        // one by none. While the state's own transition 2 runs, all any-state transitions and the
        // state's 0 and 1 are tested. While any-state transition 1 runs, only any-state transition
        // 0 is.
        if (wasInTransition)
        {
            if (atomic)
                anyLimit = stateLimit = 0;
            else if (memory.m_TransitionId < kAnyStateTransitionBase)
                stateLimit = std::min(stateLimit, memory.m_TransitionId);
            else
            {
                anyLimit = std::min(anyLimit, memory.m_TransitionId - kAnyStateTransitionBase);
                stateLimit = 0;
            }
        }
        const TransitionConstant* fired = nullptr;
        uint32_t firedId = 0;
        // The first match wins: any-state transitions rank before the state's own, and lower
        // indices before higher ones. A hit here also keeps the second loop from running.
        for (uint32_t i = 0; i < anyLimit && fired == nullptr; ++i)
            if (EvaluateTransition(constant.GetAnyStateTransition(i), test))
                fired = &constant.GetAnyStateTransition(i), firedId = kAnyStateTransitionBase + i;
        for (uint32_t i = 0; i < stateLimit && fired == nullptr; ++i)
            if (EvaluateTransition(current.GetTransition(i), test))
                fired = &current.GetTransition(i), firedId = i;

        if (fired != nullptr)
        {
            // Starting and interrupting take the same path. On an interruption the source is still
            // the current state, the destination is replaced and the blend starts again from 0.
            memory.m_InTransition = true;
            memory.m_NextStateIndex = fired->m_DestinationState;
            memory.m_TransitionId = firedId;
            memory.m_TransitionDuration = fired->m_TransitionDuration;
            memory.m_TransitionOffset = fired->m_TransitionOffset;
            memory.m_TransitionTime = 0.0f;
            // The destination starts at the transition's offset. EvaluateState below adds this
            // step's time to it, unless absolute time is in use.
            memory.GetStateMemory(fired->m_DestinationState).m_PreviousTime = fired->m_TransitionOffset;
            memory.m_InInterruptedTransition = wasInTransition;
        }
        if (!memory.m_InTransition)
            return;

        // The step in which a transition fires does not advance it, so its first blend factor is
        // 0.
        if (wasInTransition)
        {
            // The transition's length is a fraction of the current state's duration. With 0.25 of
            // a 2 second state, a step of 0.1 adds 0.1 / 0.5 = 0.2. For a state without duration
            // the length is taken in seconds, and a transition of length 0 is completed in the
            // step after it fired.
            const float d = test.m_StateDuration != 0.0f ? test.m_StateDuration : 1.0f;
            memory.m_TransitionTime += memory.m_TransitionDuration != 0.0f ? input.m_DeltaTime / (memory.m_TransitionDuration * d) : 1.0f;
        }
        // The time can run past 1 in the last step, so the factor is limited.
        output.m_BlendFactor = std::min(std::max(memory.m_TransitionTime, 0.0f), 1.0f);
        const uint32_t next = memory.m_NextStateIndex;
        EvaluateState(constant.GetState(next), input, *output.m_Next, memory.GetStateMemory(next), *workspace.m_States[next], parameters);
        // A motion set that only one of the two states fills has nothing to blend with, so its
        // whole weight fades. At a factor of 0.3 it gets 0.3 if only the next state has leaves and
        // 0.7 if only the current one has. Sets filled by both keep 1.
        for (uint32_t k = 0; k < motionSets; ++k)
        {
            const bool currentEmpty = LeavesEmpty(*output.m_Current, k), nextEmpty = LeavesEmpty(*output.m_Next, k);
            if (currentEmpty && !nextEmpty)
                autoWeights[k] = output.m_BlendFactor;
            else if (!currentEmpty && nextEmpty)
                autoWeights[k] = 1.0f - output.m_BlendFactor;
        }
        // The finished destination becomes the current state. The auto weights need no further
        // change: at a factor of 1, sets filled only by the destination already have 1 and those
        // filled only by the source have 0.
        if (memory.m_TransitionTime >= 1.0f)
        {
            memory.m_InTransition = false;
            memory.m_TransitionTime = memory.m_TransitionDuration = memory.m_TransitionOffset = 0.0f;
            memory.m_CurrentStateIndex = next;
            memory.m_InInterruptedTransition = false;
            // The destination's leaves were evaluated in this step, so swapping the pointers makes
            // them current without a second evaluation. Callers must not hold on to m_Current or
            // m_Next from one step to the next.
            std::swap(output.m_Current, output.m_Next);
            if (output.m_Next->m_MotionSetCount > 0)
                output.m_Next->m_MotionSets[0].m_Count = 0;
            output.m_BlendFactor = 0.0f;
        }
    }
}
