/*
 * Turns sampled body transforms into root motion by splitting each body into a frame that travels
 * and a remainder that stays in the pose. SetupClipMotionFrames comes first: it works out the
 * reference, the start and stop frames and the loop delta, which the other steps read through
 * ClipMotionFrames. ClipMotionFrame then places the previous and current bodies, ClipMotionDelta
 * measures the move between them, and the pose, previous feet and target are expressed relative to
 * those frames. What a loop-blend switch pins in the frame shows up in the pose instead, where the
 * loop delta closes the gap between stop and start.
 */
#include "Runtime/Tarvel/clip/ClipRootMotion.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Tarvel/human/HumanPoseOps.h"

namespace tarvel
{
    namespace
    {
        const float kDegreesToRadians = 0.0174532924f;
        const float kHalfPi = 1.57079637f;
        // Just below kHalfPi, so the tangent of a clamped half angle stays finite and keeps its
        // sign.
        const float kMaxHalfAngle = 1.57079542f;
        const float kSmallestW = 9.99999997e-07f;

        xform WithUnitScale(xform x)
        {
            x.s = F4(1, 1, 1, 1);
            return x;
        }

        xform WithScale(xform x, const float4& s)
        {
            x.s = s;
            return x;
        }

        // The lowest of the body and its two feet.
        float LowestOfBodyAndFeet(const xform& body, const xform& leftFoot, const xform& rightFoot)
        {
            // The feet are given relative to the body, so they go through it first. An unturned
            // body at height 5 with feet at -4.9 and -5.2 gives min(5, 0.1, -0.2) = -0.2.
            return std::min(body.t.y, std::min(xformMul(body, leftFoot).t.y, xformMul(body, rightFoot).t.y));
        }

        // The frame before the loop-blend switches pin it to the start.
        xform FreeFrame(const ClipMotionFrames& frames, const xform& body, const xform& leftFoot, const xform& rightFoot)
        {
            const ClipMuscleConstant& c = *frames.m_Constant;
            xform m;
            m.t = F4(body.t.x, body.t.y + c.m_Level, body.t.z, 0);
            if (frames.m_Human && c.m_HeightFromFeet)
                m.t.y = LowestOfBodyAndFeet(body, leftFoot, rightFoot) + c.m_Level;
            m.q = QuatMul(QuatYaw(body.q), frames.m_Offset);
            // m_ReferenceY is measured the same way as the height above, so the start body lands
            // exactly on the level: 2 + 0.25 - 2 = 0.25.
            if (c.m_KeepOriginalPositionY)
                m.t.y -= frames.m_ReferenceY;
            if (c.m_KeepOriginalPositionXZ)
            {
                m.t.x -= frames.m_Reference.t.x;
                m.t.z -= frames.m_Reference.t.z;
            }
            // Each factor turns about Y only, so their order does not matter; for the start body
            // the yaws cancel and the offset alone is left.
            if (c.m_KeepOriginalOrientation)
                m.q = QuatMul(m.q, frames.m_ReferenceYawInverse);
            return m;
        }

        // The loop delta weighted by u, applied to a body relative to its frame.
        xform LoopBlended(const ClipMotionFrames& frames, const xform& inFrame, float u)
        {
            // At u = 0 the body is unchanged and at u = 1 it has the whole delta: a stop at height
            // 1.2 with a delta of -0.2 ends at 1.0.
            return WithUnitScale(xformMul(inFrame, xformPoseWeight(frames.m_LoopDelta, u)));
        }

        // x times c, count times; by squaring, so a target far in the cycles costs no more than 32 steps.
        xform RepeatCycle(xform x, xform c, double count)
        {
            // Converting a double beyond the range of uint32_t is undefined, hence the cap. The
            // count must not be negative; ClipTargetX calls this only for counts above 0.
            uint32_t n = count >= 4294967295.0 ? 0xffffffffu : uint32_t(count);
            while (n != 0)
            {
                // c holds the cycle raised to 1, 2, 4 and so on. A count of 5 is binary 101, so x
                // is multiplied by c and by c to the fourth.
                if ((n & 1) != 0)
                    x = xformMul(x, c);
                n >>= 1;
                if (n != 0)
                    c = xformMul(c, c);
            }
            return x;
        }
    }

