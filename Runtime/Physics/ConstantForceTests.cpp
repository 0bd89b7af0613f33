/*
 * Runs the constant force through real fixed steps and checks the velocities it leaves on the
 * body. The fixture builds a body without gravity, so that any motion comes from the pushes alone,
 * and turns it a quarter so that world and local axes can be told apart.
 */
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    class ConstantForceTest : public PhysicsTest
    {
    protected:
        // A weightless 1 kg body turned a quarter about Z, so its local X is world Y.
        ConstantForce& NewPushedBody()
        {
            // Only ConstantForce is asked for; the Rigidbody fetched below has to come along with
            // it.
            Kesto::GameObject& go = NewObject("Pushed", Vector3f(0, 10, 0), "ConstantForce");
            TransformOf(go).SetRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
            Rigidbody& body = Get<Rigidbody>(go);
            body.SetUseGravity(false);
            // The body is given the rotation as well, so relative forces turn with it from the
            // first step.
            body.SetRotation(TransformOf(go).GetRotation());
            return Get<ConstantForce>(go);
        }
        // One fixed step as the player loop runs it: the fixed behaviours, then the simulation.
        void FixedStep()
        {
            // Brings newly added behaviours into the lists before Update walks them; the first
            // step after a creation already has to push.
            GetFixedBehaviourManager().IntegrateLists();
            GetFixedBehaviourManager().Update();
            Step(1);
        }
    };
}

TEST_F(ConstantForceTest, AddingItAddsABodyThatItPushesEveryStepInWorldAndLocalAxes)
{
    ConstantForce& push = NewPushedBody();
    Rigidbody& body = Get<Rigidbody>(push.GetGameObject());
    ASSERT_EQ(Vector3f(0, 0, 0), push.GetForce());
    push.SetForce(Vector3f(0, 0, 50));
    push.SetRelativeForce(Vector3f(50, 0, 0));
    FixedStep();
    FixedStep();
    // 50 N on 1 kg for two steps of 0.02 s along world Z, and along the body's X (world Y).
    EXPECT_NEAR(2.0f, body.GetVelocity().z, 1e-3f);
    EXPECT_NEAR(2.0f, body.GetVelocity().y, 1e-3f);
    // Stays zero only if the relative force was turned with the body: taken as a world force it
    // would show up here instead of in y.
    EXPECT_NEAR(0.0f, body.GetVelocity().x, 1e-3f);

    push.SetForce(Vector3f(0, 0, 0));
    push.SetRelativeForce(Vector3f(0, 0, 0));
    // The body is turned about Z, so its local Z is still world Z and the spin can be read from
    // the z component.
    push.SetRelativeTorque(Vector3f(0, 0, 1));
    FixedStep();
    EXPECT_GT(body.GetAngularVelocity().z, 0.0f);
    EXPECT_NEAR(0.0f, body.GetAngularVelocity().x, 1e-4f);
}

TEST_F(ConstantForceTest, DisabledOrKinematicBodiesReceiveNothingUntilEnabledAgain)
{
    ConstantForce& push = NewPushedBody();
    Rigidbody& body = Get<Rigidbody>(push.GetGameObject());
    push.SetForce(Vector3f(0, 50, 0));
    push.SetEnabled(false);
    FixedStep();
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetVelocity());
    push.SetEnabled(true);
    FixedStep();
    // One step's worth, 50 N on 1 kg for 0.02 s. A result of 2 would mean that the disabled step
    // had been saved up.
    EXPECT_NEAR(1.0f, body.GetVelocity().y, 1e-3f);

    body.SetIsKinematic(true);
    FixedStep();
    // The velocity of 1 from the step before must be gone too, not merely stop growing.
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetVelocity());
}

TEST_F(ConstantForceTest, WithoutABodyEachStepLogsAndPushesNothing)
{
    Kesto::GameObject& go = NewObject("Lonely", Vector3f(0, 0, 0));
    // Created by class id and attached by hand, so that no Rigidbody is added along with it.
    ConstantForce* push = static_cast<ConstantForce*>(Object::CreateByClassID(ConstantForce::GetClassIDStatic(), 0, kMemDefault, kRegisterNow));
    ASSERT_NE(nullptr, push);
    push->Reset();
    go.AddComponentInternal(push);
    LogCapture log;
    FixedStep();
    FixedStep();
    EXPECT_EQ(2, log.Count("ConstantForce requires a Rigidbody component, but non is present."));
}
