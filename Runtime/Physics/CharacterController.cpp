/*
 * Moves a capsule through the scene with a physics kit controller and writes the result back to
 * the transform. Create builds the controller from the fields and borrows its actor's shape;
 * Cleanup drops both. SimpleMove and ApplyRootMotion add gravity to a vertical speed and end in
 * Move, which runs the kit's sweep, sends hit messages to scripts and then updates flags, velocity
 * and position. The flags of one move steer the next SimpleMove. In the other direction,
 * TransformChanged carries outside position and scale changes to the controller.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/AnimatorMoveData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/CharacterControllerManager.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Physics/JointRecords.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/ScriptControllerColliderHit.h"

namespace
{
    Vector3f FromExtended(const PhysicsKit::ExtendedVec3& v)
    {
        return Vector3f(float(v.x), float(v.y), float(v.z));
    }

    Vector3f Gravity()
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr ? manager->GetGravity() : Vector3f::zero;
    }

    // Without a time manager the step is 0, so gravity adds nothing and SimpleMove asks for no
    // motion.
    float DeltaTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    }
}

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Controller(nullptr), m_MinMoveDistance(0), m_SkinWidth(0.08f), m_SlopeLimit(45), m_StepOffset(0.3f),
      m_Height(2), m_Radius(0.3f), m_Center(0, 0, 0), m_DetectCollisions(true), m_VerticalSpeed(0), m_Velocity(0, 0, 0),
      m_WalkingSpeed(0, 0, 0), m_CollisionFlags(0)
{
}

CharacterController::~CharacterController()
{
    // In a destructor this virtual call runs this class's own Cleanup.
    Cleanup();
}

void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = 0;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABB(*go, bounds))
    {
        const Vector3f top = bounds.GetCenter() + bounds.GetExtent();
        SetRadius(std::max(top.x, top.z));
        SetHeight(2 * top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2);
}

void CharacterController::AwakeAfterLoad(int mode)
{
    if (IsActive())
        Create(nullptr);
    Super::AwakeAfterLoad(mode);
    // The controller is made above for any active object, even a disabled component, so this check
    // takes it away again when it should not stay.
    if (m_Shape != nullptr && (!m_Enabled || !IsActive()))
        Cleanup();
}

void CharacterController::GetKitSize(float& radius, float& height)
{
    Transform* transform = GetTransformPtr();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // The wider horizontal scale wins, because a capsule has one radius: radius 0.3 at scale (2,
    // 1, 0.5) becomes 0.6.
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    radius = std::max(1e-5f, r);
    // Both caps come off the total height: 2 - 2 * 0.6 = 0.8. Height 0.5 with radius 0.3 would
    // give -0.1 and is raised to 1e-5.
    height = std::max(1e-5f, std::max(1e-5f, std::fabs(m_Height * s.y)) - 2 * r);
}

void CharacterController::ApplyKitSize()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetKitSize(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

// Also serves as the rebuild for settings that reach the kit only through the descriptor. The
// rigidbody argument is not used.
void CharacterController::Create(Rigidbody*)
{
    PhysicsKit::ControllerManager* manager = GetCharacterControllerManager();
    Transform* transform = GetTransformPtr();
    Kesto::GameObject* go = GetGameObjectPtr();
    // Returning here leaves a controller that already exists untouched.
    if (manager == nullptr || transform == nullptr || go == nullptr || GetDynamicsScene() == nullptr)
        return;
    PhysicsKit::CapsuleControllerDesc desc;
    const Vector3f position = transform->TransformPoint(m_Center);
    desc.position = PhysicsKit::ExtendedVec3(position.x, position.y, position.z);
    // The kit takes the limit as a cosine: 45 degrees becomes 0.7071. Past 90 degrees the cosine
    // is negative, so 135 degrees is held at 0, the same as 90.
    desc.slopeLimit = std::max(0.0f, std::cos(JointDegreesToRadians(m_SlopeLimit)));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &GetControllerHitReport();
    desc.interactionFlag = PhysicsKit::kInteractionUseFilter;
    desc.userData = this;
    GetKitSize(desc.radius, desc.height);
    desc.climbingMode = PhysicsKit::kClimbingConstrained;
    if (m_Controller != nullptr)
        Cleanup();
    // The old controller is already released, so a refusal by the kit leaves the component with
    // neither controller nor shape.
    m_Controller = manager->createController(GetDynamicsScene(), desc);
    if (m_Controller == nullptr)
        return;
    PhysicsKit::Actor* actor = m_Controller->getActor();
    m_Shape = actor != nullptr && actor->getNbShapes() > 0 ? actor->getShapes()[0] : nullptr;
    if (m_Shape != nullptr)
    {
        // The shape belongs to the controller's actor. Its user data leads from a shape back to
        // this component, and its group is the object's layer.
        m_Shape->userData = this;
        m_Shape->setGroup(uint16_t(go->GetLayer()));
    }
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    if (m_Controller != nullptr)
    {
        // When the manager is gone there is nothing left to release through, and only the pointers
        // are cleared.
        if (PhysicsKit::ControllerManager* manager = GetCharacterControllerManager())
            manager->releaseController(*m_Controller);
    }
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::ScaleChanged()
{
    ApplyKitSize();
}

void CharacterController::TransformChanged(int mask)
{
    Collider::TransformChanged(mask);
    if (m_Controller == nullptr)
        return;
    if (mask & kScaleChanged)
        ApplyKitSize();
    if (mask & kPositionChanged)
    {
        if (Transform* transform = GetTransformPtr())
        {
            const Vector3f position = transform->TransformPoint(m_Center);
            m_Controller->setPosition(PhysicsKit::ExtendedVec3(position.x, position.y, position.z));
        }
        // A placed controller starts its fall afresh instead of carrying on with the speed it had
        // before.
        m_VerticalSpeed = 0;
    }
}

AABB CharacterController::GetBounds()
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || m_Controller == nullptr || transform == nullptr)
        return Super::GetBounds();
    const float r = m_Controller->getRadius(), h = m_Controller->getHeight();
    // The box stays upright and ignores rotation. The default size has kit height 1.4 and radius
    // 0.3, so the half height is 0.7 + 0.3 = 1.
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, h / 2 + r, r));
}

uint32_t CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    // Must be read before the move, as the velocity is worked out from the distance really
    // covered.
    const Vector3f before = FromExtended(m_Controller->getDebugPosition());
    m_Controller->reportSceneChanged();
    Kesto::GameObject* go = GetGameObjectPtr();
    PhysicsManager* physics = GetPhysicsManagerPtr();
    // The layer's collision mask limits what the move can hit; without a manager or game object
    // all bits are set.
    const uint32_t groups = physics != nullptr && go != nullptr ? physics->GetLayerCollisionMask(go->GetLayer()) : 0xffffffffu;
    uint32_t flags = 0;
    m_Controller->move(PhysicsKit::Vec3(displacement.x, displacement.y, displacement.z), groups, m_MinMoveDistance, flags, 1.0f);

    const bool wasDisabled = IsImmediateDestructionDisabled();
    // Scripts run inside the loop below and may destroy this object. Holding back immediate
    // destruction keeps the members valid until the loop is done, and the old setting is put back
    // on both ways out, so nested moves keep the outer one's setting.
    SetDisableImmediateDestruction(true);
    dynamic_array<ControllerHitRecord> hits(kMemTempAlloc);
    GetControllerHitReport().TakeHits(hits);
    for (const ControllerHitRecord& hit : hits)
    {
        MessageData data(MessageIdentifier::kControllerColliderHitParameter, 0, CreateScriptControllerColliderHit(*this, hit));
        SendMessage(kOnControllerColliderHit, data);
        if (m_Controller == nullptr)
        {
            // A script disabled or destroyed the controller: the rest of this move is dropped.
            SetDisableImmediateDestruction(wasDisabled);
            // The caller gets the new flags, but m_CollisionFlags, m_Velocity and the transform
            // stay as they were before the move.
            return flags;
        }
    }
    SetDisableImmediateDestruction(wasDisabled);

    m_CollisionFlags = flags;
    // Only a downward speed is cleared on landing; an upward one is kept.
    if ((flags & 4) && m_VerticalSpeed < 0)
        m_VerticalSpeed = 0;
    const Vector3f after = FromExtended(m_Controller->getFilteredPosition());
    TimeManager* time = GetTimeManagerPtr();
    // A move of 0.06 in a step of 0.02 seconds gives a speed of 3, whatever displacement was asked
    // for.
    m_Velocity = (after - before) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    // The controller's own move is no news to itself; every other component still hears of it.
    MessageHandler* handler = GetMessageHandlerPtr();
    // TransformChanged clears m_VerticalSpeed on a position change, so hearing of its own move
    // would keep a fall from gaining speed. The switch is set by class, so it has to be turned
    // back on right after the transform is written.
    if (handler != nullptr)
        handler->SetMessageCallbackEnabled(GetClassIDStatic(), kOnTransformChanged.messageID, false);
    if (Transform* transform = GetTransformPtr())
        transform->SetPositionWithLocalOffset(after, m_Center);
    if (handler != nullptr)
        handler->SetMessageCallbackEnabled(GetClassIDStatic(), kOnTransformChanged.messageID, true);
    return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float dt = DeltaTime();
    // Gravity is added on the ground too. With gravity -10 and a step of 0.02 the speed is -0.2
    // and the motion -0.004, a small push down that lets the next move find the floor again.
    m_VerticalSpeed += Gravity().y * dt;
    Vector3f motion;
    // These are the flags of the previous move. On the ground the caller steers and speed.y is
    // ignored; in the air the last walking speed carries on, which is zero for a controller that
    // has not yet stood on anything.
    if (m_CollisionFlags & 4)
    {
        motion = Vector3f(speed.x, m_VerticalSpeed, speed.z);
        m_WalkingSpeed = motion;
    }
    else
        motion = Vector3f(m_WalkingSpeed.x, m_VerticalSpeed, m_WalkingSpeed.z);
    Move(motion * dt);
    return (m_CollisionFlags & 4) != 0;
}

void CharacterController::ApplyRootMotion(AnimatorMoveData& motion)
{
    if (!m_Enabled)
        return;
    const float dt = DeltaTime();
    m_VerticalSpeed += Gravity().y * dt;
    const float w = std::min(1.0f, std::max(0.0f, motion.gravityWeight));
    Vector3f p = motion.deltaPosition;
    // Blends the fall with the animation's height change. With weight 0.25, speed -2, step 0.02
    // and an animated rise of 0.2 the result is -0.01 + 0.15 = 0.14.
    p.y = m_VerticalSpeed * dt * w + p.y * (1 - w);
    Move(p);
    if (Transform* transform = GetTransformPtr())
        transform->SetRotation(motion.rotation);
    // Stays unset when the component is disabled, so the sender can tell that nobody took the
    // motion.
    motion.handled = true;
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ApplyKitSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ApplyKitSize();
}

void CharacterController::SetSlopeLimit(float limit)
{
    m_SlopeLimit = limit;
    // The slope limit is handed over in the descriptor, so a live controller is rebuilt, while the
    // step offset below can be set in place.
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->setCollision(detect);
}

namespace
{
    void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
    {
        if (AnimatorMoveData* motion = data.GetPointer<AnimatorMoveData>())
            static_cast<CharacterController*>(receiver)->ApplyRootMotion(*motion);
    }
}

void CharacterController::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin, MessageIdentifier::kAnimatorMoveParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(CharacterController)
KESTO_IMPLEMENT_CLASS_REGISTRATION(CharacterController, &CharacterController::InitializeClass, nullptr, &CharacterController::CleanupClass)
