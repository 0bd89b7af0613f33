/*
 * Evaluates one avatar for a step: state machines first, then the controller's layers of blended
 * clips, then the root motion that moves the avatar. EvaluateStateMachines fills the outputs that
 * EvaluateLayer reads, so it has to run before EvaluateAvatarLayers, whose motion delta
 * EvaluateRootMotion then applies. Within a layer, each clip becomes one entry in a shared
 * blending workspace, and the entries are mixed into a layer pose that is merged onto the output.
 * The node mask ties the steps together: its words record which pose components clips drove, which
 * were written during the evaluation, and which nodes the current layer may touch.
 */
#include "Runtime/Tarvel/evaluation/AvatarEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"
#include "Runtime/Tarvel/skeleton/SkeletonBlend.h"

namespace tarvel
{
    namespace
    {
        // Bit c stands for float c of an xform read as 12 consecutive floats: translation 0-2,
        // rotation 4-7, scale 8-10. The w lanes of translation and scale, 3 and 11, have no bit.
        const uint32_t kDrivenBits = 0x7u | (0x7Fu << 4);             // components 0-2 and 4-10
        // Each bit sits 12 above its driven counterpart. Driven bits are cleared before every
        // clip, while these last for the whole evaluation, so EvaluateRootMotion can still test
        // them at the end.
        const uint32_t kWrittenBits = (0x7u << 12) | (0x7Fu << 16);    // components 12-14 and 16-22
        const uint32_t kLayerMaskBit = 1u << 24;
        const uint32_t kLayerDrivesBit = 1u << 25;
        const int kGravityWeightName = 43;

        float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
        // Raises the magnitude to w and puts the sign back, because pow of a negative base with a
        // fractional exponent is NaN. For example, -4 with w 0.5 gives -2.
        float4 PowAbs(const float4& s, float w)
        {
            return F4(SignOf(s.x) * std::pow(std::fabs(s.x), w), SignOf(s.y) * std::pow(std::fabs(s.y), w),
                      SignOf(s.z) * std::pow(std::fabs(s.z), w), SignOf(s.w) * std::pow(std::fabs(s.w), w));
        }
        xform Identity() { return xform(); }
        // The weight is not clamped, so values outside 0 to 1 extrapolate.
        float4 Lerp(const float4& a, const float4& b, float w) { return a + (b - a) * w; }
        // Component indexes in the mask and the curve tables rely on t, q and s lying one after
        // another, four floats each, starting at t.x.
        float* Floats(xform& x) { return &x.t.x; }
        const float* Floats(const xform& x) { return &x.t.x; }

        bool HasRootMotion(const AvatarConstant& avatar) { return avatar.IsHuman() || avatar.m_RootMotionBoneIndex != -1; }

        // The angular speed of a rotation: the length of twice the per-axis half angles.
        float RotationSpeed(const float4& q, float deltaTime)
        {
            // Dividing by q.w gives q and -q the same speed, as they are the same rotation. When
            // q.w is 0 and an axis is not, atan of infinity gives a half angle of pi/2, so that
            // axis counts as pi.
            float4 a = F4(2.0f * std::atan(q.x / q.w), 2.0f * std::atan(q.y / q.w), 2.0f * std::atan(q.z / q.w), 0.0f);
            return Length4(a) / deltaTime;
        }

        // Fills floats of x whose bit is clear from the default, and normalizes the rotation.
        void CompleteFromDefault(xform& x, const xform& d, NodeMaskWord word)
        {
            // A clip may drive just some components of a node. If only float 5 has a curve, the
            // other rotation floats come from the default, and the mix is no longer of unit
            // length, hence the normalization at the end.
            float* f = Floats(x);
            const float* g = Floats(d);
            // Float 3 is copied whatever the mask says, and float 11 after the loop, since neither
            // can be driven.
            for (uint32_t c = 0; c < 11; ++c)
                if (c == 3 || (word & (1u << c)) == 0)
                    f[c] = g[c];
            f[11] = g[11];
            x.q = Normalize4(x.q);
        }

        // Moves the generic root placement onto the root motion bone; node 0 stays identity.
        void PlaceRootMotionBone(const Skeleton& skeleton, SkeletonPose& pose, SkeletonPose& global, int32_t bone, const xform& motion)
        {
            // The first pass records where the bone stands before the motion is put in node 0. The
            // second starts at bone - 1, so that recorded entry survives while the ancestors are
            // recomputed with the motion. The bone's local transform is then derived from both,
            // which takes the motion out of it. The bone must be at least 1, and global is scratch
            // that gets overwritten.
            SkeletonPoseComputeGlobalChain(skeleton, pose, global, bone, 0);
            pose.m_X.Get()[0] = motion;
            SkeletonPoseComputeGlobalChain(skeleton, pose, global, bone - 1, 0);
            SkeletonPoseComputeLocalChain(skeleton, global, pose, bone, bone);
            pose.m_X.Get()[0] = Identity();
        }

        float ClipCurveValue(const ClipMuscleOutput& output, uint32_t curve)
        {
            return output.m_Values->m_Values->GetFloat(curve);
        }
    }

    // Weighting b toward identity first means w = 0 leaves a unchanged and w = 1 applies b in
    // full.
    xform xformAdditiveBlend(const xform& a, const xform& b, float w) { return xformMul(a, xformPoseWeight(b, w)); }

