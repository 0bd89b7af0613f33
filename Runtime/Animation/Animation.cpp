#include "Runtime/Animation/Animation.h"

#include <limits>
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    void LogNotFound(const EngineString& name, int instanceID)
    {
        ErrorStringWithInstanceID(FormatString("The animation state %s could not be played because it couldn't be found!\n"
            "Please attach an animation clip with the name '%s' or call this function only for existing animations.",
            name.c_str(), name.c_str()).c_str(), instanceID);
    }

    void LogNotAttached(const AnimationState& state, int instanceID)
    {
        ErrorStringWithInstanceID(FormatString("The animation state %s could not be played because it is not attached to the animation component!\n"
            "You have to provide an animation state that is attached to the same animation component.",
            state.GetName().c_str()).c_str(), instanceID);
    }

    bool PlaysUntilEnd(const AnimationState& state)
    {
        return state.GetWrapMode() == kScriptingWrapDefault || state.GetWrapMode() == kScriptingWrapOnce;
    }
}

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_WrapMode(0), m_PlayAutomatically(true), m_AnimatePhysics(false), m_Visible(false), m_Updating(false),
      m_CullingType(kCullingAlwaysAnimate), m_AnimatedTransforms(kMemAnimation), m_TransformChangeMask(0), m_Renderers(kMemAnimation),
      m_BoundCurves(kMemAnimation),
      m_MaterialBindings(kMemAnimation), m_States(kMemAnimation), m_ActiveStateCount(0), m_DirtyFlags(0), m_ManagerLink(this),
      m_Animations(kMemAnimation), m_Queued(kMemAnimation), m_ClipBounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_UserAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
    for (AnimationState*& state : m_ActiveStates)
        state = nullptr;
}

Animation::~Animation()
{
    UnregisterRenderers();
    DestroyStates();
    DropBindings();
    LeaveCullingList();
    m_ManagerLink.RemoveFromList();
}

void Animation::Reset()
{
    Super::Reset();
    m_WrapMode = 0;
    m_PlayAutomatically = true;
    m_AnimatePhysics = false;
    m_CullingType = kCullingAlwaysAnimate;
    m_UserAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

double Animation::CurrentTime() const
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void Animation::DestroyStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_Queued.clear();
    m_ActiveStateCount = 0;
}

bool Animation::DestroyState(size_t index)
{
    AnimationState* state = m_States[index];
    if (m_Updating)
    {
        // The update's walk destroys it; the state may be the one running a handler now.
        state->Stop();
        state->SetFlag(AnimationState::kMarkedForDestruction, true);
        return false;
    }
    for (size_t q = 0; q < m_Queued.size();)
        if (m_Queued[q].state == state)
            m_Queued.erase(m_Queued.begin() + q);
        else
            ++q;
    // Clones that share this state's curve array lose it and get their own at the rebuild.
    if (state->HasFlag(AnimationState::kOwnsCurves))
        for (AnimationState* other : m_States)
            if (other != state && other->GetCurves() == state->GetCurves())
            {
                other->ReleaseCurves();
                m_DirtyFlags |= kRebuildBindings;
            }
    delete state;
    m_States.erase(m_States.begin() + index);
    m_DirtyFlags |= kResortStates;
    m_ActiveStateCount = 0;
    return true;
}

void Animation::DropBindings()
{
    m_BoundCurves.clear();
    m_MaterialBindings.clear();
    m_AnimatedTransforms.clear();
    m_ActiveStateCount = 0;
    m_DirtyFlags |= kRebuildBindings;
}

bool Animation::OwnsState(const AnimationState& state) const
{
    for (AnimationState* own : m_States)
        if (own == &state)
            return true;
    return false;
}

AnimationClip* Animation::ValidateLegacyClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return nullptr;
    if (clip->GetAnimationType() == AnimationClip::kLegacyClip)
        return clip;
    Kesto::GameObject* go = GetGameObjectPtr();
    WarningStringWithInstanceID(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
        clip->GetName(), go != nullptr ? go->GetName() : "").c_str(), clip->GetInstanceID());
    return nullptr;
}

