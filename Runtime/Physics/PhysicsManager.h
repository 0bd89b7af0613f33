/*
 * Declares the manager that holds the project's physics settings and runs the kit's scene from the
 * player loop, with the records that link rigidbodies to it. Bodies are linked by nodes of their
 * own into lists by hierarchy depth, for writing poses back, and into one list for interpolation,
 * so the manager owns none of them. Trigger, collision and joint-break records gather in queues
 * until ProcessMessages delivers them. Gravity, solver count and the layer matrix are members,
 * while several other settings exist just in the kit and pass through accessors, also during
 * serialization.
 */
#pragma once

#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsMessages.h"
#include "Runtime/Physics/PhysicsPoseWriter.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider;
class PhysicMaterial;
class Rigidbody;
class SkinnedMeshRenderer;

class PhysicsManager;
// Null until the kit is up (and after it failed to start).
PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
PhysicsKit::PhysicsSDK* GetPhysicsSDK();
PhysicsKit::Scene* GetDynamicsScene();
PhysicsKit::Scene* GetInactiveDynamicsScene();

// Kept by every rigidbody that interpolates or extrapolates.
struct InterpolationRecord : public ListNode<InterpolationRecord>
{
    // The pose before the latest fixed step, refreshed for mode 1 alone.
    Vector3f position;
    Quaternionf rotation;
    Rigidbody* body = nullptr;
    // Stays 1 until a fixed step has seen the record. A body added between steps has no saved
    // pose, and blending from a zero position would make it jump.
    int skip = 1;
    // The node gets its own record as data, so GetData() in the list passes leads back to it.
    InterpolationRecord() : ListNode<InterpolationRecord>(this) {}
};

typedef ListNode<Rigidbody> RigidbodyOrderingEntry;

// Project physics settings, the kit's world and its step on the player loop.
class PhysicsManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager, 55, false)
public:
    // One list per depth. The last one, 63, also takes all deeper bodies.
    static const int kMaxDepth = 64;
    // Tied to the 32 bits of a matrix row; more layers would need a wider row type.
    static const int kLayerCount = 32;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;

    // The player loop's hooks.
    void PhysicsBeforeFixedSteps() override;
    // The cloth step: skinned cloths' scenes simulated on the job workers.
    void PhysicsBeforeRender() override;
    // The cloth scene a new cloth goes to (made on demand): an empty one, else the least loaded;
    // null without the kit.
    PhysicsKit::Scene* GetClothScene();
    float GetSmoothedDeltaTime() const { return m_SmoothedDeltaTime; }
    void PhysicsFixedStep() override;
    void PhysicsAfterFixedSteps() override;
    void PhysicsResetAfterLevelUnload() override;
    bool PhysicsRaycast(const Ray& ray, float distance, uint32_t layerMask) override;
    void PhysicsWhilePaused() override;

    const Vector3f& GetGravity() const { return m_Gravity; }
    // Wakes the dynamic bodies if the value differs from the current one.
    void SetGravity(const Vector3f& gravity);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }

    // Settings held only by the kit.
    float GetBounceThreshold() const;
    void SetBounceThreshold(float value);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float value);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float value);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float value);

    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Bit n is set if the layer collides with layer n; a fresh manager gives 0xffffffff. The layer
    // must be 0 to 31, as it is used directly as an index.
    uint32_t GetLayerCollisionMask(int layer) const { return m_LayerCollisionMatrix[layer]; }

    void AddRigidbodyToDepthList(int depth, RigidbodyOrderingEntry& entry);
    // The record is linked, not copied, so it has to stay in place while it is in the list.
    void AddInterpolation(InterpolationRecord& record) { m_InterpolatedBodies.push_back(record); }

    // Covers all collider classes known to the manager, so code that switches the messages off has
    // to switch them on again, or colliders stop following their transforms.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }
    void ApplyDefaultMaterial();
    void ApplyLayerCollisionMatrix();
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    // Stores the reference alone; ApplyDefaultMaterial has to follow for the scene to use it.
    void SetDefaultMaterial(PPtr<PhysicMaterial> material) { m_DefaultMaterial = material; }

    // Queries against the main scene.
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit, uint32_t layerMask);
    bool RaycastTest(const Ray& ray, float distance, uint32_t layerMask);
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, float distance, uint32_t layerMask);
    bool CapsuleCast(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction, RaycastHit& hit,
        float distance, uint32_t layerMask);
    const dynamic_array<RaycastHit>& CapsuleCastAll(const Vector3f& p1, const Vector3f& p2, float radius,
        const Vector3f& direction, float distance, uint32_t layerMask);
    bool CheckSphere(const Vector3f& center, float radius, uint32_t layerMask);
    bool CheckCapsule(const Vector3f& p1, const Vector3f& p2, float radius, uint32_t layerMask);
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask);

    // Delivers the queued trigger, collision and joint-break messages, then empties the queues.
    void ProcessMessages();

    dynamic_array<TriggerRecord>& GetTriggerQueue() { return m_TriggerQueue; }
    dynamic_array<Collision*>& GetCollisionQueue() { return m_CollisionQueue; }
    dynamic_array<JointBreakRecord>& GetJointBreakQueue() { return m_JointBreakQueue; }

    static void InitializeClass();
    static void CleanupClass();

