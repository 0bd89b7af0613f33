/*
 * Ties an animated object to its avatar and controller, to the manager that evaluates it and to
 * the renderers that decide whether it is visible. Changing either reference updates the manager
 * membership and prepares the working memory again; most accessors check that memory first and
 * fall back to a neutral value when it is absent. Four player loop hooks pass the frame's delta
 * time to the manager, which runs evaluate and write passes. Renderer events feed the visible
 * flag, and becoming visible can evaluate the animator at once. Parameter getters and setters
 * share one lookup that reports why an access failed.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GamePlaying.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

namespace
{
    // The player loop's four entries; a delta time of 0 does nothing.
    void FixedUpdateEvaluateHook(float deltaTime)
    {
        // The manager is looked up on each call, so the hook does nothing when there is none.
        if (AnimatorManager* manager = GetAnimatorManager(); manager != nullptr && deltaTime != 0.0f)
            manager->FixedStepEvaluate(deltaTime);
    }

    void FixedUpdateWriteHook(float deltaTime)
    {
        if (AnimatorManager* manager = GetAnimatorManager(); manager != nullptr && deltaTime != 0.0f)
            manager->FixedStepWrite(deltaTime);
    }

    void UpdateEvaluateHook(float deltaTime)
    {
        if (AnimatorManager* manager = GetAnimatorManager(); manager != nullptr && deltaTime != 0.0f)
            manager->UpdateEvaluate(deltaTime);
    }

    void UpdateWriteHook(float deltaTime)
    {
        if (AnimatorManager* manager = GetAnimatorManager(); manager != nullptr && deltaTime != 0.0f)
            manager->UpdateWrite(deltaTime);
    }

    // Messages arrive with an untyped receiver. The cast is valid because this callback is
    // registered for the Animator class id.
    void OnTransformChangedMessage(Object* receiver, int, MessageData& data)
    {
        static_cast<Animator*>(receiver)->TransformChanged(data.GetInt());
    }

    void OnDidAddComponentMessage(Object* receiver, int, MessageData& data)
    {
        static_cast<Animator*>(receiver)->DidAddComponent(data.GetObject());
    }

    // Returns null when the component has no game object, so callers have to check the result.
    Transform* OwnTransform(Animator& animator)
    {
        Kesto::GameObject* gameObject = animator.GetGameObjectPtr();
        return gameObject != nullptr ? QueryTransform(*gameObject) : nullptr;
    }
}

// The pointers into working memory start as null, which the other methods read as "not prepared".
// The animator also starts invisible; SetupCulling gives the flag its real value.
Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_NormalListIndex(-1), m_PhysicsListIndex(-1), m_Visible(false), m_CullingMode(kAnimatorCullingBasedOnRenderers),
      m_Allocator(label), m_AvatarConstant(nullptr), m_AvatarInput(nullptr), m_AvatarOutput(nullptr), m_AvatarMemory(nullptr),
      m_AvatarWorkspace(nullptr), m_ControllerConstant(nullptr), m_ControllerMemory(nullptr), m_LayerMotionInfo(nullptr),
      m_LayerClipMemory(nullptr), m_LayerClipCounts(nullptr), m_LayerCount(0), m_DeltaPosition(Vector3f::zero),
      m_DeltaRotation(Quaternionf::identity()), m_PivotPosition(Vector3f::zero), m_TargetPosition(Vector3f::zero),
      m_TargetRotation(Quaternionf::identity()), m_MatchStartTime(-1.0f), m_MatchPosition(Vector3f::zero),
      m_MatchRotation(Quaternionf::identity()), m_MatchPositionWeight(1.0f, 1.0f, 1.0f), m_MatchRotationWeight(0), m_CompleteMatch(false),
      m_ApplyRootMotion(true), m_AnimatePhysics(false), m_Speed(1.0f), m_ForceStateTime(false), m_ForcedNormalizedTime(0),
      m_LogWarnings(true), m_BoundTransforms(kMemDynamicArray), m_BoundNodeIndices(kMemDynamicArray),
      m_WrittenTransforms(kMemDynamicArray), m_WrittenTransformsRemovedCount(0), m_WrittenTransformsValid(false),
      m_ChildNotificationRoot(nullptr), m_ChildrenNotifiedInJob(false), m_CullingRenderers(kMemDynamicArray),
      m_AvatarLink(this), m_ControllerLink(this), m_Recorder(label), m_RecorderMode(kAnimatorRecorderOff), m_PendingPlaybackDelta(0),
      m_PlaybackTime(0), m_MemorySize(0), m_BindingGeneration(0)
{
}

Animator::~Animator()
{
    // A destroyed animator must never stay in a pass list.
    if (IsInManagerList())
        if (AnimatorManager* manager = GetAnimatorManager())
            manager->RemoveAnimator(*this);
    // The working memory goes after the animator has left the manager, so no pass can reach it
    // half torn down.
    ClearObjects();
    // Each renderer holds this object as the user data of its event, so the registrations must end
    // before the object does.
    ClearCullingRenderers();
    m_AvatarLink.Remove();
    m_ControllerLink.Remove();
}

Object* Animator::Create(MemoryLabel label, ObjectCreationMode mode)
{
    return Produce(label, mode);
}

// Puts back three settings. The references, the working memory and the manager lists are not
// touched here.
void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = kAnimatorCullingBasedOnRenderers;
    m_ApplyRootMotion = true;
    m_AnimatePhysics = false;
}

void Animator::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (IsActive())
    {
        // Memory and visibility are set up before the animator joins the manager, so it is ready
        // when a pass first meets it.
        Prepare();
        SetupCulling();
    }
    // This also runs for an inactive animator, so one that no longer belongs in a list is taken
    // off it.
    UpdateInManager();
}

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

// Copies a move of the object's transform into the avatar's root, so that evaluation goes on from
// the new place. Without working memory there is nothing to keep in step.
void Animator::TransformChanged(int changeMask)
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr)
        return;
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr)
        return;
    // The two parts are copied separately by mask bit. If just the rotation changed, the root
    // position in memory stays as it was.
    if (changeMask & kPositionChanged)
    {
        const Vector3f position = transform->GetPosition();
        m_AvatarMemory->m_AvatarX.t = F4(position.x, position.y, position.z, 0.0f);
    }
    if (changeMask & kRotationChanged)
    {
        const Quaternionf rotation = transform->GetRotation();
        m_AvatarMemory->m_AvatarX.q = F4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
}

void Animator::InitializeClass()
{
    const int classID = GetClassIDStatic();
    RegisterMessageCallback(classID, kOnTransformChanged, &OnTransformChangedMessage, MessageIdentifier::kIntParameter);
    // A modified controller or avatar drops the built objects, since they were made from the old
    // data. IsPrepared builds them again when they are next needed.
    RegisterMessageCallback(classID, kOnDidModifyAnimatorController, &MemberMessageCallbackNoData<Animator, &Animator::ClearObjects>, 0);
    RegisterMessageCallback(classID, kOnDidModifyAvatar, &MemberMessageCallbackNoData<Animator, &Animator::ClearObjects>, 0);
    RegisterMessageCallback(classID, kOnDidAddComponent, &OnDidAddComponentMessage, MessageIdentifier::kComponentParameter);
    // The manager exists before the hooks are installed, so the first hook call can already find
    // it.
    CreateAnimatorManager();
    BuildNameHashTable();
    // Only these four entries: the rest of the table belongs to others.
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.animatorFixedUpdateEvaluate = &FixedUpdateEvaluateHook;
    hooks.animatorFixedUpdateWrite = &FixedUpdateWriteHook;
    hooks.animatorUpdateEvaluate = &UpdateEvaluateHook;
    hooks.animatorUpdateWrite = &UpdateWriteHook;
}

// Undoes InitializeClass in the opposite order: the hooks go first, so the player loop cannot
// enter through them while the manager is being destroyed.
void Animator::CleanupClass()
{
    PlayerHooks& hooks = GetPlayerHooks();
    // An entry is cleared if it still holds this file's function. One that was replaced in the
    // meantime belongs to someone else and stays.
    if (hooks.animatorFixedUpdateEvaluate == &FixedUpdateEvaluateHook)
        hooks.animatorFixedUpdateEvaluate = nullptr;
    if (hooks.animatorFixedUpdateWrite == &FixedUpdateWriteHook)
        hooks.animatorFixedUpdateWrite = nullptr;
    if (hooks.animatorUpdateEvaluate == &UpdateEvaluateHook)
        hooks.animatorUpdateEvaluate = nullptr;
    if (hooks.animatorUpdateWrite == &UpdateWriteHook)
        hooks.animatorUpdateWrite = nullptr;
    DestroyAnimatorManager();
}

// ---- manager membership

bool Animator::HasAvatarAndController() const
{
    // Both references must be set. Whether they can be resolved is not asked here.
    return !m_Avatar.IsNull() && !m_Controller.IsNull();
}

// Brings the list membership in line with the current state. It changes something only when the
// two differ, so it can be called after any change and as often as needed.
void Animator::UpdateInManager()
{
    const bool should = HasAvatarAndController() && IsAddedToManager();
    const bool listed = IsInManagerList();
    if (listed && !should)
        RemoveFromManager();
    else if (should && !listed)
        AddToManager();
}

// Not a plain query: it tries to prepare the animator when memory is missing. The second check is
// needed because Prepare may leave it unprepared, for example without an avatar.
bool Animator::IsPrepared()
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr)
        Prepare();
    return m_AvatarMemory != nullptr && m_ControllerMemory != nullptr;
}

// ---- references

Avatar* Animator::GetAvatar() const
{
    return m_Avatar.Get();
}

void Animator::SetAvatar(Avatar* avatar)
{
    const PPtr<Avatar> reference(avatar);
    // Setting the same avatar again stops here, so the running state is not rebuilt for nothing.
    if (reference == m_Avatar)
        return;
    m_Avatar = reference;
    // Membership is settled first. With a null avatar this takes the animator off the manager's
    // list.
    UpdateInManager();
    Prepare();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return m_Controller.Get();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    // The check is false for null as well, so a null controller is ignored and the current one
    // stays.
    if (!IsAnimatorController(controller))
        return;
    const PPtr<RuntimeAnimatorController> reference(controller);
    if (reference == m_Controller)
        return;
    m_Controller = reference;
    UpdateInManager();
    Prepare();
}

void Animator::SetCullingMode(int mode)
{
    if (mode == m_CullingMode)
        return;
    m_CullingMode = mode;
    // An inactive animator just stores the mode; its renderers are collected when it is awakened
    // as active.
    if (IsActive())
        SetupCulling();
}

// A new renderer on the object may decide visibility, so the whole set is collected again. Other
// components, and null, are ignored.
void Animator::DidAddComponent(Object* component)
{
    if (IsRenderer(component))
        SetupCulling();
}

// ---- culling

void Animator::SetupCulling()
{
    // The old registrations go first; otherwise a renderer found again would be listed twice and
    // report each event twice.
    ClearCullingRenderers();
    if (m_CullingMode == kAnimatorCullingBasedOnRenderers)
    {
        if (Transform* transform = OwnTransform(*this))
            CollectCullingRenderers(*transform);
        // The flag is written directly and not through SetVisible, so setting up does not trigger
        // an evaluation. With no renderers in the hierarchy the animator is invisible in this
        // mode.
        m_Visible = IsAnyRendererVisible();
    }
    else
        m_Visible = true;
}

void Animator::CollectCullingRenderers(Transform& transform)
{
    // Depth first, each object before its children, children in order.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(&transform);
    while (!pending.empty())
    {
        Transform* current = pending.back();
        pending.pop_back();
        // At most one renderer is taken from each object, the one the query returns.
        if (Kesto::GameObject* owner = current->GetGameObjectPtr())
            if (Kesto::Component* found = owner->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()))
            {
                Renderer* renderer = static_cast<Renderer*>(found);
                m_CullingRenderers.push_back(renderer);
                renderer->AddEvent(&Animator::OnRendererEvent, this);
            }
        // Children are pushed last to first because the array is used as a stack. With children A
        // and B, B goes in first and A comes out first, followed by everything below A.
        for (int c = current->GetChildrenCount() - 1; c >= 0; --c)
            if (Transform* child = current->GetChild(c))
                pending.push_back(child);
    }
}

void Animator::ClearCullingRenderers()
{
    // The events are removed while the list still says which renderers have them.
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_CullingRenderers.clear_dealloc();
}

void Animator::RemoveCullingRenderer(Renderer* renderer)
{
    for (size_t i = 0; i < m_CullingRenderers.size(); ++i)
        if (m_CullingRenderers[i] == renderer)
        {
            // The last entry fills the gap, which is quick but does not keep the order. Removing
            // the second of A, B, C, D leaves A, D, C.
            m_CullingRenderers[i] = m_CullingRenderers.back();
            m_CullingRenderers.pop_back();
            return;
        }
}

// One visible renderer is enough. An empty list gives false.
bool Animator::IsAnyRendererVisible() const
{
    for (Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisibleInScene())
            return true;
    return false;
}

// Receives the events of all collected renderers; userData is the animator that registered. One
// renderer appearing settles the answer, but one disappearing does not, so then the rest are
// asked.
void Animator::OnRendererEvent(void* userData, void* sender, int event)
{
    Animator& animator = *static_cast<Animator*>(userData);
    switch (event)
    {
    case kDidBecomeVisibleEvent:
        animator.SetVisible(true);
        break;
    case kDidBecomeInvisibleEvent:
        animator.SetVisible(animator.IsAnyRendererVisible());
        break;
    case kWillDestroyEvent:
        // The sender is the renderer's object part.
        for (Renderer* renderer : animator.m_CullingRenderers)
            if (static_cast<Object*>(renderer) == static_cast<Object*>(sender))
            {
                // The loop must end here, because the removal changes the array it is walking.
                animator.RemoveCullingRenderer(renderer);
                break;
            }
        // The destroyed renderer is off the list by now, so it is not asked whether it is visible.
        animator.SetVisible(animator.IsAnyRendererVisible());
        break;
    default:
        break;
    }
}

// Stores the flag, and when it turns from false to true during play, evaluates the animator
// straight away. Its pose would otherwise be the one from before it was hidden until the next
// pass.
void Animator::SetVisible(bool visible)
{
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    if (wasVisible || !visible || !IsGamePlaying())
        return;
    TimeManager* time = GetTimeManagerPtr();
    // With no time manager the delta counts as 0, which ends the call below without an evaluation.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (!IsInManagerList() || deltaTime == 0.0f)
        return;
    if (!IsPrepared())
        return;
    // The field is overwritten on the next line, so its old value is saved and passed on as an
    // argument.
    const bool first = m_AvatarMemory->m_FirstEval;
    m_AvatarMemory->m_FirstEval = true;
    Animator* self = this;
    // The evaluation takes an array of animators, so a single one is passed as an array of length
    // 1.
    EvaluateAnimators(&self, 1, deltaTime, first, true);
}

// ---- accessors

bool Animator::IsHuman() const
{
    // Before preparation the answer is false, even if the avatar that is set is a human one.
    return m_AvatarMemory != nullptr && m_AvatarConstant != nullptr && m_AvatarConstant->IsHuman();
}

Vector3f Animator::GetRootPosition() const
{
    if (m_AvatarMemory == nullptr)
        return Vector3f::zero;
    const float4& t = m_AvatarMemory->m_AvatarX.t;
    return Vector3f(t.x, t.y, t.z);
}

void Animator::SetRootPosition(const Vector3f& position)
{
    if (m_AvatarMemory != nullptr)
        m_AvatarMemory->m_AvatarX.t = F4(position.x, position.y, position.z, 0.0f);
}

// The rotation is normalized on reading, while the setter stores it as given. A stored (0, 0, 0,
// 2) comes back as (0, 0, 0, 1).
Quaternionf Animator::GetRootRotation() const
{
    if (m_AvatarMemory == nullptr)
        return Quaternionf::identity();
    const float4 q = Normalize4(m_AvatarMemory->m_AvatarX.q);
    return Quaternionf(q.x, q.y, q.z, q.w);
}

void Animator::SetRootRotation(const Quaternionf& rotation)
{
    // Before preparation there is no root to write to, so the call has no effect and the value is
    // not remembered. The position setter works the same way.
    if (m_AvatarMemory != nullptr)
        m_AvatarMemory->m_AvatarX.q = F4(rotation.x, rotation.y, rotation.z, rotation.w);
}

float Animator::GetGravityWeight() const
{
    // The weight is an output of evaluation, so the output block is checked along with the two
    // memories.
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr || m_AvatarOutput == nullptr)
        return 0.0f;
    return m_AvatarOutput->m_GravityWeight;
}

int Animator::GetLayerCount() const
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr)
        return 0;
    // The count comes from the controller's constant data, which is checked for null at both
    // steps.
    RuntimeAnimatorController* controller = m_Controller.Get();
    const ControllerConstant* constant = controller != nullptr ? controller->GetControllerConstant() : nullptr;
    return constant != nullptr ? int(constant->m_LayerCount) : 0;
}

bool Animator::GetLayersAffectMassCenter() const
{
    return m_AvatarMemory != nullptr && m_AvatarInput != nullptr && m_AvatarInput->m_LayersAffectMassCenter;
}

void Animator::SetLayersAffectMassCenter(bool value)
{
    // The setting lives in the avatar input, so it can be changed only while that exists; an
    // earlier call is dropped.
    if (m_AvatarMemory != nullptr && m_AvatarInput != nullptr)
        m_AvatarInput->m_LayersAffectMassCenter = value;
}

// Finds the controller memory through the avatar memory and not through m_ControllerMemory. The
// parameter methods use this route, so they need both to be bound.
ControllerMemory* Animator::GetBoundControllerMemory() const
{
    if (m_AvatarMemory == nullptr || m_AvatarMemory->m_ControllerMemory.IsNull())
        return nullptr;
    return m_AvatarMemory->m_ControllerMemory.Get();
}

// Evaluates this animator alone, outside the manager's passes. Unlike the hooks it does not stop
// at a delta time of 0.
void Animator::Update(float deltaTime)
{
    Animator* self = this;
    EvaluateAnimators(&self, 1, deltaTime, true, true);
}

void Animator::LogWarning(const Animator& animator, const char* message)
{
    if (animator.m_LogWarnings)
        WarningStringWithInstanceID(message, animator.GetInstanceID());
}

// ---- parameters

bool Animator::InPlayback() const
{
    // Recording with a negative speed counts as playback too. With speed -1 while recording, the
    // parameter setters are refused.
    return m_RecorderMode == kAnimatorRecorderPlayback || (m_RecorderMode == kAnimatorRecorderRecord && m_Speed < 0.0f);
}

namespace
{
    // Result of a lookup. The array and index may be used when result is kParameterAccessOK;
    // otherwise they are null and 0.
    struct ParameterSlot
    {
        ParameterAccessResult result;
        ValueArray* values;
        uint32_t index;
    };

    // Finds where a parameter's value is stored. The id gives an entry in the constant table, and
    // that entry gives the type and the position within the array of that type. An entry at place
    // 3 may be the second float and then has index 1 in the float array. The order of the checks
    // decides which error is reported when several apply.
    ParameterSlot FindParameter(const ControllerConstant* constant, ControllerMemory* memory, int id, uint32_t type, bool setter)
    {
        ParameterSlot slot = { kParameterAccessNotInitialized, nullptr, 0 };
        if (constant == nullptr || memory == nullptr || constant->m_Values.IsNull() || memory->m_Values.IsNull())
            return slot;
        const ValueArrayConstant* values = constant->m_Values.Get();
        const int32_t index = FindValueIndex(values, uint32_t(id));
        if (index < 0)
        {
            slot.result = kParameterAccessDoesNotExist;
            return slot;
        }
        // Parameters driven by a curve can be read but not set. The flags go by the place in the
        // table, not by the typed index, and may cover fewer entries than the table, hence the
        // range check.
        if (setter && !memory->m_IsAdditionalArray.IsNull() && uint32_t(index) < memory->m_AdditionalCount &&
            memory->m_IsAdditionalArray[uint32_t(index)])
        {
            slot.result = kParameterAccessControlledByCurve;
            return slot;
        }
        const ValueConstant& entry = values->m_ValueArray[uint32_t(index)];
        if (entry.m_Type != type)
        {
            slot.result = kParameterAccessTypeMismatch;
            return slot;
        }
        slot.result = kParameterAccessOK;
        slot.values = memory->m_Values.Get();
        slot.index = entry.m_Index;
        return slot;
    }
}

// The value is zeroed first, so the caller gets a defined number even when the lookup fails.
ParameterAccessResult Animator::GetFloat(int id, float& value)
{
    value = 0.0f;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kFloatType, false);
    if (slot.result == kParameterAccessOK)
        value = slot.values->m_FloatValues[slot.index];
    return slot.result;
}

ParameterAccessResult Animator::SetFloat(int id, float value)
{
    // Playback is checked before the lookup, so during playback even an unknown id gives this
    // result.
    if (InPlayback())
        return kParameterAccessInPlayback;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kFloatType, true);
    if (slot.result == kParameterAccessOK)
        slot.values->m_FloatValues[slot.index] = value;
    return slot.result;
}

// Works as GetFloat does, reading the integer array; a float parameter of that id gives a type
// mismatch and the value 0.
ParameterAccessResult Animator::GetInteger(int id, int& value)
{
    value = 0;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kIntType, false);
    if (slot.result == kParameterAccessOK)
        value = slot.values->m_IntValues[slot.index];
    return slot.result;
}

ParameterAccessResult Animator::SetInteger(int id, int value)
{
    if (InPlayback())
        return kParameterAccessInPlayback;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kIntType, true);
    if (slot.result == kParameterAccessOK)
        slot.values->m_IntValues[slot.index] = value;
    return slot.result;
}

ParameterAccessResult Animator::GetBool(int id, bool& value)
{
    value = false;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kBoolType, false);
    if (slot.result == kParameterAccessOK)
    {
        // Bit 0 of the stored byte.
        uint8_t stored;
        // The byte is copied out because reading a bool that holds something other than 0 or 1 is
        // undefined. A stored 2 gives false and a stored 3 gives true.
        memcpy(&stored, &slot.values->m_BoolValues[slot.index], 1);
        value = (stored & 1u) != 0;
    }
    return slot.result;
}

ParameterAccessResult Animator::SetBool(int id, bool value)
{
    if (InPlayback())
        return kParameterAccessInPlayback;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kBoolType, true);
    if (slot.result == kParameterAccessOK)
        slot.values->m_BoolValues[slot.index] = value;
    return slot.result;
}

// On failure the four values are left as the caller had them, unlike in the other getters, so the
// result must be checked before using them.
ParameterAccessResult Animator::GetVector(int id, float value[4])
{
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kVectorType, false);
    if (slot.result == kParameterAccessOK)
    {
        const float4& stored = slot.values->m_VectorValues[slot.index];
        value[0] = stored.x, value[1] = stored.y, value[2] = stored.z, value[3] = stored.w;
    }
    return slot.result;
}

ParameterAccessResult Animator::SetVector(int id, const float value[4])
{
    if (InPlayback())
        return kParameterAccessInPlayback;
    const ParameterSlot slot =
        FindParameter(m_ControllerMemory != nullptr ? m_ControllerConstant : nullptr, GetBoundControllerMemory(), id, kVectorType, true);
    if (slot.result == kParameterAccessOK)
        slot.values->m_VectorValues[slot.index] = F4(value[0], value[1], value[2], value[3]);
    return slot.result;
}

// Covers classes derived from Renderer and accepts null, so DidAddComponent can pass on whatever
// the message holds.
bool IsRenderer(const Object* object)
{
    return object != nullptr && object->IsDerivedFrom(Renderer::GetClassIDStatic());
}

// Null gives false here too, which is what makes SetRuntimeAnimatorController ignore it.
bool IsAnimatorController(const Object* object)
{
    return object != nullptr && object->IsDerivedFrom(AnimatorController::GetClassIDStatic());
}

// The registration passes in the two class functions that set up and take down the message
// callbacks, the manager and the hooks.
KESTO_IMPLEMENT_OBJECT_CLASS(Animator)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Animator, &Animator::InitializeClass, nullptr, &Animator::CleanupClass)