void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    DestroyStates();
    m_States.reserve(m_Animations.size());
    const double now = CurrentTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = ValidateLegacyClip(reference.Get());
        if (clip == nullptr)
            continue;
        AnimationState* state = new AnimationState();
        state->Init(EngineString(clip->GetName()), clip, now, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
        m_States.push_back(state);
    }
    if (m_CullingType == kCullingBasedOnRenderers)
        RegisterRenderers();
    m_DirtyFlags |= kRebuildBindings;
    AddToManager();
}

void Animation::RegisterRenderers()
{
    UnregisterRenderers();
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* root = go != nullptr ? QueryTransform(*go) : nullptr;
    dynamic_array<Transform*> pending(kMemTempAlloc);
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (Kesto::GameObject* owner = transform->GetGameObjectPtr())
            if (Kesto::Component* found = owner->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()))
            {
                Renderer* renderer = static_cast<Renderer*>(found);
                m_Renderers.push_back(renderer);
                renderer->AddEvent(&Animation::RendererEvent, this);
            }
        for (int c = transform->GetChildrenCount() - 1; c >= 0; --c)
            if (Transform* child = transform->GetChild(c))
                pending.push_back(child);
    }
    CheckRendererVisibility();
}

void Animation::UnregisterRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&Animation::RendererEvent, this);
    m_Renderers.clear();
}

