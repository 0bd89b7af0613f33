/*
 * Runs the character controller against a real physics scene with a fixed time step, so expected
 * positions follow from speed times step count. The cases cover the size and slope conversions,
 * walking, falling and landing, steps and steep ramps, and root motion sent as a message.
 * Positions are read from the transform, which also checks that each move is written back.
 */
#include <cmath>
#include "Platform/PhysicsKit/Controller.h"
#include "Runtime/BaseClasses/AnimatorMoveData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterControllerManager.h"
#include "Runtime/Physics/PhysicsTestSupport.h"

namespace
{
    class CharacterControllerTest : public PhysicsTest
    {
    protected:
        void SetUp() override
        {
            PhysicsTest::SetUp();
            // Fifty frames per second make each step 0.02 seconds, so a speed of 3 covers 0.06 per
            // call.
            GetTimeManager().SetCaptureFramerate(50);
            GetTimeManager().Update();
            GetTimeManager().Update();
        }
        void TearDown() override
        {
            // The time manager is shared, so the fixed rate must be switched off before other
            // tests run.
            GetTimeManager().SetCaptureFramerate(0);
            PhysicsTest::TearDown();
        }
        // A default controller standing with its feet at y.
        CharacterController& NewController(const Vector3f& feet)
        {
            // The transform sits at the capsule's middle: half the default height of 2 plus the
            // skin width of 0.08 puts it 1.08 above the feet.
            Kesto::GameObject& go = NewObject("Walker", feet + Vector3f(0, 1.08f, 0), "CharacterController");
            CharacterController& controller = Get<CharacterController>(go);
            return controller;
        }
        static float Y(CharacterController& c) { return TransformOf(c.GetGameObject()).GetPosition().y; }
        static float X(CharacterController& c) { return TransformOf(c.GetGameObject()).GetPosition().x; }
    };
}

TEST_F(CharacterControllerTest, KitSizeSlopeLimitAndBounds)
{
    CharacterController& controller = NewController(Vector3f(0, 5, 0));
    ASSERT_NE(nullptr, controller.GetKitController());
    Transform& transform = TransformOf(controller.GetGameObject());
    // The rows cover plain sizes, an uneven scale where the wider axis sets the radius (2 - 2 *
    // 0.6 = 0.8), and a capsule shorter than its caps, which ends at the minimum.
    const struct { float height, radius; Vector3f scale; float kitRadius, kitHeight; } sizes[] = {
        { 2, 0.3f, Vector3f(1, 1, 1), 0.3f, 1.4f },
        { 2, 0.3f, Vector3f(2, 1, 0.5f), 0.6f, 0.8f },
        { 0.5f, 0.3f, Vector3f(1, 1, 1), 0.3f, 1e-5f },
    };
    for (const auto& c : sizes)
    {
        transform.SetLocalScale(c.scale);
        controller.SetHeight(c.height);
        controller.SetRadius(c.radius);
        float radius, height;
        controller.GetKitSize(radius, height);
        EXPECT_NEAR(c.kitRadius, radius, 1e-5f);
        EXPECT_NEAR(c.kitHeight, height, 1e-5f);
        // Asking the live controller as well shows that the setters passed the size on and did not
        // just store it.
        EXPECT_NEAR(c.kitHeight, controller.GetKitController()->getHeight(), 1e-5f);
    }
    transform.SetLocalScale(Vector3f(1, 1, 1));
    const struct { float degrees, cosine; } slopes[] = { { 90, 0 }, { 135, 0 }, { 45, 0.70710677f } };
    for (const auto& c : slopes)
    {
        controller.SetSlopeLimit(c.degrees);
        // Each slope change rebuilds the controller, so the pointer is fetched anew.
        ASSERT_NE(nullptr, controller.GetKitController());
        EXPECT_NEAR(c.cosine, controller.GetKitController()->getSlopeLimit(), 1e-5f) << c.degrees;
    }
    // Radius 0.5 and a kit height of 1 about the origin reach from -1 to 1.
    transform.SetPosition(Vector3f(0, 0, 0));
    controller.SetRadius(0.5f);
    controller.SetHeight(2);
    const AABB bounds = controller.GetBounds();
    EXPECT_NEAR(-1.0f, bounds.GetMin().y, 1e-5f);
    EXPECT_NEAR(1.0f, bounds.GetMax().y, 1e-5f);

    // A negative step offset is refused by the kit: no controller, moves return 0.
    controller.SetStepOffset(-1);
    // This setter's rebuild is what hands the stored -1 to the kit in a descriptor.
    controller.SetSlopeLimit(45);
    EXPECT_EQ(nullptr, controller.GetKitController());
    EXPECT_EQ(nullptr, controller.GetShape());
    EXPECT_EQ(0u, controller.Move(Vector3f(1, 0, 0)));
}