    xform xformWeightedSum(const xform* xs, const float* weights, uint32_t count)
    {
        // Starts from neutral values for each operation: zero for the translation and rotation
        // sums, one for the scale product.
        xform r;
        r.t = F4(0.0f);
        r.q = F4(0.0f);
        r.s = F4(1.0f);
        float sum = 0;
        for (uint32_t k = 0; k < count; ++k)
        {
            float w = weights[k];
            r.t = r.t + xs[k].t * w;
            // Flipping a quaternion that points away from the running sum keeps q and -q from
            // cancelling out. The first one meets a zero sum, so its dot is 0 and it is taken as
            // it is.
            r.q = r.q + xs[k].q * (Dot4(r.q, xs[k].q) < 0 ? -w : w);
            // Scales mix as a product of powers: 4 and 1 at weights 0.5 each give 2, not 2.5.
            r.s = r.s * PowAbs(xs[k].s, w);
            sum += w;
        }
        // Weight missing from a total of 1 goes to the identity rotation. With weights 0.3 and
        // 0.2, 0.5 is added to q.w, which pulls the result toward no rotation. With count 0 this
        // yields the identity and avoids normalizing a zero quaternion. A sum above 1 adds
        // nothing.
        r.q.w += std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
        r.q = Normalize4(r.q);
        return r;
    }

    // Puts the float values flagged as additional back to their defaults. Layers accumulate onto
    // these values, so without the reset one evaluation's result would carry into the next. Values
    // of other types, and those not flagged, keep their contents.
    void ResetAdditionalValues(ValueArray& values, const ValueArrayConstant& constant, const ValueArray& defaults, const bool* isAdditional)
    {
        if (isAdditional == nullptr)
            return;
        const ValueConstant* entries = constant.m_ValueArray.Get();
        for (uint32_t i = 0; i < constant.m_Count; ++i)
            if (isAdditional[i] && entries[i].m_Type == kFloatType)
                values.SetFloat(entries[i].m_Index, defaults.GetFloat(entries[i].m_Index));
    }

    void EvaluateStateMachines(const AvatarConstant&, const AvatarInput& input, AvatarOutput&, AvatarMemory& memory,
                               AvatarWorkspace& workspace, const ControllerConstant* controller)
    {
        if (controller == nullptr)
            return;
        // Cleared before the loop, then set if the current or next state of any machine asks for
        // it, so one machine is enough to turn it on.
        workspace.m_IKOnFeet = false;
        ControllerMemory* controllerMemory = memory.m_ControllerMemory.IsNull() ? nullptr : memory.m_ControllerMemory.Get();
        ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
        if (controllerMemory == nullptr || controllerWorkspace == nullptr || controllerMemory->m_StateMachineMemory.IsNull())
            return;
        // The constant and the memory each carry a count; the smaller one keeps both arrays in
        // range.
        const uint32_t machines = std::min(controller->m_StateMachineCount, controllerMemory->m_StateMachineCount);
        float* weights = controllerWorkspace->m_MotionSetWeights;
        const float* layerWeights = controllerMemory->m_LayerWeights.Get();
        for (uint32_t i = 0; i < machines; ++i)
        {
            const StateMachineConstant& machine = controller->GetStateMachine(i);
            for (uint32_t j = 0; j < controller->m_LayerCount; ++j)
            {
                const HumanLayerConstant& layer = controller->GetLayer(j);
                if (layer.m_StateMachineIndex != i)
                    continue;
                uint32_t k = layer.m_StateMachineMotionSetIndex;
                // Slot 0 is the machine's own motion set and has full weight. A synced layer uses
                // a higher slot and counts only if it is set to affect timing, with its layer
                // weight; otherwise it gets 0. The array is shared by the machines, so the weights
                // are written again before each one is evaluated.
                weights[k] = k == 0 ? 1.0f : (layer.m_SyncedLayerAffectsTiming ? layerWeights[j] : 0.0f);
            }
            StateMachineInput smInput;
            smInput.m_DeltaTime = input.m_DeltaTime;
            smInput.m_Values = controllerMemory->m_Values.Get();
            smInput.m_MotionSetWeights = weights;
            // A forced time reaches machine 0 only; the others advance by the delta time.
            smInput.m_UseAbsoluteTime = i == 0 && input.m_ForceStateTime;
            smInput.m_AbsoluteTime = i == 0 ? input.m_ForcedNormalizedTime : 0.0f;
            StateMachineWorkspace& smWorkspace = *controllerWorkspace->m_StateMachineWorkspace[i];
            smWorkspace.m_Values = controller->m_Values.Get();
            StateMachineOutput& smOutput = *controllerWorkspace->m_StateMachineOutput[i];
            EvaluateStateMachine(machine, smInput, smOutput, *controllerMemory->m_StateMachineMemory.Get()[i].Get(), smWorkspace);
            if ((smOutput.m_Current != nullptr && smOutput.m_Current->m_IKOnFeet) || (smOutput.m_Next != nullptr && smOutput.m_Next->m_IKOnFeet))
                workspace.m_IKOnFeet = true;
        }
    }

