#pragma once

#include "Platform/PhysicsKit/UserCallbacks.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider;
class Rigidbody;

struct TriggerRecord
{
    int status;
    Collider* triggerCollider;
    Collider* otherCollider;
};

struct ContactRecord
{
    Collider* thisCollider;
    Collider* otherCollider;
    Vector3f point;
    Vector3f normal;
};

// The parameter of the collision messages.
struct Collision
{
    uint32_t events;
    bool swapped;
    Rigidbody* rigidbody0;
    Rigidbody* rigidbody1;
    Collider* collider0;
    Collider* collider1;
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity;
    dynamic_array<ContactRecord> contacts;
};

struct JointBreakRecord
{
    float breakingImpulse;
    int jointInstanceID;
};

// The kit's report callbacks only queue what they are told; delivery comes after the step.
class TriggerMessage : public PhysicsKit::UserTriggerReport
{
public:
    explicit TriggerMessage(dynamic_array<TriggerRecord>& queue) : m_Queue(queue) {}
    void onTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, PhysicsKit::TriggerFlag status) override;

private:
    dynamic_array<TriggerRecord>& m_Queue;
};

class ContactMessage : public PhysicsKit::UserContactReport
{
public:
    explicit ContactMessage(dynamic_array<Collision*>& queue) : m_Queue(queue) {}
    void onContactNotify(PhysicsKit::ContactPair& pair, uint32_t events) override;

private:
    dynamic_array<Collision*>& m_Queue;
};

class BrokenJointMessage : public PhysicsKit::UserNotify
{
public:
    explicit BrokenJointMessage(dynamic_array<JointBreakRecord>& queue) : m_Queue(queue) {}
    bool onJointBreak(float breakingImpulse, PhysicsKit::Joint& brokenJoint) override;

private:
    dynamic_array<JointBreakRecord>& m_Queue;
};

class PhysicsManager;
// Installs fresh callbacks on the main scene (removing any there first) that queue into the
// manager's queues.
void InstallPhysicsReports(PhysicsManager& manager);
void RemovePhysicsReports();
// The manager whose queues the installed callbacks fill; null when none are installed.
PhysicsManager* GetPhysicsReportsOwner();
