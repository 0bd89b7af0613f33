/*
 * Turns the kit's trigger, contact and joint-break callbacks into messages sent to components, in
 * two stages. While the kit reports, the callbacks append records to three queues that live in a
 * PhysicsManager. ProcessMessages later drains those queues in a fixed order: triggers,
 * collisions, joint breaks. InstallPhysicsReports ties the callbacks to one manager by reference,
 * so that manager has to stay alive until RemovePhysicsReports has run. Trigger and collision
 * records carry raw pointers, while joint breaks carry an instance ID that is looked up at
 * delivery.
 */
#include "Runtime/Physics/PhysicsMessages.h"

#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/MemoryManager.h"

void TriggerMessage::onTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, PhysicsKit::TriggerFlag status)
{
    // Either collider may be null here when a shape has no userData; DeliverTriggers copes with
    // that.
    m_Queue.push_back({ int(status), static_cast<Collider*>(triggerShape.userData), static_cast<Collider*>(otherShape.userData) });
}

void ContactMessage::onContactNotify(PhysicsKit::ContactPair& pair, uint32_t events)
{
    // The queue holds owning pointers: this object lives until DeliverCollisions deletes it, under
    // the same kMemPhysics label.
    Collision* collision = KESTO_NEW(Collision, kMemPhysics)();
    // The label is set before the first push_back, so the contact storage is taken under
    // kMemPhysics.
    collision->contacts.set_label(kMemPhysics);
    collision->events = events;
    collision->swapped = false;
    Rigidbody* bodies[2];
    Collider* colliders[2];
    Vector3f velocities[2];
    for (int side = 0; side < 2; ++side)
    {
        // A deleted actor is treated as null, and its pointer is not followed. That side then ends
        // up with no body, no collider and zero velocity.
        PhysicsKit::Actor* actor = pair.isDeletedActor[side] ? nullptr : pair.actors[side];
        bodies[side] = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
        // This is the collider of the actor's first shape, which need not be the one that touched.
        // The colliders really involved are stored with each contact point below.
        colliders[side] = actor != nullptr && actor->getNbShapes() > 0 ? static_cast<Collider*>(actor->getShapes()[0]->userData) : nullptr;
        velocities[side] = actor != nullptr && actor->isDynamic() ? FromKit(actor->getLinearVelocity()) : Vector3f::zero;
    }
    collision->rigidbody0 = bodies[0];
    collision->rigidbody1 = bodies[1];
    collision->collider0 = colliders[0];
    collision->collider1 = colliders[1];
    collision->normalForce = FromKit(pair.sumNormalForce);
    collision->frictionForce = FromKit(pair.sumFrictionForce);
    // Side 0 minus side 1, with a non-dynamic side counting as zero. A body moving at (3, 0, 0)
    // into a static one gives (3, 0, 0); if the body is on side 1 the result is (-3, 0, 0).
    collision->relativeVelocity = velocities[0] - velocities[1];
    for (uint32_t s = 0; s < pair.shapePairCount; ++s)
    {
        const PhysicsKit::ContactShapePair& shapes = pair.shapePairs[s];
        // The deleted flag is tested before the shape pointer is used, so a contact with a removed
        // shape is still recorded, with a null collider on that side.
        Collider* first = shapes.isDeletedShape[0] || shapes.shapes[0] == nullptr ? nullptr : static_cast<Collider*>(shapes.shapes[0]->userData);
        Collider* second = shapes.isDeletedShape[1] || shapes.shapes[1] == nullptr ? nullptr : static_cast<Collider*>(shapes.shapes[1]->userData);
        for (uint32_t p = 0; p < shapes.patchCount; ++p)
        {
            const PhysicsKit::ContactPatch& patch = shapes.patches[p];
            // Flattens patches into one record per point, repeating the patch's normal. One shape
            // pair with two patches of four points adds eight records.
            for (uint32_t i = 0; i < patch.pointCount; ++i)
                collision->contacts.push_back({ first, second, FromKit(patch.points[i].point), FromKit(patch.normal) });
        }
    }
    m_Queue.push_back(collision);
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, PhysicsKit::Joint& brokenJoint)
{
    Kesto::Joint* joint = static_cast<Kesto::Joint*>(brokenJoint.userData);
    if (joint != nullptr)
        joint->ForgetBrokenKitJoint();
    // An ID is stored instead of a pointer because the joint may be destroyed before delivery, and
    // a lookup can then fail cleanly. An ID of 0 means the kit joint had no engine joint.
    m_Queue.push_back({ breakingImpulse, joint != nullptr ? joint->GetInstanceID() : 0 });
    return true;
}

