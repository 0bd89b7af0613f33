/*
 * Checks which physics messages reach scripts, and with what content, by comparing the text a
 * probe script logs. The tests build objects that carry the script, step the world or move a
 * controller, and read the log with TakeLog. Reading also empties the log, so each check sees only
 * what was sent since the one before. StepUntilLogged spares the tests from knowing the exact step
 * in which something happens.
 */
#include <regex>
#include <string>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"

using namespace ScriptingTests;

namespace
{
    // Script components on the embedded runtime over a live physics world.
    class PhysicsScriptMessages : public ScriptComponentFixture
    {
    protected:
        // The physics classes are installed before the base's set-up, and the manager is made
        // after it: it is created by class id and comes back null when its class is not
        // registered.
        void SetUp() override
        {
            InstallPhysicsClassImplementations();
            ScriptComponentFixture::SetUp();
            InstallComponentRequirementHooks();
            m_Manager = CreateTestPhysicsManager();
            ASSERT_NE(nullptr, m_Manager);
            m_Probe = MakeScript("PhysicsMessageProbe");
        }
        // The manager goes last, so that it is still there for whatever the base's tear-down does
        // with the objects.
        void TearDown() override
        {
            ScriptComponentFixture::TearDown();
            DestroyTestPhysicsManager(m_Manager);
        }

        // A named game object at a position with the given components and the logging script.
        Kesto::GameObject& NewProbed(const char* name, const Vector3f& position, const char* first, const char* second = nullptr)
        {
            // The list of names ends at the first null: with no second component it ends there,
            // and the last nullptr is not reached.
            Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", first, second, nullptr);
            m_Made.push_back(go.GetInstanceID());
            static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
            EXPECT_NE(nullptr, AddScript(go, m_Probe));
            return go;
        }
        // Only for objects made with a BoxCollider, as the result of the lookup is dereferenced
        // unchecked.
        static BoxCollider& Box(Kesto::GameObject& go)
        {
            return *static_cast<BoxCollider*>(go.QueryComponentDerivedFrom(BoxCollider::GetClassIDStatic()));
        }
        // Fixed steps until something was logged, at most a second of them.
        std::string StepUntilLogged()
        {
            // The test manager sets a step of 0.02, so 50 steps make the second.
            for (int i = 0; i < 50; ++i)
            {
                m_Manager->PhysicsFixedStep();
                // Read after each single step, so the text returned holds all messages of the
                // first step that sent some, and none of later steps.
                const std::string log = TakeLog();
                if (!log.empty())
                    return log;
            }
            return std::string();
        }

        PhysicsManager* m_Manager = nullptr;
        MonoScript* m_Probe = nullptr;
    };
}

TEST_F(PhysicsScriptMessages, BothSidesOfAContactGetACollisionSeenFromTheirSide)
{
    Kesto::GameObject& floor = NewProbed("Floor", Vector3f(0, -0.5f, 0), "BoxCollider");
    Box(floor).SetSize(Vector3f(10, 1, 10));
    // The floor's top is at 0 and the box's underside at 0.55 - 0.5 = 0.05. The short fall gives
    // the box some speed at the contact, for the vy values to show.
    NewProbed("Box", Vector3f(0, 0.55f, 0), "Rigidbody", "BoxCollider");
    // Building the scene must send nothing, or StepUntilLogged would return that text instead of
    // the collision.
    ASSERT_TRUE(TakeLog().empty());

    // Each side names the other party and sees the contacts from its own side: its own collider
    // first, the normal and the relative velocity turned round.
    const std::string log = StepUntilLogged();
    std::smatch floorEntry, boxEntry;
    // Group 1 is the relative velocity and group 2 the normal. Either sign is let through here;
    // the comparisons below demand that the two sides have opposite ones. The floor has no
    // Rigidbody, hence body=none in the other pattern.
    const std::regex floorSeen("enter Floor other=Box body=Box collider=Box vy=(-?[0-9.]+) contacts=some this=Floor that=Box ny=(-?1\\.0) py=0\\.0;");
    const std::regex boxSeen("enter Box other=Floor body=none collider=Floor vy=(-?[0-9.]+) contacts=some this=Box that=Floor ny=(-?1\\.0) py=0\\.0;");
    ASSERT_TRUE(std::regex_search(log, floorEntry, floorSeen)) << log;
    ASSERT_TRUE(std::regex_search(log, boxEntry, boxSeen)) << log;
    // Exact equality works because both numbers are read from printed text: the same digits with
    // the sign turned give exactly negated floats.
    EXPECT_EQ(-std::stof(floorEntry[1]), std::stof(boxEntry[1])) << log;
    EXPECT_EQ(-std::stof(floorEntry[2]), std::stof(boxEntry[2])) << log;
    EXPECT_EQ(std::string::npos, log.find("trigger")) << log;
}

