#pragma once

// Plays legacy animation clips on its game object and the transforms below it: one state per
// clip, cross-fades, blends, queued plays, layer synchronisation and culling.
#include <set>
#include "Runtime/Animation/AnimationBinder/AnimationBinder.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/LinkedList.h"

class Animation : public Behaviour, public CullableAnimation
{
    KESTO_DECLARE_OBJECT_CLASS(Animation, Behaviour, 111, false)
public:
    enum PlayMode
    {
        kStopSameLayer = 0,
        kQueue = 1,
        kStopAll = 4,
    };
    enum QueueMode
    {
        kCompleteOthers = 0,
        kPlayNow = 2,
    };
    enum CullingType
    {
        kCullingAlwaysAnimate = 0,
        kCullingBasedOnRenderers = 1,
        kCullingBasedOnClipBounds = 2,
        kCullingBasedOnUserBounds = 3,
    };
    enum DirtyFlags
    {
        kRebuildBindings = 1,
        kResortStates = 2,
    };
    static const int kMaxActiveStates = 32;

    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };

    typedef dynamic_array<AnimationState*> States;
    typedef dynamic_array<PPtr<AnimationClip> > Clips;
    typedef ListNode<Animation> ManagerLink;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // States and clips.
    void BuildAnimationStates();
    AnimationClip* ValidateLegacyClip(AnimationClip* clip);
    AnimationState* GetState(const EngineString& name);
    AnimationState* GetState(AnimationClip* clip);
    int GetStateCount() { BuildAnimationStates(); return int(m_States.size()); }
    AnimationState* GetStateAtIndex(int index) { BuildAnimationStates(); return m_States[size_t(index)]; }
    void AddClip(AnimationClip& clip, const EngineString& name, int firstFrame, int lastFrame, bool addLoopFrame);
    void AddClip(AnimationClip& clip) { AddClip(clip, EngineString(clip.GetName()), -2147483647 - 1, 2147483647, false); }
    void RemoveClip(AnimationClip& clip);
    void RemoveClip(const EngineString& name);
    int GetClipCount() const { return int(m_Animations.size()); }
    void SetClip(AnimationClip* clip) { m_Animation = PPtr<AnimationClip>(clip); }
    AnimationClip* GetClip() const { return m_Animation.Get(); }
    Clips& GetClips() { return m_Animations; }

    // Playing.
    bool Play(const EngineString& name, int mode);
    void Play(AnimationState& state, int mode);
    bool PlayDefaultAnimation(int mode);
    void CrossFade(const EngineString& name, float fadeLength, int mode);
    void CrossFade(AnimationState& state, float fadeLength, int mode, bool clearQueued);
    void Blend(const EngineString& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFade(const EngineString& name, float fadeLength, int queueMode, int playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
    AnimationState* CloneAnimationState(AnimationState& state);
    void Stop();
    void Stop(const EngineString& name);
    void Rewind();
    void Rewind(const EngineString& name);
    void Sample();
    bool IsPlaying();
    bool IsPlaying(const EngineString& name);
    void SyncLayer(int layer) { m_SyncedLayers.insert(layer); }
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool value);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    AABB GetLocalBounds() const;
    void SetLocalBounds(const AABB& bounds);
    AABB GetWorldBounds();
    void SetVisible(bool visible) override;
    bool IsVisible() const { return m_Visible; }
    // Bounds culling (types 2 and 3): the culling scene tests these for every camera.
    int GetCullingLayer() override;
    void CalculateCullingBounds(AABB& bounds) override { bounds = GetWorldBounds(); }
    const dynamic_array<QueuedAnimation>& GetQueue() const { return m_Queued; }

    // The manager's per-frame or per-fixed-step call.
    void UpdateAnimation(double time);

    // Bindings and sampling.
    void RebuildBoundCurves();
    void ValidateBoundCurves();
    void SampleInternal();
    void SortAnimationStates();
    bool RebuildActiveStates();
    void BlendOptimized();
    void BlendGeneric();
    void BlendAdditive();
    void SendTransformChanged();
    const BoundCurves& GetBoundCurves() const { return m_BoundCurves; }
    const MaterialBindings& GetMaterialBindings() const { return m_MaterialBindings; }
    const AnimatedTransforms& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int GetTransformChangeMask() const { return m_TransformChangeMask; }
    uint32_t GetDirtyFlags() const { return m_DirtyFlags; }
    ManagerLink& GetManagerLink() { return m_ManagerLink; }
    bool IsUpdating() const { return m_Updating; }

    static void InitializeClass();
    static void CleanupClass();

private:
    void DestroyStates();
    // False when the state was only marked, because the component is updating.
    bool DestroyState(size_t index);
    void DropBindings();
    void SampleStates();
    // Culling by renderers: the first renderer of each object of the hierarchy is listened to.
    void RegisterRenderers();
    void UnregisterRenderers();
    void CheckRendererVisibility();
    static void RendererEvent(void* userData, void* sender, int eventType);
    void UpdateQueuedAnimations(bool& needsSample);
    void SyncLayerStates(int layer);
    void ComputeClipBounds();
    static bool CullsByBounds(int type) { return type == kCullingBasedOnClipBounds || type == kCullingBasedOnUserBounds; }
    void JoinCullingList();
    void LeaveCullingList() { GetCullingLink().RemoveFromList(); }
    bool OwnsState(const AnimationState& state) const;
    double CurrentTime() const;
    template<class Write>
    void BlendBinding(size_t binding, AnimationState* const* states, const float* weights, size_t count, bool generic, Write& pending);

    int32_t m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_Visible;
    bool m_Updating;
    int32_t m_CullingType;
    AnimatedTransforms m_AnimatedTransforms;
    int m_TransformChangeMask;
    dynamic_array<Renderer*> m_Renderers;
    BoundCurves m_BoundCurves;
    MaterialBindings m_MaterialBindings;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates];
    int m_ActiveStateCount;
    uint32_t m_DirtyFlags;
    ManagerLink m_ManagerLink;
    std::set<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    dynamic_array<QueuedAnimation> m_Queued;
    AABB m_ClipBounds;
    AABB m_UserAABB;
};

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    transfer.Transfer(m_UserAABB, "m_UserAABB");
}

void RegisterClass_Animation();
