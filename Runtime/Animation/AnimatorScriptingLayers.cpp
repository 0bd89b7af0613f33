/*
 * Answers script queries about the layers of a controller, namely names, weights, states,
 * transitions and playing clips, and holds a few plain animator settings. A query first passes
 * ValidateLayerIndex; the state queries then fetch the controller memory and let ResolveLayer find
 * the layer's state machine with its constant and its memory. Clip queries also read the blend
 * results in the workspace and use GetLayerClipOffset to turn a layer's clip slot into an index in
 * the controller's clip list.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

namespace
{
    // What the state queries of one layer read.
    struct LayerRecords
    {
        // Nothing here is owned: the pointers lead into the controller's constant and memory.
        const HumanLayerConstant* layer = nullptr;
        uint32_t stateMachineIndex = 0;
        const StateMachineConstant* stateMachine = nullptr;
        StateMachineMemory* memory = nullptr;
    };

    // Layers and state machines are numbered separately, so the layer's m_StateMachineIndex must
    // be followed instead of using the layer index. On false, out may be partly filled; read it
    // only after true.
    bool ResolveLayer(const ControllerConstant& constant, ControllerMemory& controllerMemory, int index, LayerRecords& out)
    {
        if (index < 0 || uint32_t(index) >= constant.m_LayerCount)
            return false;
        out.layer = &constant.GetLayer(uint32_t(index));
        out.stateMachineIndex = out.layer->m_StateMachineIndex;
        // The index is used on both the constant and the memory, so it has to be below both
        // counts.
        if (out.stateMachineIndex >= constant.m_StateMachineCount || out.stateMachineIndex >= controllerMemory.m_StateMachineCount)
            return false;
        out.stateMachine = &constant.GetStateMachine(out.stateMachineIndex);
        out.memory = controllerMemory.m_StateMachineMemory[out.stateMachineIndex].Get();
        return true;
    }

    // The leaves of a state for a motion set; 0 when the state has none for it.
    uint32_t StateLeafCount(const StateConstant& state, uint32_t motionSet)
    {
        if (motionSet >= state.m_MotionSetCount || state.m_LeafInfoArray.IsNull())
            return 0;
        return state.m_LeafInfoArray[motionSet].m_Count;
    }
}

// An animator without controller memory gives false silently, while a bad index on a bound one
// also logs an error.
bool Animator::ValidateLayerIndex(int layer) const
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr)
        return false;
    if (layer >= 0 && layer < GetLayerCount())
        return true;
    ErrorString("Invalid Layer Index");
    return false;
}

EngineString Animator::GetLayerName(int layer)
{
    if (!ValidateLayerIndex(layer) || m_ControllerConstant == nullptr || uint32_t(layer) >= m_ControllerConstant->m_LayerCount)
        return EngineString();
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller == nullptr)
        return EngineString();
    // The layer holds only an id for its name, and the controller asset turns it into text. That
    // is why a missing controller gives an empty name even for a valid layer.
    return controller->StringFromID(m_ControllerConstant->GetLayer(uint32_t(layer)).m_Binding);
}

float Animator::GetLayerWeight(int layer)
{
    ControllerMemory* controllerMemory = ValidateLayerIndex(layer) ? GetBoundControllerMemory() : nullptr;
    // Without a stored weight, layer 0 counts as full and any other index as 0. Asking for layer 5
    // of 2 logs the error and returns 0.
    if (controllerMemory == nullptr || uint32_t(layer) >= controllerMemory->m_HumanLayerCount)
        return layer == 0 ? 1.0f : 0.0f;
    return controllerMemory->m_LayerWeights[size_t(layer)];
}

void Animator::SetLayerWeight(int layer, float weight)
{
    ControllerMemory* controllerMemory = ValidateLayerIndex(layer) ? GetBoundControllerMemory() : nullptr;
    // The weight is stored without clamping, for layer 0 as well.
    if (controllerMemory != nullptr && uint32_t(layer) < controllerMemory->m_HumanLayerCount)
        controllerMemory->m_LayerWeights[size_t(layer)] = weight;
}

bool Animator::GetAnimatorStateInfo(int layer, bool currentState, AnimatorStateInfo& info)
{
    if (!ValidateLayerIndex(layer) || m_ControllerConstant == nullptr)
        return false;
    ControllerMemory* controllerMemory = GetBoundControllerMemory();
    LayerRecords records;
    if (controllerMemory == nullptr || !ResolveLayer(*m_ControllerConstant, *controllerMemory, layer, records))
        return false;
    const StateMachineMemory& memory = *records.memory;
    // Outside a transition there is no next state, so the state count stands in for its index and
    // the range check below rejects it: with 3 states the index becomes 3 and the call returns
    // false. info is left untouched in that case.
    uint32_t state = currentState ? memory.m_CurrentStateIndex : (memory.m_InTransition ? memory.m_NextStateIndex : memory.m_StateMemoryCount);
    if (state >= memory.m_StateMemoryCount || state >= records.stateMachine->m_StateConstantCount)
        return false;
    const StateConstant& constant = records.stateMachine->GetState(state);
    const StateMemory& stateMemory = memory.GetStateMemory(state);
    info.nameHash = int32_t(constant.m_ID);
    // Passed on as stored; nothing here wraps it into 0 to 1 for a looping state.
    info.normalizedTime = stateMemory.m_PreviousTime;
    info.length = stateMemory.m_Duration;
    info.tagHash = int32_t(constant.m_TagID);
    info.loop = constant.m_Loop ? 1 : 0;
    return true;
}

bool Animator::GetAnimatorTransitionInfo(int layer, AnimatorTransitionInfo& info)
{
    if (!ValidateLayerIndex(layer) || m_ControllerConstant == nullptr)
        return false;
    ControllerMemory* controllerMemory = GetBoundControllerMemory();
    LayerRecords records;
    // The order of the tests matters: records.memory is set only once ResolveLayer has succeeded,
    // so m_InTransition has to be read last.
    if (controllerMemory == nullptr || !ResolveLayer(*m_ControllerConstant, *controllerMemory, layer, records) || !records.memory->m_InTransition)
        return false;
    const StateMachineMemory& memory = *records.memory;
    // GetState is called with this index to find the transition, so the range is checked first.
    if (memory.m_CurrentStateIndex >= records.stateMachine->m_StateConstantCount)
        return false;
    const TransitionConstant& transition =
        GetTransitionConstant(*records.stateMachine, records.stateMachine->GetState(memory.m_CurrentStateIndex), memory.m_TransitionId);
    info.nameHash = int32_t(transition.m_ID);
    info.userNameHash = int32_t(transition.m_UserID);
    info.normalizedTime = memory.m_TransitionTime;
    return true;
}

// False covers both a layer at rest and one that could not be resolved.
bool Animator::IsInTransition(int layer)
{
    if (!ValidateLayerIndex(layer) || m_ControllerConstant == nullptr)
        return false;
    ControllerMemory* controllerMemory = GetBoundControllerMemory();
    LayerRecords records;
    return controllerMemory != nullptr && ResolveLayer(*m_ControllerConstant, *controllerMemory, layer, records) && records.memory->m_InTransition;
}

bool Animator::GetAnimationClipState(int layer, bool currentState, dynamic_array<AnimationInfo>& clips)
{
    // Cleared before any check, so a failing call does not leave the clips of an earlier query
    // behind.
    clips.clear();
    if (!ValidateLayerIndex(layer) || m_ControllerConstant == nullptr || m_AvatarWorkspace == nullptr ||
        m_AvatarWorkspace->m_ControllerWorkspace == nullptr)
        return false;
    ControllerMemory* controllerMemory = GetBoundControllerMemory();
    LayerRecords records;
    if (controllerMemory == nullptr || !ResolveLayer(*m_ControllerConstant, *controllerMemory, layer, records))
        return false;
    const ControllerWorkspace& workspace = *m_AvatarWorkspace->m_ControllerWorkspace;
    if (records.stateMachineIndex >= workspace.m_StateMachineCount || workspace.m_StateMachineOutput == nullptr)
        return false;
    const StateMachineOutput* output = workspace.m_StateMachineOutput[records.stateMachineIndex];
    if (output == nullptr)
        return false;
    uint32_t motionSet = records.layer->m_StateMachineMotionSetIndex;
    // The blend factor splits the weight between the two states. At 0.25, a leaf of weight 0.4
    // counts 0.3 in the current state and 0.1 in the next.
    float blend = output->m_BlendFactor;
    const StateBlendOutput* state = output->m_Current;
    float scale = 1.0f - blend;
    if (!currentState)
    {
        // Asking for the next state outside a transition is a valid question with an empty answer,
        // so this returns true, unlike GetAnimatorStateInfo. False is kept for a layer or
        // workspace that could not be resolved.
        if (!records.memory->m_InTransition)
            return true;
        state = output->m_Next;
        scale = blend;
    }
    if (state == nullptr || motionSet >= state->m_MotionSetCount || state->m_MotionSets == nullptr)
        return true;
    const MotionSetLeaves& leaves = state->m_MotionSets[motionSet];
    uint32_t offset = GetLayerClipOffset(layer);
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    // The new entries are not initialized, so the loop has to write the weight and the clip id of
    // each one, including leaves without a clip.
    clips.resize_uninitialized(leaves.m_Count);
    for (uint32_t k = 0; k < leaves.m_Count; ++k)
    {
        AnimationInfo& info = clips[k];
        info.weight = leaves.m_Weights[k] * scale;
        // Slots past a short clip list have no clip.
        info.clipInstanceID = 0;
        int32_t slot = leaves.m_ClipSlots[k];
        if (controller != nullptr && slot >= 0)
        {
            const RuntimeAnimatorController::AnimationClips& list = controller->GetAnimationClips();
            // Slots count from the layer's first clip. If the layers below use 3 clips, slot 1 of
            // this layer is entry 4 of the list. A negative slot never gets here and keeps the id
            // 0.
            size_t index = size_t(slot) + offset;
            if (index < list.size())
                info.clipInstanceID = list[index].GetInstanceID();
        }
    }
    return true;
}

// Counts the clips that come before this layer's in the controller's list by adding up the leaves
// of all states in the layers below, each with its own motion set. With two states of 2 and 1
// leaves in layer 0, layer 1 starts at 3. Any change to the order of the clip list must be matched
// here, or clip ids would be reported for the wrong leaves.
uint32_t Animator::GetLayerClipOffset(int layer) const
{
    if (m_ControllerConstant == nullptr)
        return 0;
    const ControllerConstant& constant = *m_ControllerConstant;
    uint32_t offset = 0;
    // Layer 0 and negative indices give an empty loop and offset 0; an index past the last layer
    // sums all of them.
    for (uint32_t j = 0; j < uint32_t(layer > 0 ? layer : 0) && j < constant.m_LayerCount; ++j)
    {
        const HumanLayerConstant& below = constant.GetLayer(j);
        // A layer without a valid state machine adds no clips.
        if (below.m_StateMachineIndex >= constant.m_StateMachineCount)
            continue;
        const StateMachineConstant& stateMachine = constant.GetStateMachine(below.m_StateMachineIndex);
        for (uint32_t s = 0; s < stateMachine.m_StateConstantCount; ++s)
            offset += StateLeafCount(stateMachine.GetState(s), below.m_StateMachineMotionSetIndex);
    }
    return offset;
}

void Animator::ForceStateNormalizedTime(float normalizedTime)
{
    // Only notes the request; no state is changed in this call. Calling it again replaces the time
    // noted before.
    m_ForceStateTime = true;
    m_ForcedNormalizedTime = normalizedTime;
}

// Stored as given, so negative speeds are kept.
void Animator::SetSpeed(float speed) { m_Speed = speed; }

void Animator::SetApplyRootMotion(bool value)
{
    if (m_ApplyRootMotion != value)
        m_ApplyRootMotion = value;
}

void Animator::SetAnimatePhysics(bool value)
{
    // An unchanged value must not reach the steps below, which would take the animator out of its
    // manager list and add it again for nothing.
    if (m_AnimatePhysics == value)
        return;
    m_AnimatePhysics = value;
    // Into the other manager list.
    RemoveFromManager();
    // Has to run after the flag is set, since the flag decides which list the animator belongs to.
    AddToManager();
}

void Animator::SetLogWarnings(bool value) { m_LogWarnings = value; }