namespace
{
    PhysicsManager* s_ReportsOwner = nullptr;
}

PhysicsManager* GetPhysicsReportsOwner()
{
    return s_ReportsOwner;
}

void InstallPhysicsReports(PhysicsManager& manager)
{
    // Deletes the callbacks already on the scene before they are replaced. It also clears the
    // owner, so if there is no scene the early return below leaves the owner null.
    RemovePhysicsReports();
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    scene->setUserTriggerReport(KESTO_NEW(TriggerMessage, kMemPhysics)(manager.GetTriggerQueue()));
    scene->setUserContactReport(KESTO_NEW(ContactMessage, kMemPhysics)(manager.GetCollisionQueue()));
    scene->setUserNotify(KESTO_NEW(BrokenJointMessage, kMemPhysics)(manager.GetJointBreakQueue()));
    s_ReportsOwner = &manager;
}

void RemovePhysicsReports()
{
    // Cleared ahead of the scene check, so the owner is reset even when the scene is already gone.
    s_ReportsOwner = nullptr;
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    PhysicsKit::UserTriggerReport* trigger = scene->getUserTriggerReport();
    // Each callback is detached before it is deleted, so the scene does not keep a pointer to
    // freed memory. The deletes use kMemPhysics, so a report set on this scene by other code must
    // have been allocated with that label too.
    scene->setUserTriggerReport(nullptr);
    KESTO_DELETE(trigger, kMemPhysics);
    PhysicsKit::UserContactReport* contact = scene->getUserContactReport();
    scene->setUserContactReport(nullptr);
    KESTO_DELETE(contact, kMemPhysics);
    PhysicsKit::UserNotify* notify = scene->getUserNotify();
    scene->setUserNotify(nullptr);
    KESTO_DELETE(notify, kMemPhysics);
}

namespace
{
    Kesto::Component* BodyOrCollider(Collider* collider)
    {
        if (collider == nullptr)
            return nullptr;
        Rigidbody* body = collider->GetAttachedRigidbody();
        // The attached body stands in for the collider, so a compound body receives the message on
        // its own GameObject.
        return body != nullptr ? static_cast<Kesto::Component*>(body) : collider;
    }

    void SendWithCollider(Kesto::Component* receiver, const MessageIdentifier& message, Collider* parameter)
    {
        if (receiver == nullptr)
            return;
        MessageData data;
        data.SetObject(parameter, MessageIdentifier::kColliderParameter);
        receiver->SendMessage(message, data);
    }

    void DeliverTriggers(dynamic_array<TriggerRecord>& queue)
    {
        for (size_t i = 0; i < queue.size(); ++i)
        {
            // Copied by value, and the loop uses an index and rereads the size, so a record
            // appended by a handler neither invalidates this one nor gets lost before the clear.
            const TriggerRecord record = queue[i];
            Collider* trigger = record.triggerCollider;
            Collider* other = record.otherCollider;
            Kesto::Component* triggerBody = BodyOrCollider(trigger);
            Kesto::Component* otherBody = BodyOrCollider(other);
            // A status that is neither enter nor leave is delivered as stay.
            const MessageIdentifier& message = record.status == PhysicsKit::kTriggerOnEnter ? kOnTriggerEnter
                : (record.status == PhysicsKit::kTriggerOnLeave ? kOnTriggerExit : kOnTriggerStay);
            SendWithCollider(trigger, message, other);
            SendWithCollider(otherBody, message, trigger);
            // The other collider gets its own message only if it is a trigger and sits on a
            // different GameObject from its body; otherwise the send to otherBody has already
            // covered that GameObject.
            if (other != nullptr && otherBody != nullptr && otherBody->GetGameObjectPtr() != other->GetGameObjectPtr() &&
                other->GetIsTrigger())
                SendWithCollider(other, message, trigger);
            // For a trigger on child C of body B touching a collider O without a body, C is told
            // of O, O is told of C, and here B is told of O.
            if (trigger != nullptr && triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger->GetGameObjectPtr())
                SendWithCollider(triggerBody, message, other);
        }
        queue.clear();
    }

