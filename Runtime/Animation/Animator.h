#pragma once

// Plays an animator controller on the transform hierarchy of its game object through an avatar:
// binds the avatar's skeleton and the controller's clips, evaluates in the animator manager's
// passes and writes the pose back to the bound transforms.
#include <cstdint>
#include "Runtime/BaseClasses/AnimatorMoveData.h"
#include "Runtime/Animation/AnimatorRecorder.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/ObjectDependentList.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Avatar;
class AnimationClip;
class AnimatorController;
class Renderer;
class RuntimeAnimatorController;
class Transform;

namespace tarvel
{
    struct AvatarConstant;
    struct AvatarInput;
    struct AvatarMemory;
    struct AvatarOutput;
    struct AvatarWorkspace;
    struct ControllerConstant;
    struct ControllerMemory;
    struct LayerClipMemory;
    struct LayerMotionInfo;
    struct xform;
}

// The outcome of a typed parameter access.
enum ParameterAccessResult
{
    kParameterAccessOK = 0,
    kParameterAccessTypeMismatch = 1,
    kParameterAccessDoesNotExist = 2,
    kParameterAccessNotInitialized = 3,
    kParameterAccessControlledByCurve = 4,
    kParameterAccessInPlayback = 5,
};

enum AnimatorCullingMode
{
    kAnimatorCullingAlwaysAnimate = 0,
    kAnimatorCullingBasedOnRenderers = 1,
};

// Records exchanged with scripts (plain sequential layouts).
struct AnimatorStateInfo
{
    int32_t nameHash;
    float normalizedTime;
    float length;
    int32_t tagHash;
    int32_t loop;
};

struct AnimatorTransitionInfo
{
    int32_t nameHash;
    int32_t userNameHash;
    float normalizedTime;
};

// One clip of a state's motion and its weight; the script binding turns the id into the clip.
struct AnimationInfo
{
    int32_t clipInstanceID;
    float weight;
};

struct MatchTargetWeightMask
{
    Vector3f positionXYZWeight;
    float rotationWeight;
};