    // Turns one clip's evaluated curves into a full local pose in target. It writes curve values,
    // fills the gaps from the default pose, takes the root motion out of the root motion bone, and
    // last spreads the loop mismatch over the cycle. The caller must have cleared the driven bits
    // in mask, or components left by an earlier clip would pass as driven.
    void EvaluateLayerClips(const AvatarConstant& avatar, SkeletonPose& target, SkeletonPose& workspacePose, NodeMaskWord* mask,
                            SkeletonPose& loopStartPose, SkeletonPose& loopStopPose, const SkeletonPose& defaultPose,
                            const ClipMuscleConstant& clip, const ClipMuscleOutput& clipOutput, const int32_t* curveTable)
    {
        const Clip& curves = *clip.m_Clip.Get();
        const uint32_t curveCount = GetClipCurveCount(curves);
        const bool loopBlend = clip.m_LoopBlend;
        const ValueDelta* deltas = clip.m_ValueArrayDelta.IsNull() ? nullptr : clip.m_ValueArrayDelta.Get();
        xform* x = target.m_X.Get();
        xform* start = loopStartPose.m_X.Get();
        xform* stop = loopStopPose.m_X.Get();
        const uint32_t nodes = target.m_Count;
        if (curveTable != nullptr)
        {
            for (uint32_t c = 0; c < curveCount; ++c)
            {
                // The table holds two ints per curve, the node and then the component. Curves with
                // no valid node, or aimed at component 3 or above 10, do not feed the skeleton and
                // are skipped.
                int32_t node = curveTable[2 * c];
                int32_t component = curveTable[2 * c + 1];
                if (node < 0 || uint32_t(node) >= nodes || component < 0 || component > 10 || component == 3)
                    continue;
                // Marks the component as driven and as written: component 5, for example, sets
                // bits 5 and 17.
                mask[node] |= (1u << component) | (1u << (component + 12)) | kLayerDrivesBit;
                Floats(x[node])[component] = ClipCurveValue(clipOutput, c);
                if (loopBlend && deltas != nullptr && c < clip.m_ValueArrayDeltaCount)
                {
                    // Records the curve's values at both ends of the loop, so the two poses can be
                    // compared node by node below.
                    Floats(start[node])[component] = deltas[c].m_Start;
                    Floats(stop[node])[component] = deltas[c].m_Stop;
                }
            }
        }

        const xform* d = defaultPose.m_X.Get();
        for (uint32_t i = 0; i < nodes; ++i)
        {
            // Nodes before the root motion bone lose their driven bits and so take the default
            // pose in full; their clip motion does not reach the pose. With index -1 no node is
            // affected. The written bits stay set.
            if (int32_t(i) < avatar.m_RootMotionBoneIndex)
                mask[i] &= ~kDrivenBits;
            CompleteFromDefault(x[i], d[i], mask[i]);
            if (loopBlend)
            {
                // The end poses are completed with the same mask, so undriven components match in
                // both and add no loop correction.
                CompleteFromDefault(start[i], d[i], mask[i]);
                CompleteFromDefault(stop[i], d[i], mask[i]);
            }
        }

        const int32_t r = avatar.m_RootMotionBoneIndex;
        // Placement rebuilds the bone relative to its ancestors, so bone 0, which has none, is
        // left out, as is an index of -1.
        if (r >= 1 && uint32_t(r) < nodes)
        {
            const Skeleton& skeleton = *avatar.m_Skeleton.Get();
            PlaceRootMotionBone(skeleton, target, workspacePose, r, clipOutput.m_MotionX);
            PlaceRootMotionBone(skeleton, loopStartPose, workspacePose, r, clipOutput.m_MotionStartX);
            PlaceRootMotionBone(skeleton, loopStopPose, workspacePose, r, clipOutput.m_MotionStopX);
        }

        if (loopBlend && nodes != 0)
        {
            // The correction grows with the normalized time: nothing at 0, the full difference at
            // 1, where the pose at the loop's stop lands on its start. With start 0 and stop 0.2,
            // a translation is shifted by -0.1 at u = 0.5 and by -0.2 at u = 1.
            const float u = clipOutput.m_NormalizedTime;
            for (uint32_t i = 0; i < nodes; ++i)
            {
                if (mask[i] & 0x7u)
                    x[i].t = x[i].t + (start[i].t - stop[i].t) * u;
                if (mask[i] & (0xFu << 4))
                {
                    // Rotation that leads from the stop to the start. Scaling x, y and z by u and
                    // normalizing again applies part of it; at u = 1 it is whole, and stop times
                    // this gives exactly start.
                    float4 q = QuatMul(QuatConj(stop[i].q), start[i].q);
                    float4 weighted = Normalize4(F4(q.x * u, q.y * u, q.z * u, q.w));
                    x[i].q = Normalize4(QuatMul(x[i].q, weighted));
                }
                if (mask[i] & (0x7u << 8))
                {
                    const float4& a = start[i].s;
                    const float4& b = stop[i].s;
                    // Scale is corrected by a ratio, not a difference: start 1 and stop 4 at u =
                    // 0.5 multiply by 0.5, and at u = 1 by 0.25.
                    x[i].s = x[i].s * F4(std::pow(a.x / b.x, u), std::pow(a.y / b.y, u), std::pow(a.z / b.z, u), std::pow(a.w / b.w, u));
                }
            }
        }
    }

