/*
 * Checks the tire curve on its own and then a wheel within a running scene. The scene test lets a
 * sprung body settle on a static box, compares the contact with the spring's balance, and then
 * releases the box to see the contact vanish and the body fall. Its steps build on each other, so
 * their order matters.
 */
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

namespace PhysicsKitTests
{
    TEST(TireFunction, RisesToTheExtremumAndSettlesOnTheAsymptote)
    {
        TireFunctionDesc f;
        f.extremumSlip = 1;
        f.extremumValue = 2;
        f.asymptoteSlip = 3;
        f.asymptoteValue = 1;
        f.stiffnessFactor = 10;
        // Slip 2 lies halfway between the extremum and the asymptote: (2 + 1) / 2 * 10 = 15. A
        // negative slip gives the value of its magnitude, and 50 lies on the flat part.
        const struct { float slip, value; } cases[] = { { 0, 0 }, { 1, 20 }, { -1, 20 }, { 2, 15 }, { 3, 10 }, { 50, 10 } };
        for (const auto& c : cases)
            EXPECT_NEAR(c.value, f.hermiteEval(c.slip), 1e-4f) << c.slip;
        float last = 0;
        for (float slip = 0.05f; slip <= 1.0f; slip += 0.05f)
        {
            EXPECT_GT(f.hermiteEval(slip), last) << slip;
            last = f.hermiteEval(slip);
        }
        TireFunctionDesc backwards = f;
        // The asymptote at 0.5 would come before the extremum at 1, which leaves no falling part.
        backwards.asymptoteSlip = 0.5f;
        EXPECT_FALSE(backwards.isValid());
    }

    TEST_F(KitFixture, AWheelTouchesTheGroundUntilTheGroundGoes)
    {
        // The top face lies at y = -0.5 + 0.5 = 0, so heights below are heights above ground.
        Actor* ground = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5));
        WheelShapeDesc wheel;
        wheel.radius = 0.5f;
        wheel.suspensionTravel = 0.5f;
        wheel.suspension.spring = 100;
        wheel.suspension.damper = 10;
        wheel.wheelFlags = kWheelInputLateralSlipVelocity | kWheelInputLongitudinalSlipVelocity;
        // Radius plus travel reach 1.0 below the body, more than its height of 0.8, so the wheel
        // starts in contact with the spring compressed.
        Actor* body = AddBody(wheel, Vec3(0, 0.8f, 0), 1, 0);
        ASSERT_NE(nullptr, body);
        WheelShape* shape = body->getShapes()[0]->isWheel();
        ASSERT_NE(nullptr, shape);
        Step(100);
        WheelContactData contact;
        ASSERT_EQ(ground->getShapes()[0], shape->getContact(contact));
        // One spring alone carries the body: 9.81 N over 100 N/m beyond full extension.
        EXPECT_NEAR(0.5f - 0.0981f, contact.contactPosition, 0.01f);
        EXPECT_NEAR(9.81f, contact.contactForce, 0.3f);
        EXPECT_NEAR(1.0f, contact.contactNormal.y, 1e-4f);
        // Rays and sweeps pass through the wheel: it has no solid shape.
        Ray ray;
        ray.orig = Vec3(0, 5, 0);
        ray.dir = Vec3(0, -1, 0);
        RaycastHit hit;
        EXPECT_EQ(ground->getShapes()[0], scene->raycastClosestShape(ray, kAllShapes, hit, 0xffffffffu, 10));
        scene->releaseActor(*ground);
        // No step runs in between: releasing the actor must clear the wheel's contact by itself.
        EXPECT_EQ(nullptr, shape->getContact(contact));
        const float resting = body->getGlobalPosition().y;
        // The body may have fallen asleep during the 100 steps, and a sleeping body would not
        // fall.
        body->wakeUp();
        Step(20);
        EXPECT_EQ(nullptr, shape->getContact(contact));
        // 20 steps of 0.02 s are 0.4 s, in which a free fall covers about 0.5 * 9.81 * 0.16 = 0.78
        // m.
        EXPECT_LT(body->getGlobalPosition().y, resting - 0.5f);
        EXPECT_EQ(0u, ErrorCount());
    }
}
