#pragma once

// The runtime form of one animation clip: its curves plus the constants that turn curve values
// into a human pose, a generic motion frame and other animated values; and the per-leaf records
// of its evaluation.
#include <cstdint>
#include "Runtime/Tarvel/clip/Clip.h"
#include "Runtime/Tarvel/human/Human.h"

namespace tarvel
{
    struct ValueDelta
    {
        float m_Start = 0;
        float m_Stop = 0;

        static const char* GetTypeString() { return "ValueDelta"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_Start, "m_Start");
            transfer.Transfer(m_Stop, "m_Stop");
        }
    };

    // The clip value slots of the index array.
    enum
    {
        kClipMotionSlot = 0,
        kClipRootSlot = 7,
        kClipGoalSlot = 14,
        kClipMuscleSlot = 42,
        kClipLeftFingerSlot = 94,
        kClipRightFingerSlot = 114,
        kClipSlotCount = 134
    };

    struct alignas(16) ClipMuscleConstant
    {
        HumanPose m_DeltaPose;
        xform m_StartX;
        xform m_LeftFootStartX;
        xform m_RightFootStartX;
        xform m_MotionStartX;
        xform m_MotionStopX;
        float4 m_AverageSpeed = F4(0.0f);
        OffsetPtr<Clip> m_Clip;
        float m_StartTime = 0;
        float m_StopTime = 1;
        float m_OrientationOffsetY = 0;
        float m_Level = 0;
        float m_CycleOffset = 0;
        float m_AverageAngularSpeed = 0;
        int32_t m_IndexArray[kClipSlotCount];
        uint32_t m_AdditionalCurveIndexCount = 0;
        OffsetPtr<int32_t> m_AdditionalCurveIndexArray;
        uint32_t m_ValueArrayDeltaCount = 0;
        OffsetPtr<ValueDelta> m_ValueArrayDelta;
        bool m_Mirror = false;
        bool m_LoopBlend = false;
        bool m_LoopBlendOrientation = false;
        bool m_LoopBlendPositionY = false;
        bool m_LoopBlendPositionXZ = false;
        bool m_KeepOriginalOrientation = false;
        bool m_KeepOriginalPositionY = true;
        bool m_KeepOriginalPositionXZ = false;
        bool m_HeightFromFeet = false;

        ClipMuscleConstant()
        {
            for (int32_t& index : m_IndexArray)
                index = -1;
        }

        static const char* GetTypeString() { return "ClipMuscleConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_DeltaPose, "m_DeltaPose");
            transfer.Transfer(m_StartX, "m_StartX");
            transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
            transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
            transfer.Transfer(m_MotionStartX, "m_MotionStartX");
            transfer.Transfer(m_MotionStopX, "m_MotionStopX");
            transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
            TransferOffsetPtr(m_Clip, "m_Clip", transfer);
            transfer.Transfer(m_StartTime, "m_StartTime");
            transfer.Transfer(m_StopTime, "m_StopTime");
            transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
            transfer.Transfer(m_Level, "m_Level");
            transfer.Transfer(m_CycleOffset, "m_CycleOffset");
            transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
            TransferStaticArray(m_IndexArray, "m_IndexArray", transfer);
            TransferArray(m_AdditionalCurveIndexCount, m_AdditionalCurveIndexArray, "m_AdditionalCurveIndexArray",
                          "m_AdditionalCurveIndexCount", transfer);
            TransferArray(m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta", "m_ValueArrayDeltaCount", transfer);
            transfer.Transfer(m_Mirror, "m_Mirror");
            transfer.Transfer(m_LoopBlend, "m_LoopBlend");
            transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
            transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
            transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
            transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
            transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
            transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
            transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
            TransferAlign(transfer);
        }
    };
    static_assert(offsetof(ClipMuscleConstant, m_StartX) == 832 && offsetof(ClipMuscleConstant, m_Clip) == 1088 &&
                  offsetof(ClipMuscleConstant, m_IndexArray) == 1120 && offsetof(ClipMuscleConstant, m_Mirror) == 1680 &&
                  sizeof(ClipMuscleConstant) == 1696 && alignof(ClipMuscleConstant) == 16, "clip muscle constant layout");

    struct ClipMuscleInput
    {
        float m_Time = 0;
        float m_PreviousTime = 0;
        int32_t m_TargetIndex = 0;
        float m_TargetTime = 0;
        bool m_Reverse = false;
        bool m_Mirror = false;
        float m_CycleOffset = 0;
    };

    struct alignas(16) ClipMuscleOutput
    {
        ClipOutput* m_Values = nullptr;
        HumanPose m_Pose;
        xform m_DeltaX;
        xform m_MotionX;
        xform m_MotionStartX;
        xform m_MotionStopX;
        xform m_PrevLeftFootX;
        xform m_PrevRightFootX;
        xform m_TargetX;
        float m_NormalizedTime = 0;
    };

    struct ClipMuscleMemory
    {
        ClipMemory* m_ClipMemory = nullptr;
        HumanPose* m_Pose = nullptr;
        SkeletonPose* m_SkeletonPose = nullptr;
    };

    // The check a loaded muscle clip passes before it is offered: its curves pass the clip's
    // check, and every index-array entry is -1 or below the curve count. Null when sound.
    const char* ValidateClipMuscleConstant(const ClipMuscleConstant& constant);
    uint32_t GetClipCurveCount(const Clip& clip);

    ClipMuscleOutput* CreateClipMuscleOutput(const ClipMuscleConstant& constant, memory::Allocator& allocator);
    void DestroyClipMuscleOutput(ClipMuscleOutput* output, memory::Allocator& allocator);
    ClipMuscleMemory* CreateClipMuscleMemory(const ClipMuscleConstant& constant, int32_t referencePose, const Skeleton* skeleton,
                                             memory::Allocator& allocator);
    void DestroyClipMuscleMemory(ClipMuscleMemory* memory, memory::Allocator& allocator);

    // Normalized time to clip time; u receives the normalized clip position.
    float ComputeClipTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input, float normalizedTime, float* u);
    void SampleClipMotionX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float clipTime);
    void SampleClipRootX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float clipTime);
    void SampleClipGoalX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float clipTime, int32_t goal);
    void ClipValuesToHumanPose(const ClipMuscleConstant& constant, ClipMuscleOutput& output);
    // The humanoid entry: curves sampled into the pose, root and goals made relative to the
    // motion frame, the loop's delta pose spread over the cycle, deltaX, the previous feet, the
    // target of target matching, and the mirror. motionX stays identity.
    void EvaluateClipMuscle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, ClipMuscleOutput& output,
                            ClipMuscleMemory& memory);
    // The generic root motion from the motion transform curves: deltaX, motionX and the start
    // and stop frames (these two keep their contents when the clip has no motion curves).
    void EvaluateClipMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, ClipMuscleOutput& output,
                            ClipMuscleMemory& memory);
    void EvaluateClipValues(const ClipMuscleConstant& constant, const ClipMuscleInput& input, ClipMuscleOutput& output,
                            ClipMuscleMemory& memory);
}
