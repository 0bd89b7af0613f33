/*
 * Keeps a collider's shape in the physics world in step with its settings and its place in the
 * hierarchy. Waking, enabling or a recreate message leads to the subclass's Create, and
 * FinalizeCreate then puts the described shape on the nearest body's actor or on a new static
 * actor. The shared state is m_Shape: while it is null the collider has nothing in the scene, and
 * setters just store their values for the next creation. The actor's userData tells the two homes
 * apart, holding the Rigidbody on a body's actor and null on a static one, and release, message
 * groups and pose updates branch on it.
 */
#include "Runtime/Physics/Collider.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char* const kIllegalParameters =
        "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
    const char* const kCouldNotCreateActor =
        "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

    Rigidbody* FirstRigidbody(Kesto::GameObject& go)
    {
        return static_cast<Rigidbody*>(go.QueryComponentDerivedFrom(Rigidbody::GetClassIDStatic()));
    }

    // Indexes 3, 7 and 11 are left out of the test; the other thirteen entries must be finite, so
    // a single NaN or infinity among them gives false.
    bool IsFiniteMatrix(const Matrix4x4f& m)
    {
        for (int i = 0; i < 15; ++i)
            if (i % 4 != 3 && !std::isfinite(m[i]))
                return false;
        return std::isfinite(m[15]);
    }

    bool RaycastsSkipTriggers()
    {
        // Without a manager the answer is false, so triggers stay visible to raycasts.
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr && !manager->GetRaycastsHitTriggers();
    }
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true)
{
}

Collider::~Collider()
{
    // Virtual dispatch in a destructor stops at this class, so an override of Cleanup in a
    // subclass does not run from here. After Deactivate the shape is already null and this does
    // nothing.
    Cleanup();
}

Transform* Collider::GetTransformPtr()
{
    return ComponentTransform(*this);
}

void Collider::PushGeometryToShape()
{
    if (m_Shape == nullptr)
        return;
    ScaleChanged();
    // The mask leaves out kParentChanged, so this refreshes pose and mass without a search for
    // another body.
    TransformChanged(kPositionChanged | kRotationChanged | kColliderGeometryChanged);
}

void Collider::SetCenterField(Vector3f& field, const Vector3f& value)
{
    if (value == field)
        return;
    field = value;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged | kColliderGeometryChanged);
}

void Collider::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Creates nothing when the collider is disabled or inactive, or when a shape already exists.
    CreateShapeIfNeeded();
}

void Collider::SupportedMessagesDidChange(int mask)
{
    // A body's actor is shared by its colliders, so one collider must not set the group for all of
    // them; just the static actor, which this collider owns, is changed here.
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr)
        return;
    // Stay outranks enter and exit: a mask with both bits gives group 2, enter/exit alone gives 1,
    // and neither gives 0.
    m_Shape->getActor().setGroup((mask & kHasCollisionStay) ? 2 : ((mask & kHasCollisionEnterExit) ? 1 : 0));
}

void Collider::Deactivate(int mode)
{
    Super::Deactivate(mode);
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // The flag has to change before CreateShapeIfNeeded reads it. When disabling, Cleanup removes
    // the shape and the creation call then does nothing.
    m_Enabled = enabled;
    Cleanup();
    CreateShapeIfNeeded();
}

AABB Collider::GetBounds()
{
    // With no shape the result is a box of zero extent at the transform's position, or at the zero
    // vector if there is no transform.
    if (m_Shape == nullptr)
    {
        Transform* transform = GetTransformPtr();
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f::zero, Vector3f::zero);
    }
    PhysicsKit::Bounds3 bounds;
    m_Shape->getWorldBounds(bounds);
    const Vector3f low = FromKit(bounds.min), high = FromKit(bounds.max);
    // The kit gives two corners, while AABB takes a centre and half extents: corners (0, 1, 2) and
    // (2, 3, 4) become centre (1, 2, 3) and extent (1, 1, 1).
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    // The member is cleared first and the skeleton and actor are fetched while the shape still
    // exists, since the shape must not be used once it is released.
    PhysicsKit::Shape* shape = m_Shape;
    m_Shape = nullptr;
    PhysicsKit::CCDSkeleton* skeleton = shape->getCCDSkeleton();
    PhysicsKit::Actor& actor = shape->getActor();
    // On a body the shape alone goes and the actor stays with the Rigidbody. A static actor was
    // made for this one shape, so the whole actor is released.
    if (actor.userData != nullptr)
        actor.releaseShape(*shape);
    else
        actor.getScene().releaseActor(actor);
    // The skeleton goes after the shape that refers to it, and is skipped if the SDK is already
    // gone.
    if (skeleton != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);
}

