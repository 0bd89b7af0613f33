#include "Runtime/Animation/Animator.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"
#include "Runtime/Tarvel/evaluation/AvatarEvaluation.h"
#include "Runtime/Tarvel/evaluation/AvatarRetarget.h"
#include "Runtime/Threads/JobScheduler.h"

using namespace tarvel;

namespace
{
    const NodeMaskWord kPositionBits = 0x7000u;   // bits 12-14
    const NodeMaskWord kRotationBits = 0xF0000u;  // bits 16-19
    const NodeMaskWord kScaleBits = 0x700000u;    // bits 20-22
    const NodeMaskWord kWrittenBits = kPositionBits | kRotationBits | kScaleBits;

    // An animator as a pass saw it when it started. Scripts run between the job groups may
    // destroy, rebind or add animators: an entry whose object is gone or whose binding changed
    // (its records were freed) is dropped before it is used again.
    struct PassEntry
    {
        Animator* animator;
        int32_t instanceID;
        uint32_t generation;
    };
    typedef dynamic_array<PassEntry> PassList;

    Transform* OwnTransform(Animator& animator)
    {
        Kesto::GameObject* gameObject = animator.GetGameObjectPtr();
        return gameObject != nullptr ? QueryTransform(*gameObject) : nullptr;
    }

    bool IsStillBound(const PassEntry& entry)
    {
        return Object::FindByInstanceID(entry.instanceID) == entry.animator && entry.animator->GetBindingGeneration() == entry.generation &&
               entry.animator->GetAvatarMemory() != nullptr;
    }

    void DropStale(PassList& list)
    {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (IsStillBound(list[i]))
                list[kept++] = list[i];
        list.resize_uninitialized(kept);
    }

    PassEntry MakeEntry(Animator& animator)
    {
        PassEntry entry = { &animator, animator.GetInstanceID(), animator.GetBindingGeneration() };
        return entry;
    }

    template<void (Animator::*Job)()>
    int RunJob(void* animator)
    {
        (static_cast<Animator*>(animator)->*Job)();
        return 0;
    }

    // One job per animator on the engine's scheduler, then the wait (the main thread runs queued
    // jobs meanwhile). Without a scheduler, or when it refuses a job, the job runs here.
    template<void (Animator::*Job)()>
    void RunGroup(PassList& list)
    {
        DropStale(list);
        JobScheduler* scheduler = GetJobScheduler();
        const JobScheduler::JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup(int(list.size())) : -1;
        for (const PassEntry& entry : list)
            if (group < 0 || !scheduler->SubmitJob(group, &RunJob<Job>, entry.animator, nullptr))
                (entry.animator->*Job)();
        if (group >= 0)
            scheduler->WaitForGroup(group);
    }

    // Write jobs of animators whose bound transforms overlap (one animator inside another's
    // hierarchy, binding some of the same transforms) would store into the same transforms at
    // once. Such animators share one job that writes them in list order, so every transform
    // ends as it does without workers; every other animator keeps a job of its own.
    struct WriteChain
    {
        const PassEntry* entries;
        const uint32_t* members;
        uint32_t count;
    };

    int RunWriteChain(void* data)
    {
        const WriteChain& chain = *static_cast<const WriteChain*>(data);
        for (uint32_t k = 0; k < chain.count; ++k)
            chain.entries[chain.members[k]].animator->WriteTransformsJob();
        return 0;
    }

    // The list's animators by chain: members holds the list indices chain after chain, each chain
    // in list order, and starts[c] where chain c begins (one more entry, the end).
    struct WriteChains
    {
        WriteChains() : key(kMemAnimation), members(kMemAnimation), starts(kMemAnimation), overlapping(false) {}
        dynamic_array<PassEntry> key;
        dynamic_array<uint32_t> members;
        dynamic_array<uint32_t> starts;
        bool overlapping;
    };

    bool SameList(const dynamic_array<PassEntry>& key, const PassList& list)
    {
        if (key.size() != list.size())
            return false;
        for (size_t i = 0; i < list.size(); ++i)
            if (key[i].animator != list[i].animator || key[i].instanceID != list[i].instanceID || key[i].generation != list[i].generation)
                return false;
        return true;
    }

    void BuildWriteChains(const PassList& list, WriteChains& chains)
    {
        chains.key.assign(list.begin(), list.end());
        dynamic_array<Animator*> animators(kMemTempAlloc);
        animators.reserve(list.size());
        for (const PassEntry& entry : list)
            animators.push_back(entry.animator);
        chains.overlapping = SplitByWrittenTransforms(animators.data(), animators.size(), chains.members, chains.starts);
    }

