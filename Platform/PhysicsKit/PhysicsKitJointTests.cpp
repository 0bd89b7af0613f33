#include "Platform/PhysicsKit/Joint.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>

namespace PhysicsKitTests
{
    namespace
    {
        float Distance(const Vec3& a, const Vec3& b)
        {
            return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
        }

        // Records the breaks and lets the kit release the joint.
        struct BreakRecorder : UserNotify
        {
            bool onJointBreak(float impulse, Joint& joint) override
            {
                impulses.push_back(impulse);
                joints.push_back(&joint);
                return release;
            }
            std::vector<float> impulses;
            std::vector<Joint*> joints;
            bool release = true;
        };

        // A joint of the first body to the world at a world anchor.
        template<class Desc>
        void ToWorld(Desc& desc, Actor* body, const Vec3& anchor, const Vec3& axis = Vec3(0, 0, 1), const Vec3& normal = Vec3(1, 0, 0))
        {
            desc.actor[0] = body;
            const Vec3 p = body->getGlobalPosition();
            desc.localAnchor[0] = Vec3(anchor.x - p.x, anchor.y - p.y, anchor.z - p.z);
            desc.localAnchor[1] = anchor;
            desc.localAxis[0] = desc.localAxis[1] = axis;
            desc.localNormal[0] = desc.localNormal[1] = normal;
        }
    }