void Collider::ReCreate()
{
    // Replaces an existing shape and does not make a first one; CreateShapeIfNeeded does that.
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

PhysicsKit::Shape* Collider::CreateShapeIfNeeded()
{
    if (m_Shape == nullptr && m_Enabled && IsActive())
        Create(nullptr);
    return m_Shape;
}

void Collider::CreateIgnoringRigidbody(Rigidbody* ignore)
{
    // Unlike CreateShapeIfNeeded, an existing shape does not stop the call to Create.
    if (m_Enabled && IsActive())
        Create(ignore);
}

Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignore)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return nullptr;
    Rigidbody* own = FirstRigidbody(*go);
    // A body on the collider's own object wins over those above it. If it is the ignored one, or
    // the object is inactive, the search goes on to the parents.
    if (own != nullptr && own != ignore && go->IsActive())
        return own;
    Transform* transform = GetTransformPtr();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
    {
        Kesto::GameObject* parentObject = parent->GetGameObjectPtr();
        if (parentObject == nullptr)
            continue;
        Rigidbody* body = FirstRigidbody(*parentObject);
        // An ancestor that has no usable body does not end the walk, so a body two levels up is
        // found past a plain or inactive parent.
        if (body != nullptr && body != ignore && parentObject->IsActive())
            return body;
    }
    return nullptr;
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    // The cast relies on userData holding nothing but a Rigidbody or null; a static actor
    // therefore gives nullptr.
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