    // Gathers up to E.m_EntryCount weighted entries, from the clips of the current and next states
    // or from a stored snapshot, and mixes them into out. It then raises the foot speeds and may
    // refresh the snapshot. Additional values go to the controller workspace rather than to out,
    // and the caller merges them from there.
    void EvaluateLayer(uint32_t i, const AvatarConstant& avatar, const AvatarInput& input, LayerOutput& out, AvatarMemory& memory,
                       AvatarWorkspace& workspace, const ControllerConstant& controller, const LayerMotionInfo& motionInfo,
                       const LayerClipMemory& clipMemory)
    {
        const HumanLayerConstant& layer = controller.GetLayer(i);
        const uint32_t s = layer.m_StateMachineIndex;
        const uint32_t k = layer.m_StateMachineMotionSetIndex;
        ControllerMemory& controllerMemory = *memory.m_ControllerMemory.Get();
        ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
        const StateMachineConstant& machine = controller.GetStateMachine(s);
        StateMachineMemory& M = *controllerMemory.m_StateMachineMemory.Get()[s].Get();
        const StateMachineOutput& O = *cw.m_StateMachineOutput[s];
        LayerBlendingWorkspace& E = *cw.m_LayerBlending;
        BlendingState& G = controllerMemory.m_InteruptedTransitionsBlendingStateArray.Get()[i];
        const bool human = avatar.IsHuman();
        const bool additive = layer.m_LayerBlendingMode == 1;
        const uint32_t nodes = avatar.m_Skeleton->m_Count;
        const SkeletonPose& defaultPose = *avatar.m_SkeletonPose.Get();
        const ValueArrayConstant* controllerValues = controller.m_Values.Get();
        const float b = O.m_BlendFactor;

        ClipMuscleInput clipInput;
        // Indexes outside 0 to 5 go to the nearest end, so -1 becomes 0 and 9 becomes 5.
        clipInput.m_TargetIndex = std::min(std::max(input.m_TargetIndex, 0), 5);
        clipInput.m_TargetTime = input.m_TargetNormalizedTime;

        uint32_t n = 0;
        // Evaluates the clips of one state's motion set and appends an entry for each. n is shared
        // between calls, so the next state's entries follow the current state's. A null state, or
        // a set index the state does not have, adds nothing.
        auto addLeaves = [&](const StateBlendOutput* state, float stateWeight) {
            if (state == nullptr || k >= state->m_MotionSetCount || motionInfo.m_Motions == nullptr || i >= motionInfo.m_LayerCount)
                return;
            const MotionSetLeaves& leaves = state->m_MotionSets[k];
            LayerMotion* motions = motionInfo.m_Motions[i];
            ClipMuscleOutput** outputs = cw.m_LayerClipOutputs != nullptr ? cw.m_LayerClipOutputs[i] : nullptr;
            ClipMuscleMemory** memories = clipMemory.m_ClipMemories != nullptr && i < clipMemory.m_LayerCount ? clipMemory.m_ClipMemories[i] : nullptr;
            if (motions == nullptr || outputs == nullptr || memories == nullptr)
                return;
            for (uint32_t l = 0; l < leaves.m_Count && n < E.m_EntryCount; ++l)
            {
                // The slot indexes this layer's motions, clip outputs and clip memories alike. A
                // negative one marks a leaf without a clip.
                int32_t slot = leaves.m_ClipSlots[l];
                if (slot < 0)
                    continue;
                const ClipMuscleConstant* clip = motions[slot].m_Clip;
                ClipMuscleOutput* clipOutput = outputs[slot];
                ClipMuscleMemory* clipMem = memories[slot];
                if (clip == nullptr || clipOutput == nullptr || clipMem == nullptr)
                    continue;
                clipInput.m_Time = state->m_NormalizedTime;
                clipInput.m_PreviousTime = state->m_PreviousNormalizedTime;
                clipInput.m_Reverse = leaves.m_Reverse[l];
                clipInput.m_Mirror = leaves.m_Mirror[l];
                clipInput.m_CycleOffset = leaves.m_CycleOffsets[l];
                if (human)
                    EvaluateClipMuscle(*clip, clipInput, *clipOutput, *clipMem);
                else
                {
                    EvaluateClipMotion(*clip, clipInput, *clipOutput, *clipMem);
                    EvaluateClipValues(*clip, clipInput, *clipOutput, *clipMem);
                }
                // Drops what the previous clip drove, so undriven components of this clip come
                // from the default pose. The written bits are left to add up. After the loop, the
                // driven bits describe the last clip evaluated.
                for (uint32_t j = 0; j < nodes; ++j)
                    workspace.m_NodeMask[j] &= ~kDrivenBits;
                SkeletonPose& entryPose = *E.m_SkeletonPoses[n];
                // The workspace skeleton pose serves here as scratch for global transforms.
                EvaluateLayerClips(avatar, entryPose, *workspace.m_SkeletonPose, workspace.m_NodeMask, *workspace.m_LoopStartPose,
                                   *workspace.m_LoopStopPose, defaultPose, *clip, *clipOutput,
                                   clipMem->m_ClipMemory != nullptr ? clipMem->m_ClipMemory->m_Bindings : nullptr);
                // With a blend factor of 0.25, a leaf of weight 0.4 in the current state enters at
                // 0.75 * 0.4 = 0.3.
                E.m_Weights[n] = stateWeight * leaves.m_Weights[l];
                const Clip& curves = *clip->m_Clip.Get();
                E.m_ValueConstants[n] = curves.m_Binding.IsNull() ? nullptr : curves.m_Binding.Get();
                E.m_ValueArrays[n] = clipOutput->m_Values->m_Values;
                E.m_AdditionalCurveCounts[n] = clip->m_AdditionalCurveIndexCount;
                E.m_AdditionalCurveIndexArrays[n] = clip->m_AdditionalCurveIndexArray.IsNull() ? nullptr
                    : const_cast<int32_t*>(clip->m_AdditionalCurveIndexArray.Get());
                // An additive layer needs offsets from a reference pose rather than absolute
                // transforms. Without a reference the pose stays absolute.
                if (additive && clipMem->m_SkeletonPose != nullptr)
                    SkeletonPoseDifference(entryPose, entryPose, *clipMem->m_SkeletonPose);
                E.m_MotionDeltas[n] = clipOutput->m_DeltaX;
                // A clip that animates the gravity weight supplies it by curve. Otherwise the
                // weight is 1 when the avatar has root motion and the clip loop-blends its
                // vertical position, and 0 in other cases.
                int32_t gravity = FindValueIndex(E.m_ValueConstants[n], GetNameId(kGravityWeightName));
                if (gravity != -1)
                    E.m_GravityWeights[n] = E.m_ValueArrays[n]->GetFloat(E.m_ValueConstants[n]->m_ValueArray.Get()[gravity].m_Index);
                else
                    E.m_GravityWeights[n] = HasRootMotion(avatar) && clip->m_LoopBlendPositionY ? 1.0f : 0.0f;
                if (human)
                {
                    // The entry's human pose is the clip output's own, made relative in place.
                    E.m_HumanPoses[n] = &clipOutput->m_Pose;
                    HumanPose& entryHuman = clipOutput->m_Pose;
                    if (additive && clipMem->m_Pose != nullptr)
                        HumanPoseSub(entryHuman, entryHuman, *clipMem->m_Pose);
                    E.m_Targets[n] = clipOutput->m_TargetX;
                    E.m_PrevLeftFeet[n] = clipOutput->m_PrevLeftFootX;
                    E.m_PrevRightFeet[n] = clipOutput->m_PrevRightFootX;
                }
                ++n;
            }
        };

        // After an interruption the blend starts from the stored snapshot, which takes the current
        // state's place as entry 0 with its weight 1 - b. If the snapshot buffers are absent or
        // there is no room for an entry, the current state's clips are used as usual.
        if (M.m_InInterruptedTransition && !G.m_SkeletonPose.IsNull() && (!human || !G.m_Pose.IsNull()) && E.m_EntryCount != 0)
        {
            E.m_Weights[0] = 1.0f - b;
            // SkeletonPoseCopy takes the source first, whereas HumanPoseCopy takes the destination
            // first.
            SkeletonPoseCopy(*G.m_SkeletonPose.Get(), *E.m_SkeletonPoses[0]);
            E.m_ValueArrays[0] = G.m_AdditionalValue.IsNull() ? nullptr : G.m_AdditionalValue.Get();
            E.m_ValueConstants[0] = controllerValues;
            E.m_AdditionalCurveCounts[0] = G.m_AdditionalValueCount;
            E.m_AdditionalCurveIndexArrays[0] = G.m_AdditionalValueIndexArray.IsNull() ? nullptr : G.m_AdditionalValueIndexArray.Get();
            // Restores whole mask words, including the bits for the layer mask, for as many nodes
            // as both arrays hold.
            if (!G.m_SkeletonPoseMask.IsNull())
                std::memcpy(workspace.m_NodeMask, G.m_SkeletonPoseMask.Get(), sizeof(NodeMaskWord) * std::min(nodes, G.m_SkeletonPoseMaskCount));
            // A frozen pose does not travel, so the motion of the blend comes only from the next
            // state.
            E.m_MotionDeltas[0] = Identity();
            E.m_GravityWeights[0] = G.m_GravityWeight;
            if (human)
            {
                E.m_HumanPoses[0] = G.m_Pose.Get();
                E.m_Targets[0] = G.m_TargetX;
                E.m_PrevLeftFeet[0] = G.m_PrevLeftFootX;
                E.m_PrevRightFeet[0] = G.m_PrevRightFootX;
                out.m_TargetX = G.m_TargetX;
            }
            n = 1;
        }
        else
        {
            addLeaves(O.m_Current, 1.0f - b);
            // Has to run before the next state's entries are added, so that the target comes from
            // the current state's clips alone. With no entries it keeps its initial value.
            if (human)
                out.m_TargetX = n == 1 ? E.m_Targets[0] : (n >= 2 ? xformWeightedSum(E.m_Targets, E.m_Weights, n) : out.m_TargetX);
        }
        addLeaves(O.m_Next, b);

        out.m_GravityWeight = 0;
        // In EvaluateAvatarLayers this is the same buffer the clips use as scratch, so it may be
        // written only after the last clip has been evaluated.
        SkeletonPose& layerPose = *out.m_SkeletonPose;
        if (n >= 2)
        {
            SkeletonPoseBlend(layerPose, E.m_SkeletonPoses, E.m_Weights, n);
            ValueArrayBlend(E.m_ValueConstants, E.m_ValueArrays, E.m_Weights, int32_t(n), *controllerValues, *controller.m_DefaultValues.Get(),
                            *cw.m_Values, cw.m_ValueWeights);
            out.m_DX = xformWeightedSum(E.m_MotionDeltas, E.m_Weights, n);
            float sum = 0, weighted = 0;
            for (uint32_t e = 0; e < n; ++e)
            {
                sum += E.m_Weights[e];
                weighted += E.m_Weights[e] * E.m_GravityWeights[e];
            }
            // Divided by the total weight, so a shortfall does not lower it: gravity weights 1 and
            // 0 at blend weights 0.3 each give 0.5. A zero total gives 0.
            out.m_GravityWeight = sum > 0 ? weighted / sum : 0.0f;
            if (human && out.m_Pose != nullptr)
            {
                HumanPoseBlend(*out.m_Pose, E.m_HumanPoses, E.m_Weights, n);
                out.m_PrevLeftFootX = xformWeightedSum(E.m_PrevLeftFeet, E.m_Weights, n);
                out.m_PrevRightFootX = xformWeightedSum(E.m_PrevRightFeet, E.m_Weights, n);
            }
        }
        else if (n == 1)
        {
            // A lone entry is copied whole and its weight is not applied, even when it is below 1.
            SkeletonPoseCopy(*E.m_SkeletonPoses[0], layerPose);
            if (E.m_ValueArrays[0] != nullptr)
                ValueArrayCopyById(E.m_ValueConstants[0], *E.m_ValueArrays[0], E.m_AdditionalCurveIndexArrays[0], int32_t(E.m_AdditionalCurveCounts[0]),
                                   controllerValues, *cw.m_Values, cw.m_ValueWeights);
            out.m_DX = E.m_MotionDeltas[0];
            out.m_GravityWeight = E.m_GravityWeights[0];
            if (human && out.m_Pose != nullptr)
            {
                HumanPoseCopy(*out.m_Pose, *E.m_HumanPoses[0], false);
                out.m_PrevLeftFootX = E.m_PrevLeftFeet[0];
                out.m_PrevRightFootX = E.m_PrevRightFeet[0];
            }
        }
        else
        {
            // With nothing to play, the layer falls back to the default pose with cleared muscles,
            // and the motion delta keeps its initial value.
            SkeletonPoseCopy(defaultPose, layerPose);
            if (human && out.m_Pose != nullptr)
                HumanPoseClearMuscles(*out.m_Pose);
        }

        // The speeds divide by the delta time, so a zero step is skipped and leaves them as they
        // were.
        if (human && input.m_DeltaTime != 0 && n > 0)
        {
            float4& speeds = workspace.m_FootSpeeds;
            for (uint32_t e = 0; e < n; ++e)
            {
                const HumanPose& pose = *E.m_HumanPoses[e];
                xform inverseDelta = xformInverse(E.m_MotionDeltas[e]);
                const xform* previous[2] = { &E.m_PrevLeftFeet[e], &E.m_PrevRightFeet[e] };
                for (int foot = 0; foot < 2; ++foot)
                {
                    // Moves the previous foot position into the root space of this step, so a
                    // planted foot measures as still. If the root moves 0.1 forward and the foot
                    // was at 0.3, the reference is 0.2; a goal at 0.2 then gives speed 0.
                    xform reference = xformMul(inverseDelta, *previous[foot]);
                    const xform& goal = pose.m_GoalArray[foot].m_X;
                    float4 d = goal.t - reference.t;
                    d.w = 0;
                    float translation = Length4(d) / input.m_DeltaTime;
                    float rotation = RotationSpeed(QuatMul(QuatConj(reference.q), goal.q), input.m_DeltaTime);
                    // Left foot translation and rotation speed go in x and y, the right foot's in
                    // z and w. The maximum is kept over the entries and over the layers evaluated
                    // so far.
                    float* lanes = &speeds.x + 2 * foot;
                    lanes[0] = std::max(lanes[0], translation);
                    lanes[1] = std::max(lanes[1], rotation);
                }
            }
        }

        // Refreshes the snapshot on each evaluation of a transition that can be interrupted, so
        // that an interruption can start from the latest pose. This comes last because entry 0 may
        // still point at the snapshot's values and human pose while the blend reads them.
        if (M.m_InTransition && !IsCurrentTransitionAtomic(machine, M) && !G.m_SkeletonPose.IsNull())
        {
            SkeletonPoseCopy(layerPose, *G.m_SkeletonPose.Get());
            if (!G.m_SkeletonPoseMask.IsNull())
                std::memcpy(G.m_SkeletonPoseMask.Get(), workspace.m_NodeMask, sizeof(NodeMaskWord) * std::min(nodes, G.m_SkeletonPoseMaskCount));
            if (!G.m_AdditionalValue.IsNull())
                ValueArrayCopy(*cw.m_Values, *G.m_AdditionalValue.Get());
            if (!G.m_AdditionalValueIndexArray.IsNull() && controllerValues != nullptr)
            {
                // Lists the controller values that received weight, packed at the front and padded
                // with -1: weights 0, 1 and 0.5 give 1, 2, -1 and a count of 2. The array needs
                // room for every controller value. On restore, the indexes are read against the
                // same controller values.
                int32_t* indexes = G.m_AdditionalValueIndexArray.Get();
                const uint32_t count = controllerValues->m_Count;
                uint32_t used = 0;
                for (uint32_t j = 0; j < count; ++j)
                    if (cw.m_ValueWeights[j] > 0)
                        indexes[used++] = int32_t(j);
                for (uint32_t j = used; j < count; ++j)
                    indexes[j] = -1;
                G.m_AdditionalValueCount = used;
            }
            G.m_GravityWeight = out.m_GravityWeight;
            if (human && !G.m_Pose.IsNull() && out.m_Pose != nullptr)
            {
                HumanPoseCopy(*G.m_Pose.Get(), *out.m_Pose, false);
                G.m_TargetX = out.m_TargetX;
                G.m_PrevLeftFootX = out.m_PrevLeftFootX;
                G.m_PrevRightFootX = out.m_PrevRightFootX;
            }
        }
    }

