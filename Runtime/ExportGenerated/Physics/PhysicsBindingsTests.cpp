// The managed physics classes over their real internal calls and a live physics world, run from
// the managed test assembly. The world moves only through the probe's fixed steps.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/Physics/CharacterControllerBindings.h"
#include "Runtime/ExportGenerated/Physics/ClothBindings.h"
#include "Runtime/ExportGenerated/Physics/ColliderBindings.h"
#include "Runtime/ExportGenerated/Physics/JointBindings.h"
#include "Runtime/ExportGenerated/Physics/PhysicMaterialBindings.h"
#include "Runtime/ExportGenerated/Physics/PhysicsBindings.h"
#include "Runtime/ExportGenerated/Physics/RigidbodyBindings.h"
#include "Runtime/ExportGenerated/Physics/WheelColliderBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/SkinnedMeshRendererBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// The comma operator runs the calls from left to right while the program's static variables are
// set up, before the tests start, and the last operand makes the value true. A new bindings file
// that these tests use must add its call here.
const bool s_Registered = (AddPhysicsBindingsRegistration(), AddRigidbodyBindingsRegistration(), AddColliderBindingsRegistration(),
    AddWheelColliderBindingsRegistration(), AddPhysicMaterialBindingsRegistration(), AddJointBindingsRegistration(),
    AddCharacterControllerBindingsRegistration(), AddClothBindingsRegistration(), AddMeshBindingsRegistration(),
    AddRendererBindingsRegistration(), AddSkinnedMeshRendererBindingsRegistration(), true);

// Called from managed tests to move the world on. A count of zero or less does nothing, and so
// does a missing manager.
void Probe_Step(int steps)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        for (int i = 0; i < steps; ++i)
            manager->PhysicsFixedStep();
}

// Gives each test a fresh physics world and clears away its game objects afterwards, so that tests
// don't see each other's objects.
class PhysicsBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reading the variable here also ties the fixture to the registrations. A failed ASSERT in
        // SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(s_Registered);
        InstallPhysicsClassImplementations();
        InstallMeshClassImplementation();
        InstallRendererClassImplementations();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        InstallComponentRequirementHooks();
        // The name must match the managed probe's declaration, as Mono finds internal calls by
        // name.
        RegisterInternalCall("KestoEngineTests.PhysicsProbe::Step", (const void*)&Probe_Step);
        m_Manager = CreateTestPhysicsManager();
        ASSERT_NE(nullptr, m_Manager);
    }
    void TearDown() override
    {
        // A test that failed half-way leaves its objects: none outlives the world it was in.
        dynamic_array<Object*> left(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &left, true);
        // IDs are collected and not pointers, because destroying one object may destroy others in
        // the list, such as its children. The lookup below then gives null for those already gone,
        // where a stored pointer would dangle.
        std::vector<int> ids;
        for (Object* go : left)
            ids.push_back(go->GetInstanceID());
        for (int id : ids)
            if (Object* go = Object::FindByInstanceID(id))
                DestroyObjectImmediate(go);
        // The world goes last, after the objects that live in it.
        DestroyTestPhysicsManager(m_Manager);
    }

    PhysicsManager* m_Manager = nullptr;
};
} // namespace

// The native body only names a managed class to run. The checks themselves are in that class, and
// the tests below follow the same pattern.
TEST_F(PhysicsBindings, ManagedPhysicsQueryTests)
{
    ScriptingTests::RunManagedTestClass("PhysicsQueryTests");
}

TEST_F(PhysicsBindings, ManagedRigidbodyTests)
{
    ScriptingTests::RunManagedTestClass("RigidbodyBindingTests");
}

TEST_F(PhysicsBindings, ManagedColliderTests)
{
    ScriptingTests::RunManagedTestClass("ColliderBindingTests");
}

TEST_F(PhysicsBindings, ManagedJointTests)
{
    ScriptingTests::RunManagedTestClass("JointBindingTests");
}

TEST_F(PhysicsBindings, ManagedCharacterControllerTests)
{
    ScriptingTests::RunManagedTestClass("CharacterControllerBindingTests");
}

TEST_F(PhysicsBindings, ManagedClothTests)
{
    ScriptingTests::RunManagedTestClass("ClothBindingTests");
}

TEST_F(PhysicsBindings, ManagedPhysicsOverloadTests)
{
    ScriptingTests::RunManagedTestClass("PhysicsOverloadTests");
}

TEST_F(PhysicsBindings, ManagedRaycastHitTests)
{
    ScriptingTests::RunManagedTestClass("RaycastHitTests");
}

TEST_F(PhysicsBindings, ManagedPhysicsRecordTests)
{
    ScriptingTests::RunManagedTestClass("PhysicsRecordTests");
}
