#pragma once

// Builds controller constants from plain descriptions, record by record through an allocator:
// what a tool or a test uses to make a controller without an authoring pipeline. Every
// function returns null when the allocator fails.
#include <cstdint>
#include "Runtime/Tarvel/blendtree/BlendTreeConstant.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/statemachine/StateMachineConstant.h"

namespace tarvel
{
namespace builder
{
    struct Parameter
    {
        const char* name;
        uint32_t type;
        float defaultValue; // bools and ints take it converted
    };

    // The parameters' constant (slots numbered per type in order) and their default values.
    ValueArrayConstant* MakeParameters(memory::Allocator& allocator, const Parameter* parameters, uint32_t count);
    ValueArray* MakeDefaultValues(memory::Allocator& allocator, const ValueArrayConstant& constant, const Parameter* parameters, uint32_t count);

    BlendTreeConstant* MakeLeafTree(memory::Allocator& allocator, uint32_t clipID, float duration);
    // One node over n leaves; thresholds ascending.
    BlendTreeConstant* Make1dTree(memory::Allocator& allocator, const char* parameter, const float* thresholds, const uint32_t* clipIDs,
        const float* durations, uint32_t n);
    // One 2D node over n leaves, with the pair arrays and neighbour lists (every other child) made
    // from the positions.
    BlendTreeConstant* Make2dTree(memory::Allocator& allocator, BlendTreeType type, const char* parameterX, const char* parameterY,
        const Vector2* positions, const uint32_t* clipIDs, const float* durations, uint32_t n);

    ConditionConstant* MakeCondition(memory::Allocator& allocator, uint32_t mode, const char* parameter, float threshold, float exitTime);
    TransitionConstant* MakeTransition(memory::Allocator& allocator, uint32_t destination, ConditionConstant* const* conditions,
        uint32_t count, float duration, float offset, bool atomic);
    // One tree (or null) per motion set; each motion set's leaves take the slots from firstSlots[i].
    StateConstant* MakeState(memory::Allocator& allocator, const char* name, TransitionConstant* const* transitions, uint32_t transitionCount,
        BlendTreeConstant* const* trees, const uint32_t* firstSlots, uint32_t motionSets, float speed);
    StateMachineConstant* MakeStateMachine(memory::Allocator& allocator, StateConstant* const* states, uint32_t stateCount,
        TransitionConstant* const* anyState, uint32_t anyStateCount, uint32_t defaultState, uint32_t motionSets);
    HumanLayerConstant* MakeLayer(memory::Allocator& allocator, uint32_t stateMachine, uint32_t motionSet, const char* name, float weight);
    ControllerConstant* MakeController(memory::Allocator& allocator, HumanLayerConstant* const* layers, uint32_t layerCount,
        StateMachineConstant* const* machines, uint32_t machineCount, ValueArrayConstant* parameters, ValueArray* defaults);
}
}