    void EvaluateAvatarLayers(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                              AvatarWorkspace& workspace, const ControllerConstant* controller, const LayerMotionInfo& motionInfo,
                              const LayerClipMemory& clipMemory)
    {
        // Results are reset before the early returns, so an avatar without a controller reports no
        // motion instead of the previous step's.
        output.m_MotionX = Identity();
        output.m_TargetX = Identity();
        output.m_GravityWeight = 0;
        workspace.m_FootSpeeds = F4(0.0f);
        const uint32_t nodes = avatar.m_Skeleton->m_Count;
        NodeMaskWord* mask = workspace.m_NodeMask;
        // The written bits are cleared just here, once per evaluation, and then gather over all
        // the layers.
        for (uint32_t j = 0; j < nodes; ++j)
            mask[j] = (mask[j] & ~kWrittenBits) | kLayerMaskBit;

        ControllerMemory* controllerMemory = memory.m_ControllerMemory.IsNull() ? nullptr : memory.m_ControllerMemory.Get();
        if (controller == nullptr || controllerMemory == nullptr)
            return;
        const ValueArrayConstant* controllerValues = controller->m_Values.IsNull() ? nullptr : controller->m_Values.Get();
        ValueArray* parameters = controllerMemory->m_Values.IsNull() ? nullptr : controllerMemory->m_Values.Get();
        const bool* isAdditional = controllerMemory->m_IsAdditionalArray.IsNull() ? nullptr : controllerMemory->m_IsAdditionalArray.Get();
        // Runs even when there are no layers to evaluate, so additional values then rest at their
        // defaults.
        if (controllerValues != nullptr && parameters != nullptr && !controller->m_DefaultValues.IsNull())
            ResetAdditionalValues(*parameters, *controllerValues, *controller->m_DefaultValues.Get(), isAdditional);
        if (controllerMemory->m_StateMachineCount == 0 || controllerMemory->m_StateMachineMemory.IsNull() || controller->m_LayerCount == 0 ||
            workspace.m_ControllerWorkspace == nullptr || controllerValues == nullptr || parameters == nullptr)
            return;

        ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
        const bool human = avatar.IsHuman();
        const Human* humanConstant = human ? avatar.m_Human.Get() : nullptr;
        const int32_t rootBone = avatar.m_RootMotionBoneIndex;
        const float* layerWeights = controllerMemory->m_LayerWeights.Get();
        HumanPose layerPose;
        xform leftFootX, rightFootX;

        for (uint32_t i = 0; i < controller->m_LayerCount && i < controllerMemory->m_HumanLayerCount; ++i)
        {
            const HumanLayerConstant& layer = controller->GetLayer(i);
            const SkeletonMask* skeletonMask = controllerMemory->m_LayerSkeletonMask.IsNull() || controllerMemory->m_LayerSkeletonMask.Get()[i].IsNull()
                ? nullptr : controllerMemory->m_LayerSkeletonMask.Get()[i].Get();
            if (skeletonMask == nullptr)
            {
                for (uint32_t j = 0; j < nodes; ++j)
                    mask[j] |= kLayerMaskBit;
            }
            else
            {
                const SkeletonMaskElement* elements = skeletonMask->m_Data.Get();
                // Only listed nodes are changed; a node that is not in the list keeps the bit it
                // had.
                for (uint32_t e = 0; e < skeletonMask->m_Count; ++e)
                {
                    if (elements[e].m_Index >= nodes)
                        continue;
                    if (elements[e].m_Weight > 0)
                        mask[elements[e].m_Index] |= kLayerMaskBit;
                    else
                        mask[elements[e].m_Index] &= ~kLayerMaskBit;
                }
            }

            layerPose = HumanPose();
            LayerOutput layerOutput;
            layerOutput.m_Pose = &layerPose;
            layerOutput.m_SkeletonPose = workspace.m_SkeletonPose;

            const StateMachineMemory& machineMemory = *controllerMemory->m_StateMachineMemory.Get()[layer.m_StateMachineIndex].Get();
            const float autoWeight = layer.m_StateMachineMotionSetIndex < machineMemory.m_MotionSetCount
                ? machineMemory.m_MotionSetAutoWeightArray.Get()[layer.m_StateMachineMotionSetIndex] : 1.0f;
            // Combines the layer's own weight with the one its state machine computed for the
            // motion set: 0.5 and 0.8 give 0.4. A set index beyond the machine's range counts as
            // 1.
            const float w = layerWeights[i] * autoWeight;

            // Cleared per layer, so the bit tells which nodes the clips of this layer drive.
            for (uint32_t j = 0; j < nodes; ++j)
                mask[j] &= ~kLayerDrivesBit;
            EvaluateLayer(i, avatar, input, layerOutput, memory, workspace, *controller, motionInfo, clipMemory);

            const SkeletonPose& pose = *layerOutput.m_SkeletonPose;
            if (i == 0)
            {
                // The first layer is the base: it is copied in where its mask allows, at full
                // strength, and w is not used for it.
                SkeletonPoseCopyMasked(pose, *output.m_SkeletonPose, mask);
                ValueArrayLerp(*controllerValues, *parameters, *cw.m_Values, 1.0f, cw.m_ValueWeights, isAdditional);
                output.m_MotionX = layerOutput.m_DX;
                output.m_GravityWeight = layerOutput.m_GravityWeight;
                if (human)
                {
                    // Two human poses are kept. The full pose takes all blended layers, the body
                    // pose only those whose mask includes bit 0.
                    HumanPoseCopyMasked(output.m_BodyPose, layerPose, layer.m_BodyMask);
                    HumanPoseCopyMasked(output.m_Pose, layerPose, layer.m_BodyMask);
                    output.m_TargetX = layerOutput.m_TargetX;
                    // Without its mask bit, a foot keeps the default transform set before the
                    // loop.
                    if (HumanPoseMaskBit(layer.m_BodyMask, 53))
                        leftFootX = layerOutput.m_PrevLeftFootX;
                    if (HumanPoseMaskBit(layer.m_BodyMask, 54))
                        rightFootX = layerOutput.m_PrevRightFootX;
                }
                continue;
            }
            // Checked after the layer was evaluated, so clip memories, snapshots and foot speeds
            // still advance at zero weight. The negated form also skips a NaN weight.
            if (!(w > 0))
                continue;

            const bool additive = layer.m_LayerBlendingMode != 0;
            ValueArrayAdd(*controllerValues, *parameters, *cw.m_Values, w, cw.m_ValueWeights, isAdditional);
            if (additive)
                SkeletonPoseBlendAdditive(*output.m_SkeletonPose, pose, F4(w), mask);
            else
                SkeletonPoseBlendOverride(*output.m_SkeletonPose, pose, F4(w), mask);
            // Applies motion and gravity weight by the same rule as the pose. With gravity weight
            // 1 so far, 0 in the layer and w = 0.25, an override gives 0.75 and an additive layer
            // leaves 1.
            auto blendMotion = [&]() {
                output.m_MotionX = additive ? xformAdditiveBlend(output.m_MotionX, layerOutput.m_DX, w)
                                            : xformPoseLerp(output.m_MotionX, layerOutput.m_DX, w);
                output.m_GravityWeight = additive ? output.m_GravityWeight + w * layerOutput.m_GravityWeight
                                                  : output.m_GravityWeight + (layerOutput.m_GravityWeight - output.m_GravityWeight) * w;
            };
            if (human)
            {
                // Works on a copy, as the layer constant must stay unchanged. Mask bits 57 and 58
                // are bits 25 and 26 of the second 32-bit word.
                HumanPoseMask bodyMask = layer.m_BodyMask;
                // Fingers of a missing hand are never blended above the base layer.
                if (!humanConstant->m_HasLeftHand)
                    bodyMask.word1 &= ~(1u << (57 - 32));
                if (!humanConstant->m_HasRightHand)
                    bodyMask.word1 &= ~(1u << (58 - 32));
                if (additive)
                    HumanPoseBlendAdditive(output.m_Pose, layerPose, w, bodyMask);
                else
                    HumanPoseBlendOverride(output.m_Pose, layerPose, w, bodyMask);
                // Only a layer that includes bit 0 may change the body pose, the motion and the
                // previous foot positions. A layer masked to the arms, say, leaves the avatar's
                // path alone.
                if (HumanPoseMaskBit(bodyMask, 0))
                {
                    if (additive)
                        HumanPoseBlendAdditive(output.m_BodyPose, layerPose, w, bodyMask);
                    else
                        HumanPoseBlendOverride(output.m_BodyPose, layerPose, w, bodyMask);
                    blendMotion();
                    if (HumanPoseMaskHasLegs(bodyMask))
                    {
                        leftFootX = additive ? xformAdditiveBlend(leftFootX, layerOutput.m_PrevLeftFootX, w)
                                             : xformPoseLerp(leftFootX, layerOutput.m_PrevLeftFootX, w);
                        rightFootX = additive ? xformAdditiveBlend(rightFootX, layerOutput.m_PrevRightFootX, w)
                                              : xformPoseLerp(rightFootX, layerOutput.m_PrevRightFootX, w);
                    }
                }
            }
            else if (rootBone != -1 && uint32_t(rootBone) < nodes && (mask[rootBone] & kDrivenBits) != 0 && (mask[rootBone] & kLayerMaskBit) != 0)
                blendMotion();
        }

        if (!human)
            return;
        // Keeps the pivot between the feet from sliding. The gap between the stored pivot and the
        // clips' previous foot positions is turned into the motion's space and added to it. Height
        // is ignored, and a feet pivot weight of 0 turns this off. The first evaluation has no
        // stored pivot, and the block must precede the updates below because it needs the last
        // step's pivot and weight.
        if (!memory.m_FirstEval)
        {
            float4 p = Lerp(leftFootX.t, rightFootX.t, memory.m_PivotWeight);
            float4 d = memory.m_Pivot - p;
            d.y = 0;
            d.w = 0;
            float4 shift = QuatMulVec(output.m_MotionX.q, output.m_MotionX.s * (d * input.m_FeetPivotWeight));
            output.m_MotionX.t = output.m_MotionX.t + F4(shift.x, shift.y, shift.z, 0.0f);
        }
        const float4& speeds = workspace.m_FootSpeeds;
        // Leans toward the slower foot, with 0 for the left and 1 for the right. A still left foot
        // and a right foot at speed 1.5 give 0.25 / 2 = 0.125. The constants prevent a division by
        // zero and yield 0.5 when both are still.
        memory.m_PivotWeight = (speeds.x + 0.25f) / (speeds.x + speeds.z + 0.5f);
        const float clamped = std::min(std::max(memory.m_PivotWeight, 0.0f), 1.0f);
        memory.m_Pivot = Lerp(output.m_Pose.m_GoalArray[0].m_X.t, output.m_Pose.m_GoalArray[1].m_X.t, clamped);
        // Human motion is stored unscaled, so its translation is multiplied by the human's scale.
        // This only computes where the body will be; m_AvatarX itself is advanced in
        // EvaluateRootMotion.
        xform delta = output.m_MotionX;
        delta.t = delta.t * humanConstant->m_Scale;
        workspace.m_BodyX = xformMul(memory.m_AvatarX, delta);
    }

    // Advances the avatar transform by the motion delta. It accumulates, so it should run once per
    // evaluation, after the layers have been blended.
    void EvaluateRootMotion(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                            AvatarWorkspace& workspace)
    {
        xform delta = output.m_MotionX;
        if (avatar.IsHuman())
            delta.t = delta.t * avatar.m_Human->m_Scale;
        else if (avatar.m_RootMotionBoneIndex == -1)
        {
            const NodeMaskWord* mask = workspace.m_NodeMask;
            if (avatar.m_Skeleton->m_Count == 0)
                return;
            // Without a root motion bone, node 0 sets the avatar transform outright rather than
            // adding to it. If no clip wrote to that node, the default pose is used on the first
            // evaluation, and later the transform stays where it is.
            if ((mask[0] & kWrittenBits) != 0)
                memory.m_AvatarX = output.m_SkeletonPose->m_X.Get()[0];
            else if (memory.m_FirstEval)
                memory.m_AvatarX = avatar.m_SkeletonPose->m_X.Get()[0];
            return;
        }
        // The delta goes on the right, so it is applied in the avatar's own space: forward motion
        // follows the current heading.
        memory.m_AvatarX = xformMul(memory.m_AvatarX, delta);
    }
}