class Animator : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(Animator, Behaviour, 95, false)
public:
    // Bits of the transform-changed mask that the animator follows.
    enum { kPositionChanged = 1, kRotationChanged = 2 };
    // Transform-changed flags that the write pass sends to the children.
    enum { kChildTransformChangeFlags = 11 };

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;
    // The class's factory.
    static Object* Create(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // changeMask bit 1: position, bit 2: rotation, copied into the memory's avatar transform.
    virtual void TransformChanged(int changeMask);

    static void InitializeClass();
    static void CleanupClass();

    // Binding (the runtime objects from the avatar and the controller).
    void Prepare();
    void ClearObjects();
    bool BindSkeleton();
    // False when a record could not be made (the animator is then left unbound).
    bool BindController();
    bool BindClips();
    void ClearClipBindings();
    void ClearLayerMasks();
    // Binds when the memory or the controller memory is missing; true when both exist.
    bool IsPrepared();
    bool HasAvatarAndController() const;
    // Puts the animator in the manager list it belongs to, or takes it out.
    void UpdateInManager();
    bool IsInManagerList() const { return m_NormalListIndex != -1 || m_PhysicsListIndex != -1; }
    void DidAddComponent(Object* component);
    // Changes on every binding and teardown, so a pass can tell that records it held were freed.
    uint32_t GetBindingGeneration() const { return m_BindingGeneration; }

    // Culling.
    void SetupCulling();
    void CollectCullingRenderers(Transform& transform);
    void ClearCullingRenderers();
    void RemoveCullingRenderer(Renderer* renderer);
    bool IsAnyRendererVisible() const;
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    static void OnRendererEvent(void* animator, void* renderer, int event);
    const dynamic_array<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

    // Update passes.
    static void EvaluateAnimators(Animator* const* animators, size_t count, float deltaTime, bool evaluate, bool write);
    void SetupAvatarInput(float deltaTime);
    void EvaluateJob();
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void IKJob();
    void RetargetJob();
    void WriteTransformsJob();
    void NotifyChildTransforms();
    // Before a write group: the animator's own transform when its write job may pass the change
    // on to the children itself (no other animator of the group above or below it), null when
    // the main thread must. The job does it only when nothing below listens.
    void SetChildNotificationInJob(Transform* root)
    {
        m_ChildNotificationRoot = root;
        m_ChildrenNotifiedInJob = false;
    }
    bool WereChildrenNotifiedInJob() const { return m_ChildrenNotifiedInJob; }
    void SendOnAnimatorIK(int layer);
    // The target matching step of one evaluation.
    void TargetMatch(bool completeMatch);
    // Script's Update: both passes on this animator alone.
    using Behaviour::Update;
    void Update(float deltaTime);
    static void LogWarning(const Animator& animator, const char* message);
    void LogWarning(const char* message) const { LogWarning(*this, message); }

    // Accessors.
    bool IsHuman() const;
    Vector3f GetDeltaPosition() const { return m_DeltaPosition; }
    Vector3f GetRootPosition() const;
    void SetRootPosition(const Vector3f& position);
    Quaternionf GetRootRotation() const;
    void SetRootRotation(const Quaternionf& rotation);
    float GetGravityWeight() const;
    int GetLayerCount() const;
    float GetSpeed() const { return m_Speed; }
    bool GetLayersAffectMassCenter() const;
    void SetLayersAffectMassCenter(bool value);
    Avatar* GetAvatar() const;
    void SetAvatar(Avatar* avatar);
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode);
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    bool GetLogWarnings() const { return m_LogWarnings; }

    // Typed parameter access by name id.
    ParameterAccessResult GetFloat(int id, float& value);
    ParameterAccessResult SetFloat(int id, float value);
    ParameterAccessResult GetInteger(int id, int& value);
    ParameterAccessResult SetInteger(int id, int value);
    ParameterAccessResult GetBool(int id, bool& value);
    ParameterAccessResult SetBool(int id, bool value);
    // Four floats; also quaternion parameters.
    ParameterAccessResult GetVector(int id, float value[4]);
    ParameterAccessResult SetVector(int id, const float value[4]);

    // Runtime objects (null until bound).
    const tarvel::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    tarvel::AvatarInput* GetAvatarInput() const { return m_AvatarInput; }
    tarvel::AvatarOutput* GetAvatarOutput() const { return m_AvatarOutput; }
    tarvel::AvatarMemory* GetAvatarMemory() const { return m_AvatarMemory; }
    tarvel::AvatarWorkspace* GetAvatarWorkspace() const { return m_AvatarWorkspace; }
    const tarvel::ControllerConstant* GetControllerConstant() const { return m_ControllerConstant; }
    // The controller memory inside the memory block, which evaluation uses.
    tarvel::ControllerMemory* GetBoundControllerMemory() const;
    uint32_t GetMemorySize() const { return m_MemorySize; }
    const dynamic_array<PPtr<Transform>>& GetBoundTransforms() const { return m_BoundTransforms; }
    const dynamic_array<int32_t>& GetBoundNodeIndices() const { return m_BoundNodeIndices; }
    const uint32_t* GetLayerClipCounts() const { return m_LayerClipCounts; }
    uint32_t GetBoundLayerCount() const { return m_LayerCount; }
    const tarvel::LayerMotionInfo* GetLayerMotionInfo() const { return m_LayerMotionInfo; }
    const tarvel::LayerClipMemory* GetLayerClipMemory() const { return m_LayerClipMemory; }
    Vector3f GetPivotPositionField() const { return m_PivotPosition; }
    Vector3f GetTargetPositionField() const { return m_TargetPosition; }
    Quaternionf GetDeltaRotationField() const { return m_DeltaRotation; }
    int GetNormalListIndex() const { return m_NormalListIndex; }
    int GetPhysicsListIndex() const { return m_PhysicsListIndex; }
    void SetNormalListIndex(int index) { m_NormalListIndex = index; }
    void SetPhysicsListIndex(int index) { m_PhysicsListIndex = index; }

    // Script operations
    // (parameters by name, damping and curves; root, body, IK goals and look-at; layers, states,
    // transitions and clips; target matching; bones; settings; the recorder and playback)
    void ReportParameterResult(ParameterAccessResult result, const char* name) const;
    void ReportParameterResultForID(ParameterAccessResult result, int id) const;
    ParameterAccessResult SetFloatDamp(int id, float value, float dampTime, float deltaTime);
    ParameterAccessResult IsParameterControlledByCurve(int id);
    static int StringToHash(const char* name);

    Quaternionf GetDeltaRotation() const;
    Vector3f GetPivotPosition() const;
    float GetPivotWeight() const;
    Vector3f GetTargetPosition() const;
    Quaternionf GetTargetRotation() const;
    float GetHumanScale() const;
    Vector3f GetBodyPosition() const;
    void SetBodyPosition(const Vector3f& position);
    Quaternionf GetBodyRotation() const;
    void SetBodyRotation(const Quaternionf& rotation);
    Vector3f GetIKPosition(int goal) const;
    void SetIKPosition(int goal, const Vector3f& position);
    Quaternionf GetIKRotation(int goal) const;
    void SetIKRotation(int goal, const Quaternionf& rotation);
    float GetIKPositionWeight(int goal) const;
    void SetIKPositionWeight(int goal, float weight);
    float GetIKRotationWeight(int goal) const;
    void SetIKRotationWeight(int goal, float weight);
    void SetLookAtPosition(const Vector3f& position);
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight);
    bool GetStabilizeFeet() const;
    void SetStabilizeFeet(bool value);
    float GetFeetPivotActive() const;
    void SetFeetPivotActive(float value);
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;
    void SetSpeed(float speed);
    void SetApplyRootMotion(bool value);
    void SetAnimatePhysics(bool value);
    void SetLogWarnings(bool value);

    bool ValidateLayerIndex(int layer) const;
    EngineString GetLayerName(int layer);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);
    bool GetAnimatorStateInfo(int layer, bool currentState, AnimatorStateInfo& info);
    bool GetAnimatorTransitionInfo(int layer, AnimatorTransitionInfo& info);
    bool IsInTransition(int layer);
    bool GetAnimationClipState(int layer, bool currentState, dynamic_array<AnimationInfo>& clips);
    // Where the layer's clip slots begin in the controller's clip list.
    uint32_t GetLayerClipOffset(int layer) const;

    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const MatchTargetWeightMask& mask,
                     float startNormalizedTime, float targetNormalizedTime);
    void InterruptMatchTarget(bool completeMatch);
    bool IsMatchingTarget() const;
    void SetTarget(int target, float targetNormalizedTime);
    void ForceStateNormalizedTime(float normalizedTime);

    bool IsControlled(Transform* transform);
    Transform* GetBoneTransform(int humanBone);

    void StartPlayback();
    void StopPlayback();
    float GetPlaybackTime() const;
    void SetPlaybackTime(float time);
    void StartRecording(int frameCount);
    void StopRecording();
    float GetRecorderStartTime() const;
    void SetRecorderStartTime(float time);
    float GetRecorderStopTime() const;
    void SetRecorderStopTime(float time);
    int GetRecorderMode() const { return m_RecorderMode; }
    AnimatorRecorder& GetRecorder() { return m_Recorder; }
    // Recording mode with a non-negative speed: one snapshot of the memory block.
    void RecordFrame(float deltaTime);
    // Copies the frame recorded for time over the memory block.
    void PlaybackRecordedFrame(float time);
    // End of the script operations