    float4 QuatYFromHalfTangent(float r)
    {
        // k is the cosine of the half angle and r * k its sine. A tangent of 1 gives y = w =
        // 0.7071, a turn of 90 degrees.
        const float k = RsqrtRefined(1 + r * r);
        return F4(0, r * k, 0, k);
    }

    float4 QuatYaw(const float4& q)
    {
        // The twist about Y: what is left of q once the shortest arc from its Y axis back to Y is taken off.
        const float4 twist = F4(0, q.y, 0, q.w);
        // Written as a negated comparison so that NaN also ends up as identity; a zero twist could
        // not be normalized.
        if (!(Dot4(twist, twist) > 0))
            return QuatIdentity();
        return Normalize4(twist);
    }

    float4 ClipOrientationOffset(float degrees)
    {
        const float a = degrees * kDegreesToRadians;
        if (!(a == a) || a == 0)
            return QuatIdentity();
        // Single precision through the add and the subtract, as the device rounds it.
        const float rounded = std::fabs(a) * 0.5f + kHalfPi;
        float h = (a > 0 ? 1.0f : -1.0f) * (rounded - kHalfPi);
        // The angle is clamped, not wrapped: 720 degrees becomes nearly half a turn, not identity.
        // For 90 degrees h is 0.7854, its tangent 1.
        h = std::min(kMaxHalfAngle, std::max(-kMaxHalfAngle, h));
        return QuatYFromHalfTangent(std::tan(h));
    }

    xform ClipFrameInvMul(const xform& frame, const xform& x)
    {
        xform r;
        // The frame's scale is ignored, so this is a true inverse only for a frame of unit scale.
        r.t = QuatMulVecInv(frame.q, x.t - frame.t);
        r.q = Normalize4(QuatMul(QuatConj(frame.q), x.q));
        r.s = x.s;
        return r;
    }

    void SetupClipMotionFrames(ClipMotionFrames& frames, const ClipMuscleConstant& c, bool human)
    {
        // Only the pointer is kept, so the constant must outlive frames. The frames below are
        // worked out once; after a change to the constant's switches, level or start this must run
        // again.
        frames.m_Constant = &c;
        frames.m_Human = human;
        frames.m_Offset = ClipOrientationOffset(c.m_OrientationOffsetY);
        if (human)
        {
            frames.m_Start = c.m_StartX;
            frames.m_StartFeet[0] = c.m_LeftFootStartX;
            frames.m_StartFeet[1] = c.m_RightFootStartX;
            // The delta leads from the stop back to the start, so stop * delta = start and the
            // stop is start * inverse(delta). A start at z 0 with a delta of -2 gives a stop at z
            // 2.
            frames.m_Stop = xformMul(c.m_StartX, xformInverse(c.m_DeltaPose.m_RootX));
            frames.m_StopFeet[0] = xformMul(c.m_LeftFootStartX, xformInverse(c.m_DeltaPose.m_GoalArray[0].m_X));
            frames.m_StopFeet[1] = xformMul(c.m_RightFootStartX, xformInverse(c.m_DeltaPose.m_GoalArray[1].m_X));
        }
        else
        {
            frames.m_Start = c.m_MotionStartX;
            frames.m_Stop = c.m_MotionStopX;
            frames.m_StartFeet[0] = frames.m_StartFeet[1] = frames.m_StopFeet[0] = frames.m_StopFeet[1] = xform();
        }
        frames.m_Reference = frames.m_Start;
        frames.m_ReferenceY = human && c.m_HeightFromFeet
                                  ? LowestOfBodyAndFeet(c.m_StartX, c.m_LeftFootStartX, c.m_RightFootStartX)
                                  : frames.m_Reference.t.y;
        frames.m_ReferenceYawInverse = QuatConj(QuatYaw(frames.m_Reference.q));
        // FreeFrame and not ClipMotionFrame, because the latter reads m_StartFrame, which is only
        // being set here. The offset and the reference values must already be in place, and the
        // stop frame must come after.
        frames.m_StartFrame = FreeFrame(frames, frames.m_Start, frames.m_StartFeet[0], frames.m_StartFeet[1]);
        frames.m_StopFrame = ClipMotionFrame(frames, frames.m_Stop, frames.m_StopFeet[0], frames.m_StopFeet[1]);
        // Measured inside the frames, so only what the frame does not follow is blended away. If
        // the height is pinned, a rise of 0.2 gives -0.2; if the frame rises with the body, it
        // gives 0 and the rise becomes motion.
        frames.m_LoopDelta = xformPoseDifference(ClipBodyInFrame(frames.m_StopFrame, frames.m_Stop),
                                                 ClipBodyInFrame(frames.m_StartFrame, frames.m_Start));
    }

