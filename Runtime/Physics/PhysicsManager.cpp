/*
 * Keeps the project's physics settings and drives the kit's main scene through the frame. Before
 * the fixed steps, interpolated bodies get their simulated pose back on their transforms; a fixed
 * step saves the old poses, simulates, writes the new poses to the transforms and delivers the
 * queued messages; after the steps, interpolated transforms are set between or ahead of the
 * simulated poses. Both writing passes switch transform messages off while they run, so that poses
 * coming from the kit are not sent back to it. Some settings live in members, others just in the
 * kit, and without the kit most of the work is skipped.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <cmath>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Material.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);

    // Valid layers are 0 to 31, so 32 already fails. A bad pair logs one error here, which lets
    // the callers simply return.
    bool LayerInRange(int layer1, int layer2)
    {
        if (layer1 >= 0 && layer1 < PhysicsManager::kLayerCount && layer2 >= 0 && layer2 < PhysicsManager::kLayerCount)
            return true;
        ErrorString(FormatString("layer numbers must be between 0 and %d", PhysicsManager::kLayerCount).c_str());
        return false;
    }

    // A sleeping body is not simulated, so it would ignore a changed global force until something
    // else woke it. Static actors have nothing to wake.
    void WakeAllDynamicActors(PhysicsKit::Scene& scene)
    {
        PhysicsKit::Actor** actors = scene.getActors();
        for (uint32_t i = 0, n = scene.getNbActors(); i < n; ++i)
            if (actors[i]->isDynamic())
                actors[i]->wakeUp(kWakeCounter);
    }
}

PhysicsManager& GetPhysicsManager()
{
    // Needs an existing manager, as the pointer is not checked. Code that can run without physics
    // should ask GetPhysicsManagerPtr.
    return *GetPhysicsManagerPtr();
}

PhysicsManager* GetPhysicsManagerPtr()
{
    // The slot can be empty or hold an object of another class. Both give null, so the cast is
    // reached just for a real PhysicsManager.
    Object* manager = GetManagerByIndex(kPhysicsManager);
    if (manager == nullptr)
        return nullptr;
    // Asked for every transform change a rigidbody hears: the exact class is the usual answer.
    const int classID = PhysicsManager::GetClassIDStatic();
    return manager->GetClassID() == classID || manager->IsDerivedFrom(classID) ? static_cast<PhysicsManager*>(manager) : nullptr;
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Gravity(kDefaultGravity), m_RaycastsHitTriggers(true), m_ColliderTransformMessagesEnabled(true),
      m_CachedDefaultMaterial(nullptr), m_OverlapResults(kMemPhysics), m_TriggerQueue(kMemPhysics), m_CollisionQueue(kMemPhysics),
      m_JointBreakQueue(kMemPhysics), m_SolverIterationCount(6), m_ColliderClassIDs(kMemPhysics), m_SmoothedDeltaTime(0), m_PendingSkinnedMeshes(kMemPhysics),
      m_LayerCollisionMatrix(kLayerCount, 0xffffffffu, kMemPhysics)
{
    PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK();
    // Without the kit the manager still exists with its member defaults, but the list of collider
    // classes stays empty and no reports are installed.
    if (sdk == nullptr)
        return;
    sdk->setParameter(PhysicsKit::kParamSkinWidth, 0.01f);
    sdk->setParameter(PhysicsKit::kParamContinuousCD, 1.0f);
    sdk->setParameter(PhysicsKit::kParamCCDEpsilon, 0.01f);
    ApplyDefaultMaterial();
    InstallPhysicsReports(*this);
    // The list is taken once, so collider classes have to be registered by now for
    // SetColliderTransformMessagesEnabled to reach them.
    Object::FindAllDerivedClasses(Collider::GetClassIDStatic(), &m_ColliderClassIDs, true);
}

PhysicsManager::~PhysicsManager()
{
    // The reports may belong to another manager by now, and those must stay installed.
    if (GetPhysicsReportsOwner() == this)
        RemovePhysicsReports();
    // The nodes are parts of the rigidbodies, which can outlive the manager. Clearing unlinks
    // them, so that no body is left pointing into a destroyed list.
    for (List<Rigidbody>& list : m_DepthLists)
        list.clear();
    m_InterpolatedBodies.clear();
    // The queue holds plain pointers and owns them, so collisions that were not delivered are
    // freed here.
    for (Collision* collision : m_CollisionQueue)
        KESTO_DELETE(collision, kMemPhysics);
}

void PhysicsManager::Reset()
{
    Super::Reset();
    if (GetPhysicsSDK() == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xffffffffu);
    m_SolverIterationCount = 6;
    GetPhysicsSDK()->setParameter(PhysicsKit::kParamSkinWidth, 0.01f);
}

// Pushes the loaded values into the scene, which keeps its own gravity and layer flags. Also
// called for the fresh scene that PhysicsResetAfterLevelUnload makes.
void PhysicsManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->setGravity(ToKit(m_Gravity));
    ApplyLayerCollisionMatrix();
    if (GetManagerPtrByIndex(kPhysicsManager) != nullptr)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // Setting the value already in force must not wake sleeping bodies, hence the early return on
    // exact equality.
    if (gravity.x == m_Gravity.x && gravity.y == m_Gravity.y && gravity.z == m_Gravity.z)
        return;
    m_Gravity = gravity;
    if (PhysicsKit::Scene* scene = GetDynamicsScene())
    {
        scene->setGravity(ToKit(gravity));
        WakeAllDynamicActors(*scene);
    }
}

// Clamps to 1 to 100: -5 and 0 become 1, 500 becomes 100. Without the kit the old count stays.
void PhysicsManager::SetSolverIterationCount(int count)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    m_SolverIterationCount = count < 1 ? 1 : (count > 100 ? 100 : count);
}

// The kit stores the threshold negated, so 2 here is -2 there, and the setter flips the sign the
// same way.
float PhysicsManager::GetBounceThreshold() const
{
    return GetPhysicsSDK() != nullptr ? -GetPhysicsSDK()->getParameter(PhysicsKit::kParamBounceThreshold) : 0.0f;
}

void PhysicsManager::SetBounceThreshold(float value)
{
    if (GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->setParameter(PhysicsKit::kParamBounceThreshold, -value);
}

// The kit stores the square: 0.15 is kept as 0.0225 and the root gives 0.15 back. The sign is
// lost, so a negative value reads back positive.
float PhysicsManager::GetSleepVelocity() const
{
    return GetPhysicsSDK() != nullptr ? std::sqrt(GetPhysicsSDK()->getParameter(PhysicsKit::kParamDefaultSleepLinVelSquared)) : 0.0f;
}

void PhysicsManager::SetSleepVelocity(float value)
{
    if (GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->setParameter(PhysicsKit::kParamDefaultSleepLinVelSquared, value * value);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return GetPhysicsSDK() != nullptr ? std::sqrt(GetPhysicsSDK()->getParameter(PhysicsKit::kParamDefaultSleepAngVelSquared)) : 0.0f;
}

// Squared like the linear velocity: 0.5 is kept as 0.25.
void PhysicsManager::SetSleepAngularVelocity(float value)
{
    if (GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->setParameter(PhysicsKit::kParamDefaultSleepAngVelSquared, value * value);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return GetPhysicsSDK() != nullptr ? GetPhysicsSDK()->getParameter(PhysicsKit::kParamMaxAngularVelocity) : 0.0f;
}

void PhysicsManager::SetMaxAngularVelocity(float value)
{
    if (GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->setParameter(PhysicsKit::kParamMaxAngularVelocity, value);
}

// Backed by the kit's skin width, the same parameter that the constructor and Reset set to 0.01.
// Without the kit the answer is 1, where the getters above answer 0.
float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return GetPhysicsSDK() != nullptr ? GetPhysicsSDK()->getParameter(PhysicsKit::kParamSkinWidth) : 1.0f;
}

void PhysicsManager::SetMinPenetrationForPenalty(float value)
{
    if (GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->setParameter(PhysicsKit::kParamSkinWidth, value);
}

void PhysicsManager::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // The flag belongs to a pair of kit shapes, so a collider that has no shape yet cannot take
    // part.
    if (scene == nullptr || a.GetShape() == nullptr || b.GetShape() == nullptr)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    scene->setShapePairFlags(*a.GetShape(), *b.GetShape(), ignore ? PhysicsKit::kIgnorePair : 0);
}

void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!LayerInRange(layer1, layer2))
        return;
    // The kit's flag means "collide", the opposite of ignore. Without a scene the matrix still
    // changes, and ApplyLayerCollisionMatrix carries it over once there is one.
    if (PhysicsKit::Scene* scene = GetDynamicsScene())
        scene->setGroupCollisionFlag(uint16_t(layer1), uint16_t(layer2), !ignore);
    if (ignore)
    {
        // Both rows change so that the matrix stays symmetric. Ignoring 3 and 7 clears bit 7 in
        // row 3 (0xffffff7f) and bit 3 in row 7 (0xfffffff7).
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    // Asks the scene, not the matrix. A bad layer and a missing scene both read as "not ignored".
    if (!LayerInRange(layer1, layer2))
        return false;
    PhysicsKit::Scene* scene = GetDynamicsScene();
    return scene != nullptr && !scene->getGroupCollisionFlag(uint16_t(layer1), uint16_t(layer2));
}

// Files a body under its hierarchy depth for WriteBackPoses. Depth 62 goes to list 62 silently,
// while 63 and 70 both log the error and share list 63, where parent-before-child order is no
// longer assured. A negative depth counts as 0.
void PhysicsManager::AddRigidbodyToDepthList(int depth, RigidbodyOrderingEntry& entry)
{
    if (depth >= kMaxDepth - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kMaxDepth - 1;
    }
    if (depth < 0)
        depth = 0;
    m_DepthLists[depth].push_back(entry);
}

// Switches the callback for whole classes, not single objects. The flag is stored even when there
// is no message handler.
void PhysicsManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    if (MessageHandler* handler = GetMessageHandlerPtr())
        for (int classID : m_ColliderClassIDs)
            handler->SetMessageCallbackEnabled(classID, kOnTransformChanged.messageID, enabled);
    m_ColliderTransformMessagesEnabled = enabled;
}

void PhysicsManager::ApplyDefaultMaterial()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // Resolves the reference into a plain pointer that stays until the next call, so a material
    // set through SetDefaultMaterial takes effect after this has run.
    m_CachedDefaultMaterial = m_DefaultMaterial;
    if (m_CachedDefaultMaterial != nullptr)
    {
        m_CachedDefaultMaterial->CopyToDefaultMaterial();
        return;
    }
    if (scene == nullptr)
        return;
    // With no project material, material 0 of the scene gets a friction of 0.6, both static and
    // dynamic.
    PhysicsKit::MaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    if (PhysicsKit::Material* material = scene->getMaterialFromIndex(0))
        material->loadFromDesc(desc);
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // Sets each unordered pair once, 528 in all, from bit j of row i with j >= i. If loaded rows
    // disagree, the row of the lower layer decides.
    for (int i = 0; i < kLayerCount; ++i)
        for (int j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(uint16_t(i), uint16_t(j), (m_LayerCollisionMatrix[i] >> j) & 1u);
}

void PhysicsManager::PhysicsBeforeFixedSteps()
{
    // Interpolate left these transforms at a blended pose. They return to the simulated pose
    // before the steps, so that the steps and code run by them start from where the body really
    // is.
    m_InterpolatedBodies.ForEach([](ListNode<InterpolationRecord>& node) {
        Rigidbody* body = node.GetData()->body;
        Transform* transform = body != nullptr ? ComponentTransform(*body) : nullptr;
        if (transform != nullptr && !body->IsSleeping())
        {
            Vector3f position;
            Quaternionf rotation;
            body->GetPose(position, rotation);
            transform->SetPositionAndRotationSafeWithoutNotification(position, rotation);
        }
    });
}

void PhysicsManager::SimulateMainScene(float deltaTime)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    if (PhysicsKit::Scene* inactive = GetInactiveDynamicsScene())
        inactive->flushCaches();
    scene->simulate(deltaTime);
    // The step has to be submitted and its results fetched before returning, because the callers
    // read poses or deliver the reports right afterwards.
    scene->flushStream();
    scene->fetchResults(true);
}

void PhysicsManager::PhysicsFixedStep()
{
    if (GetPhysicsSDK() == nullptr)
        return;
    m_InterpolatedBodies.ForEach([](ListNode<InterpolationRecord>& node) {
        InterpolationRecord& record = *node.GetData();
        record.skip = 0;
        // Mode 1 blends from the previous pose, which must be saved before the simulation replaces
        // it. Mode 2 works from the current pose and velocity and needs none.
        if (record.body != nullptr && record.body->GetInterpolation() == 1)
        {
            record.body->GetPose(record.position, record.rotation);
        }
    });
    SimulateMainScene(GetTimeManager().GetFixedDeltaTime());
    // Transforms are written before the messages go out, so a receiver finds the objects where
    // this step has put them.
    WriteBackPoses();
    ProcessMessages();
}

void PhysicsManager::WriteBackPoses()
{
    // Collider shapes have moved with their actors already. Rigidbody messages stay on here,
    // because a body that follows a moved parent has to hear of it.
    SetColliderTransformMessagesEnabled(false);
    PhysicsPoseWriter writer(m_QuietTransforms);
    // Lists run from the root depth down, since moving a parent carries its children along. Were a
    // child written first at y = 3 and its parent then lowered by 1, the child would end at 2;
    // written after the parent, it ends at 3.
    for (List<Rigidbody>& list : m_DepthLists)
        list.ForEach([&writer](RigidbodyOrderingEntry& entry) {
            Rigidbody* body = entry.GetData();
            PhysicsKit::Actor* actor = body->GetActor();
            // A sleeping body has no new pose, and one driven by its transform takes its pose from
            // there, so writing back would reverse the direction.
            if (actor == nullptr || actor->isSleeping() || body->IsDrivenByTransform())
                return;
            Transform* transform = ComponentTransform(*body);
            if (transform == nullptr)
                return;
            Vector3f position;
            Quaternionf rotation;
            body->GetPose(position, rotation);
            writer.Set(*transform, position, rotation);
            Kesto::GameObject* go = body->GetGameObjectPtr();
            if (go != nullptr && (go->GetSupportedMessages() & kWantsVelocityChange))
            {
                // The receiver may run code that alters hierarchies or listeners, so what the
                // writer has learnt about quiet ones is dropped first.
                writer.Forget();
                // The message carries a pointer to this local, valid just until SendMessage
                // returns.
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                MessageData data;
                data.SetPointer(&velocity, MessageIdentifier::kVelocityParameter);
                go->SendMessage(kOnDidVelocityChange, data);
            }
        });
    writer.Forget();
    SetColliderTransformMessagesEnabled(true);
}

void PhysicsManager::PhysicsWhilePaused()
{
    if (GetPhysicsSDK() == nullptr)
        return;
    // A step of zero length moves no time forward but lets pending reports be delivered. Poses are
    // not written back.
    SimulateMainScene(0.0f);
    ProcessMessages();
}

void PhysicsManager::PhysicsAfterFixedSteps()
{
    if (m_InterpolatedBodies.empty())
        return;
    SetColliderTransformMessagesEnabled(false);
    MessageHandler* handler = GetMessageHandlerPtr();
    // Unlike the write-back, this pass also silences rigidbodies. A blended pose is for display,
    // and a body that heard it would take it over as its simulated pose.
    if (handler != nullptr)
        handler->SetMessageCallbackEnabled(Rigidbody::GetClassIDStatic(), kOnTransformChanged.messageID, false);
    Interpolate();
    if (handler != nullptr)
        handler->SetMessageCallbackEnabled(Rigidbody::GetClassIDStatic(), kOnTransformChanged.messageID, true);
    SetColliderTransformMessagesEnabled(true);
}

void PhysicsManager::Interpolate()
{
    const TimeManager& time = GetTimeManager();
    const float d = float(time.GetCurTime()) - float(time.GetFixedTime());
    // The share of a step that has passed since the last one: 0.005 s into a step of 0.02 s gives
    // 0.25. The clamp keeps mode 1 between its two poses, and a fixed step of zero shows the
    // newest pose.
    float a = time.GetFixedDeltaTime() > 0 ? d / time.GetFixedDeltaTime() : 1.0f;
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    PhysicsPoseWriter writer(m_QuietTransforms);
    m_InterpolatedBodies.ForEach([a, d, &writer](ListNode<InterpolationRecord>& node) {
        InterpolationRecord& record = *node.GetData();
        Rigidbody* body = record.body;
        // A record with skip set has not been through a fixed step yet and holds no earlier pose.
        if (record.skip || body == nullptr || body->IsSleeping())
            return;
        const int mode = body->GetInterpolation();
        if (mode != 1 && mode != 2)
            return;
        Transform* transform = ComponentTransform(*body);
        if (transform == nullptr)
            return;
        Vector3f position;
        Quaternionf rotation;
        body->GetPose(position, rotation);
        Vector3f worldPosition;
        Quaternionf worldRotation;
        if (mode == 1)
        {
            // With a = 0.25, a body that went from y = 10 to 9.8 is shown at 9.95. The display
            // therefore trails the simulation by up to one step.
            worldPosition = record.position * (1.0f - a) + position * a;
            worldRotation = Slerp(record.rotation, rotation, a);
        }
        else
        {
            // Mode 2 turns the body on at its angular velocity. The quaternion takes half the
            // angle: 2 rad/s about y for 0.01 s gives a half angle of 0.01 and a turn of about (0,
            // 0.01, 0, 0.99995). Very slow spin is left out, which also avoids dividing by zero.
            const Vector3f w = body->GetAngularVelocity();
            const float speed = Magnitude(w);
            Quaternionf turn = Quaternionf::identity();
            if (speed > 0.00001f)
            {
                const float half = speed * d * 0.5f;
                const Vector3f axis = w * (std::sin(half) / speed);
                turn = Quaternionf(axis.x, axis.y, axis.z, std::cos(half));
                const float length = Magnitude(turn);
                turn = length < 0.00001f ? Quaternionf::identity() : turn / length;
            }
            worldPosition = position + body->GetVelocity() * d;
            // Angular velocity is in world space, so the turn goes on the left of the current
            // rotation.
            worldRotation = turn * rotation;
        }
        writer.Set(*transform, worldPosition, worldRotation);
    });
    writer.Forget();
}

void PhysicsManager::PhysicsResetAfterLevelUnload()
{
    PhysicsModule& module = GetPhysicsModule();
    PhysicsKit::Scene* scene = module.scene;
    if (module.sdk == nullptr || scene == nullptr)
        return;
    // Actors, static shapes and joints would go down with the scene, so a scene still in use is
    // kept.
    if (scene->getNbActors() > 0 || scene->getNbStaticShapes() > 0 || scene->getNbJoints() > 0)
        return;
    // Materials are tied to the scene. Their descriptions are saved before the release and rebuilt
    // once the new scene exists.
    dynamic_array<SavedMaterial> saved(kMemTempAlloc);
    SaveAndReleaseMaterials(saved);
    RemovePhysicsReports();
    ReleaseClothScenes();
    module.sdk->releaseScene(*scene);
    module.scene = nullptr;
    CreateDynamicsScenes();
    InstallPhysicsReports(*this);
    for (SavedMaterial& entry : saved)
        entry.material->RecreateFrom(entry.desc);
    // Brings gravity, the layer matrix and the default material to the new scene.
    AwakeAfterLoad(0);
}

bool PhysicsManager::PhysicsRaycast(const Ray& ray, float distance, uint32_t layerMask)
{
    return RaycastTest(ray, distance, layerMask);
}

void PhysicsManager::InitializeClass()
{
    InitializePhysics();
}

void PhysicsManager::CleanupClass()
{
    CleanupPhysics();
}

KESTO_IMPLEMENT_OBJECT_CLASS(PhysicsManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(PhysicsManager, &PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass)
