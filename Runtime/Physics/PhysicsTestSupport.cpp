/*
 * Sets up and takes down the world in which the physics tests run. Classes are registered once per
 * process, while the message tables and the physics manager are made anew for each PhysicsTest.
 * Objects from NewObject are noted by instance id and destroyed in TearDown ahead of the manager.
 * The two functions that create and destroy the manager stand apart from the fixture, so that
 * fixtures with another base can use them too.
 */
#include "Runtime/Physics/PhysicsTestSupport.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

// Returns null when a manager cannot be created, so callers have to check. A time manager made
// here is left in place for later tests; DestroyTestPhysicsManager removes only the physics
// manager.
PhysicsManager* CreateTestPhysicsManager()
{
    if (GetTimeManagerPtr() == nullptr)
    {
        Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
        // Null when the classes were never registered (a fixture whose earlier set-up failed).
        if (time == nullptr)
            return nullptr;
        time->Reset();
        SetManagerByIndex(kTimeManager, time);
    }
    // Set on each call, as the time manager may come from an earlier test that changed it.
    GetTimeManager().SetFixedDeltaTime(0.02f);
    PhysicsManager* manager = static_cast<PhysicsManager*>(Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    if (manager == nullptr)
        return nullptr;
    // Entered in the table before Reset and AwakeAfterLoad, so that a lookup made during them
    // finds this manager.
    SetManagerByIndex(kPhysicsManager, manager);
    manager->Reset();
    manager->AwakeAfterLoad(0);
    return manager;
}

void DestroyTestPhysicsManager(PhysicsManager*& manager)
{
    // Taken out of the table first, so that nothing can look up a manager that is being destroyed.
    SetManagerByIndex(kPhysicsManager, nullptr);
    DestroySingleObject(manager);
    manager = nullptr;
}

void PhysicsTest::SetUp()
{
    // Found when an earlier test in this process has registered the classes already; doing so is
    // skipped then.
    if (Object::FindClassInfo(PhysicsManager::GetClassIDStatic()) == nullptr)
    {
        InstallPhysicsClassImplementations();
        // Mesh colliders need meshes and their filters.
        InstallMeshClassImplementation();
        InstallRendererClassImplementations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
        InstallComponentRequirementHooks();
    }
    // Starts from an empty handler in each test. The classes then initialize themselves again, and
    // the tables are built only after the last of them.
    CleanupMessageHandler();
    InitializeMessageHandler();
    Collider::InitializeClass();
    Rigidbody::InitializeClass();
    CharacterController::InitializeClass();
    MeshCollider::InitializeClass();
    WheelCollider::InitializeClass();
    BuildMessageHandlerTables();
    m_Manager = CreateTestPhysicsManager();
    ASSERT_NE(nullptr, m_Manager);
}

void PhysicsTest::TearDown()
{
    // Ids rather than pointers: an object that the test destroyed itself is no longer found and is
    // skipped.
    for (int id : m_Made)
        if (Object* object = Object::FindByInstanceID(id))
            DestroyObjectImmediate(object);
    m_Made.clear();
    DestroyTestPhysicsManager(m_Manager);
}

// The object is placed while it has only its Transform, so bodies and colliders are created at
// their position instead of being moved there. Either name may be null and is then passed over.
Kesto::GameObject& PhysicsTest::NewObject(const char* name, const Vector3f& position, const char* component, const char* second)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
    m_Made.push_back(go.GetInstanceID());
    TransformOf(go).SetPosition(position);
    for (const char* added : { component, second })
        if (added != nullptr)
            AddComponentsByName(go, added, nullptr);
    return go;
}

BoxCollider& PhysicsTest::NewFloor(const Vector3f& center, const Vector3f& size)
{
    Kesto::GameObject& floor = NewObject("Floor", center, "BoxCollider");
    BoxCollider& collider = Get<BoxCollider>(floor);
    // Sizes the collider and leaves the transform's scale alone. The top is at center.y + size.y /
    // 2.
    collider.SetSize(size);
    return collider;
}

Rigidbody& PhysicsTest::NewFallingBox(const Vector3f& position)
{
    Kesto::GameObject& box = NewObject("Box", position, "Rigidbody", "BoxCollider");
    return Get<Rigidbody>(box);
}

void PhysicsTest::Step(int steps)
{
    for (int i = 0; i < steps; ++i)
        m_Manager->PhysicsFixedStep();
}

// The lookup is dereferenced unchecked, which holds for objects from NewObject, as they are made
// with a Transform.
Transform& PhysicsTest::TransformOf(Kesto::GameObject& go)
{
    return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
}