    xform ClipMotionFrame(const ClipMotionFrames& frames, const xform& body, const xform& leftFoot, const xform& rightFoot)
    {
        const ClipMuscleConstant& c = *frames.m_Constant;
        xform m = FreeFrame(frames, body, leftFoot, rightFoot);
        const xform& start = frames.m_StartFrame;
        // These switches act even when m_LoopBlend is off.
        if (c.m_LoopBlendPositionY)
            m.t.y = start.t.y;
        if (c.m_LoopBlendPositionXZ)
        {
            m.t.x = start.t.x;
            m.t.z = start.t.z;
        }
        if (c.m_LoopBlendOrientation)
            m.q = start.q;
        return m;
    }

    xform ClipBodyInFrame(const xform& frame, const xform& body)
    {
        return WithUnitScale(ClipFrameInvMul(frame, body));
    }

    xform ClipMotionDelta(const ClipMotionFrames& frames, const ClipMuscleInput& input, float previousU, float currentU,
                          const xform& previousFrame, const xform& currentFrame)
    {
        xform d;
        if (!frames.m_Constant->m_LoopBlend)
        {
            // Compares the times as given, before clamping, for an exact identity. Two different
            // times past the stop go on and meet in equal frames.
            if (input.m_PreviousTime == input.m_Time)
                return xform();
            d = ClipFrameInvMul(previousFrame, currentFrame);
        }
        else if (std::fabs(currentU - previousU) <= 0.5f)
        {
            // Only positions within the cycle are compared, so a step of whole cycles counts as no
            // motion.
            if (currentU == previousU)
                return xform();
            d = ClipFrameInvMul(previousFrame, currentFrame);
        }
        else if (currentU < previousU)
        {
            // Past the stop and on from the start: the stop frame carries the part after the start.
            const xform stop = WithScale(frames.m_StopFrame, frames.m_Stop.s);
            // Walking 2 per cycle, 0.9 to 0.1 is 0.2 up to the stop plus 0.2 from the start, 0.4
            // in all. Subtracting the frames directly would give -1.6.
            d = ClipFrameInvMul(previousFrame, xformMul(stop, ClipFrameInvMul(frames.m_StartFrame, currentFrame)));
        }
        else
        {
            // Back past the start: the start frame carries the part before the stop.
            const xform start = WithScale(frames.m_StartFrame, frames.m_Start.s);
            // The same walk from 0.2 to 0.75 exceeds half a cycle and is read as a step back: -0.4
            // to the start and -0.5 from the stop, -0.9 in all.
            d = ClipFrameInvMul(previousFrame, xformMul(start, ClipFrameInvMul(frames.m_StopFrame, currentFrame)));
        }
        xform delta;
        delta.t = d.t;
        // w is 0 for exactly half a turn. The tiny divisor gives a huge but finite tangent, so the
        // result is just under half a turn.
        const float w = d.q.w == 0 ? kSmallestW : d.q.w;
        delta.q = QuatYFromHalfTangent(d.q.y * RcpRefined(w));
        return delta;
    }