    TEST_F(KitFixture, RefusedJointDescriptionsMakeNoJointAndReportNothing)
    {
        Actor* body = AddDynamicBox(Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* ground = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5));
        D6JointDesc worldOnly;
        worldOnly.actor[0] = ground;
        DistanceJointDesc reversed;
        ToWorld(reversed, body, Vec3(0, 3, 0));
        reversed.flags = kDistanceMaxEnabled | kDistanceMinEnabled;
        reversed.minDistance = 2;
        reversed.maxDistance = 1;
        RevoluteJointDesc zeroAxis;
        ToWorld(zeroAxis, body, Vec3(0, 3, 0), Vec3(0, 0, 0));
        D6JointDesc noForce;
        ToWorld(noForce, body, Vec3(0, 3, 0));
        noForce.maxForce = 0;
        D6JointDesc same;
        same.actor[0] = same.actor[1] = body;
        const JointDesc* refused[] = { &worldOnly, &reversed, &zeroAxis, &noForce, &same };
        for (const JointDesc* desc : refused)
            EXPECT_EQ(nullptr, scene->createJoint(*desc));
        EXPECT_EQ(0u, scene->getNbJoints());
        EXPECT_EQ(0u, ErrorCount());
    }

    TEST_F(KitFixture, AFixedJointHoldsTheBodyAndBreaksAboveItsLimitThroughTheNotify)
    {
        BreakRecorder recorder;
        scene->setUserNotify(&recorder);
        Actor* held = AddDynamicBox(Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
        D6JointDesc fixed;
        ToWorld(fixed, held, Vec3(0, 2, 0));
        fixed.xMotion = fixed.yMotion = fixed.zMotion = kD6Locked;
        fixed.swing1Motion = fixed.swing2Motion = fixed.twistMotion = kD6Locked;
        Joint* joint = scene->createJoint(fixed);
        ASSERT_NE(nullptr, joint);
        EXPECT_EQ(kJointSimulating, joint->getState());
        Step(50);
        EXPECT_NEAR(2.0f, held->getGlobalPosition().y, 0.01f);
        EXPECT_TRUE(recorder.joints.empty());

        // A limit of 1 (an impulse of 0.02 per step) cannot hold 1 kg against gravity; the notify
        // hears the impulse the joint took, m g dt, not the limit.
        joint->setBreakable(1, kUnbreakable);
        Step(1);
        ASSERT_EQ(1u, recorder.joints.size());
        EXPECT_EQ(joint, recorder.joints[0]);
        EXPECT_NEAR(9.81f * 0.02f, recorder.impulses[0], 0.002f);
        EXPECT_TRUE(joint->isReleased());
        EXPECT_EQ(0u, scene->getNbJoints());
        Step(25);
        EXPECT_LT(held->getGlobalPosition().y, 1.5f);
        scene->setUserNotify(nullptr);
    }

    TEST_F(KitFixture, AJointKeptByTheNotifyStaysBrokenAndOneOfAReleasedActorBreaksSilently)
    {
        BreakRecorder recorder;
        recorder.release = false;
        scene->setUserNotify(&recorder);
        Actor* held = AddDynamicBox(Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
        D6JointDesc fixed;
        ToWorld(fixed, held, Vec3(0, 2, 0));
        fixed.xMotion = fixed.yMotion = fixed.zMotion = kD6Locked;
        fixed.maxForce = 1;
        D6Joint* kept = static_cast<D6Joint*>(scene->createJoint(fixed));
        ASSERT_NE(nullptr, kept);
        Step(1);
        ASSERT_EQ(1u, recorder.joints.size());
        EXPECT_EQ(kJointBroken, kept->getState());
        // A broken joint takes new settings but stays broken.
        fixed.maxForce = kUnbreakable;
        kept->loadFromDesc(fixed);
        EXPECT_EQ(kJointBroken, kept->getState());

        Actor* other = AddDynamicBox(Vec3(5, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
        D6JointDesc second;
        ToWorld(second, other, Vec3(5, 2, 0));
        Joint* joint = scene->createJoint(second);
        ASSERT_NE(nullptr, joint);
        scene->releaseActor(*other);
        EXPECT_EQ(kJointBroken, joint->getState());
        Actor* actors[2] = { held, held };
        joint->getActors(&actors[0], &actors[1]);
        EXPECT_EQ(nullptr, actors[0]);
        Step(2);
        EXPECT_EQ(1u, recorder.joints.size());
        scene->setUserNotify(nullptr);
    }

    TEST_F(KitFixture, AHingeSwingsWithinItsLimitsAndItsMotorTurnsIt)
    {
        // A bar hanging from a hinge about z at its top end, pushed sideways.
        Actor* bar = AddDynamicBox(Vec3(0, 1, 0), Vec3(0.1f, 1, 0.1f));
        RevoluteJointDesc desc;
        ToWorld(desc, bar, Vec3(0, 2, 0));
        desc.limit.low.value = -0.5f;
        desc.limit.high.value = 0.5f;
        desc.flags = kRevoluteLimitEnabled;
        RevoluteJoint* hinge = static_cast<RevoluteJoint*>(scene->createJoint(desc));
        ASSERT_NE(nullptr, hinge);
        bar->addForce(Vec3(8, 0, 0), kImpulse);
        float lowest = 0, highest = 0;
        for (int i = 0; i < 100; ++i)
        {
            Step(1);
            lowest = std::min(lowest, hinge->getAngle());
            highest = std::max(highest, hinge->getAngle());
            EXPECT_NEAR(2.0f, Distance(bar->getGlobalPosition(), Vec3(0, 2, 0)) + 1.0f, 0.1f);
        }
        EXPECT_LT(highest, 0.6f);
        EXPECT_GT(lowest, -0.6f);
        EXPECT_GT(highest - lowest, 0.5f);

        // Without limits a motor turns the bar at its target speed.
        MotorDesc motor;
        motor.velTarget = 2;
        motor.maxForce = 1000;
        hinge->setMotor(motor);
        hinge->setFlags(kRevoluteMotorEnabled);
        Step(30);
        EXPECT_NEAR(2.0f, hinge->getVelocity(), 0.1f);
        const float before = hinge->getAngle();
        Step(5);
        EXPECT_NEAR(0.2f, std::remainder(hinge->getAngle() - before, 6.2831855f), 0.03f);
        EXPECT_NEAR(2.0f, std::fabs(bar->getAngularVelocity().z), 0.1f);
    }

    // A bar about a vertical hinge (gravity does not turn it) at the world origin.
    static RevoluteJoint* VerticalHinge(Scene& scene, Actor* bar, float low, float high, float lowBounce, float highBounce)
    {
        RevoluteJointDesc desc;
        ToWorld(desc, bar, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(1, 0, 0));
        desc.limit.low = { low, lowBounce, 0 };
        desc.limit.high = { high, highBounce, 0 };
        desc.flags = kRevoluteLimitEnabled;
        return static_cast<RevoluteJoint*>(scene.createJoint(desc));
    }

    // The limits hold where they are set: a motor runs at its speed right up to the stop and the
    // hinge stays there, never past it; a bar thrown at a stop stops dead with no bounce, or comes
    // back with a bounce of 1, each stop with its own.
    TEST_F(KitFixture, AHingeLimitHoldsAtItsValueAndBouncesWithItsRestitution)
    {
        const float kDegree = 3.1415927f / 180;
        Actor* bar = AddDynamicBox(Vec3(1, 0, 0), Vec3(1, 0.1f, 0.1f));
        RevoluteJoint* hinge = VerticalHinge(*scene, bar, 0, 50 * kDegree, 0, 0);
        ASSERT_NE(nullptr, hinge);
        MotorDesc motor;
        motor.velTarget = 90 * kDegree;
        motor.maxForce = 1000;
        hinge->setMotor(motor);
        hinge->setFlags(kRevoluteLimitEnabled | kRevoluteMotorEnabled);
        float highest = 0;
        for (int i = 0; i < 60; ++i)
        {
            Step(1);
            highest = std::max(highest, hinge->getAngle());
            if (i == 26)
                EXPECT_NEAR(48.6f, hinge->getAngle() / kDegree, 0.05f) << "full speed until the stop";
        }
        EXPECT_NEAR(50.0f, hinge->getAngle() / kDegree, 0.05f);
        EXPECT_LT(highest / kDegree, 50.1f);

        struct Case
        {
            float lowBounce, highBounce;
            float spin;         // rad/s about the hinge
            bool comesBack;     // moving away from the stop once it has met it, or resting there
        };
        const Case cases[] = {
            { 0, 0, 3, false },
            { 0, 1, 3, true },
            { 1, 0, 3, false },     // the low stop's bounce is not the high one's
            { 1, 0, -3, true },
        };
        for (const Case& c : cases)
        {
            Actor* thrown = AddDynamicBox(Vec3(1, 0, 5), Vec3(1, 0.1f, 0.1f));
            RevoluteJointDesc desc;
            ToWorld(desc, thrown, Vec3(0, 0, 5), Vec3(0, 1, 0), Vec3(1, 0, 0));
            desc.limit.low = { -20 * kDegree, c.lowBounce, 0 };
            desc.limit.high = { 20 * kDegree, c.highBounce, 0 };
            desc.flags = kRevoluteLimitEnabled;
            RevoluteJoint* joint = static_cast<RevoluteJoint*>(scene->createJoint(desc));
            ASSERT_NE(nullptr, joint);
            // Turning about the pivot: the centre, one unit out along x, moves along -z.
            thrown->setAngularVelocity(Vec3(0, c.spin, 0));
            thrown->setLinearVelocity(Vec3(0, 0, -c.spin));
            Step(1);
            const float towards = joint->getVelocity();
            ASSERT_NEAR(c.spin, towards, 0.2f) << "the hinge turns the way it was thrown";
            Step(12);  // 0.24 s: it has met the stop
            // The pivot's rows take most of a bounce: the bar comes back much slower than it came.
            const float away = c.spin > 0 ? -joint->getVelocity() : joint->getVelocity();
            if (c.comesBack)
                EXPECT_GT(away, 0.1f) << c.lowBounce << " " << c.highBounce << " " << c.spin;
            else
                EXPECT_NEAR(0.0f, away, 0.05f) << c.lowBounce << " " << c.highBounce << " " << c.spin;
            EXPECT_LT(std::fabs(joint->getAngle()), 20.5f * kDegree);
            scene->releaseJoint(*joint);
            scene->releaseActor(*thrown);
        }
    }

    TEST_F(KitFixture, ADistanceJointKeepsItsRangeWithItsSpringOrHard)
    {
        const uint32_t flagSets[] = { kDistanceMaxEnabled | kDistanceMinEnabled | kDistanceSpringEnabled,
            kDistanceMaxEnabled | kDistanceMinEnabled };
        float x = 0;
        for (uint32_t flags : flagSets)
        {
            Actor* ball = AddDynamicSphere(Vec3(x, 1, 0), 0.2f);
            DistanceJointDesc desc;
            ToWorld(desc, ball, Vec3(x, 3, 0));
            desc.localAnchor[0] = Vec3(0, 0, 0);
            desc.minDistance = 0.5f;
            desc.maxDistance = 1.0f;
            desc.spring.spring = 500;
            desc.spring.damper = 20;
            desc.flags = flags;
            ASSERT_NE(nullptr, scene->createJoint(desc));
            Step(150);
            const float d = Distance(ball->getGlobalPosition(), Vec3(x, 3, 0));
            EXPECT_GT(d, 0.45f) << flags;
            EXPECT_LT(d, 1.1f) << flags;
            x += 5;
        }
    }
}
