/*
 * Runs small scenes through a physics SDK and compares the resulting poses, velocities, masses and
 * flags with figures worked out by hand. Tests built on KitFixture share its scene: they add
 * actors, set state, call Step to simulate and fetch results, then read the actors back. The
 * determinism test instead builds and releases its own SDK in RunPile. Several tests end on
 * ErrorCount(), which has to match the number of calls they expect the SDK to reject, so adding or
 * removing a rejected call means changing that figure too.
 */
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <cstring>

namespace PhysicsKitTests
{
    namespace
    {
        float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
    }

    TEST_F(KitFixture, ABoxDroppedOntoTheGroundComesToRestAndSleeps)
    {
        // The floor's centre lies at -0.5 with a half height of 0.5, which puts its top at y = 0.
        // A box of half height 0.5 therefore rests with its centre at y = 0.5.
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50));
        Actor* box = AddDynamicBox(Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
        Step(100);
        EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.01f);
        EXPECT_NEAR(box->getGlobalPosition().x, 0.0f, 0.01f);
        // Starts at 100 for the steps already taken, so the failure message gives the total and
        // the loop adds at most 900 more.
        int steps = 100;
        while (!box->isSleeping() && steps < 1000)
        {
            Step(1);
            ++steps;
        }
        EXPECT_TRUE(box->isSleeping()) << "still awake after " << steps << " steps";
        // Checked again because going to sleep must not shift the box from where it came to rest.
        EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.01f);
    }

    TEST_F(KitFixture, AStepOfDtIsOneStepOfExactlyDt)
    {
        Actor* ball = AddDynamicSphere(Vec3(0, 100, 0), 0.5f);
        Step(1, 0.25f);
        // One explicit step: v = g dt, then x moves by v dt.
        EXPECT_NEAR(ball->getLinearVelocity().y, -9.81f * 0.25f, 1e-4f);
        // The drop is 9.81 * 0.0625 = 0.613, giving y = 99.387. The exact parabola would give
        // 99.693, and splitting dt into substeps would land in between, so the tolerance of 1e-3
        // tells one whole step from either.
        EXPECT_NEAR(ball->getGlobalPosition().y, 100 - 9.81f * 0.25f * 0.25f, 1e-3f);
        // A step of zero length has to succeed, since Step asserts on simulate, and must leave
        // velocity and position as they were.
        Step(1, 0);
        EXPECT_NEAR(ball->getLinearVelocity().y, -9.81f * 0.25f, 1e-4f);
        EXPECT_NEAR(ball->getGlobalPosition().y, 100 - 9.81f * 0.25f * 0.25f, 1e-3f);
    }

    namespace
    {
        // A small pile of turned boxes falling onto a floor, stepped to sleep.
        std::vector<Mat34> RunPile()
        {
            // Each run gets its own allocator, output and SDK, so nothing carries over from the
            // run before. Both objects are declared ahead of the SDK that is given their
            // addresses, and it is released before they go out of scope.
            CountingAllocator allocator;
            RecordingOutputStream output;
            PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &output);
            SceneDesc desc;
            desc.gravity = Vec3(0, -9.81f, 0);
            Scene* scene = sdk->createScene(desc);
            // The same timing as KitFixture::SetUp, so the pile is stepped like the other scenes.
            scene->setTiming(1, 8, 1);
            BoxShapeDesc floor;
            floor.dimensions = Vec3(20, 0.5f, 20);
            ActorDesc floorActor;
            floorActor.globalPose = At(Vec3(0, -0.5f, 0));
            floorActor.addShape(floor);
            scene->createActor(floorActor);
            std::vector<Actor*> boxes;
            for (int i = 0; i < 6; ++i)
            {
                BoxShapeDesc box;
                box.dimensions = Vec3(0.5f, 0.25f, 0.4f);
                BodyDesc body;
                // Masses run from 1 to 6 and each box starts higher, further aside and more tilted
                // than the last, so the pile topples through many uneven contacts in which a
                // difference between runs could grow.
                body.mass = 1 + i;
                ActorDesc actor;
                actor.globalPose = At(Vec3(0.2f * i, 1 + 0.7f * i, -0.1f * i));
                actor.globalPose.M = Mat33::FromQuat(Quat(0.1f * i, 0.2f, 0.05f, 1));
                // The descriptor holds a pointer to this iteration's body, so createActor has to
                // run before the iteration ends.
                actor.body = &body;
                actor.addShape(box);
                boxes.push_back(scene->createActor(actor));
            }
            // 400 steps of 0.02 make 8 seconds of simulated time.
            for (int i = 0; i < 400; ++i)
            {
                scene->simulate(0.02f);
                scene->fetchResults(true);
            }
            std::vector<Mat34> poses;
            // The poses are copied out first, because the actors do not outlive the release of the
            // SDK.
            for (Actor* a : boxes)
                poses.push_back(a->getGlobalPose());
            sdk->release();
            return poses;
        }
    }

    TEST(PhysicsKitDeterminism, TwoIdenticalRunsGiveIdenticalPoses)
    {
        const std::vector<Mat34> first = RunPile();
        const std::vector<Mat34> second = RunPile();
        // Asserted rather than expected: the loop indexes both vectors by the size of the first.
        ASSERT_EQ(first.size(), second.size());
        // Comparing bytes is stricter than comparing floats with a tolerance: a difference in the
        // last bit fails, and so does 0 against -0.
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(Mat34)), 0) << "box " << i;
    }

    TEST_F(KitFixture, AKinematicTargetPushesABody)
    {
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50));
        // The pusher's front face starts at x = -1.5 and the box's near face at -0.5, so there is
        // a gap of 1 to close before they touch.
        Actor* pusher = AddKinematicBox(Vec3(-2, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* box = AddDynamicBox(Vec3(0, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Step(10);
        const float start = box->getGlobalPosition().x;

        pusher->moveGlobalPosition(Vec3(-1.9f, 0.5f, 0));
        EXPECT_EQ(pusher->getGlobalPosition().x, -2.0f) << "the target is reached by the next step, not at once";
        Step(1);
        EXPECT_NEAR(pusher->getGlobalPosition().x, -1.9f, 1e-5f);
        // A kinematic body reports the velocity that carried it to its target: 0.1 units in a step
        // of 0.02 s is 5 units per second.
        EXPECT_NEAR(pusher->getLinearVelocity().x, 0.1f / 0.02f, 1e-3f);

        // Starts at 2 because the first 0.1 was covered above. The last target is -2 + 0.1 * 60 =
        // 4. A new target is set before every step, as each is used up by the step that reaches
        // it.
        for (int i = 2; i <= 60; ++i)
        {
            pusher->moveGlobalPosition(Vec3(-2 + 0.1f * i, 0.5f, 0));
            Step(1);
        }
        EXPECT_NEAR(pusher->getGlobalPosition().x, 4.0f, 1e-4f);
        // The pusher's front face ends at 4.5, so a box ahead of it has its centre at about 5 or
        // beyond, clear of the limit of start + 4.
        EXPECT_GT(box->getGlobalPosition().x, start + 4.0f) << "the body was pushed ahead of the pusher";
        EXPECT_NEAR(pusher->getGlobalPosition().y, 0.5f, 1e-5f) << "a kinematic body feels no gravity or contact";

        // A teleport drops a target set before it.
        pusher->moveGlobalPosition(Vec3(10, 0.5f, 0));
        pusher->setGlobalPosition(Vec3(-10, 0.5f, 0));
        Step(1);
        EXPECT_NEAR(pusher->getGlobalPosition().x, -10.0f, 1e-5f);
    }

    TEST_F(KitFixture, GroupAndPairFiltersLetBodiesFallThrough)
    {
        enum Filter
        {
            kNone,
            kGroupsOff,
            kPairIgnored,
            kCollisionOff,
            kGroupsOffThenOn
        };
        // Pairs each filter with whether the box should still be on the floor after the steps.
        const struct
        {
            Filter filter;
            bool rests;
        } cases[] = {{kNone, true}, {kGroupsOff, false}, {kPairIgnored, false}, {kCollisionOff, false}, {kGroupsOffThenOn, true}};
        for (const auto& c : cases)
        {
            // The floor is in collision group 2 and the box in group 5, the two groups whose flag
            // is switched below.
            Actor* floor = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50), 2);
            Actor* box = AddDynamicBox(Vec3(0, 1, 0), Vec3(0.5f, 0.5f, 0.5f), 1, 5);
            // Set in every case, not just when switching off, because the flag belongs to the
            // scene and outlasts the released actors. Without this the kPairIgnored case would
            // inherit the disabled groups from the case before it.
            scene->setGroupCollisionFlag(2, 5, c.filter != kGroupsOff && c.filter != kGroupsOffThenOn);
            // Switched off as (2, 5) and back on as (5, 2): the order of the two groups must not
            // matter.
            if (c.filter == kGroupsOffThenOn)
                scene->setGroupCollisionFlag(5, 2, true);
            if (c.filter == kPairIgnored)
                scene->setShapePairFlags(*floor->getShapes()[0], *box->getShapes()[0], kIgnorePair);
            if (c.filter == kCollisionOff)
                box->raiseActorFlag(kActorDisableCollision);
            // The group flag reads false just for kGroupsOff. Ignoring the pair or disabling the
            // actor's collisions stops contact without touching it.
            EXPECT_EQ(scene->getGroupCollisionFlag(5, 2), c.rests || c.filter == kPairIgnored || c.filter == kCollisionOff);
            Step(60);
            // A resting box has its centre at 0.5, while 60 steps of free fall from 1 carry it far
            // below the floor, so 0.4 separates the two outcomes.
            EXPECT_EQ(box->getGlobalPosition().y > 0.4f, c.rests) << "case " << c.filter;
            // Both actors go before the next case, which creates its own pair in the same places.
            scene->releaseActor(*box);
            scene->releaseActor(*floor);
        }
        EXPECT_EQ(ErrorCount(), 0u);
    }

    namespace
    {
        struct TouchCount : UserContactReport
        {
            // Adds 1 when the events include the on-touch bit and 0 otherwise, so a report with
            // other events alone is not counted.
            void onContactNotify(ContactPair&, uint32_t events) override { touches += (events & kNotifyOnTouch) != 0; }
            int touches = 0;
        };
    }

    // Pairs the broad phase made while both actors could touch: switching collisions off, making a
    // body kinematic (against a static floor) or dynamic again decides from the next step on.
    TEST_F(KitFixture, FlagChangesHoldForPairsMadeBefore)
    {
        TouchCount report;
        scene->setUserContactReport(&report);
        // Contact reports have to be requested per pair of actor groups. The actors here keep
        // their default group, which this call relies on being 0.
        scene->setActorGroupPairFlags(0, 0, kNotifyOnTouch);
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50));
        Actor* falling = AddDynamicBox(Vec3(0, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* resting = AddDynamicBox(Vec3(5, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Step(10);
        // Both boxes start exactly at resting height and touch the floor from the first step: 2
        // pairs * 10 steps = 20 reports.
        EXPECT_EQ(20, report.touches);
        EXPECT_NEAR(falling->getGlobalPosition().y, 0.5f, 0.01f);

        // Silences the two existing pairs in different ways: one box stops colliding and falls,
        // the other becomes kinematic and stays put on a static floor.
        falling->raiseActorFlag(kActorDisableCollision);
        resting->raiseBodyFlag(kBodyKinematic);
        report.touches = 0;
        Step(10);
        EXPECT_EQ(0, report.touches);
        // Ten steps of 0.02 s drop the box by 9.81 * 0.0004 * (1 + 2 + ... + 10) = 0.22, to about
        // y = 0.28. The limit leaves little room, so fewer steps would fail.
        EXPECT_LT(falling->getGlobalPosition().y, 0.3f);

        falling->clearActorFlag(kActorDisableCollision);
        // The box has sunk into the floor and gathered speed, so both position and velocity are
        // reset. Otherwise it would not be resting in contact for all of the next ten steps.
        falling->setGlobalPosition(Vec3(0, 0.5f, 0));
        falling->setLinearVelocity(Vec3());
        resting->clearBodyFlag(kBodyKinematic);
        report.touches = 0;
        Step(10);
        EXPECT_EQ(20, report.touches);
        EXPECT_NEAR(falling->getGlobalPosition().y, 0.5f, 0.01f);
        // The report is a local that dies before TearDown releases the SDK, so the scene must let
        // go of its address here.
        scene->setUserContactReport(nullptr);
        EXPECT_EQ(ErrorCount(), 0u);
    }

    TEST_F(KitFixture, ForceModesChangeVelocityAsTheyShould)
    {
        // Without gravity the applied forces are the sole cause of any change in velocity.
        scene->setGravity(Vec3());
        const float dt = 0.5f;
        // With mass 4 and dt 0.5 the expected speeds are 0.25 for kForce, 0.5 for kImpulse, 2 for
        // kVelocityChange and 1 for kAcceleration. All four differ, so one mode mistaken for
        // another fails.
        const struct
        {
            ForceMode mode;
            float velocity; // after one step of dt with 2 units on a body of mass 4
        } cases[] = {{kForce, 2.0f / 4 * dt}, {kImpulse, 2.0f / 4}, {kVelocityChange, 2.0f}, {kAcceleration, 2.0f * dt}};
        for (const auto& c : cases)
        {
            Actor* body = AddDynamicSphere(Vec3(0, 0, 0), 0.5f, 4);
            // Damping would take a little off the velocity during the step and blur the
            // comparison.
            body->setLinearDamping(0);
            Mat34 turned = At(Vec3());
            turned.M = Mat33::FromQuat(Quat(0, 0, 0.70710677f, 0.70710677f)); // local x is world y
            body->setGlobalPose(turned);
            // The world push acts along x and the local one, through the quarter turn about z,
            // along world y. The two end up on separate axes, so one step checks both calls.
            body->addForce(Vec3(2, 0, 0), c.mode);
            body->addLocalForce(Vec3(2, 0, 0), c.mode);
            Step(1, dt);
            EXPECT_NEAR(body->getLinearVelocity().x, c.velocity, 1e-4f) << "mode " << c.mode;
            EXPECT_NEAR(body->getLinearVelocity().y, c.velocity, 1e-4f) << "mode " << c.mode;
            scene->releaseActor(*body);
        }

        // Off the centre a push also turns the body; a kinematic body takes no force.
        Actor* body = AddDynamicBox(Vec3(), Vec3(0.5f, 0.5f, 0.5f), 1);
        // The turning impulse is (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), hence a negative spin
        // about y. The checks that follow run before any step, so an impulse has to change the
        // velocities at once.
        body->addForceAtPos(Vec3(0, 0, 1), Vec3(0.5f, 0, 0), kImpulse);
        EXPECT_NEAR(body->getLinearVelocity().z, 1.0f, 1e-5f);
        EXPECT_LT(body->getAngularVelocity().y, -0.5f);
        // Velocity at a point is v + w x r. For r = (0.5, 0, 0) its z part is 1 - 0.5 * w.y, which
        // is more than 1 because w.y is negative.
        EXPECT_NEAR(body->getPointVelocity(Vec3(0.5f, 0, 0)).z, 1.0f + 0.5f * -body->getAngularVelocity().y, 1e-4f);
        Actor* kinematic = AddKinematicBox(Vec3(5, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
        kinematic->addForce(Vec3(100, 0, 0), kImpulse);
        Step(1);
        EXPECT_EQ(kinematic->getLinearVelocity(), Vec3());
        EXPECT_EQ(kinematic->getGlobalPosition(), Vec3(5, 0, 0));
    }

    TEST_F(KitFixture, MassFollowsTheShapesAndTheCentreOfMassKeepsThePose)
    {
        BoxShapeDesc left, right, trigger;
        left.dimensions = right.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        left.localPose.t = Vec3(-1, 0, 0);
        right.localPose.t = Vec3(1, 0, 0);
        // Replaces the dimensions set for both boxes above. The full sizes are now 1 x 1 x 1 and 1
        // x 1 x 2, so the volumes are 1 and 2.
        right.dimensions = Vec3(0.5f, 0.5f, 1.0f); // twice the volume
        trigger.dimensions = Vec3(5, 5, 5);
        trigger.shapeFlags = kShapeTriggerEnable;
        BodyDesc bodyDesc;
        ActorDesc desc;
        // The body descriptor is given no mass, so it has to come from density times volume: 2 * 3
        // = 6.
        desc.density = 2;
        desc.body = &bodyDesc;
        desc.globalPose = At(Vec3(0, 10, 0));
        desc.addShape(left);
        desc.addShape(right);
        desc.addShape(trigger);
        Actor* body = scene->createActor(desc);
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->getMass(), 2 * (1 + 2), 1e-4f) << "the trigger adds no mass";
        // Weighted by volume, the centre is (-1 * 1 + 1 * 2) / 3 = 1/3 along x. It has no offset
        // in y, so the next two checks both read 10.
        EXPECT_NEAR(body->getCMassLocalPosition().x, (-1 * 1 + 1 * 2) / 3.0f, 1e-5f);
        EXPECT_NEAR(body->getCMassGlobalPosition().y, 10, 1e-5f);
        EXPECT_NEAR(body->getGlobalPosition().y, 10, 1e-5f);

        // Here the density is 0 and a total mass is given, so the shapes decide how the mass is
        // spread but not how much there is.
        ASSERT_TRUE(body->updateMassFromShapes(0, 12));
        EXPECT_NEAR(body->getMass(), 12, 1e-4f);
        // A unit cube of mass m about its own centre has inertia m / 6.
        Actor* cube = AddDynamicBox(Vec3(), Vec3(0.5f, 0.5f, 0.5f), 6);
        ASSERT_TRUE(cube->updateMassFromShapes(0, 6));
        EXPECT_NEAR(cube->getMassSpaceInertiaTensor().x, 1.0f, 1e-4f);

        // Moves the centre of mass within the actor. The actor and its shapes must stay in place
        // while the centre of mass goes to 10 + 2 = 12.
        body->setCMassOffsetLocalPosition(Vec3(0, 2, 0));
        EXPECT_NEAR(body->getGlobalPosition().y, 10, 1e-5f);
        EXPECT_NEAR(body->getCMassGlobalPosition().y, 12, 1e-5f);
        EXPECT_NEAR(body->getShapes()[0]->getGlobalPose().t.x, -1, 1e-5f);
        body->setMassSpaceInertiaTensor(Vec3(2, 3, 4));
        EXPECT_EQ(body->getMassSpaceInertiaTensor(), Vec3(2, 3, 4));
        // A mass of 0 is rejected: the old value stays, and the refusal is the one error counted
        // below.
        body->setMass(0);
        EXPECT_NEAR(body->getMass(), 12, 1e-4f);
        EXPECT_EQ(ErrorCount(), 1u);
    }

    TEST_F(KitFixture, TheActorsPoseStaysItsOwnThroughEveryChangeOfTheBodyFrame)
    {
        // The actor's pose is read through the body frame's inverse: every way of changing the
        // frame must leave the actor where it is.
        const float h = std::sqrt(0.5f);
        // Half the angle goes into a quaternion, so this is a turn of 0.5 rad about z.
        const Quat turn(0, 0, std::sin(0.25f), std::cos(0.25f));
        BodyDesc bodyDesc;
        // A quarter turn about y plus a shift along x. Neither matches the actor's own turn about
        // z, so mixing up the two frames shows in the pose.
        bodyDesc.massLocalPose = Mat34(Mat33::FromQuat(Quat(0, h, 0, h)), Vec3(0.5f, 0, 0));
        bodyDesc.massSpaceInertia = Vec3(1, 2, 3);
        BoxShapeDesc box;
        box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        ActorDesc desc;
        desc.density = 1;
        desc.body = &bodyDesc;
        desc.globalPose = Mat34(Mat33::FromQuat(turn), Vec3(1, 2, 3));
        desc.addShape(box);
        Actor* actor = scene->createActor(desc);
        ASSERT_NE(actor, nullptr);

        // Checks the position against the argument and the orientation against turn, which no
        // later change is meant to alter. A quaternion and its negative are the same rotation, so
        // z and w are compared after making w positive.
        auto expectPose = [&](const Vec3& position, const char* after) {
            const Vec3 p = actor->getGlobalPosition();
            const Quat q = actor->getGlobalOrientationQuat();
            const float sign = q.w < 0 ? -1.0f : 1.0f;
            EXPECT_NEAR(p.x, position.x, 1e-5f) << after;
            EXPECT_NEAR(p.y, position.y, 1e-5f) << after;
            EXPECT_NEAR(p.z, position.z, 1e-5f) << after;
            EXPECT_NEAR(sign * q.z, turn.z, 1e-5f) << after;
            EXPECT_NEAR(sign * q.w, turn.w, 1e-5f) << after;
            EXPECT_NEAR(q.x, 0, 1e-5f) << after;
            EXPECT_NEAR(q.y, 0, 1e-5f) << after;
            EXPECT_EQ(actor->getGlobalPose().t, p) << after << ": the whole pose and its position agree";
        };
        expectPose(Vec3(1, 2, 3), "creation with a turned and shifted body frame");
        // From here on each change replaces part of the body frame and is followed by a check that
        // the actor has not moved.
        actor->setCMassOffsetLocalOrientation(Mat33::FromQuat(Quat(h, 0, 0, h)));
        expectPose(Vec3(1, 2, 3), "a new frame orientation");
        actor->setCMassOffsetLocalPosition(Vec3(0, -1, 2));
        expectPose(Vec3(1, 2, 3), "a new frame position");
        ASSERT_TRUE(actor->updateMassFromShapes(0, 5));
        expectPose(Vec3(1, 2, 3), "the frame taken from the shapes");
        // Sets a position alone, so the orientation must survive although the move passes through
        // the body frame.
        actor->setGlobalPosition(Vec3(4, 5, 6));
        expectPose(Vec3(4, 5, 6), "a new position");
        EXPECT_EQ(ErrorCount(), 0u);
    }

    TEST_F(KitFixture, BodyFlagsFreezeTurnOffGravityAndMakeKinematic)
    {
        Actor* frozen = AddDynamicBox(Vec3(0, 10, 0), Vec3(0.5f, 0.5f, 0.5f));
        // Gravity still acts on this body but y is locked, so its height must be exactly 10, not
        // merely close.
        frozen->raiseBodyFlag(kBodyFrozenPosY);
        Actor* weightless = AddDynamicBox(Vec3(5, 10, 0), Vec3(0.5f, 0.5f, 0.5f));
        weightless->raiseBodyFlag(kBodyDisableGravity);
        Actor* kinematic = AddDynamicBox(Vec3(10, 10, 0), Vec3(0.5f, 0.5f, 0.5f));
        kinematic->raiseBodyFlag(kBodyKinematic);
        Actor* turning = AddDynamicBox(Vec3(15, 10, 0), Vec3(0.5f, 0.5f, 0.5f));
        turning->raiseBodyFlag(kBodyDisableGravity);
        // Joining two enumerators with | yields an integer, hence the cast back to BodyFlag.
        turning->raiseBodyFlag(BodyFlag(kBodyFrozenRotX | kBodyFrozenRotZ));
        turning->setAngularVelocity(Vec3(1, 1, 1));
        Step(10);
        EXPECT_EQ(frozen->getGlobalPosition().y, 10.0f);
        EXPECT_EQ(weightless->getGlobalPosition().y, 10.0f);
        EXPECT_EQ(kinematic->getGlobalPosition().y, 10.0f);
        EXPECT_TRUE(kinematic->readBodyFlag(kBodyKinematic));
        EXPECT_EQ(turning->getAngularVelocity().x, 0.0f);
        // The y axis is left free, so the spin about it carries on and may lose just a little to
        // damping.
        EXPECT_GT(turning->getAngularVelocity().y, 0.5f);

        // With the flags cleared both bodies must start to fall without an explicit wakeUp. Ten
        // steps are good for about 0.22, enough to pass below 9.9.
        weightless->clearBodyFlag(kBodyDisableGravity);
        kinematic->clearBodyFlag(kBodyKinematic);
        Step(10);
        EXPECT_LT(weightless->getGlobalPosition().y, 9.9f);
        EXPECT_LT(kinematic->getGlobalPosition().y, 9.9f);
    }

    TEST_F(KitFixture, SleepAndWakeFollowTheWakeCounter)
    {
        // With no gravity and no motion, the wake counter alone decides how long the body stays
        // awake.
        scene->setGravity(Vec3());
        Actor* body = AddDynamicBox(Vec3(), Vec3(0.5f, 0.5f, 0.5f));
        body->putToSleep();
        EXPECT_TRUE(body->isSleeping());
        body->wakeUp(0.2f);
        EXPECT_FALSE(body->isSleeping());
        int steps = 0;
        while (!body->isSleeping() && steps < 100)
        {
            Step(1);
            ++steps;
        }
        // Asleep after about 0.2 s at rest (10 steps), not after Bullet's default two seconds.
        EXPECT_GE(steps, 9);
        EXPECT_LE(steps, 13);

        // A force on a sleeping body wakes it.
        body->addForce(Vec3(0, 0, 1), kImpulse);
        // Read before any step, so addForce itself has to wake the body.
        EXPECT_FALSE(body->isSleeping());
        body->setSleepLinearVelocity(0.5f);
        body->setSleepAngularVelocity(0.25f);
        EXPECT_EQ(body->getSleepLinearVelocity(), 0.5f);
        EXPECT_EQ(body->getSleepAngularVelocity(), 0.25f);
    }

    TEST_F(KitFixture, AngularVelocityIsClampedAfterEachStep)
    {
        scene->setGravity(Vec3());
        Actor* body = AddDynamicSphere(Vec3(), 0.5f);
        // With no damping the clamp is the sole thing that can slow the spin, so the result should
        // be the limit itself.
        body->setAngularDamping(0);
        body->setMaxAngularVelocity(7);
        body->setAngularVelocity(Vec3(0, 100, 0));
        Step(1);
        EXPECT_NEAR(Length(body->getAngularVelocity()), 7.0f, 1e-4f);
        EXPECT_EQ(body->getMaxAngularVelocity(), 7.0f);
        body->setSolverIterationCount(20);
        EXPECT_EQ(body->getSolverIterationCount(), 20u);
    }

    TEST_F(KitFixture, BodyStateSavesToADescriptorAndBuildsTheSameBody)
    {
        Actor* body = AddDynamicBox(Vec3(1, 2, 3), Vec3(0.5f, 0.5f, 0.5f), 3);
        body->setLinearVelocity(Vec3(1, 0, 0));
        body->setLinearDamping(0.3f);
        body->raiseBodyFlag(kBodyFrozenRotX);
        BodyDesc saved;
        ASSERT_TRUE(body->saveBodyToDesc(saved));
        EXPECT_EQ(saved.mass, 3.0f);
        EXPECT_EQ(saved.linearDamping, 0.3f);
        EXPECT_EQ(saved.flags, uint32_t(kBodyFrozenRotX));
        BoxShapeDesc box;
        ActorDesc desc;
        // Mass, velocity, damping and flags travel in the saved descriptor. The pose is handed
        // over separately through the actor descriptor.
        desc.body = &saved;
        desc.globalPose = body->getGlobalPose();
        desc.addShape(box);
        // The copy is created on top of the original. No step follows, so they never push each
        // other apart and the values can be compared exactly.
        Actor* copy = scene->createActor(desc);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getMass(), 3.0f);
        EXPECT_EQ(copy->getLinearVelocity(), Vec3(1, 0, 0));
        EXPECT_EQ(copy->getMassSpaceInertiaTensor(), body->getMassSpaceInertiaTensor());
    }

    TEST_F(KitFixture, MaterialsKeepTheirIndexesAndCombine)
    {
        Material* def = scene->getMaterialFromIndex(0);
        ASSERT_NE(def, nullptr);
        Material* a = scene->createMaterial(MaterialDesc());
        Material* b = scene->createMaterial(MaterialDesc());
        Material* c = scene->createMaterial(MaterialDesc());
        EXPECT_EQ(a->getMaterialIndex(), 1);
        EXPECT_EQ(c->getMaterialIndex(), 3);
        // Leaves a hole at index 2. Shapes name their material by index, so c must keep 3 instead
        // of moving down.
        scene->releaseMaterial(*b);
        EXPECT_EQ(c->getMaterialIndex(), 3);
        EXPECT_EQ(scene->getMaterialFromIndex(3), c);
        EXPECT_EQ(scene->getMaterialFromIndex(2), nullptr);
        // The next material fills the hole, taking index 2 rather than 4.
        Material* d = scene->createMaterial(MaterialDesc());
        EXPECT_EQ(d->getMaterialIndex(), 2);
        // Releasing the default material is refused with a report, the first of the two errors
        // counted at the end. That leaves four materials: the default, a, c and d.
        scene->releaseMaterial(*def);
        EXPECT_EQ(scene->getMaterialFromIndex(0), def);
        EXPECT_EQ(scene->getNbMaterials(), 4u);

        MaterialDesc desc;
        desc.dynamicFriction = 0.3f;
        desc.staticFriction = 0.4f;
        desc.restitution = 0.5f;
        desc.dynamicFrictionV = 0.1f;
        desc.staticFrictionV = 0.2f;
        desc.dirOfAnisotropy = Vec3(0, 0, 1);
        desc.flags = kMaterialAnisotropic;
        desc.frictionCombineMode = kCombineMin;
        desc.restitutionCombineMode = kCombineMax;
        a->loadFromDesc(desc);
        MaterialDesc back;
        a->saveToDesc(back);
        // Compares the whole struct, so a field lost on the way in or out shows up once its value
        // here differs from the default.
        EXPECT_EQ(std::memcmp(&back, &desc, sizeof(desc)), 0);
        a->setRestitution(1.5f); // rejected with a report
        EXPECT_EQ(a->getRestitution(), 0.5f);
        EXPECT_EQ(ErrorCount(), 2u);
    }

    TEST_F(KitFixture, RestitutionAndFrictionComeFromTheCombinedMaterials)
    {
        scene->getMaterialFromIndex(0)->setFrictionCombineMode(kCombineAverage);
        MaterialDesc bouncy;
        bouncy.restitution = 1;
        bouncy.restitutionCombineMode = kCombineMax;
        const uint16_t bouncyIndex = scene->createMaterial(bouncy)->getMaterialIndex();
        MaterialDesc slippery;
        // Friction is set to 1 on purpose: were the disable flag ignored, the box would be braked
        // hard and the last check would fail.
        slippery.dynamicFriction = slippery.staticFriction = 1;
        slippery.flags = kMaterialDisableFriction;
        const uint16_t slipperyIndex = scene->createMaterial(slippery)->getMaterialIndex();

        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50));
        Actor* dull = AddDynamicSphere(Vec3(0, 2, 0), 0.5f);
        Actor* ball = AddDynamicSphere(Vec3(5, 2, 0), 0.5f);
        // The other sphere keeps the default material. Both drop from the same height and land
        // together, so the material is all that sets them apart.
        ball->getShapes()[0]->setMaterial(bouncyIndex);
        float dullPeak = 0, ballPeak = 0;
        bool bounced = false;
        for (int i = 0; i < 120; ++i)
        {
            Step(1, 0.01f);
            const float v = ball->getLinearVelocity().y;
            // Peaks count from the moment the ball moves upwards, since the starting height of 2
            // would otherwise be the peak of both. The fall of 1.5 takes about 55 steps and the
            // rise as many again, so 120 steps reach the top.
            bounced = bounced || v > 1;
            if (bounced)
            {
                ballPeak = std::max(ballPeak, ball->getGlobalPosition().y);
                dullPeak = std::max(dullPeak, dull->getGlobalPosition().y);
            }
        }
        EXPECT_TRUE(bounced);
        EXPECT_GT(ballPeak, 1.5f) << "a restitution of 1 (max with the floor's 0) bounces back up";
        EXPECT_LT(dullPeak, 0.6f);

        // Boxes sliding on the floor: friction stops one, the other keeps going.
        Actor* rough = AddDynamicBox(Vec3(-10, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* smooth = AddDynamicBox(Vec3(-10, 0.5f, 5), Vec3(0.5f, 0.5f, 0.5f));
        smooth->getShapes()[0]->setMaterial(slipperyIndex);
        // Lets both boxes settle into contact with the floor before they are set sliding.
        Step(10);
        rough->setLinearVelocity(Vec3(3, 0, 0));
        smooth->setLinearVelocity(Vec3(3, 0, 0));
        Step(50);
        EXPECT_LT(rough->getLinearVelocity().x, 0.1f);
        EXPECT_GT(smooth->getLinearVelocity().x, 2.9f);
    }

    TEST_F(KitFixture, ShapesChangeInPlaceAndKeepTheirPoses)
    {
        Actor* body = AddDynamicBox(Vec3(0, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        Shape* shape = body->getShapes()[0];
        shape->setLocalPose(At(Vec3(1, 0, 0)));
        shape->isBox()->setDimensions(Vec3(1, 2, 3));
        EXPECT_EQ(shape->isBox()->getDimensions(), Vec3(1, 2, 3));
        EXPECT_EQ(shape->isSphere(), nullptr);
        Bounds3 bounds;
        shape->getWorldBounds(bounds);
        // The body is at (0, 5, 0) and the shape 1 further along x with half extents (1, 2, 3).
        // The bounds thus run from 0 to 2 in x, 3 to 7 in y and -3 to 3 in z.
        EXPECT_NEAR(bounds.min.x, 0, 1e-4f);
        EXPECT_NEAR(bounds.max.y, 7, 1e-4f);
        EXPECT_NEAR(bounds.max.z, 3, 1e-4f);
        shape->setGlobalPose(At(Vec3(2, 5, 0)));
        // The global pose is turned back into one relative to the body: (2, 5, 0) less (0, 5, 0)
        // is (2, 0, 0).
        EXPECT_NEAR(shape->getLocalPose().t.x, 2, 1e-5f);
        shape->setGroup(31);
        shape->setFlag(kShapeDisableRaycasting, true);
        EXPECT_EQ(shape->getGroup(), 31);
        EXPECT_TRUE(shape->getFlag(kShapeDisableRaycasting));
        // Group 31 is accepted and 32 is not: the shape keeps 31, and the refusal is the one error
        // counted at the end.
        shape->setGroup(32);
        EXPECT_EQ(shape->getGroup(), 31);

        CapsuleShapeDesc capsuleDesc;
        capsuleDesc.radius = 0.25f;
        capsuleDesc.height = 2;
        capsuleDesc.flags = kCapsuleSweptShape;
        CapsuleShape* capsule = body->createShape(capsuleDesc)->isCapsule();
        ASSERT_NE(capsule, nullptr);
        capsule->setHeight(4);
        capsule->getWorldBounds(bounds);
        // The height covers the straight part between the caps, so the full length is 4 + 2 * 0.25
        // = 4.5. The flags must also survive the change of height.
        EXPECT_NEAR(bounds.max.y - bounds.min.y, 4.5f, 1e-4f);
        EXPECT_EQ(capsule->getFlags(), uint32_t(kCapsuleSweptShape));
        EXPECT_EQ(ErrorCount(), 1u);
    }
}