    float ClipCycle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, float t)
    {
        if (!constant.m_LoopBlend)
            return 0;
        float whole = 0;
        // modf cuts towards zero, so 2.25 gives 2 and -0.25 gives 0. Both offsets count, since
        // they move the point where the cycle changes.
        std::modf(t + constant.m_CycleOffset + input.m_CycleOffset, &whole);
        return whole;
    }

    void SampleClipTarget(ClipTargetBody& target, const ClipMotionFrames& frames, const ClipMuscleInput& input,
                          ClipMuscleMemory& memory, bool mirror)
    {
        const ClipMuscleConstant& c = *frames.m_Constant;
        target.m_Index = std::min(5, std::max(0, input.m_TargetIndex));
        // Targets 2 to 5 are goals 0 to 3. Mirrored, the other side's curves are needed, and ^ 1
        // swaps the goals in pairs: target 2 reads goal 1, target 5 reads goal 2.
        target.m_GoalIndex = target.m_Index >= 2 ? (mirror ? (target.m_Index - 2) ^ 1 : target.m_Index - 2) : -1;
        float time;
        // Exactly 1 means the stop itself. On a looping clip the fraction of 1 is 0, which would
        // land on the start. Goal and feet still come from the curves, at the stop time.
        if (input.m_TargetTime == 1.0f)
        {
            time = c.m_StopTime;
            target.m_Body = frames.m_Stop;
            target.m_U = 1;
            target.m_Cycle = 0;
        }
        else
        {
            time = ComputeClipTime(c, input, input.m_TargetTime, &target.m_U);
            SampleClipRootX(target.m_Body, c, memory, time);
            target.m_Cycle = ClipCycle(c, input, input.m_TargetTime);
        }
        target.m_Goal = xform();
        if (target.m_GoalIndex >= 0)
            SampleClipGoalX(target.m_Goal, c, memory, time, target.m_GoalIndex);
        target.m_Feet[0] = target.m_Feet[1] = xform();
        if (c.m_HeightFromFeet)
        {
            SampleClipGoalX(target.m_Feet[0], c, memory, time, 0);
            SampleClipGoalX(target.m_Feet[1], c, memory, time, 1);
        }
    }

    void ClipPoseToMotionFrame(HumanPose& pose, const ClipMotionFrames& frames, const xform& frame, const xform& body, float u)
    {
        xform root = ClipBodyInFrame(frame, body);
        if (frames.m_Constant->m_LoopBlend)
            root = LoopBlended(frames, root, u);
        for (int32_t g = 0; g < kHumanGoalCount; ++g)
            pose.m_GoalArray[g].m_X = xformMul(root, pose.m_GoalArray[g].m_X);
        pose.m_RootX = root;
    }

    void ClipPreviousFeet(ClipMuscleOutput& output, const ClipMotionFrames& frames, const xform& previousFrame,
                          const xform& previousBody, xform leftFoot, xform rightFoot, float u)
    {
        const ClipMuscleConstant& c = *frames.m_Constant;
        xform body = ClipBodyInFrame(previousFrame, previousBody);
        if (c.m_LoopBlend)
        {
            // u must be the previous position in the cycle, so that each delta has the weight it
            // had at that time.
            body = LoopBlended(frames, body, u);
            leftFoot = xformMul(leftFoot, xformPoseWeight(c.m_DeltaPose.m_GoalArray[0].m_X, u));
            rightFoot = xformMul(rightFoot, xformPoseWeight(c.m_DeltaPose.m_GoalArray[1].m_X, u));
        }
        output.m_PrevLeftFootX = xformMul(body, leftFoot);
        output.m_PrevRightFootX = xformMul(body, rightFoot);
    }

    xform ClipTargetX(const ClipMotionFrames& frames, const ClipTargetBody& target, const xform& currentFrame, float currentCycle)
    {
        const ClipMuscleConstant& c = *frames.m_Constant;
        // The frame takes the body's own scale into its feet; as a body it has unit scale.
        const xform frame = ClipMotionFrame(frames, target.m_Body, target.m_Feet[0], target.m_Feet[1]);
        xform body = WithUnitScale(target.m_Body);
        // The loop delta is defined relative to the frame, so the body goes into its frame, is
        // blended and comes out again.
        if (c.m_LoopBlend)
            body = xformMul(frame, LoopBlended(frames, ClipBodyInFrame(frame, body), target.m_U));
        xform x;
        if (target.m_Index == 0)
            x = frame;
        else if (target.m_Index == 1)
            x = body;
        else
        {
            xform goal = target.m_Goal;
            if (c.m_LoopBlend)
                goal = xformMul(goal, xformPoseWeight(c.m_DeltaPose.m_GoalArray[target.m_GoalIndex].m_X, target.m_U));
            x = xformMul(body, goal);
        }
        if (c.m_LoopBlend)
        {
            const double cycles = double(target.m_Cycle) - double(currentCycle);
            // A target behind the current cycle is not moved back. With a walk of 2 per cycle,
            // time 0.25 and target time 1.5 give one cycle: 1 + 2 - 0.5 = 2.5.
            if (cycles > 0)
            {
                // Only the frame is carried through the cycles; the target keeps its place
                // relative to it, so tilt and height of the body do not pile up.
                const xform local = ClipFrameInvMul(frame, x);
                const xform cycle = WithUnitScale(ClipFrameInvMul(frames.m_StartFrame, frames.m_StopFrame));
                x = xformMul(RepeatCycle(frame, cycle, cycles), local);
            }
        }
        return ClipBodyInFrame(currentFrame, x);
    }

    void MirrorClipMotion(ClipMuscleOutput& output, int32_t targetIndex)
    {
        for (xform* x : { &output.m_DeltaX, &output.m_TargetX })
        {
            // Reflection across the plane x = 0: x changes sign, and so do the turns about Y and
            // Z.
            x->t.x = -x->t.x;
            x->q.y = -x->q.y;
            x->q.z = -x->q.z;
        }
        // Goals need a further half turn after the reflection, about Y for the feet and about Z
        // for the hands; frame and body targets need none.
        if (targetIndex == 2 || targetIndex == 3)
            output.m_TargetX.q = Normalize4(QuatMul(output.m_TargetX.q, F4(0, 1, 0, 0)));
        else if (targetIndex == 4 || targetIndex == 5)
            output.m_TargetX.q = Normalize4(QuatMul(output.m_TargetX.q, F4(0, 0, 1, 0)));
        std::swap(output.m_PrevLeftFootX, output.m_PrevRightFootX);
        for (xform* x : { &output.m_PrevLeftFootX, &output.m_PrevRightFootX })
        {
            x->t.x = -x->t.x;
            const float4 q = x->q;
            // Equals the reflection followed by the foot's half turn about Y in one step; identity
            // becomes (0, 1, 0, 0).
            x->q = Normalize4(F4(q.z, q.w, q.x, q.y));
        }
    }

    void EvaluateClipMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, ClipMuscleOutput& output,
                            ClipMuscleMemory& memory)
    {
        // Set before the early return, so a clip without motion curves reports no motion; the
        // start and stop frames then keep what the output held.
        output.m_DeltaX = xform();
        output.m_MotionX = xform();
        // The first motion slot decides for the whole transform: without a curve there, curves in
        // the other motion slots are not used.
        if (constant.m_IndexArray[kClipMotionSlot] == -1)
            return;
        float previousU = 0, currentU = 0;
        const float previousTime = ComputeClipTime(constant, input, input.m_PreviousTime, &previousU);
        const float currentTime = ComputeClipTime(constant, input, input.m_Time, &currentU);
        ClipMotionFrames frames;
        SetupClipMotionFrames(frames, constant, false);
        xform previous, current;
        SampleClipMotionX(previous, constant, memory, previousTime);
        SampleClipMotionX(current, constant, memory, currentTime);
        const xform none;
        const xform previousFrame = ClipMotionFrame(frames, previous, none, none);
        const xform currentFrame = ClipMotionFrame(frames, current, none, none);
        output.m_MotionX = currentFrame;
        output.m_MotionStartX = frames.m_StartFrame;
        // Frames have unit scale and 0 in lane w of t, so both are put back from the constant; the
        // same goes for the stop.
        output.m_MotionStartX.s = constant.m_MotionStartX.s;
        output.m_MotionStartX.t.w = constant.m_MotionStartX.t.w;
        output.m_MotionStopX = frames.m_StopFrame;
        output.m_MotionStopX.s = constant.m_MotionStopX.s;
        output.m_MotionStopX.t.w = constant.m_MotionStopX.t.w;
        output.m_DeltaX = ClipMotionDelta(frames, input, previousU, currentU, previousFrame, currentFrame);
    }
}