void Animation::CheckRendererVisibility()
{
    bool visible = false;
    for (Renderer* renderer : m_Renderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::RendererEvent(void* userData, void* sender, int eventType)
{
    Animation& animation = *static_cast<Animation*>(userData);
    if (eventType == kDidBecomeVisibleEvent)
    {
        animation.SetVisible(true);
        return;
    }
    if (eventType == kWillDestroyEvent)
    {
        dynamic_array<Renderer*>& renderers = animation.m_Renderers;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (static_cast<Object*>(renderers[i]) == static_cast<Object*>(sender))
            {
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
    }
    animation.CheckRendererVisibility();
}

AnimationState* Animation::GetState(const EngineString& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::GetState(AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

void Animation::AddClip(AnimationClip& source, const EngineString& name, int firstFrame, int lastFrame, bool addLoopFrame)
{
    if (ValidateLegacyClip(&source) == nullptr)
        return;
    AnimationClip* clip = &source;
    const bool wholeClip = firstFrame == -2147483647 - 1 && lastFrame == 2147483647 && !addLoopFrame;
    if (!(wholeClip && name == source.GetName()))
    {
        clip = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        if (clip == nullptr)
            return;
        CopySerializedData(source, *clip);
        clip->SetName(name.c_str());
        if (!wholeClip)
        {
            clip->ClearCurves();
            const float rate = source.GetSampleRate();
            source.CopyCurvesInRange(*clip, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
            clip->ClipWasModified();
        }
    }
    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* existing = entry.Get();
        if (existing != nullptr && name == existing->GetName())
        {
            entry = PPtr<AnimationClip>(clip);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    if (!m_States.empty())
    {
        m_DirtyFlags |= kRebuildBindings;
        for (size_t i = 0; i < m_States.size(); ++i)
            if (m_States[i]->GetName() == name)
            {
                DestroyState(i);
                break;
            }
        AnimationState* state = new AnimationState();
        state->Init(name, clip, CurrentTime(), clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
        m_States.push_back(state);
    }
    if (m_CullingType == kCullingBasedOnClipBounds)
        ComputeClipBounds();
}

void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    for (size_t i = 0; i < m_Animations.size();)
        if (m_Animations[i].Get() == &clip)
            m_Animations.erase(m_Animations.begin() + i), removed = true;
        else
            ++i;
    if (!removed)
        return;
    for (size_t i = 0; i < m_States.size();)
        if (m_States[i]->GetClip() != &clip || !DestroyState(i))
            ++i;
    if (m_CullingType == kCullingBasedOnClipBounds)
        ComputeClipBounds();
    m_DirtyFlags |= kRebuildBindings;
}

void Animation::RemoveClip(const EngineString& name)
{
    bool removed = false;
    for (size_t i = 0; i < m_Animations.size();)
    {
        AnimationClip* clip = m_Animations[i].Get();
        if (clip != nullptr && name == clip->GetName())
            m_Animations.erase(m_Animations.begin() + i), removed = true;
        else
            ++i;
    }
    if (!removed)
        return;
    for (size_t i = 0; i < m_States.size();)
        if (m_States[i]->GetName() != name || !DestroyState(i))
            ++i;
    if (m_CullingType == kCullingBasedOnClipBounds)
        ComputeClipBounds();
    m_DirtyFlags |= kRebuildBindings;
}

bool Animation::Play(const EngineString& name, int mode)
{
    if (mode == kQueue)
        QueueCrossFade(name, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(name, 0.0f, mode);
    return true;
}

void Animation::Play(AnimationState& state, int mode)
{
    if (mode == kQueue)
        QueueCrossFade(state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(state, 0.0f, mode, true);
}

bool Animation::PlayDefaultAnimation(int mode)
{
    AnimationClip* clip = m_Animation.Get();
    if (clip == nullptr)
        return false;
    AnimationState* state = GetState(clip);
    if (state == nullptr)
    {
        KESTO_LOG_AT("Default clip could not be found in attached animations list.", kLogModeLog, GetInstanceID());
        return false;
    }
    Play(*state, mode);
    return true;
}

void Animation::CrossFade(const EngineString& name, float fadeLength, int mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name, GetInstanceID());
        return;
    }
    CrossFade(*state, fadeLength, mode, true);
}

void Animation::CrossFade(AnimationState& state, float fadeLength, int mode, bool clearQueued)
{
    BuildAnimationStates();
    const bool all = (mode & kStopAll) != 0;
    bool found = false;
    for (AnimationState* other : m_States)
    {
        if (!all && other->GetLayer() != state.GetLayer())
            continue;
        if (other == &state)
        {
            found = true;
            state.SetEnabled(true);
            if (fadeLength > 0.001f)
                state.SetWeightTarget(1.0f, fadeLength, false);
            else
                state.SetWeightImmediate(1.0f, false);
            state.SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > 0.001f)
            other->SetWeightTarget(0.0f, fadeLength, true);
        else
        {
            other->Stop();
            other->SetWeight(0.0f);
        }
    }
    if (clearQueued)
    {
        for (size_t q = 0; q < m_Queued.size();)
        {
            AnimationState* clone = m_Queued[q].state;
            if (all || clone->GetLayer() == state.GetLayer())
            {
                clone->Stop();
                clone->SetFlag(AnimationState::kMarkedForDestruction | AnimationState::kAutoCleanup, true);
                m_Queued.erase(m_Queued.begin() + q);
            }
            else
                ++q;
        }
    }
    if (!found)
        LogNotAttached(state, GetInstanceID());
}

void Animation::Blend(const EngineString& name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name, GetInstanceID());
        return;
    }
    Blend(*state, targetWeight, fadeLength);
}

void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    BuildAnimationStates();
    if (!OwnsState(state))
    {
        LogNotAttached(state, GetInstanceID());
        return;
    }
    state.SetEnabled(true);
    state.SetWeightTarget(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

AnimationState* Animation::QueueCrossFade(const EngineString& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name, GetInstanceID());
        return nullptr;
    }
    return QueueCrossFade(*state, fadeLength, queueMode, playMode);
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneAnimationState(state);
    if (clone == nullptr)
    {
        LogNotAttached(state, GetInstanceID());
        return nullptr;
    }
    clone->SetFlag(AnimationState::kAutoCleanup, true);
    if (queueMode != kCompleteOthers)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queued.push_back({ playMode, fadeLength, clone });
    return clone;
}

AnimationState* Animation::CloneAnimationState(AnimationState& state)
{
    BuildAnimationStates();
    if (!OwnsState(state))
        return nullptr;
    AnimationState* clone = new AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), CurrentTime(), state.GetWrapMode(), true);
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->ShareCurves(state);
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyFlags |= kResortStates;
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queued.clear();
}

void Animation::Stop(const EngineString& name)
{
    for (AnimationState* state : m_States)
    {
        const bool clone = state->HasFlag(AnimationState::kIsClone);
        if ((clone ? state->GetParentName() : state->GetName()) == name)
            state->Stop();
    }
    for (size_t q = 0; q < m_Queued.size();)
        if (m_Queued[q].state->GetParentName() == name)
            m_Queued.erase(m_Queued.begin() + q);
        else
            ++q;
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0);
}

void Animation::Rewind(const EngineString& name)
{
    if (m_States.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0);
}

void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        m_DirtyFlags |= state->TakeDirtyMask();
        any = any || state->IsActive();
    }
    if (any)
        SampleInternal();
}