    // The passes run with a few lists (the frame's, the fixed step's, a script's one animator):
    // the chains of each are kept while its animators and their bindings stay the same.
    WriteChains& GetWriteChains(const PassList& list)
    {
        static WriteChains s_Chains[4];
        static uint32_t s_Next = 0;
        for (WriteChains& chains : s_Chains)
            if (SameList(chains.key, list))
                return chains;
        WriteChains& chains = s_Chains[s_Next];
        s_Next = (s_Next + 1) % 4;
        BuildWriteChains(list, chains);
        return chains;
    }

    // Which write jobs may pass the change on to their animator's children (see
    // Animator::WriteTransformsJob): those whose own transform has no other animator of the group
    // above or below it (or on the same transform), so no two jobs walk the same transforms.
    // Parents not yet resolved are not looked up: the animator is left to the main thread.
    void ChooseChildNotification(const PassList& list)
    {
        struct Root
        {
            Transform* transform;
            uint32_t index;
        };
        dynamic_array<Root> roots(kMemTempAlloc);
        roots.reserve(list.size());
        dynamic_array<Transform*> own(kMemTempAlloc);
        own.resize_uninitialized(list.size());
        for (uint32_t i = 0; i < uint32_t(list.size()); ++i)
            if ((own[i] = OwnTransform(*list[i].animator)) != nullptr)
                roots.push_back(Root { own[i], i });
        std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.transform < b.transform; });
        const auto find = [&](const Transform* transform) -> const Root* {
            const Root* at = std::lower_bound(roots.begin(), roots.end(), transform, [](const Root& r, const Transform* t) { return r.transform < t; });
            return at != roots.end() && at->transform == transform ? at : nullptr;
        };
        for (size_t r = 0; r < roots.size(); ++r)
        {
            if (r > 0 && roots[r].transform == roots[r - 1].transform)
                own[roots[r].index] = own[roots[r - 1].index] = nullptr;
            Transform* at = roots[r].transform;
            while (!at->GetParentPtrInternal().IsNull())
            {
                if (!at->GetParentPtrInternal().IsResolved())
                {
                    own[roots[r].index] = nullptr;
                    break;
                }
                at = at->GetParentPtrInternal().Resolve();
                if (at == nullptr)
                    break;
                if (const Root* above = find(at))
                    own[roots[r].index] = own[above->index] = nullptr;
            }
        }
        for (uint32_t i = 0; i < uint32_t(list.size()); ++i)
            list[i].animator->SetChildNotificationInJob(own[i]);
    }

    void RunWriteGroup(PassList& list)
    {
        DropStale(list);
        ChooseChildNotification(list);
        // One animator can overlap nothing.
        const WriteChains* found = list.size() < 2 ? nullptr : &GetWriteChains(list);
        if (found == nullptr || !found->overlapping)
        {
            RunGroup<&Animator::WriteTransformsJob>(list);
            return;
        }
        const WriteChains& chains = *found;
        const size_t chainCount = chains.starts.size() - 1;
        dynamic_array<WriteChain> jobs(kMemTempAlloc);
        jobs.resize_uninitialized(chainCount);
        for (size_t c = 0; c < chainCount; ++c)
            jobs[c] = WriteChain { list.data(), chains.members.data() + chains.starts[c], chains.starts[c + 1] - chains.starts[c] };
        JobScheduler* scheduler = GetJobScheduler();
        const JobScheduler::JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup(int(chainCount)) : -1;
        for (WriteChain& job : jobs)
            if (group < 0 || !scheduler->SubmitJob(group, &RunWriteChain, &job, nullptr))
                RunWriteChain(&job);
        if (group >= 0)
            scheduler->WaitForGroup(group);
    }

    ControllerWorkspace& Flags(Animator& animator)
    {
        return *animator.GetAvatarWorkspace()->m_ControllerWorkspace;
    }

    float4 Normalized(const float4& q) { return Normalize4(q); }
}

void WriteTransformFromXform(Transform& transform, const xform& x, uint32_t mask)
{
    if (mask & kPositionBits)
        transform.SetLocalPositionWithoutNotification(Vector3f(x.t.x, x.t.y, x.t.z));
    if (mask & kRotationBits)
    {
        const float4 q = Normalize4(x.q);
        transform.SetLocalRotationWithoutNotification(Quaternionf(q.x, q.y, q.z, q.w));
    }
    if (mask & kScaleBits)
        transform.SetLocalScaleWithoutNotification(Vector3f(x.s.x, x.s.y, x.s.z));
}

