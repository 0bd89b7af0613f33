#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <thread>

namespace PhysicsKitTests
{
    namespace
    {
        struct ContactEvent
        {
            Actor* actors[2];
            uint32_t events;
            Vec3 normalForce;
            uint32_t shapePairs;
            uint32_t points;
            Shape* shapes[2];
            Vec3 normal;
        };

        struct ContactRecorder : UserContactReport
        {
            void onContactNotify(ContactPair& pair, uint32_t events) override
            {
                ContactEvent e{{pair.actors[0], pair.actors[1]}, events, pair.sumNormalForce, pair.shapePairCount, 0, {nullptr, nullptr}, Vec3()};
                for (uint32_t i = 0; i < pair.shapePairCount; ++i)
                {
                    const ContactShapePair& sp = pair.shapePairs[i];
                    e.shapes[0] = sp.shapes[0];
                    e.shapes[1] = sp.shapes[1];
                    EXPECT_FALSE(sp.isDeletedShape[0] || sp.isDeletedShape[1]);
                    for (uint32_t p = 0; p < sp.patchCount; ++p)
                    {
                        e.points += sp.patches[p].pointCount;
                        e.normal = sp.patches[p].normal;
                    }
                }
                thread = std::this_thread::get_id();
                log.push_back(e);
            }
            std::vector<ContactEvent> log;
            std::thread::id thread;
        };

        struct TriggerEvent
        {
            Shape* trigger;
            Shape* other;
            TriggerFlag status;
        };

        struct TriggerRecorder : UserTriggerReport
        {
            void onTrigger(Shape& triggerShape, Shape& otherShape, TriggerFlag status) override
            {
                log.push_back({&triggerShape, &otherShape, status});
            }
            std::vector<TriggerEvent> log;
        };
    }