bool Animation::IsPlaying()
{
    for (AnimationState* state : m_States)
        if (state->GetEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const EngineString& name)
{
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled())
            continue;
        if (state->GetName() == name || (state->HasFlag(AnimationState::kIsClone) && state->GetParentName() == name))
            return true;
    }
    return false;
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

void Animation::SetAnimatePhysics(bool value)
{
    m_AnimatePhysics = value;
    if (m_ManagerLink.IsInList())
        AddToManager();
}

void Animation::SetCullingType(int type)
{
    if (type == m_CullingType)
        return;
    if (m_CullingType == kCullingBasedOnRenderers)
        UnregisterRenderers();
    if (CullsByBounds(m_CullingType))
        LeaveCullingList();
    if (m_CullingType == kCullingAlwaysAnimate)
        RemoveFromManager();
    m_CullingType = type;
    if (type == kCullingBasedOnClipBounds)
        ComputeClipBounds();
    if (CullsByBounds(type))
        JoinCullingList();
    if (type == kCullingBasedOnRenderers && !m_States.empty())
        RegisterRenderers();
    if (type == kCullingAlwaysAnimate && !m_ManagerLink.IsInList())
        AddToManager();
}

AABB Animation::GetLocalBounds() const
{
    if (m_CullingType == kCullingBasedOnUserBounds)
        return m_UserAABB;
    if (m_CullingType == kCullingBasedOnClipBounds)
        return m_ClipBounds;
    return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void Animation::SetLocalBounds(const AABB& bounds)
{
    m_UserAABB = bounds;
    SetCullingType(kCullingBasedOnUserBounds);
}

AABB Animation::GetWorldBounds()
{
    const AABB local = GetLocalBounds();
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    if (transform == nullptr)
        return local;
    const Matrix4x4f& m = transform->GetLocalToWorldMatrix();
    const Vector3f center = m.MultiplyPoint3(local.GetCenter());
    Vector3f extent;
    for (int r = 0; r < 3; ++r)
        extent[r] = std::fabs(m.Get(r, 0)) * local.GetExtent()[0] + std::fabs(m.Get(r, 1)) * local.GetExtent()[1] +
            std::fabs(m.Get(r, 2)) * local.GetExtent()[2];
    return AABB(center, extent);
}

void Animation::ComputeClipBounds()
{
    Vector3f minimum(kInfinity, kInfinity, kInfinity), maximum(-kInfinity, -kInfinity, -kInfinity);
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Get();
        if (clip == nullptr)
            continue;
        const AABB& b = clip->GetBounds();
        for (int a = 0; a < 3; ++a)
        {
            minimum[a] = std::min(minimum[a], b.GetCenter()[a] - b.GetExtent()[a]);
            maximum[a] = std::max(maximum[a], b.GetCenter()[a] + b.GetExtent()[a]);
        }
    }
    if (minimum[0] == kInfinity || maximum[0] == -kInfinity)
        m_ClipBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    else
        m_ClipBounds = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void Animation::JoinCullingList()
{
    if (!GetCullingLink().IsInList())
        GetScene().AddAnimation(*this);
}

int Animation::GetCullingLayer()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr ? int(go->GetLayer()) : 0;
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool wasIn = m_ManagerLink.IsInList();
    AddToManager();
    if (!wasIn && m_ManagerLink.IsInList())
        UpdateAnimation(CurrentTime());
}

void Animation::AddToManager()
{
    m_ManagerLink.RemoveFromList();
    Kesto::GameObject* go = GetGameObjectPtr();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr || !GetEnabled() || !(m_Visible || m_CullingType == kCullingAlwaysAnimate) || go == nullptr ||
        !go->IsActive() || m_States.empty())
        return;
    if (m_AnimatePhysics)
        manager->GetFixedStepList().push_back(m_ManagerLink);
    else
        manager->GetFrameList().push_back(m_ManagerLink);
}

void Animation::RemoveFromManager()
{
    m_ManagerLink.RemoveFromList();
}