namespace
{
    uint32_t FindRoot(dynamic_array<uint32_t>& parent, uint32_t i)
    {
        while (parent[i] != i)
        {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }
}

bool SplitByWrittenTransforms(Animator* const* animators, size_t count, dynamic_array<uint32_t>& members, dynamic_array<uint32_t>& starts)
{
    members.clear();
    starts.clear();
    dynamic_array<uint32_t> parent(kMemTempAlloc);
    parent.resize_uninitialized(count);
    for (uint32_t i = 0; i < uint32_t(count); ++i)
        parent[i] = i;
    // Every transform a write job may store into (entry 0, the animator's own, is never written
    // by it) with the animator binding it; equal ids join their animators.
    struct Bound
    {
        int32_t instanceID;
        uint32_t index;
    };
    dynamic_array<Bound> bound(kMemTempAlloc);
    for (uint32_t i = 0; i < uint32_t(count); ++i)
    {
        const dynamic_array<PPtr<Transform>>& transforms = animators[i]->GetBoundTransforms();
        for (size_t t = 1; t < transforms.size(); ++t)
            if (transforms[t].GetInstanceID() != 0)
                bound.push_back(Bound { transforms[t].GetInstanceID(), i });
    }
    std::sort(bound.begin(), bound.end(),
        [](const Bound& a, const Bound& b) { return a.instanceID != b.instanceID ? a.instanceID < b.instanceID : a.index < b.index; });
    bool overlapping = false;
    for (size_t b = 1; b < bound.size(); ++b)
        if (bound[b].instanceID == bound[b - 1].instanceID && bound[b].index != bound[b - 1].index)
        {
            // The lower index stays the root, so each group's root is its first animator.
            const uint32_t x = FindRoot(parent, bound[b].index), y = FindRoot(parent, bound[b - 1].index);
            if (x != y)
                parent[std::max(x, y)] = std::min(x, y);
            overlapping = true;
        }
    if (!overlapping)
        return false;
    // Groups in the order of their first animator.
    dynamic_array<uint32_t> groupOf(kMemTempAlloc), sizes(kMemTempAlloc);
    groupOf.resize_initialized(count, UINT32_MAX);
    for (uint32_t i = 0; i < uint32_t(count); ++i)
    {
        const uint32_t root = FindRoot(parent, i);
        if (groupOf[root] == UINT32_MAX)
        {
            groupOf[root] = uint32_t(sizes.size());
            sizes.push_back(0);
        }
        groupOf[i] = groupOf[root];
        ++sizes[groupOf[i]];
    }
    starts.resize_uninitialized(sizes.size() + 1);
    starts[0] = 0;
    for (size_t g = 0; g < sizes.size(); ++g)
        starts[g + 1] = starts[g] + sizes[g];
    dynamic_array<uint32_t> filled(kMemTempAlloc);
    filled.assign(starts.begin(), starts.end() - 1);
    members.resize_uninitialized(count);
    for (uint32_t i = 0; i < uint32_t(count); ++i)
        members[filled[groupOf[i]]++] = i;
    return true;
}

void Animator::EvaluateAnimators(Animator* const* animators, size_t count, float deltaTime, bool evaluate, bool write)
{
    // Ids first: scripts called between the passes may add animators and so move the storage
    // the animators came in.
    PassList incoming(kMemTempAlloc);
    incoming.reserve(count);
    for (size_t i = 0; i < count; ++i)
        incoming.push_back(MakeEntry(*animators[i]));
    if (evaluate)
    {
        PassList evaluated(kMemTempAlloc);
        evaluated.reserve(count);
        for (const PassEntry& entry : incoming)
            if (entry.animator->IsPrepared())
                evaluated.push_back(MakeEntry(*entry.animator));
        for (const PassEntry& entry : evaluated)
            entry.animator->SetupAvatarInput(deltaTime);
        RunGroup<&Animator::EvaluateJob>(evaluated);
        for (const PassEntry& entry : evaluated)
            if (IsStillBound(entry))
                entry.animator->ApplyRootMotion();
    }
    if (!write)
        return;

    PassList written(kMemTempAlloc), human(kMemTempAlloc);
    written.reserve(count);
    human.reserve(count);
    for (const PassEntry& entry : incoming)
    {
        // A script of the evaluation pass may have destroyed it.
        if (Object::FindByInstanceID(entry.instanceID) != entry.animator)
            continue;
        Animator* animator = entry.animator;
        if (!animator->IsPrepared() || !animator->IsVisible())
            continue;
        written.push_back(MakeEntry(*animator));
    }
    uint32_t layerCount = 0;
    for (const PassEntry& entry : written)
    {
        Animator& animator = *entry.animator;
        if (animator.m_ControllerConstant != nullptr)
            layerCount = std::max(layerCount, animator.m_ControllerConstant->m_LayerCount);
        ControllerWorkspace& flags = Flags(animator);
        if (animator.m_AvatarConstant->IsHuman())
        {
            human.push_back(entry);
            flags.m_DoIK = true;
        }
        flags.m_DoWrite = true;
    }

    RunGroup<&Animator::IKJob>(human);
    RunGroup<&Animator::RetargetJob>(human);
    RunWriteGroup(human);
    for (const PassEntry& entry : human)
        if (IsStillBound(entry) && Flags(*entry.animator).m_DoWrite)
        {
            if (!entry.animator->WereChildrenNotifiedInJob())
                entry.animator->NotifyChildTransforms();
            Flags(*entry.animator).m_DoWrite = false;
        }

    for (uint32_t j = 0; j < layerCount; ++j)
    {
        DropStale(human);
        for (const PassEntry& entry : human)
        {
            if (!IsStillBound(entry))
                continue;
            Animator& animator = *entry.animator;
            const ControllerConstant* controller = animator.m_ControllerConstant;
            const bool ikPass = controller != nullptr && j < controller->m_LayerCount && controller->GetLayer(j).m_IKPass;
            if (ikPass)
                animator.SendOnAnimatorIK(int(j));
            // The message may have destroyed or rebound it.
            if (!IsStillBound(entry))
                continue;
            Flags(animator).m_DoIK = ikPass;
            Flags(animator).m_DoWrite = ikPass;
        }
        RunGroup<&Animator::RetargetJob>(human);
        RunWriteGroup(human);
        for (const PassEntry& entry : human)
            if (IsStillBound(entry) && Flags(*entry.animator).m_DoWrite)
            {
                if (!entry.animator->WereChildrenNotifiedInJob())
                    entry.animator->NotifyChildTransforms();
                Flags(*entry.animator).m_DoWrite = false;
            }
    }

    // The other animators: their write flag is still set.
    RunWriteGroup(written);
    for (const PassEntry& entry : written)
    {
        if (!IsStillBound(entry))
            continue;
        Animator& animator = *entry.animator;
        if (Flags(animator).m_DoWrite && !animator.WereChildrenNotifiedInJob())
            animator.NotifyChildTransforms();
        animator.RecordFrame(deltaTime);
        if (IsStillBound(entry) && deltaTime != 0.0f)
            animator.m_AvatarMemory->m_FirstEval = false;
    }
}

void Animator::SetupAvatarInput(float deltaTime)
{
    const bool playback = InPlayback();
    // Recording backwards scrubs through the recorded frames from the current one.
    if (m_RecorderMode == kAnimatorRecorderRecord && m_Speed < 0.0f)
        PlaybackRecordedFrame(m_Recorder.GetCurrentTime() + deltaTime * m_Speed);
    else
        m_AvatarInput->m_DeltaTime = deltaTime * m_Speed;
    if (playback)
    {
        m_AvatarInput->m_DeltaTime = m_PendingPlaybackDelta;
        m_PendingPlaybackDelta = 0;
    }
    m_AvatarInput->m_ForceStateTime = m_ForceStateTime;
    m_ForceStateTime = false;
    m_AvatarInput->m_ForcedNormalizedTime = m_ForcedNormalizedTime;
}

void Animator::EvaluateJob()
{
    m_DeltaPosition = Vector3f::zero;
    m_DeltaRotation = Quaternionf::identity();
    const AvatarConstant& avatar = *m_AvatarConstant;
    AvatarInput& input = *m_AvatarInput;
    AvatarOutput& output = *m_AvatarOutput;
    AvatarMemory& memory = *m_AvatarMemory;
    AvatarWorkspace& workspace = *m_AvatarWorkspace;
    EvaluateStateMachines(avatar, input, output, memory, workspace, m_ControllerConstant);
    EvaluateAvatarLayers(avatar, input, output, memory, workspace, m_ControllerConstant, *m_LayerMotionInfo, *m_LayerClipMemory);

    const bool human = avatar.IsHuman();
    float scale = 1.0f;
    if (human)
    {
        scale = avatar.m_Human->m_Scale;
        output.m_TargetX.t = output.m_TargetX.t * scale;
        TargetMatch(m_CompleteMatch);
        m_CompleteMatch = false;
    }
    const float4 q = Normalized(memory.m_AvatarX.q);
    const float4 delta = QuatMulVec(q, output.m_MotionX.t * scale);
    m_DeltaPosition = Vector3f(delta.x, delta.y, delta.z);
    const float4 dq = Normalized(output.m_MotionX.q);
    m_DeltaRotation = Quaternionf(dq.x, dq.y, dq.z, dq.w);

    EvaluateRootMotion(avatar, input, output, memory, workspace);

    if (human)
    {
        const xform& x = memory.m_AvatarX;
        const float4 targetT = F4(output.m_TargetX.t.x, output.m_TargetX.t.y, output.m_TargetX.t.z, 0.0f);
        const float4 target = x.t + QuatMulVec(x.q, targetT);
        m_TargetPosition = Vector3f(target.x, target.y, target.z);
        const float4 targetQ = Normalized(Normalized(QuatMul(x.q, output.m_TargetX.q)));
        m_TargetRotation = Quaternionf(targetQ.x, targetQ.y, targetQ.z, targetQ.w);
        const float4 pivotT = F4(memory.m_Pivot.x, memory.m_Pivot.y, memory.m_Pivot.z, 0.0f);
        const float4 pivot = x.t + QuatMulVec(x.q, pivotT);
        m_PivotPosition = Vector3f(pivot.x, pivot.y, pivot.z);
    }
}

void Animator::ApplyRootMotion()
{
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    if (InPlayback())
    {
        Vector3f position = Vector3f::zero;
        Quaternionf rotation = Quaternionf::identity();
        if (m_AvatarMemory != nullptr)
        {
            const float4 q = Normalized(m_AvatarMemory->m_AvatarX.q);
            position = Vector3f(m_AvatarMemory->m_AvatarX.t.x, m_AvatarMemory->m_AvatarX.t.y, m_AvatarMemory->m_AvatarX.t.z);
            rotation = Quaternionf(q.x, q.y, q.z, q.w);
        }
        transform->SetPositionAndRotation(position, rotation);
        return;
    }

    // The messages run scripts: they may destroy or rebind this animator.
    const int32_t instanceID = GetInstanceID();
    const uint32_t generation = m_BindingGeneration;
    Kesto::GameObject& gameObject = GetGameObject();
    if (gameObject.GetSupportedMessages() & kHasOnAnimatorMove)
        gameObject.SendMessage(kOnAnimatorMove);
    else if (m_ApplyRootMotion)
        ApplyBuiltinRootMotion();
    if (Object::FindByInstanceID(instanceID) != this || m_BindingGeneration != generation || m_AvatarMemory == nullptr)
        return;
    transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const Quaternionf rotation = transform->GetRotation();
    m_AvatarMemory->m_AvatarX.t = F4(position.x, position.y, position.z, 0.0f);
    m_AvatarMemory->m_AvatarX.q = F4(rotation.x, rotation.y, rotation.z, rotation.w);
}

void Animator::ApplyBuiltinRootMotion()
{
    AnimatorMoveData move;
    move.deltaPosition = m_DeltaPosition;
    move.rotation = GetRootRotation();
    move.gravityWeight = GetGravityWeight();
    move.handled = false;
    MessageData data;
    data.SetPointer(&move, MessageIdentifier::kAnimatorMoveParameter);
    const int32_t instanceID = GetInstanceID();
    GetGameObject().SendMessage(kOnAnimatorMoveBuiltin, data);
    if (move.handled || Object::FindByInstanceID(instanceID) != this)
        return;
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    Vector3f position = Vector3f::zero;
    if (m_AvatarMemory != nullptr)
        position = Vector3f(m_AvatarMemory->m_AvatarX.t.x, m_AvatarMemory->m_AvatarX.t.y, m_AvatarMemory->m_AvatarX.t.z);
    transform->SetPositionAndRotation(position, move.rotation);
}

void Animator::IKJob()
{
    EvaluateAvatarIK(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant);
}

void Animator::RetargetJob()
{
    if (!m_AvatarWorkspace->m_ControllerWorkspace->m_DoIK)
        return;
    EvaluateAvatarRetarget(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant);
    EvaluateAvatarEnd(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant);
}

namespace
{
    // True when passing the children's change flags on from root would only store flags: every
    // link below resolved, no listener, and no deeper than the walk's own stack.
    bool OnlyFlagsBelow(Transform& root)
    {
        const int kMaxDepth = 128;
        struct Level
        {
            Transform* transform;
            size_t next;
        };
        Level stack[kMaxDepth];
        int depth = 0;
        stack[0] = Level { &root, 0 };
        while (depth >= 0)
        {
            Level& level = stack[depth];
            Transform::Children& children = level.transform->GetChildrenInternal();
            if (level.next == children.size())
            {
                --depth;
                continue;
            }
            LazyTransformPPtr& link = children[level.next++];
            if (!link.IsResolved())
                return false;
            Transform* child = link.Resolve();
            if (child == nullptr)
                continue;
            if (child->HasListeners() || depth + 1 == kMaxDepth)
                return false;
            stack[++depth] = Level { child, 0 };
        }
        return true;
    }
}

void Animator::WriteTransformsJob()
{
    Transform* notifyRoot = m_ChildNotificationRoot;
    m_ChildNotificationRoot = nullptr;
    if (!m_AvatarWorkspace->m_ControllerWorkspace->m_DoWrite || m_BoundTransforms.size() < 2 ||
        m_WrittenTransforms.size() != m_BoundTransforms.size())
        return;
    const NodeMaskWord* masks = m_AvatarWorkspace->m_NodeMask;
    const xform* pose = m_AvatarOutput->m_SkeletonPose->m_X.Get();
    const uint32_t nodeCount = m_AvatarConstant->m_Skeleton->m_Count;
    // Off the main thread: the object table is read under its lock, nothing is loaded. A found
    // object stays the one its id names until it leaves the table, which the removal count tells,
    // so the transforms are looked up again (a batch per hold of the lock) only after a removal
    // or while one of them was not found.
    const uint32_t removed = Object::GetRemovedObjectCount();
    if (!m_WrittenTransformsValid || m_WrittenTransformsRemovedCount != removed)
    {
        const size_t kBatch = 64;
        int32_t ids[kBatch];
        Object* found[kBatch];
        bool all = true;
        for (size_t first = 1; first < m_BoundTransforms.size(); first += kBatch)
        {
            const size_t count = std::min(kBatch, m_BoundTransforms.size() - first);
            for (size_t k = 0; k < count; ++k)
                ids[k] = m_BoundTransforms[first + k].GetInstanceID();
            Object::FindByInstanceIDsLocked(ids, count, found);
            for (size_t k = 0; k < count; ++k)
            {
                all = all && found[k] != nullptr;
                m_WrittenTransforms[first + k] =
                    found[k] != nullptr && found[k]->IsDerivedFrom(Transform::GetClassIDStatic()) ? static_cast<Transform*>(found[k]) : nullptr;
            }
        }
        m_WrittenTransformsValid = all;
        m_WrittenTransformsRemovedCount = removed;
    }
    for (size_t i = 1; i < m_BoundTransforms.size(); ++i)
    {
        const int32_t node = m_BoundNodeIndices[i];
        if (node < 0 || uint32_t(node) >= nodeCount || (masks[node] & kWrittenBits) == 0)
            continue;
        if (Transform* transform = m_WrittenTransforms[i])
            WriteTransformFromXform(*transform, pose[node], masks[node]);
    }
    // With no listener below, NotifyChildTransforms would only clear each descendant's cache
    // flag and mark it changed: done here, where the transforms were just written, and the main
    // thread skips it. Any listener leaves the whole walk, and its messages, to the main thread.
    if (notifyRoot != nullptr && OnlyFlagsBelow(*notifyRoot))
    {
        for (size_t c = 0; c < notifyRoot->GetChildrenInternal().size(); ++c)
            if (Transform* child = notifyRoot->GetChildrenInternal()[c].Resolve())
                child->MarkHierarchyChanged();
        m_ChildrenNotifiedInJob = true;
    }
}

void Animator::NotifyChildTransforms()
{
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    // Each child passes it on to its own children; the count is read again, as a listener may
    // change the hierarchy.
    for (int c = 0; c < transform->GetChildrenCount(); ++c)
        if (Transform* child = transform->GetChild(c))
            child->SendTransformChanged(kChildTransformChangeFlags);
}

void Animator::SendOnAnimatorIK(int layer)
{
    Kesto::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || (gameObject->GetSupportedMessages() & kHasOnAnimatorIK) == 0)
        return;
    MessageData data;
    data.SetInt(layer, MessageIdentifier::kIntParameter);
    gameObject->SendMessage(kOnAnimatorIK, data);
}
