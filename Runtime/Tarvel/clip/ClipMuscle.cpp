/*
 * Turns the curve values of a muscle clip into a human pose, root motion and related outputs. The
 * constant's index array maps fixed slots (root, goals, muscles, fingers) to curves, with -1
 * meaning that a fallback value is used. EvaluateClipMuscle converts normalized times to clip
 * times, samples the previous root and feet, evaluates the curves at the current time, and then
 * builds the pose and motion from them. EvaluateClipValues stops after the curves. Evaluation goes
 * through the clip memory, whose streamed position moves with every sample, so one memory serves
 * one playing instance.
 */
#include "Runtime/Tarvel/clip/ClipMuscle.h"

#include <cmath>
#include "Runtime/Tarvel/clip/ClipRootMotion.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    // Counts the set that EvaluateClip would play, not both sets, because curve indexes refer to
    // that set's output.
    uint32_t GetClipCurveCount(const Clip& clip)
    {
        return clip.IsStreamed() ? clip.m_StreamedClip.curveCount : clip.m_DenseClip.m_CurveCount;
    }

    // The evaluation code follows m_Clip and the index array without checking them, so a constant
    // should pass here first.
    const char* ValidateClipMuscleConstant(const ClipMuscleConstant& constant)
    {
        if (constant.m_Clip.IsNull())
            return "the muscle clip has no curves record";
        const Clip& clip = *constant.m_Clip;
        if (const char* problem = ValidateClip(clip))
            return problem;
        // Signed 64-bit, so that -1 compares as below the count; against an unsigned 32-bit count
        // it would become 4294967295. With no curves, -1 is the one index accepted.
        const int64_t curves = GetClipCurveCount(clip);
        for (int32_t index : constant.m_IndexArray)
            if (index < -1 || index >= curves)
                return "a clip value slot names a curve the clip does not have";
        if (constant.m_AdditionalCurveIndexCount != 0 && constant.m_AdditionalCurveIndexArray.IsNull())
            return "the additional curve indexes are missing";
        for (uint32_t i = 0; i < constant.m_AdditionalCurveIndexCount; ++i)
        {
            int32_t index = constant.m_AdditionalCurveIndexArray[i];
            if (index < -1 || index >= curves)
                return "an additional curve index names a curve the clip does not have";
        }
        if (constant.m_ValueArrayDeltaCount != 0 && constant.m_ValueArrayDelta.IsNull())
            return "the value deltas are missing";
        return nullptr;
    }

    // Needs a constant whose m_Clip is set. The 16-byte alignment matches the one ClipMuscleOutput
    // declares. If the curve output fails, the record itself is all there is to release.
    ClipMuscleOutput* CreateClipMuscleOutput(const ClipMuscleConstant& constant, memory::Allocator& allocator)
    {
        ClipMuscleOutput* output = memory::ConstructObject<ClipMuscleOutput>(allocator, 16);
        if (output == nullptr)
            return nullptr;
        output->m_Values = CreateClipOutput(*constant.m_Clip, allocator);
        if (output->m_Values == nullptr)
        {
            allocator.Deallocate(output);
            return nullptr;
        }
        return output;
    }

    void DestroyClipMuscleOutput(ClipMuscleOutput* output, memory::Allocator& allocator)
    {
        if (output == nullptr)
            return;
        DestroyClipOutput(output->m_Values, allocator);
        allocator.Deallocate(output);
    }

    // The skeleton pose is built only when a skeleton is given, and the human pose only when
    // referencePose is 1.
    ClipMuscleMemory* CreateClipMuscleMemory(const ClipMuscleConstant& constant, int32_t referencePose, const Skeleton* skeleton,
                                             memory::Allocator& allocator)
    {
        ClipMuscleMemory* memory = memory::ConstructObject<ClipMuscleMemory>(allocator, alignof(ClipMuscleMemory));
        if (memory == nullptr)
            return nullptr;
        memory->m_ClipMemory = CreateClipMemory(*constant.m_Clip, allocator);
        if (skeleton != nullptr)
            memory->m_SkeletonPose = CreateSkeletonPose(*skeleton, allocator);
        if (referencePose == 1)
            memory->m_Pose = memory::ConstructObject<HumanPose>(allocator, 16);
        // A null part counts as a failure only if it was asked for. Testing after all the
        // allocations lets one cleanup path cover every combination.
        if (memory->m_ClipMemory == nullptr || (skeleton != nullptr && memory->m_SkeletonPose == nullptr) ||
            (referencePose == 1 && memory->m_Pose == nullptr))
        {
            DestroyClipMuscleMemory(memory, allocator);
            return nullptr;
        }
        return memory;
    }

    void DestroyClipMuscleMemory(ClipMuscleMemory* memory, memory::Allocator& allocator)
    {
        if (memory == nullptr)
            return;
        DestroySkeletonPose(memory->m_SkeletonPose, allocator);
        if (memory->m_Pose != nullptr)
            allocator.Deallocate(memory->m_Pose);
        DestroyClipMemory(memory->m_ClipMemory, allocator);
        allocator.Deallocate(memory);
    }

    // With looping, both cycle offsets are added and the whole cycles dropped: t = 2.5 and offset
    // 0.25 give s = 0.75, which in a clip from 1 to 3 is time 2.5, or 1.5 in reverse. Without
    // looping the offsets are ignored and t is clamped to 0..1. So t = 1 with no offsets gives the
    // start of a looping clip but the stop time of one that does not loop. u receives the position
    // after reversal.
    float ComputeClipTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input, float t, float* u)
    {
        float s;
        if (constant.m_LoopBlend)
        {
            float whole;
            s = std::modf(t + constant.m_CycleOffset + input.m_CycleOffset, &whole);
        }
        else
            s = std::fmin(1.0f, std::fmax(0.0f, t));
        float position = input.m_Reverse ? 1 - s : s;
        if (u != nullptr)
            *u = position;
        return constant.m_StartTime + position * (constant.m_StopTime - constant.m_StartTime);
    }

    namespace
    {
        // Samples one curve on its own at any time, leaving the output values alone but moving the
        // streamed position.
        float SlotValue(const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float time, int32_t slot, float fallback)
        {
            int32_t index = constant.m_IndexArray[slot];
            return index == -1 ? fallback : EvaluateClipAtIndex(*constant.m_Clip, time, memory.m_ClipMemory[0], uint32_t(index));
        }

        // Reads seven consecutive slots: three for translation, four for rotation. The last
        // fallback is 1, so a clip without rotation curves yields the identity rotation rather
        // than a zero quaternion to normalize. The scale keeps its default from the reset.
        void SampleX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float time, int32_t first)
        {
            out = xform();
            out.t = F4(SlotValue(constant, memory, time, first, 0), SlotValue(constant, memory, time, first + 1, 0),
                       SlotValue(constant, memory, time, first + 2, 0), 0);
            out.q = Normalize4(F4(SlotValue(constant, memory, time, first + 3, 0), SlotValue(constant, memory, time, first + 4, 0),
                                  SlotValue(constant, memory, time, first + 5, 0), SlotValue(constant, memory, time, first + 6, 1)));
        }

        // Reads a value already evaluated, so EvaluateClip must have filled the output for the
        // wanted time.
        float Value(const ClipMuscleConstant& constant, const ValueArray& values, int32_t slot, float fallback)
        {
            int32_t index = constant.m_IndexArray[slot];
            return index == -1 ? fallback : values.GetFloat(uint32_t(index));
        }

        // Same slot layout as SampleX, but the scale of x is left as it was.
        void ValuesToX(xform& x, const ClipMuscleConstant& constant, const ValueArray& values, int32_t first)
        {
            x.t = F4(Value(constant, values, first, 0), Value(constant, values, first + 1, 0), Value(constant, values, first + 2, 0), 0);
            x.q = Normalize4(F4(Value(constant, values, first + 3, 0), Value(constant, values, first + 4, 0),
                                Value(constant, values, first + 5, 0), Value(constant, values, first + 6, 1)));
        }
    }

    // clipTime here and in the next two functions is a result of ComputeClipTime, not a normalized
    // time.
    void SampleClipMotionX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float clipTime)
    {
        SampleX(out, constant, memory, clipTime, kClipMotionSlot);
    }

    void SampleClipRootX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float clipTime)
    {
        SampleX(out, constant, memory, clipTime, kClipRootSlot);
    }

    // Each goal takes seven slots from 14 on, so goal 1 uses 21 to 27.
    void SampleClipGoalX(xform& out, const ClipMuscleConstant& constant, ClipMuscleMemory& memory, float clipTime, int32_t goal)
    {
        SampleX(out, constant, memory, clipTime, kClipGoalSlot + 7 * goal);
    }

    // Fills the pose from output.m_Values, so it must follow EvaluateClip. The root's scale is set
    // to 1, while the goals keep the scale they had. Muscles and fingers without a curve become 0
    // and do not keep an earlier value.
    void ClipValuesToHumanPose(const ClipMuscleConstant& constant, ClipMuscleOutput& output)
    {
        const ValueArray& values = *output.m_Values->m_Values;
        HumanPose& pose = output.m_Pose;
        ValuesToX(pose.m_RootX, constant, values, kClipRootSlot);
        pose.m_RootX.s = F4(1, 1, 1, 1);
        for (int32_t g = 0; g < kHumanGoalCount; ++g)
        {
            xform& x = pose.m_GoalArray[g].m_X;
            float4 scale = x.s;
            ValuesToX(x, constant, values, kClipGoalSlot + 7 * g);
            x.s = scale;
        }
        // Muscle 5, for example, reads slot 47; finger value 3 reads slot 97 for the left hand and
        // 117 for the right.
        for (int32_t i = 0; i < kHumanMuscleCount; ++i)
            pose.m_DoFArray[i] = Value(constant, values, kClipMuscleSlot + i, 0);
        for (int32_t i = 0; i < kHandDoFCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] = Value(constant, values, kClipLeftFingerSlot + i, 0);
            pose.m_RightHandPose.m_DoFArray[i] = Value(constant, values, kClipRightFingerSlot + i, 0);
        }
    }

    // Expects a validated constant and a memory and output created for it. The previous time comes
    // from the input and is not remembered between calls.
    void EvaluateClipMuscle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, ClipMuscleOutput& output,
                            ClipMuscleMemory& memory)
    {
        float previousU = 0, currentU = 0;
        const float previous = ComputeClipTime(constant, input, input.m_PreviousTime, &previousU);
        const float now = ComputeClipTime(constant, input, input.m_Time, &currentU);
        output.m_NormalizedTime = currentU;
        // The two flags cancel out: a clip marked as mirrored that is also played mirrored comes
        // out unmirrored.
        const bool mirror = constant.m_Mirror != input.m_Mirror;

        // The body and the feet at the previous time.
        xform previousBody, previousFeet[2];
        // Sampling the earlier time first lets a streamed clip walk forward to the current one.
        // When the loop wraps in between, the current time is the smaller and the walk restarts.
        SampleClipRootX(previousBody, constant, memory, previous);
        SampleClipGoalX(previousFeet[0], constant, memory, previous, 0);
        SampleClipGoalX(previousFeet[1], constant, memory, previous, 1);

        // The pose is read from these values on the next line, so the two calls must stay in this
        // order.
        EvaluateClip(*constant.m_Clip, now, *memory.m_ClipMemory, *output.m_Values);
        ClipValuesToHumanPose(constant, output);
        HumanPose& pose = output.m_Pose;

        ClipMotionFrames frames;
        SetupClipMotionFrames(frames, constant, true);
        ClipTargetBody target;
        SampleClipTarget(target, frames, input, memory, mirror);

        // The frames the body travels in, from the root and feet the curves gave.
        const xform body = pose.m_RootX;
        // Both frames are computed before the loop's delta pose is added, so they compare like
        // with like: sampled curves at the previous and the current time. body is a copy, because
        // pose changes below while the later steps still need the sampled root.
        const xform currentFrame = ClipMotionFrame(frames, body, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
        const xform previousFrame = ClipMotionFrame(frames, previousBody, previousFeet[0], previousFeet[1]);

        // The delta is weighted by the position in the cycle, so it is absent at the start and
        // grows towards the end.
        if (constant.m_LoopBlend)
        {
            HumanPose spread;
            HumanPoseWeight(spread, constant.m_DeltaPose, currentU);
            HumanPoseAdd(pose, pose, spread);
        }
        ClipPoseToMotionFrame(pose, frames, currentFrame, body, currentU);

        ClipPreviousFeet(output, frames, previousFrame, previousBody, previousFeet[0], previousFeet[1], previousU);
        output.m_MotionX = xform();
        output.m_DeltaX = ClipMotionDelta(frames, input, previousU, currentU, previousFrame, currentFrame);
        // The cycle is taken from the input's normalized time, since clip time no longer tells
        // which repetition is playing.
        output.m_TargetX = ClipTargetX(frames, target, currentFrame, ClipCycle(constant, input, input.m_Time));

        // Mirroring comes last because it works on the finished pose and motion; the frames and
        // deltas above are computed from unmirrored curves.
        if (mirror)
        {
            HumanPoseMirror(pose);
            MirrorClipMotion(output, target.m_Index);
        }
    }

    // Writes just the curve values and the normalized time. The pose and motion fields of the
    // output keep what they held before, and m_PreviousTime is not used.
    void EvaluateClipValues(const ClipMuscleConstant& constant, const ClipMuscleInput& input, ClipMuscleOutput& output,
                            ClipMuscleMemory& memory)
    {
        float u = 0;
        float now = ComputeClipTime(constant, input, input.m_Time, &u);
        output.m_NormalizedTime = u;
        EvaluateClip(*constant.m_Clip, now, *memory.m_ClipMemory, *output.m_Values);
    }
}