void Animation::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UnregisterRenderers();
    LeaveCullingList();
    if (m_CullingType == kCullingBasedOnClipBounds)
        ComputeClipBounds();
    if (CullsByBounds(m_CullingType))
        JoinCullingList();
    if (m_CullingType == kCullingBasedOnRenderers && !m_States.empty())
        RegisterRenderers();
    Kesto::GameObject* go = GetGameObjectPtr();
    if (m_PlayAutomatically && (mode & (1 | 4 | 8)) != 0 && go != nullptr && go->IsActive())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int mode)
{
    Super::Deactivate(mode);
    if (mode == 1)
        return;
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queued.clear();
    DropBindings();
}

void Animation::SyncLayerStates(int layer)
{
    float sum = 0, timeSum = 0, speedSum = 0;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(0.0f, state->GetWeight());
        sum += w;
        timeSum += w * state->GetNormalizedTime();
        speedSum += w * state->GetNormalizedSpeed();
    }
    if (!(sum > 0.0001f))
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        state->SetSyncedSpeed(state->GetRangeStop() * (speedSum / sum));
        state->SetTime(double(state->GetRangeStop()) * (timeSum / sum));
    }
}

void Animation::UpdateQueuedAnimations(bool& needsSample)
{
    float allWait = -1.0f, layerWait = -1.0f;
    int layerAsked = 0;
    for (size_t q = 0; q < m_Queued.size();)
    {
        QueuedAnimation& entry = m_Queued[q];
        const bool all = (entry.playMode & kStopAll) != 0;
        const int layer = entry.state->GetLayer();
        float& wait = all ? allWait : layerWait;
        if (wait < 0.0f || (!all && layerAsked != layer))
        {
            wait = 0.0f;
            for (AnimationState* state : m_States)
            {
                if (!state->GetEnabled() || (!all && state->GetLayer() != layer))
                    continue;
                wait = std::max(wait, PlaysUntilEnd(*state) ? float(state->GetRangeStop() - state->GetTimeDouble()) : kInfinity);
            }
            if (!all)
                layerAsked = layer;
        }
        if (entry.fadeLength >= wait)
        {
            AnimationState* clone = entry.state;
            const float fade = entry.fadeLength;
            const int playMode = entry.playMode;
            m_Queued.erase(m_Queued.begin() + q);
            CrossFade(*clone, fade, playMode, false);
            needsSample = true;
            allWait = layerWait = -1.0f;
        }
        else
            ++q;
    }
}

void Animation::UpdateAnimation(double time)
{
    // Handlers run inside: a state they remove is only marked, and the walk destroys it.
    const bool nested = m_Updating;
    m_Updating = true;
    for (int layer : m_SyncedLayers)
        SyncLayerStates(layer);
    const size_t count = m_States.size();
    dynamic_array<AnimationState*> stopped(kMemTempAlloc);
    stopped.reserve(count);
    bool needsSample = false;
    // By index, re-reading each pointer: a handler may add or remove clips meanwhile.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->GetEnabled() && state->UpdateAnimationState(time, this) && !state->HasFlag(AnimationState::kMarkedForDestruction))
            stopped.push_back(state);
        if (i >= m_States.size() || m_States[i] != state)
            continue;
        needsSample = needsSample || state->IsActive();
        m_DirtyFlags |= state->TakeDirtyMask();
        if (state->HasFlag(AnimationState::kMarkedForDestruction))
        {
            for (size_t s = 0; s < stopped.size(); ++s)
                if (stopped[s] == state)
                    stopped.erase(stopped.begin() + s);
            if (nested)
            {
                ++i;
                continue;
            }
            m_Updating = false;
            DestroyState(i);
            m_Updating = true;
        }
        else
            ++i;
    }
    UpdateQueuedAnimations(needsSample);
    if (!stopped.empty())
    {
        for (AnimationState* state : stopped)
            state->SetupUnstoppedState();
        SampleInternal();
        for (AnimationState* state : stopped)
            state->CleanupUnstoppedState();
    }
    else if (needsSample)
        SampleInternal();
    m_Updating = nested;
}

void Animation::InitializeClass()
{
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    AnimationClip::SetDidModifyClipCallback(&AnimationState::DidModifyClipCallback);
    CreateAnimationBinder();
}

void Animation::CleanupClass()
{
    AnimationClip::SetDidModifyClipCallback(nullptr);
    DestroyAnimationBinder();
}

KESTO_IMPLEMENT_OBJECT_CLASS(Animation)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Animation, &Animation::InitializeClass, nullptr, &Animation::CleanupClass)