private:
    void WriteBackPoses();
    void Interpolate();
    void SimulateMainScene(float deltaTime);

    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_ColliderTransformMessagesEnabled;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    // What ApplyDefaultMaterial resolved last. Null means that the fallback friction of 0.6 is
    // used.
    PhysicMaterial* m_CachedDefaultMaterial;
    dynamic_array<Collider*> m_OverlapResults;
    dynamic_array<TriggerRecord> m_TriggerQueue;
    // Owned by the queue: the destructor frees leftovers with kMemPhysics, so entries have to be
    // allocated with that label.
    dynamic_array<Collision*> m_CollisionQueue;
    dynamic_array<JointBreakRecord> m_JointBreakQueue;
    int m_SolverIterationCount;
    // Collider and the classes derived from it, gathered in the constructor; empty without the
    // kit.
    dynamic_array<int> m_ColliderClassIDs;
    List<InterpolationRecord> m_InterpolatedBodies;
    float m_SmoothedDeltaTime;
    // Skinned before the cloth jobs, uploaded after them.
    dynamic_array<SkinnedMeshRenderer*> m_PendingSkinnedMeshes;
    // Walked from 0 upwards by the write-back, so that parents are placed before their children.
    List<Rigidbody> m_DepthLists[kMaxDepth];
    // The hierarchies the pose passes found quiet.
    PhysicsTransformSet m_QuietTransforms;
    // One row per layer, one bit per partner. IgnoreLayerCollision keeps it symmetric: bit 7 of
    // row 3 equals bit 3 of row 7.
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
};

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // Settings without a member go through locals. They are filled from the kit first, so that
    // writing stores the values in force.
    float bounce = GetBounceThreshold(), sleep = GetSleepVelocity(), sleepAngular = GetSleepAngularVelocity();
    float maxAngular = GetMaxAngularVelocity(), penetration = GetMinPenetrationForPenalty();
    int solver = m_SolverIterationCount;
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleep, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(penetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(solver, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // Writing must not touch the kit. On reading, the setters do the conversions: a sleep velocity
    // of 0.15 reaches the kit as 0.0225, and a solver count of 500 ends as 100.
    if (transfer.IsReading() && GetPhysicsSDK() != nullptr)
    {
        SetBounceThreshold(bounce);
        SetSleepVelocity(sleep);
        SetSleepAngularVelocity(sleepAngular);
        SetMaxAngularVelocity(maxAngular);
        SetMinPenetrationForPenalty(penetration);
        SetSolverIterationCount(solver);
    }
    // Bad data keeps the matrix at 32 entries.
    if (m_LayerCollisionMatrix.size() != kLayerCount)
        m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xffffffffu);
}


// The physics classes replace their stand-ins in the class registration.
void InstallPhysicsClassImplementations();
void RegisterClass_PhysicsManager();

// Layer mask 0xffffffff: every group.
static const float kInfiniteRayDistance = 3.4028235e38f;
static const float kInfiniteSweepDistance = 1000000.0f;