private:
    friend class AnimatorManager;
    bool InPlayback() const;

    int32_t m_NormalListIndex;
    int32_t m_PhysicsListIndex;
    bool m_Visible;
    int32_t m_CullingMode;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    tarvel::memory::TarvelAllocator m_Allocator;
    const tarvel::AvatarConstant* m_AvatarConstant;
    tarvel::AvatarInput* m_AvatarInput;
    tarvel::AvatarOutput* m_AvatarOutput;
    tarvel::AvatarMemory* m_AvatarMemory;
    tarvel::AvatarWorkspace* m_AvatarWorkspace;
    const tarvel::ControllerConstant* m_ControllerConstant;
    tarvel::ControllerMemory* m_ControllerMemory;
    tarvel::LayerMotionInfo* m_LayerMotionInfo;
    tarvel::LayerClipMemory* m_LayerClipMemory;
    uint32_t* m_LayerClipCounts;
    uint32_t m_LayerCount;
    Vector3f m_DeltaPosition;
    Quaternionf m_DeltaRotation;
    Vector3f m_PivotPosition;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    float m_MatchStartTime;
    Vector3f m_MatchPosition;
    Quaternionf m_MatchRotation;
    Vector3f m_MatchPositionWeight;
    float m_MatchRotationWeight;
    bool m_CompleteMatch;
    bool m_ApplyRootMotion;
    bool m_AnimatePhysics;
    float m_Speed;
    bool m_ForceStateTime;
    float m_ForcedNormalizedTime;
    bool m_LogWarnings;
    dynamic_array<PPtr<Transform>> m_BoundTransforms;
    dynamic_array<int32_t> m_BoundNodeIndices;
    // The write job's bound transforms, found once and kept while no object leaves the object
    // table (the removal count is unchanged) and every one of them was found.
    dynamic_array<Transform*> m_WrittenTransforms;
    uint32_t m_WrittenTransformsRemovedCount;
    bool m_WrittenTransformsValid;
    Transform* m_ChildNotificationRoot;
    bool m_ChildrenNotifiedInJob;
    dynamic_array<Renderer*> m_CullingRenderers;
    ObjectDependentNode m_AvatarLink;
    ObjectDependentNode m_ControllerLink;
    AnimatorRecorder m_Recorder;
    int32_t m_RecorderMode;
    float m_PendingPlaybackDelta;
    float m_PlaybackTime;
    uint32_t m_MemorySize;
    uint32_t m_BindingGeneration;
};

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.TransferWithTypeString(m_Controller, "m_Controller", "PPtr<AnimatorController>");
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
}

// Renderer (25) or derived.
bool IsRenderer(const Object* object);
// AnimatorController (91) or derived.
bool IsAnimatorController(const Object* object);

// Stores the parts of x that mask marks written (bits 12-14 position, 16-19 rotation, 20-22
// scale) into the transform's local values, without notification.
void WriteTransformFromXform(Transform& transform, const tarvel::xform& x, uint32_t mask);

// Groups the animators whose write jobs would store into a common transform (one animator inside
// another's hierarchy): such animators must write in one job, in list order. members gets the
// indices group after group, each group in list order, the groups in the order of their first
// animator; starts where each group begins, then the end. False, both empty, when no two overlap.
bool SplitByWrittenTransforms(Animator* const* animators, size_t count, dynamic_array<uint32_t>& members, dynamic_array<uint32_t>& starts);

void RegisterClass_Animator();