    TEST_F(KitFixture, ContactReportsStartOngoingAndEndPerActorPair)
    {
        ContactRecorder recorder;
        scene->setUserContactReport(&recorder);
        EXPECT_EQ(scene->getUserContactReport(), &recorder);
        // Group 1 asks for start and end, group 2 also for ongoing touch.
        const uint32_t t[] = {0, 6, 14};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                scene->setActorGroupPairFlags(uint16_t(i), uint16_t(j), t[i] | t[j]);
        EXPECT_EQ(scene->getActorGroupPairFlags(2, 0), 14u);

        Actor* floor = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50));
        floor->userData = reinterpret_cast<void*>(0x1234);
        Actor* ongoing = AddDynamicBox(Vec3(0, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f), 2);
        ongoing->setGroup(2);
        Actor* edges = AddDynamicBox(Vec3(5, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        edges->setGroup(1);
        Actor* silent = AddDynamicBox(Vec3(10, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));

        Step(1);
        ASSERT_EQ(recorder.log.size(), 2u);
        EXPECT_EQ(recorder.thread, std::this_thread::get_id());
        for (const ContactEvent& e : recorder.log)
        {
            EXPECT_TRUE(e.actors[0] == floor || e.actors[1] == floor);
            EXPECT_NE(e.actors[0], silent);
            EXPECT_NE(e.actors[1], silent);
            EXPECT_GE(e.points, 1u);
            EXPECT_EQ(e.shapePairs, 1u);
        }
        const ContactEvent& first = recorder.log[0].actors[0] == ongoing || recorder.log[0].actors[1] == ongoing ? recorder.log[0] : recorder.log[1];
        EXPECT_EQ(first.events, uint32_t(kNotifyOnStartTouch | kNotifyOnTouch));

        Step(20);
        recorder.log.clear();
        Step(1);
        ASSERT_EQ(recorder.log.size(), 1u);
        const ContactEvent& rest = recorder.log[0];
        EXPECT_EQ(rest.events, uint32_t(kNotifyOnTouch));
        // The floor carries the box's weight; the patch normal points from shape 1 to shape 0.
        const bool boxFirst = rest.actors[0] == ongoing;
        const float sign = boxFirst ? 1.0f : -1.0f;
        EXPECT_NEAR(rest.normalForce.y * sign, 2 * 9.81f, 2 * 9.81f * 0.1f);
        EXPECT_NEAR(rest.normal.y * sign, 1.0f, 1e-3f);
        EXPECT_EQ(rest.shapes[boxFirst ? 0 : 1], ongoing->getShapes()[0]);
        EXPECT_EQ(rest.actors[boxFirst ? 1 : 0]->userData, reinterpret_cast<void*>(0x1234));

        recorder.log.clear();
        ongoing->setGlobalPosition(Vec3(0, 5, 0));
        edges->setGlobalPosition(Vec3(5, 5, 0));
        Step(1);
        ASSERT_EQ(recorder.log.size(), 2u);
        EXPECT_EQ(recorder.log[0].events, uint32_t(kNotifyOnEndTouch));
        EXPECT_EQ(recorder.log[1].events, uint32_t(kNotifyOnEndTouch));
        EXPECT_EQ(recorder.log[0].shapePairs, 0u);
        recorder.log.clear();
        Step(1);
        EXPECT_TRUE(recorder.log.empty());
    }

    TEST_F(KitFixture, TriggersReportEnterStayAndExitPerShapePair)
    {
        TriggerRecorder recorder;
        scene->setUserTriggerReport(&recorder);
        Actor* zone = AddStaticBox(Vec3(0, 0, 0), Vec3(1, 1, 1), 0, kShapeTriggerEnable);
        Shape* trigger = zone->getShapes()[0];
        Actor* ball = AddDynamicSphere(Vec3(0, 3, 0), 0.25f);
        ball->getShapes()[0]->userData = reinterpret_cast<void*>(0x77);
        std::vector<TriggerFlag> sequence;
        for (int i = 0; i < 80; ++i)
        {
            Step(1);
            for (const TriggerEvent& e : recorder.log)
            {
                EXPECT_EQ(e.trigger, trigger);
                EXPECT_EQ(e.other->userData, reinterpret_cast<void*>(0x77));
                if (sequence.empty() || sequence.back() != e.status)
                    sequence.push_back(e.status);
            }
            recorder.log.clear();
        }
        // The ball falls through the trigger, which does not stop it.
        EXPECT_LT(ball->getGlobalPosition().y, -5.0f);
        ASSERT_EQ(sequence.size(), 3u);
        EXPECT_EQ(sequence[0], kTriggerOnEnter);
        EXPECT_EQ(sequence[1], kTriggerOnStay);
        EXPECT_EQ(sequence[2], kTriggerOnLeave);

        // Only the events that the trigger's flags ask for.
        trigger->setFlag(kShapeTriggerOnStay, false);
        ball->setGlobalPose(At(Vec3()));
        ball->raiseBodyFlag(kBodyDisableGravity);
        ball->setLinearVelocity(Vec3());
        Step(3);
        ASSERT_EQ(recorder.log.size(), 1u);
        EXPECT_EQ(recorder.log[0].status, kTriggerOnEnter);
    }

    TEST_F(KitFixture, AZeroStepFindsTriggersAndContactsWithoutMoving)
    {
        TriggerRecorder triggers;
        ContactRecorder contacts;
        scene->setUserTriggerReport(&triggers);
        scene->setUserContactReport(&contacts);
        scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnTouch);
        AddStaticBox(Vec3(0, 0, 0), Vec3(1, 1, 1), 0, kShapeTriggerEnable);
        AddStaticBox(Vec3(10, -0.5f, 0), Vec3(2, 0.5f, 2));
        Actor* inside = AddDynamicSphere(Vec3(0, 0, 0), 0.25f);
        Actor* resting = AddDynamicBox(Vec3(10, 0.49f, 0), Vec3(0.5f, 0.5f, 0.5f));
        EXPECT_FALSE(scene->fetchResults(true)) << "nothing to fetch before a step";
        Step(1, 0);
        EXPECT_EQ(inside->getGlobalPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(resting->getGlobalPosition(), Vec3(10, 0.49f, 0));
        ASSERT_EQ(triggers.log.size(), 1u);
        EXPECT_EQ(triggers.log[0].status, kTriggerOnEnter);
        ASSERT_EQ(contacts.log.size(), 1u);
        EXPECT_EQ(contacts.log[0].events, uint32_t(kNotifyOnStartTouch | kNotifyOnTouch));
        EXPECT_EQ(contacts.log[0].normalForce, Vec3()) << "forces of a zero step are zero";
        Step(1, 0);
        EXPECT_EQ(triggers.log.back().status, kTriggerOnStay);
    }

    TEST_F(KitFixture, ReleasedActorsAndShapesLeaveNoReportBehind)
    {
        TriggerRecorder triggers;
        ContactRecorder contacts;
        scene->setUserTriggerReport(&triggers);
        scene->setUserContactReport(&contacts);
        scene->setActorGroupPairFlags(0, 0, kNotifyOnEndTouch);
        AddStaticBox(Vec3(0, 0, 0), Vec3(1, 1, 1), 0, kShapeTriggerEnable);
        AddStaticBox(Vec3(10, -0.5f, 0), Vec3(2, 0.5f, 2));
        Actor* inside = AddDynamicSphere(Vec3(0, 0, 0), 0.25f);
        Actor* resting = AddDynamicBox(Vec3(10, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Step(2, 0);
        triggers.log.clear();
        scene->releaseActor(*inside);
        scene->releaseActor(*resting);
        Step(2);
        EXPECT_TRUE(triggers.log.empty());
        EXPECT_TRUE(contacts.log.empty());
        scene->setUserTriggerReport(nullptr);
        scene->setUserContactReport(nullptr);
        Step(1);
    }
}