TEST_F(CharacterControllerTest, SimpleMoveWalksFallsAndLandsAndMovesItsTransform)
{
    NewFloor(Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40));
    CharacterController& controller = NewController(Vector3f(0, 2, 0));
    // In the air the given speed is ignored; landing resets the vertical speed.
    for (int i = 0; i < 60; ++i)
        controller.SimpleMove(Vector3f(3, 0, 0));
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_NEAR(1.08f, Y(controller), 0.02f);
    const float landedX = X(controller);
    // Sideways motion can only come from the steps after landing, as no walking speed was set
    // before; at 0.06 a step, 0.5 takes about nine of them.
    EXPECT_GT(landedX, 0.5f);
    for (int i = 0; i < 10; ++i)
        controller.SimpleMove(Vector3f(3, 0, 0));
    EXPECT_NEAR(landedX + 10 * 3 * 0.02f, X(controller), 0.02f);
    EXPECT_NEAR(3.0f, controller.GetVelocity().x, 0.05f);
    EXPECT_TRUE(controller.IsGrounded());

    // A wall: the velocity is what the move did, not what was asked.
    NewFloor(Vector3f(X(controller) + 0.3f + 0.08f + 0.5f, 1, 0), Vector3f(1, 2, 10));
    for (int i = 0; i < 5; ++i)
        controller.SimpleMove(Vector3f(3, 0, 0));
    EXPECT_TRUE(controller.GetCollisionFlags() & 1);
    EXPECT_NEAR(0.0f, controller.GetVelocity().x, 0.05f);

    // Placing the transform moves the kit controller and resets the fall.
    TransformOf(controller.GetGameObject()).SetPosition(Vector3f(-5, 1.08f, 3));
    EXPECT_NEAR(-5.0, controller.GetKitController()->getPosition().x, 1e-4);
    // The floor is right below, so the push of 0.1 must not lower the controller.
    controller.Move(Vector3f(0, -0.1f, 0));
    EXPECT_NEAR(1.08f, Y(controller), 0.01f);
}

TEST_F(CharacterControllerTest, ClimbsAStepAndIsRefusedByASteepSlope)
{
    NewFloor(Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40));
    // The step's top is at 0.15 + 0.15 = 0.3, equal to the default step offset, and its front edge
    // is at x = 2.
    NewFloor(Vector3f(3, 0.15f, 0), Vector3f(2, 0.3f, 4));
    CharacterController& climber = NewController(Vector3f(0, 0, 0));
    for (int i = 0; i < 100; ++i)
        climber.SimpleMove(Vector3f(2, 0, 0));
    EXPECT_GT(X(climber), 2.5f);
    // The standing height of 1.08 plus the step's 0.3. A hundred steps at speed 2 cover at most 4
    // units, so the walker does not pass the far edge at x = 4.
    EXPECT_NEAR(1.38f, Y(climber), 0.03f);

    // At 60 degrees the lower end lies at x = 4 - 2 * 0.5 = 3 and y = 1.7 - 1.73, about floor
    // level, so the walker meets a slope above its limit of 45 and not a ledge. Z = 10 keeps it
    // clear of the first walker's step.
    Kesto::GameObject& ramp = NewObject("Ramp", Vector3f(4, 1.7f, 10), "BoxCollider");
    Get<BoxCollider>(ramp).SetSize(Vector3f(4, 0.1f, 4));
    TransformOf(ramp).SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 60.0f / 360 * 2 * 3.1415927f));
    CharacterController& refused = NewController(Vector3f(0, 0, 10));
    // Enough steps for up to 6 units, well past the foot of the ramp at x = 3, so stopping short
    // means the ramp refused the walker.
    for (int i = 0; i < 150; ++i)
        refused.SimpleMove(Vector3f(2, 0, 0));
    EXPECT_LT(Y(refused), 1.13f);
    EXPECT_LT(X(refused), 3.3f);
}

TEST_F(CharacterControllerTest, RootMotionMovesTheControllerWithItsGravityWeight)
{
    CharacterController& controller = NewController(Vector3f(0, 10, 0));
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f);
    auto send = [&](AnimatorMoveData& motion) {
        MessageData data;
        // The message carries a pointer, so handled is set on the test's own object and can be
        // checked after sending.
        data.SetPointer(&motion, MessageIdentifier::kAnimatorMoveParameter);
        controller.GetGameObject().SendMessage(kOnAnimatorMoveBuiltin, data);
    };
    // Weight 0: the animation's own height change; the rotation is taken over.
    AnimatorMoveData motion;
    motion.deltaPosition = Vector3f(0.1f, 0.2f, 0);
    motion.rotation = turn;
    const float y = Y(controller);
    send(motion);
    EXPECT_TRUE(motion.handled);
    EXPECT_NEAR(y + 0.2f, Y(controller), 1e-4f);
    EXPECT_NEAR(0.1f, X(controller), 1e-4f);
    EXPECT_TRUE(CompareApproximately(turn, TransformOf(controller.GetGameObject()).GetRotation(), 1e-5f));
    // Weight 1: gravity's fall replaces the animation's height.
    AnimatorMoveData falling;
    falling.deltaPosition = Vector3f(0, 0.2f, 0);
    falling.gravityWeight = 1;
    const float before = Y(controller);
    send(falling);
    // With full weight the animated rise of 0.2 is dropped, and the vertical speed gathered over
    // both sends pulls the controller down.
    EXPECT_LT(Y(controller), before);
    // A disabled controller leaves the motion to the animator.
    controller.SetEnabled(false);
    AnimatorMoveData ignored;
    send(ignored);
    EXPECT_FALSE(ignored.handled);
}
