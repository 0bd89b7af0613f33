/*
 * Couples a component to an actor of the physics kit and keeps the two in step. Settings are held
 * in fields, so they can be changed before an actor exists; once there is one, setters write
 * through to it and getters read from it. Create puts the actor in the active or the inactive
 * scene, and a change of scene means releasing it and building another from its saved body state.
 * Transform changes arrive as messages and go through TransformChanged, while SetPosition,
 * MovePosition and their rotation counterparts pose the actor directly. For kinematic bodies
 * m_DrivenByTransform tells these two routes apart.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/AnimatorMoveData.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Lower limit for the mass. CheckConsistency and Create replace anything not above it, so
    // zero, negative and NaN masses all end up here.
    const float kMinimumMass = 1e-07f;
    // The stack holds the collected colliders while they take fewer bytes than this.
    const size_t kStackCollectorBytes = 2000;

    bool IsFiniteVector(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}

// No actor is made here. The fields hold defaults that loading may replace, and AwakeAfterLoad
// then calls Create.
Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_OrderingEntry(this), m_Actor(nullptr), m_Mass(1.0f), m_Drag(0), m_AngularDrag(0.05f),
      m_ActorIsActive(false), m_AutomaticMassDistribution(true), m_UseGravity(true), m_IsKinematic(false), m_Constraints(0),
      m_CollisionDetection(0), m_AppliedCollisionDetection(0), m_Interpolate(0), m_DrivenByTransform(0), m_Interpolation(nullptr)
{
}

Rigidbody::~Rigidbody()
{
    // With false the attached colliders lose their shapes and are not built again, because the
    // body itself is going away.
    ReleaseActor(false);
    m_OrderingEntry.RemoveFromList();
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor the setters are used so that it takes the defaults too; without one the fields
    // are enough, as Create reads them later.
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = 0;
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that a NaN, for which every comparison is false, is also
    // replaced.
    if (!(m_Mass > kMinimumMass))
        m_Mass = kMinimumMass;
}

// Makes sure an actor exists in the scene that matches the active state. Nothing happens if it is
// already there, so AwakeAfterLoad and Deactivate can call this freely. If the scene is missing,
// it returns before touching the present actor.
void Rigidbody::Create(bool active)
{
    if (m_Actor != nullptr && m_ActorIsActive == active)
        return;
    PhysicsKit::Scene* scene = active ? GetDynamicsScene() : GetInactiveDynamicsScene();
    if (scene == nullptr)
        return;
    PhysicsKit::BodyDesc body;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    body.solverIterationCount = uint32_t(manager != nullptr ? manager->GetSolverIterationCount() : 6);
    if (m_Actor != nullptr)
    {
        // The state must be read before the release, which destroys the actor that holds it.
        // Passing true rebuilds the colliders' shapes, which would otherwise vanish with the old
        // actor.
        m_Actor->saveBodyToDesc(body);
        ReleaseActor(true);
    }
    else
    {
        // The new actor has no shapes from which mass properties could be worked out, so a unit
        // inertia and an explicit mass are supplied.
        body.massSpaceInertia = PhysicsKit::Vec3(1, 1, 1);
        body.mass = m_Mass > kMinimumMass ? m_Mass : kMinimumMass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        // The gravity flag is inverted: the kit's bit disables what m_UseGravity enables.
        // Constraints are masked so that stray bits in the field cannot switch on unrelated body
        // flags.
        body.flags |= (m_UseGravity ? 0 : PhysicsKit::kBodyDisableGravity) | (m_IsKinematic ? PhysicsKit::kBodyKinematic : 0) |
            uint32_t(m_Constraints & PhysicsKit::kBodyFrozen);
    }
    PhysicsKit::ActorDesc actor;
    actor.body = &body;
    actor.userData = this;
    m_Actor = scene->createActor(actor);
    if (m_Actor == nullptr)
        return;
    m_ActorIsActive = active;
    // Only an active body needs a collision group and a place in the depth list. The group is
    // worked out afresh because a new actor does not carry over what an earlier
    // SupportedMessagesDidChange set.
    if (active)
    {
        Kesto::GameObject* go = GetGameObjectPtr();
        SupportedMessagesDidChange(go != nullptr ? int(go->GetSupportedMessages()) : 0);
        FileIntoDepthList();
    }
    UpdateInterpolationRecord();
}

// Takes the colliders off the actor, destroys it and, if asked, lets the colliders build shapes
// again without this body. The colliders are copied out first, since Cleanup removes shapes from
// the list being read and the pointers are needed again after the actor is gone.
void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor != nullptr)
    {
        const uint32_t count = m_Actor->getNbShapes();
        const size_t bytes = count * sizeof(Collider*) + 15;
        Collider* stackColliders[kStackCollectorBytes / sizeof(Collider*)];
        // The test leaves 15 bytes of slack: 248 colliders give 248 * 8 + 15 = 1999 and stay on
        // the stack, while 249 give 2007 and go to the heap. The array has room for 250.
        Collider** colliders = bytes < kStackCollectorBytes ? stackColliders
            : static_cast<Collider**>(KESTO_MALLOC(kMemTempAlloc, count * sizeof(Collider*)));
        PhysicsKit::Shape* const* shapes = m_Actor->getShapes();
        for (uint32_t i = 0; i < count; ++i)
            colliders[i] = static_cast<Collider*>(shapes[i]->userData);
        for (uint32_t i = 0; i < count; ++i)
            if (colliders[i] != nullptr)
                colliders[i]->Cleanup();
        m_Actor->getScene().releaseActor(*m_Actor);
        // Cleared before the colliders are rebuilt, so that anything asking this body for its
        // actor meanwhile finds none instead of a destroyed one.
        m_Actor = nullptr;
        if (recreateColliders)
            for (uint32_t i = 0; i < count; ++i)
                if (colliders[i] != nullptr)
                    colliders[i]->CreateIgnoringRigidbody(this);
        // Only the heap block is freed; the comparison with the stack array tells which of the two
        // was used.
        if (colliders != stackColliders)
            FreeWithLabel(colliders, kMemTempAlloc);
        if (m_Interpolation != nullptr)
            KESTO_DELETE(m_Interpolation, kMemPhysics);
        // No shapes are left that were made with another mode, so the wanted mode now counts as
        // applied.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    m_OrderingEntry.RemoveFromList();
}

// Brings the actor in line with the loaded fields. The order matters: the actor must exist before
// settings reach it, and the kinematic flag must be right before SyncPoseFromTransform, which asks
// for it to decide whether to set a move target.
void Rigidbody::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Kesto::GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActive();
    Create(active);
    if (m_Actor == nullptr)
        return;
    // Create returns early when a suitable actor is already there, so the loaded values are pushed
    // into it here. Mode bit 1 skips this.
    if ((mode & 1) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        const int detection = m_CollisionDetection;
        // No real mode is expected to equal -1, so the early return in SetCollisionDetectionMode
        // is passed and the colliders are created again.
        m_AppliedCollisionDetection = -1;
        SetCollisionDetectionMode(detection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationRecord();
    // Comes after SetIsKinematic, which clears m_DrivenByTransform; for a kinematic body the sync
    // sets it to 1 again.
    if (active)
        SyncPoseFromTransform();
    if (!GetIsKinematic())
        m_DrivenByTransform = 0;
    // Colliders pick their body when they are created, so with mode bit 8 the whole hierarchy
    // under this transform is told to create them again.
    if ((mode & 8) != 0 && active)
        if (Transform* transform = ComponentTransform(*this))
        {
            MessageData data;
            transform->BroadcastMessageToHierarchy(kForceRecreateCollider, data);
        }
    FileIntoDepthList();
}

void Rigidbody::FileIntoDepthList()
{
    // Removed first, so the entry sits in one list at most even if the depth has changed. An
    // inactive body, or one without an actor, manager or transform, simply stays out.
    m_OrderingEntry.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = ComponentTransform(*this);
    if (m_ActorIsActive && m_Actor != nullptr && manager != nullptr && transform != nullptr)
        manager->AddRigidbodyToDepthList(transform->GetDepth(), m_OrderingEntry);
}

// Keeps the rule that an interpolation record exists only for an active actor with interpolation
// switched on. It can be called after any change to those conditions: it deletes, creates or
// leaves the record as needed.
void Rigidbody::UpdateInterpolationRecord()
{
    if (m_Interpolate == 0 || !m_ActorIsActive || m_Actor == nullptr)
    {
        if (m_Interpolation != nullptr)
            KESTO_DELETE(m_Interpolation, kMemPhysics);
        return;
    }
    if (m_Interpolation != nullptr)
        return;
    m_Interpolation = KESTO_NEW(InterpolationRecord, kMemPhysics)();
    m_Interpolation->body = this;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AddInterpolation(*m_Interpolation);
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
    if (m_Actor == nullptr)
        return;
    // Stay outranks enter and exit: a mask with both kinds gives group 2, one with only enter or
    // exit gives 1, and one with neither gives 0.
    m_Actor->setGroup((mask & kHasCollisionStay) ? 2 : ((mask & kHasCollisionEnterExit) ? 1 : 0));
}

void Rigidbody::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Except in mode 3, the actor moves to the inactive scene and keeps its body state there for a
    // later activation.
    if (mode != 3)
        Create(false);
    // Needed even after Create(false), which returns before any removal if the actor was already
    // inactive.
    m_OrderingEntry.RemoveFromList();
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    // With automatic distribution the inertia has to follow the mass, so the whole distribution is
    // worked out again. Once a centre of mass or inertia has been set by hand, only the mass
    // changes.
    if (m_AutomaticMassDistribution)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

// Reads the actor first, because SetDensity can change its mass without touching m_Mass.
float Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->getMass() : m_Mass; }

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetDrag() const { return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag; }

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

float Rigidbody::GetAngularDrag() const { return m_Actor != nullptr ? m_Actor->getAngularDamping() : m_AngularDrag; }

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    if (use)
    {
        m_Actor->clearBodyFlag(PhysicsKit::kBodyDisableGravity);
        // A sleeping body would go on hanging where it is after gravity returns, so it is woken.
        m_Actor->wakeUp(kWakeCounter);
    }
    else
        m_Actor->raiseBodyFlag(PhysicsKit::kBodyDisableGravity);
}

bool Rigidbody::GetUseGravity() const
{
    return m_Actor != nullptr ? !m_Actor->readBodyFlag(PhysicsKit::kBodyDisableGravity) : m_UseGravity;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(PhysicsKit::kBodyKinematic);
        else
            m_Actor->clearBodyFlag(PhysicsKit::kBodyKinematic);
    }
    // The field is set before the actor check, so a body without an actor still remembers the
    // choice for Create.
    UpdateInterpolationRecord();
    m_DrivenByTransform = 0;
}

bool Rigidbody::GetIsKinematic() const
{
    return m_Actor != nullptr ? m_Actor->readBodyFlag(PhysicsKit::kBodyKinematic) : m_IsKinematic;
}

void Rigidbody::SetConstraints(int constraints)
{
    constraints &= PhysicsKit::kBodyFrozen;
    m_Constraints = constraints;
    if (m_Actor == nullptr)
        return;
    // Visits each freeze bit once by shifting, and clears those missing from the mask as well as
    // raising those present, so the new constraints replace the old ones.
    for (int bit = PhysicsKit::kBodyFrozenPosX; bit <= PhysicsKit::kBodyFrozenRotZ; bit <<= 1)
    {
        if (constraints & bit)
            m_Actor->raiseBodyFlag(PhysicsKit::BodyFlag(bit));
        else
            m_Actor->clearBodyFlag(PhysicsKit::BodyFlag(bit));
    }
}

int Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    int constraints = 0;
    for (int bit = PhysicsKit::kBodyFrozenPosX; bit <= PhysicsKit::kBodyFrozenRotZ; bit <<= 1)
        if (m_Actor->readBodyFlag(PhysicsKit::BodyFlag(bit)))
            constraints |= bit;
    return constraints;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // 14 is 2 + 4 + 8, the bits kept as they are, and 112 is 16 + 32 + 64, set or cleared
    // together. Constraints of 10 become 122 when freezing and 10 again when unfreezing.
    SetConstraints((GetConstraints() & 14) + (freeze ? 112 : 0));
}

bool Rigidbody::GetFreezeRotation() const
{
    // All three bits must be set; a body frozen on only some of the axes counts as free.
    return (GetConstraints() & 112) == 112;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode, not the wanted one, which lets AwakeAfterLoad force a pass
    // by storing -1 there.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    // The colliders are gathered before any is created again, because ReCreate replaces shapes in
    // the very list the loop would be walking.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    PhysicsKit::Shape* const* shapes = m_Actor->getShapes();
    for (uint32_t i = 0, n = m_Actor->getNbShapes(); i < n; ++i)
        colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
    for (Collider* collider : colliders)
        if (collider != nullptr)
            collider->ReCreate();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = uint8_t(mode);
    UpdateInterpolationRecord();
}

// Lets the kit work out mass, centre and inertia from the shapes if at least one qualifies.
// Triggers do not, nor do ray colliders, whose class ID is 140. A body of mass 2 with nothing but
// a ray gets mass 2, a centre at its origin and inertia (1, 1, 1).
void Rigidbody::UpdateMassDistribution()
{
    if (!m_AutomaticMassDistribution || m_Actor == nullptr)
        return;
    PhysicsKit::Shape* const* shapes = m_Actor->getShapes();
    for (uint32_t i = 0, n = m_Actor->getNbShapes(); i < n; ++i)
    {
        Collider* collider = static_cast<Collider*>(shapes[i]->userData);
        if ((shapes[i]->getFlags() & PhysicsKit::kShapeTriggerEnable) != 0)
            continue;
        if (collider != nullptr && collider->GetClassID() == 140)
            continue;
        // Density 0 with a total mass makes the kit spread that mass over the shapes; SetDensity
        // passes the pair the other way round.
        m_Actor->updateMassFromShapes(0, m_Mass);
        return;
    }
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(PhysicsKit::Vec3(0, 0, 0));
    m_Actor->setMassSpaceInertiaTensor(PhysicsKit::Vec3(1, 1, 1));
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    // From here on UpdateMassDistribution does nothing, so a later SetMass cannot overwrite the
    // chosen centre.
    m_AutomaticMassDistribution = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalPosition(ToKit(center));
}

Vector3f Rigidbody::GetCenterOfMass() const { return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPosition()) : Vector3f::zero; }
Vector3f Rigidbody::GetWorldCenterOfMass() const { return m_Actor != nullptr ? FromKit(m_Actor->getCMassGlobalPosition()) : Vector3f::zero; }

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_AutomaticMassDistribution = false;
    const float epsilon = 1.1920929e-07f;
    // Each component must be above the epsilon, so (1, 0, 1) is refused with an error, and so is a
    // tensor containing a NaN.
    if (!(tensor.x > epsilon && tensor.y > epsilon && tensor.z > epsilon))
    {
        ErrorStringWithInstanceID("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getMassSpaceInertiaTensor()) : Vector3f::zero;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticMassDistribution = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalOrientation(PhysicsKit::Mat33::FromQuat(ToKit(rotation)));
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalOrientation().ToQuat()) : Quaternionf::identity();
}

void Rigidbody::SetDensity(float density)
{
    if (m_Actor != nullptr)
        m_Actor->updateMassFromShapes(density, 0);
}

// Converts the actor's pose once per pose stamp and serves repeated reads from m_PoseRead.
// GetPosition and GetRotation both come through here, so asking for one and then the other
// converts only once while the stamp stands.
void Rigidbody::GetPose(Vector3f& position, Quaternionf& rotation) const
{
    if (m_Actor == nullptr)
    {
        position = Vector3f::zero;
        rotation = Quaternionf::identity();
        return;
    }
    const uint64_t stamp = m_Actor->getPoseStamp();
    // The actor is compared as well, since a newly created one could show the same stamp. A stamp
    // of 0 never counts as a match, so the pose is then read each time.
    if (m_PoseRead.actor != m_Actor || m_PoseRead.stamp != stamp || stamp == 0)
    {
        m_PoseRead.actor = m_Actor;
        m_PoseRead.stamp = stamp;
        m_PoseRead.position = FromKit(m_Actor->getGlobalPosition());
        m_PoseRead.rotation = FromKit(m_Actor->getGlobalOrientationQuat());
    }
    position = m_PoseRead.position;
    rotation = m_PoseRead.rotation;
}

Vector3f Rigidbody::GetPosition() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPose(position, rotation);
    return position;
}

Quaternionf Rigidbody::GetRotation() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPose(position, rotation);
    return rotation;
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (GetIsKinematic())
    {
        // The move target is put at the same place, so that a target left from an earlier move
        // does not pull the body away again.
        m_Actor->setGlobalPosition(ToKit(position));
        m_Actor->moveGlobalPosition(ToKit(position));
        m_DrivenByTransform = 0;
        return;
    }
    // This jump marks the interpolation record to skip; MovePosition leaves that mark alone.
    if (m_Interpolation != nullptr)
        m_Interpolation->skip = 1;
    m_Actor->setGlobalPosition(ToKit(position));
    WakeAfterMove();
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (GetIsKinematic())
    {
        m_Actor->setGlobalOrientationQuat(ToKit(rotation));
        m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
        m_DrivenByTransform = 0;
        return;
    }
    if (m_Interpolation != nullptr)
        m_Interpolation->skip = 1;
    m_Actor->setGlobalOrientationQuat(ToKit(rotation));
    WakeAfterMove();
}

// A kinematic body gets only a target to move towards, while a dynamic one is placed there at once
// and woken if asleep.
void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (GetIsKinematic())
    {
        m_Actor->moveGlobalPosition(ToKit(position));
        m_DrivenByTransform = 0;
    }
    else
    {
        m_Actor->setGlobalPosition(ToKit(position));
        WakeAfterMove();
    }
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    const PhysicsKit::Mat33 matrix = PhysicsKit::Mat33::FromQuat(ToKit(rotation));
    if (GetIsKinematic())
    {
        m_Actor->moveGlobalOrientation(matrix);
        m_DrivenByTransform = 0;
    }
    else
    {
        m_Actor->setGlobalOrientation(matrix);
        WakeAfterMove();
    }
}

// Callers must have checked m_Actor, which is used here without a test. Kinematic bodies are left
// as they are.
void Rigidbody::WakeAfterMove()
{
    if (!GetIsKinematic() && m_Actor->isSleeping())
        m_Actor->wakeUp(kWakeCounter);
}

// Places the actor where the transform is, without the filtering and waking that TransformChanged
// does.
void Rigidbody::SyncPoseFromTransform()
{
    Transform* transform = ComponentTransform(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const PhysicsKit::Mat34 pose = KitPose(transform->GetPosition(), transform->GetRotation());
    m_Actor->setGlobalPose(pose);
    if (GetIsKinematic())
    {
        m_Actor->moveGlobalPose(pose);
        m_DrivenByTransform = 1;
    }
}

// While the manager has collider messages off, an awake dynamic body is itself the source of the
// change, so feeding the pose back would be pointless. Kinematic and sleeping bodies still have to
// follow.
bool Rigidbody::IgnoresTransformChanged(bool colliderMessagesOff) const
{
    return m_Actor == nullptr || (colliderMessagesOff && !GetIsKinematic() && !m_Actor->isSleeping());
}

// Carries a transform change to the actor, sending only the part that changed. Flag 0x10 gives a
// kinematic body a new target without placing it there; a dynamic body has no target and is placed
// regardless.
void Rigidbody::TransformChanged(int flags)
{
    // Checked before the transform is looked up.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool managerMoves = manager != nullptr && !manager->GetColliderTransformMessagesEnabled();
    if (IgnoresTransformChanged(managerMoves))
        return;
    const bool kinematic = GetIsKinematic();
    Transform* transform = ComponentTransform(*this);
    if (transform == nullptr)
        return;
    const bool targetsOnly = (flags & 0x10) != 0;
    // Position with rotation, or any scale change, sends the full pose in one call; the branches
    // below handle one part alone.
    if (((flags & kPositionChanged) && (flags & kRotationChanged)) || (flags & kScaleChanged))
    {
        const PhysicsKit::Mat34 pose = KitPose(transform->GetPosition(), transform->GetRotation());
        if (!kinematic || !targetsOnly)
            m_Actor->setGlobalPose(pose);
        if (kinematic)
            m_Actor->moveGlobalPose(pose);
    }
    else if (flags & kRotationChanged)
    {
        const PhysicsKit::Quat rotation = ToKit(transform->GetRotation());
        if (!kinematic || !targetsOnly)
            m_Actor->setGlobalOrientationQuat(rotation);
        if (kinematic)
            m_Actor->moveGlobalOrientationQuat(rotation);
    }
    else if (flags & kPositionChanged)
    {
        const PhysicsKit::Vec3 position = ToKit(transform->GetPosition());
        if (!kinematic || !targetsOnly)
            m_Actor->setGlobalPosition(position);
        if (kinematic)
            m_Actor->moveGlobalPosition(position);
    }
    else
        return;
    if (kinematic)
    {
        m_DrivenByTransform = 1;
        return;
    }
    if (m_Interpolation != nullptr)
        m_Interpolation->skip = 1;
    // A sleeping body follows the moves of the manager's write-back asleep (a moved parent);
    // any other move of its transform wakes it.
    if (!managerMoves)
        WakeAfterMove();
}

// Applies an animation step to the body once; handled stops a second receiver from adding the same
// motion. Kinematic bodies are placed directly, while dynamic ones get a velocity that covers the
// step, so collisions still act on them.
void Rigidbody::ApplyBuiltinRootMotion(AnimatorMoveData& motion)
{
    if (m_Actor == nullptr || motion.handled)
        return;
    if (GetIsKinematic())
    {
        SetPosition(GetPosition() + motion.deltaPosition);
        SetRotation(motion.rotation);
    }
    else
    {
        const Quaternionf q = FromKit(m_Actor->getGlobalOrientationQuat());
        const Quaternionf inverse = Inverse(q);
        const float g = motion.gravityWeight;
        const float k = GetTimeManager().GetInvDeltaTime();
        // Displacement times inverse step time gives a velocity: 0.1 in a 0.02 s step is 5 per
        // second. Both velocities are turned into the body's frame so that their y parts can be
        // mixed there.
        const Vector3f m = RotateVectorByQuat(inverse, motion.deltaPosition * k);
        const Vector3f u = RotateVectorByQuat(inverse, FromKit(m_Actor->getLinearVelocity()));
        if (!m_Actor->readBodyFlag(PhysicsKit::kBodyDisableGravity))
        {
            PhysicsManager* manager = GetPhysicsManagerPtr();
            const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f::zero;
            // Counters the share of gravity the animation takes over: nothing at weight 1, all of
            // it at weight 0. Gravity (0, -9.81, 0) at weight 0.25 gives (0, 7.3575, 0).
            AddForce(gravity * -(1.0f - g), 0);
        }
        // x and z come from the animation, y is a blend. With g = 0.25, a body speed of -4 and an
        // animated speed of 2, y is -1 + 1.5 = 0.5.
        const Vector3f local(m.x, g * u.y + (1.0f - g) * m.y, m.z);
        m_Actor->setLinearVelocity(ToKit(RotateVectorByQuat(q, local)));
        MoveRotation(motion.rotation);
    }
    motion.handled = true;
}

// Like the other force methods below, does nothing for a kinematic body or without an actor. The
// mode is cast straight to the kit's enum, so callers must pass its values.
void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addForce(ToKit(force), PhysicsKit::ForceMode(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addLocalForce(ToKit(force), PhysicsKit::ForceMode(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addTorque(ToKit(torque), PhysicsKit::ForceMode(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addLocalTorque(ToKit(torque), PhysicsKit::ForceMode(mode), true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addForceAtPos(ToKit(force), ToKit(position), PhysicsKit::ForceMode(mode), true);
}

// Pushes the body away from the explosion at the nearest point of its bounds, weaker with
// distance. Example: a blast at the origin with radius 4, and bounds starting at x = 3 and y = 0,
// gives distance 3 and falloff 1 - 3/4 = 0.25.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    if (m_Actor == nullptr)
        return;
    // Lowering the origin tilts the push upwards without affecting the falloff, which uses the
    // real position. In the example a modifier of 4 puts the origin at (0, -4, 0), and the
    // direction becomes (3, 4, 0) / 5 = (0.6, 0.8, 0).
    const Vector3f origin(position.x, position.y - upwardsModifier, position.z);
    float sqrDistance = 0;
    Vector3f point = ClosestPointOnBounds(position, &sqrDistance);
    if (upwardsModifier != 0)
        point = ClosestPointOnBounds(origin);
    // A radius of practically zero means full force at any distance and avoids the division.
    const float falloff = radius <= 0.00001f ? 1.0f : 1.0f - std::min(1.0f, std::max(0.0f, std::sqrt(sqrDistance) / radius));
    Vector3f direction = point - origin;
    const float length = Magnitude(direction);
    // If the origin lies inside the bounds, the nearest point is the origin itself and gives no
    // direction, so the push goes straight up.
    direction = length > 0.00001f ? direction / length : Vector3f(0, 1, 0);
    AddForceAtPosition(direction * (force * falloff), point, mode);
}

Vector3f Rigidbody::GetVelocity() const { return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f::zero; }
void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // A NaN or infinite component drops the whole call, leaving the old velocity in place.
    if (m_Actor != nullptr && IsFiniteVector(velocity))
        m_Actor->setLinearVelocity(ToKit(velocity));
}
Vector3f Rigidbody::GetAngularVelocity() const { return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f::zero; }
void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr && IsFiniteVector(velocity))
        m_Actor->setAngularVelocity(ToKit(velocity));
}
Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getPointVelocity(ToKit(worldPoint))) : Vector3f::zero;
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLocalPointVelocity(ToKit(localPoint))) : Vector3f::zero;
}

void Rigidbody::SetMaxAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setMaxAngularVelocity(velocity);
}

float Rigidbody::GetMaxAngularVelocity() const { return m_Actor != nullptr ? m_Actor->getMaxAngularVelocity() : 0.0f; }

void Rigidbody::SetSolverIterationCount(int count)
{
    if (m_Actor != nullptr)
        m_Actor->setSolverIterationCount(uint32_t(count));
}

int Rigidbody::GetSolverIterationCount() const { return m_Actor != nullptr ? int(m_Actor->getSolverIterationCount()) : 0; }

void Rigidbody::SetSleepVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepLinearVelocity(velocity);
}

float Rigidbody::GetSleepVelocity() const { return m_Actor != nullptr ? m_Actor->getSleepLinearVelocity() : 0.0f; }

void Rigidbody::SetSleepAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepAngularVelocity(velocity);
}

float Rigidbody::GetSleepAngularVelocity() const { return m_Actor != nullptr ? m_Actor->getSleepAngularVelocity() : 0.0f; }

// A body without an actor counts as asleep.
bool Rigidbody::IsSleeping() const { return m_Actor == nullptr || m_Actor->isSleeping(); }
void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}
void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kWakeCounter);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->clearActorFlag(PhysicsKit::kActorDisableCollision);
    else
        m_Actor->raiseActorFlag(PhysicsKit::kActorDisableCollision);
}

bool Rigidbody::GetDetectCollisions() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(PhysicsKit::kActorDisableCollision);
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->clearActorFlag(PhysicsKit::kActorForceConeFriction);
    else
        m_Actor->raiseActorFlag(PhysicsKit::kActorForceConeFriction);
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(PhysicsKit::kActorForceConeFriction);
}

// Clamps the position to each shape's world box and keeps the nearest result. A position inside a
// box is returned unchanged at distance 0. These are axis-aligned boxes, so the point may lie off
// the actual surface.
Vector3f Rigidbody::ClosestPointOnBounds(const Vector3f& position, float* sqrDistance) const
{
    Vector3f best = position;
    float bestDistance = std::numeric_limits<float>::infinity();
    const uint32_t count = m_Actor != nullptr ? m_Actor->getNbShapes() : 0;
    if (count == 0)
    {
        // Without shapes the centre of mass serves instead, which is the zero vector if there is
        // no actor either.
        best = GetWorldCenterOfMass();
        bestDistance = SqrMagnitude(position - best);
    }
    PhysicsKit::Shape* const* shapes = count > 0 ? m_Actor->getShapes() : nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        PhysicsKit::Bounds3 bounds;
        shapes[i]->getWorldBounds(bounds);
        const Vector3f low = FromKit(bounds.min), high = FromKit(bounds.max);
        const Vector3f point(std::min(std::max(position.x, low.x), high.x), std::min(std::max(position.y, low.y), high.y),
            std::min(std::max(position.z, low.z), high.z));
        const float distance = SqrMagnitude(point - position);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = point;
        }
    }
    if (sqrDistance != nullptr)
        *sqrDistance = bestDistance;
    return best;
}

bool Rigidbody::SweepTest(const Vector3f& direction, RaycastHit& hit, float distance)
{
    if (m_Actor == nullptr)
        return false;
    // Infinity has to go before the multiplication, since a zero direction component times
    // infinity would be NaN.
    if (distance == std::numeric_limits<float>::infinity())
        distance = kInfiniteSweepDistance;
    PhysicsKit::SweepQueryHit kitHit;
    // The sweep covers direction * distance, so the direction should have unit length if the
    // distance is to be a true length.
    if (m_Actor->linearSweep(ToKit(direction * distance), PhysicsKit::kSweepStatics | PhysicsKit::kSweepDynamics, nullptr, 1,
            &kitHit, nullptr) == 0)
        return false;
    KitSweepHitToRaycastHit(kitHit, distance, hit);
    return true;
}

// Returns one list shared by all bodies: the next call on any of them overwrites it, so copy the
// hits that must last longer. The kit is given room for 128 hits.
const dynamic_array<RaycastHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float distance)
{
    static dynamic_array<RaycastHit> s_Hits(kMemPhysics);
    s_Hits.clear();
    if (m_Actor == nullptr)
        return s_Hits;
    if (distance == std::numeric_limits<float>::infinity())
        distance = kInfiniteSweepDistance;
    const uint32_t kMaxHits = 128;
    PhysicsKit::SweepQueryHit kitHits[kMaxHits];
    const uint32_t count = m_Actor->linearSweep(ToKit(direction * distance),
        PhysicsKit::kSweepStatics | PhysicsKit::kSweepDynamics | PhysicsKit::kSweepAllHits, nullptr, kMaxHits, kitHits, nullptr);
    // The new entries hold no valid data until the loop below has filled each one.
    s_Hits.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        KitSweepHitToRaycastHit(kitHits[i], distance, s_Hits[i]);
    return s_Hits;
}

namespace
{
    void OnTransformChanged(Object* receiver, int, MessageData& data)
    {
        static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
    }

    void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
    {
        // A message without motion data is ignored, as there would be nothing to apply.
        if (AnimatorMoveData* motion = data.GetPointer<AnimatorMoveData>())
            static_cast<Rigidbody*>(receiver)->ApplyBuiltinRootMotion(*motion);
    }
}

// Hooks the two messages to this class. The handlers cast the receiver without a check, which
// holds because they are registered under this class's own ID.
void Rigidbody::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    RegisterMessageCallback(GetClassIDStatic(), kOnAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin, MessageIdentifier::kAnimatorMoveParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Rigidbody)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Rigidbody, &Rigidbody::InitializeClass, nullptr, &Rigidbody::CleanupClass)