// Overwrites m_Shape without releasing what it held, so Cleanup must have run if there was a
// shape. The early returns leave m_Shape as it was.
void Collider::FinalizeCreate(PhysicsKit::ShapeDesc& desc, bool useMaterial, Rigidbody* ignoreRigidbody)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = GetTransformPtr();
    if (scene == nullptr || go == nullptr || transform == nullptr)
        return;
    if (m_IsTrigger)
    {
        desc.shapeFlags |= PhysicsKit::kShapeTriggerEnable;
        if (RaycastsSkipTriggers())
            desc.shapeFlags |= PhysicsKit::kShapeDisableRaycasting;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignoreRigidbody);
    desc.userData = this;
    if (useMaterial)
    {
        PhysicMaterial* material = m_Material;
        // Index 0 stands in when no material is assigned.
        desc.materialIndex = uint16_t(material != nullptr ? material->GetMaterialIndex() : 0);
    }
    desc.group = uint16_t(go->GetLayer());
    // Checked after the flags, material and layer are filled in and before any actor is touched,
    // so an infinite radius, for example, ends in the error with no shape.
    if (!desc.isValid())
    {
        ErrorStringWithInstanceID(kIllegalParameters, GetInstanceID());
        return;
    }
    if (body != nullptr)
    {
        // Every mode but 0 gets a skeleton, and mode 2 also gets the dynamic-dynamic flag. A
        // subclass that keeps the default CreateCCDSkeleton supplies nullptr.
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.shapeFlags |= PhysicsKit::kShapeDynamicDynamicCCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        // The body may not have its actor yet, so it is asked to create one before GetActor is
        // read.
        body->Create(true);
        PhysicsKit::Actor* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringWithInstanceID(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        Transform* bodyTransform = ComponentTransform(*body);
        Matrix4x4f pose;
        if (bodyTransform == nullptr || !GetPoseRelativeToBody(*transform, *bodyTransform, pose))
            return;
        desc.localPose = KitPose(pose);
        m_Shape = actor->createShape(desc);
        // Mass is recomputed from the shapes with the body's own mass as the total. Triggers, and
        // colliders of class ID 140, do not set this off.
        if (m_Shape != nullptr && !m_IsTrigger && GetClassID() != 140)
            actor->updateMassFromShapes(0, body->GetMass());
        return;
    }
    PhysicsKit::ActorDesc actorDesc;
    actorDesc.addShape(desc);
    PhysicsKit::Actor* actor = scene->createActor(actorDesc);
    if (actor == nullptr || actor->getNbShapes() == 0)
    {
        ErrorStringWithInstanceID(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    m_Shape = actor->getShapes()[0];
    // Both calls return early without a shape, so they must follow the assignment to m_Shape. The
    // first is virtual, which lets a subclass place its shape off the transform's origin.
    SyncStaticShapePose();
    SupportedMessagesDidChange(int(go->GetSupportedMessages()));
}

bool Collider::GetPoseRelativeToBody(Transform& own, Transform& body, Matrix4x4f& pose)
{
    // A collider on the body's own object sits exactly at the actor's origin, so the matrix
    // product and its rounding are avoided.
    if (&own == &body)
    {
        pose.SetIdentity();
        return true;
    }
    Matrix4x4f world;
    world.SetTR(own.GetPosition(), own.GetRotation());
    // Scale is kept out on both sides, so the offset is in world units: a collider at (0, 1, 0)
    // over an unrotated body at the origin gets the offset (0, 1, 0). The pose is written even on
    // failure, so callers must check the result.
    pose = body.GetWorldToLocalMatrixNoScale() * world;
    if (!IsFiniteMatrix(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

bool Collider::GetCenteredPoseRelativeToBody(Transform& own, Transform& body, const Vector3f& center, const Quaternionf& turn,
    Matrix4x4f& pose)
{
    // There is no shortcut for a shared transform here, because the centre or turn can still move
    // the shape away from the body's origin. The turn is applied first, in the collider's own
    // space.
    Matrix4x4f world;
    world.SetTR(own.TransformPoint(center), own.GetRotation() * turn);
    pose = body.GetWorldToLocalMatrixNoScale() * world;
    if (!IsFiniteMatrix(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

void Collider::SyncStaticShapePose()
{
    Transform* transform = GetTransformPtr();
    if (m_Shape != nullptr && transform != nullptr)
        m_Shape->setGlobalPose(KitPose(transform->GetPosition(), transform->GetRotation()));
}

void Collider::SyncCenteredStaticShapePose(const Vector3f& center, const Quaternionf& turn)
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    const Vector3f position = transform->TransformPoint(center);
    const Quaternionf rotation = transform->GetRotation() * turn;
    // A bad position or rotation is refused before it reaches the kit, and the shape keeps its
    // last pose.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) || !std::isfinite(rotation.w))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return;
    }
    m_Shape->setGlobalPose(KitPose(position, rotation));
}

void Collider::TransformChanged(int mask)
{
    if (m_Shape == nullptr || (mask & kParentChanged) == 0)
        return;
    Rigidbody* current = GetAttachedRigidbody();
    // Recreates just when the nearest body differs. Moving a static collider under a parent
    // without a body compares null with null and keeps the shape.
    if (current != FindNewAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::CenteredTransformChanged(int mask, const Vector3f& center, const Quaternionf& turn)
{
    Collider::TransformChanged(mask);
    // The base call may have recreated the shape, and that can fail, so m_Shape is tested again
    // and the body is fetched after it.
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedRigidbody();
    Transform* transform = GetTransformPtr();
    if (body != nullptr && transform != nullptr)
    {
        Transform* bodyTransform = ComponentTransform(*body);
        Matrix4x4f pose;
        if (bodyTransform != nullptr && GetCenteredPoseRelativeToBody(*transform, *bodyTransform, center, turn, pose))
            m_Shape->setLocalPose(KitPose(pose));
        // A collider on a child object shifts the body's mass whenever it moves. On the body's own
        // object, just a scale or geometry change matters.
        if (&body->GetGameObject() != GetGameObjectPtr() || (mask & kScaleChanged) || (mask & kColliderGeometryChanged))
            UpdateBodyMassDistribution();
    }
    else
        SyncStaticShapePose();
    if (mask & kScaleChanged)
        ScaleChanged();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    PhysicMaterial* resolved = m_Material;
    m_Shape->setMaterial(uint16_t(resolved != nullptr ? resolved->GetMaterialIndex() : 0));
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlag(PhysicsKit::kShapeTriggerEnable, trigger);
    // Clearing the trigger also clears the raycast flag, whatever the manager's setting is.
    m_Shape->setFlag(PhysicsKit::kShapeDisableRaycasting, trigger && RaycastsSkipTriggers());
    UpdateBodyMassDistribution();
}

void Collider::UpdateBodyMassDistribution()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

void Collider::UpdateLayer()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (m_Shape != nullptr && go != nullptr)
        m_Shape->setGroup(uint16_t(go->GetLayer()));
}

void Collider::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance)
{
    const AABB bounds = GetBounds();
    const Vector3f low = bounds.GetMin(), high = bounds.GetMax();
    // Clamps each axis to the world-space box, not to the real surface. For a box from (0, 0, 0)
    // to (2, 2, 2), the point (5, 1, 1) gives (2, 1, 1) and a squared distance of 9; a point
    // inside gives itself and 0.
    closest = Vector3f(std::min(std::max(point.x, low.x), high.x), std::min(std::max(point.y, low.y), high.y),
        std::min(std::max(point.z, low.z), high.z));
    sqrDistance = SqrMagnitude(closest - point);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit)
{
    if (m_Shape == nullptr)
        return false;
    PhysicsKit::Ray kitRay;
    kitRay.orig = ToKit(ray.GetOrigin());
    kitRay.dir = ToKit(ray.GetDirection());
    PhysicsKit::RaycastHit kitHit;
    // On a miss, or without a shape, the caller's hit is left untouched.
    if (!m_Shape->raycast(kitRay, maxDistance, 0xffffffffu, kitHit, false))
        return false;
    KitRaycastHitToRaycastHit(kitHit, hit);
    return true;
}

namespace
{
    void OnLayersChanged(Object* receiver, int, MessageData&)
    {
        static_cast<Collider*>(receiver)->UpdateLayer();
    }

    void OnForceRecreate(Object* receiver, int, MessageData&)
    {
        Collider* collider = static_cast<Collider*>(receiver);
        // Calls Create directly, not ReCreate, so an enabled and active collider that has no shape
        // gets one too.
        if (collider->GetEnabled() && collider->IsActive())
            collider->Create(nullptr);
    }

    void OnTransformChanged(Object* receiver, int, MessageData& data)
    {
        static_cast<Collider*>(receiver)->TransformChanged(data.GetInt());
    }
}

void Collider::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnLayersChanged, &OnLayersChanged, MessageIdentifier::kNoParameter);
    RegisterMessageCallback(GetClassIDStatic(), kForceRecreateCollider, &OnForceRecreate, MessageIdentifier::kNoParameter);
    // This message carries the change mask as its integer; OnTransformChanged hands it to the
    // virtual TransformChanged.
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Collider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Collider, &Collider::InitializeClass, nullptr, &Collider::CleanupClass)