    Kesto::Component* Side(Rigidbody* body, Collider* collider)
    {
        return body != nullptr ? static_cast<Kesto::Component*>(body) : collider;
    }

    void DeliverCollisions(dynamic_array<Collision*>& queue)
    {
        // The table order is the delivery order when several bits are set: a contact flagged both
        // start and end sends enter, then exit.
        const struct { uint32_t event; const MessageIdentifier* message; } kEvents[3] = {
            { PhysicsKit::kNotifyOnStartTouch, &kOnCollisionEnter },
            { PhysicsKit::kNotifyOnEndTouch, &kOnCollisionExit },
            { PhysicsKit::kNotifyOnTouch, &kOnCollisionStay } };
        for (size_t i = 0; i < queue.size(); ++i)
        {
            Collision& collision = *queue[i];
            for (const auto& entry : kEvents)
            {
                if ((collision.events & entry.event) == 0)
                    continue;
                MessageData data;
                data.SetPointer(&collision, MessageIdentifier::kCollisionParameter);
                // Both receivers get a pointer to the same Collision, so swapped is set before
                // each send to tell the handler which side it is on: false for side 0, true for
                // side 1.
                collision.swapped = false;
                if (Kesto::Component* first = Side(collision.rigidbody0, collision.collider0))
                    first->SendMessage(*entry.message, data);
                collision.swapped = true;
                if (Kesto::Component* second = Side(collision.rigidbody1, collision.collider1))
                    second->SendMessage(*entry.message, data);
            }
        }
        // Deleted only after the whole queue is delivered. A handler must not keep the Collision
        // pointer, since it dangles from here on.
        for (Collision* collision : queue)
            KESTO_DELETE(collision, kMemPhysics);
        queue.clear();
    }

    void DeliverJointBreaks(dynamic_array<JointBreakRecord>& queue)
    {
        for (size_t i = 0; i < queue.size(); ++i)
        {
            const JointBreakRecord record = queue[i];
            Object* object = record.jointInstanceID != 0 ? Object::FindByInstanceID(record.jointInstanceID) : nullptr;
            // An instance ID can name any kind of Object, so the class is checked before the cast.
            Kesto::Component* joint = object != nullptr && object->IsDerivedFrom(Kesto::Component::GetClassIDStatic())
                ? static_cast<Kesto::Component*>(object) : nullptr;
            Kesto::GameObject* go = joint != nullptr ? joint->GetGameObjectPtr() : nullptr;
            // An inactive GameObject gets no message, but its joint is still destroyed below.
            if (go != nullptr && go->IsActive())
            {
                MessageData data;
                data.SetFloat(record.breakingImpulse, MessageIdentifier::kFloatParameter);
                go->SendMessage(kOnJointBreak, data);
            }
            // Looked up afresh because the handler that just ran may have destroyed the joint,
            // which would make the earlier pointer stale.
            object = record.jointInstanceID != 0 ? Object::FindByInstanceID(record.jointInstanceID) : nullptr;
            joint = object != nullptr && object->IsDerivedFrom(Kesto::Component::GetClassIDStatic())
                ? static_cast<Kesto::Component*>(object) : nullptr;
            if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
            {
                // ProcessMessages has immediate destruction disabled, so it is allowed for this
                // one call and then disabled again for the remaining records. This relies on the
                // flag being set on entry.
                SetDisableImmediateDestruction(false);
                DestroyObjectImmediate(joint);
                SetDisableImmediateDestruction(true);
            }
        }
        queue.clear();
    }
}

void PhysicsManager::ProcessMessages()
{
    // Handlers run while the queues still hold raw collider and body pointers, so immediate
    // destruction stays off until the queues are drained.
    SetDisableImmediateDestruction(true);
    DeliverTriggers(m_TriggerQueue);
    DeliverCollisions(m_CollisionQueue);
    DeliverJointBreaks(m_JointBreakQueue);
    SetDisableImmediateDestruction(false);
}