TEST_F(PhysicsScriptMessages, ATriggerAndTheBodyEnteringItEachGetTheOtherCollider)
{
    Kesto::GameObject& zone = NewProbed("Zone", Vector3f(0, -1, 0), "BoxCollider");
    Box(zone).SetIsTrigger(true);
    // The box's underside and the zone's top both lie at -0.5, so the first bit of falling takes
    // the box in.
    NewProbed("Box", Vector3f(0, 0, 0), "Rigidbody", "BoxCollider");

    const std::string log = StepUntilLogged();
    // The whole text is compared, so this also demands one message per side, both in the same
    // step, and the zone's before the box's.
    EXPECT_EQ("trigger Zone other=Box BoxCollider;trigger Box other=Zone BoxCollider;", log);
    // Falling through: no contact.
    for (int i = 0; i < 20; ++i)
        m_Manager->PhysicsFixedStep();
    EXPECT_EQ(std::string::npos, TakeLog().find("enter"));
}

TEST_F(PhysicsScriptMessages, AControllersScriptGetsOneHitPerColliderItMeets)
{
    // Made without the probe script, so what is logged can only come from the walker.
    Kesto::GameObject& floor = CreateGameObjectWithComponents("Ground", "Transform", "BoxCollider", nullptr);
    m_Made.push_back(floor.GetInstanceID());
    static_cast<Transform*>(floor.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(Vector3f(0, -0.5f, 0));
    Box(floor).SetSize(Vector3f(10, 1, 10));
    Kesto::GameObject& walker = NewProbed("Walker", Vector3f(0, 1.5f, 0), "CharacterController");
    CharacterController& controller = *static_cast<CharacterController*>(walker.QueryComponentDerivedFrom(CharacterController::GetClassIDStatic()));
    ASSERT_TRUE(TakeLog().empty());
    // No step follows: the hit message has to be sent from within Move itself.
    controller.Move(Vector3f(0, -1, 0));
    EXPECT_EQ("controllerhit Walker collider=Ground BoxCollider ny=1.0 dy=-1.0 push=no;", TakeLog());
    EXPECT_TRUE(controller.IsGrounded());
    // Nothing is met: nothing is sent.
    controller.Move(Vector3f(0, 0.5f, 0));
    EXPECT_EQ("", TakeLog());
}

TEST_F(PhysicsScriptMessages, ABrokenJointTellsItsScriptAndIsDestroyed)
{
    Kesto::GameObject& held = NewProbed("Held", Vector3f(0, 3, 0), "Rigidbody", "FixedJoint");
    Kesto::FixedJoint* joint = static_cast<Kesto::FixedJoint*>(held.QueryComponentDerivedFrom(Kesto::FixedJoint::GetClassIDStatic()));
    ASSERT_NE(nullptr, joint);
    // The component alone is not enough; without a joint in the kit there would be nothing to
    // break.
    ASSERT_NE(nullptr, joint->GetKitJoint());
    // Held at rest first; then a limit of 1 cannot hold the body of 1 kg against gravity: the
    // joint breaks in the next step, and the script reads the impulse it took, 1 x 9.81 x 0.02,
    // not the limit's 0.02.
    for (int i = 0; i < 100; ++i)
        m_Manager->PhysicsFixedStep();
    // Two seconds of holding the body's weight must not break the joint while no limit has been
    // set by the test.
    ASSERT_EQ("", TakeLog());
    joint->SetBreakForce(1);
    // Taken before the step, because the joint is destroyed during it. Afterwards the pointer must
    // not be used, and the id is what can still be looked up.
    const int id = joint->GetInstanceID();
    m_Manager->PhysicsFixedStep();
    const std::string log = TakeLog();
    ASSERT_EQ(0u, log.find("jointbreak Held impulse=")) << log;
    // strtof starts right behind the prefix, which the check above found at position 0, and stops
    // at the first character that is not part of the number. Expected is about 0.196.
    EXPECT_NEAR(9.81f * 0.02f, strtof(log.c_str() + strlen("jointbreak Held impulse="), nullptr), 0.003f) << log;
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id));
}
