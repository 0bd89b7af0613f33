#pragma once

// The per-animator controller scratch records, made at binding and rewritten every evaluation:
// the state machine workspaces and outputs, the curve values of the layer being evaluated, the
// per-layer clip output tables, the blending workspace of one layer's motions, and the tables
// of each layer's leaf clips and clip memories. Plain pointers: never part of the memory blob.
#include <cstdint>
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"

namespace tarvel
{
    struct ClipMuscleConstant;
    struct ClipMuscleMemory;
    struct ClipMuscleOutput;

    // Arrays of m_EntryCount entries, one per motion being blended in a layer.
    struct LayerBlendingWorkspace
    {
        HumanPose** m_HumanPoses = nullptr;
        SkeletonPose** m_SkeletonPoses = nullptr;
        xform* m_MotionDeltas = nullptr;
        xform* m_Targets = nullptr;
        xform* m_PrevLeftFeet = nullptr;
        xform* m_PrevRightFeet = nullptr;
        float* m_GravityWeights = nullptr;
        float* m_Weights = nullptr;
        uint32_t* m_AdditionalCurveCounts = nullptr;
        const ValueArrayConstant** m_ValueConstants = nullptr;
        ValueArray** m_ValueArrays = nullptr;
        int32_t** m_AdditionalCurveIndexArrays = nullptr;
        uint32_t m_EntryCount = 0;
    };

    struct ControllerWorkspace
    {
        StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
        StateMachineOutput** m_StateMachineOutput = nullptr;
        ValueArray* m_Values = nullptr;
        float* m_ValueWeights = nullptr;
        uint32_t m_LayerCount = 0;
        uint32_t m_StateMachineCount = 0;
        // Per layer, one clip output per leaf (null for a layer without leaves).
        ClipMuscleOutput*** m_LayerClipOutputs = nullptr;
        float* m_MotionSetWeights = nullptr;
        LayerBlendingWorkspace* m_LayerBlending = nullptr;
        bool m_DoIK = false;
        bool m_DoWrite = false;
    };

    // A layer's leaf clip and its identifier, filled at binding.
    struct LayerMotion
    {
        const ClipMuscleConstant* m_Clip = nullptr;
        uint32_t m_ClipID = 0;
    };

    struct LayerMotionInfo
    {
        LayerMotion** m_Motions = nullptr;
        uint32_t m_LayerCount = 0;
    };

    struct LayerClipMemory
    {
        ClipMuscleMemory*** m_ClipMemories = nullptr;
        uint32_t m_LayerCount = 0;
    };

    // The leaves of a layer: over every state of its state machine, the leaf count of the
    // layer's motion set.
    uint32_t GetLayerLeafCount(const ControllerConstant& controller, uint32_t layer);
    // max(2, 2 x the largest leaf count of any blend tree of any layer's states).
    uint32_t GetMaxBlendingEntryCount(const ControllerConstant& controller);

    // Every create function returns null when an allocation fails, having released what it built.
    LayerBlendingWorkspace* CreateLayerBlendingWorkspace(uint32_t entryCount, const AvatarConstant& avatar, memory::Allocator& allocator);
    void DestroyLayerBlendingWorkspace(LayerBlendingWorkspace* workspace, memory::Allocator& allocator);
    ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar, memory::Allocator& allocator);
    void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
    // The tables start cleared (null clips, null memories).
    LayerMotionInfo* CreateLayerMotionInfo(const ControllerConstant& controller, memory::Allocator& allocator);
    void DestroyLayerMotionInfo(LayerMotionInfo* info, memory::Allocator& allocator);
    // Destroying frees the tables, not the clip memories they point to.
    LayerClipMemory* CreateLayerClipMemory(const ControllerConstant& controller, memory::Allocator& allocator);
    void DestroyLayerClipMemory(LayerClipMemory* memory, memory::Allocator& allocator);
}
