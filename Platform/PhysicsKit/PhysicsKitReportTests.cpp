/*
 * Runs a physics scene and checks the contact and trigger reports it delivers: which pairs are
 * named, in what order, with what flags and values. A test hangs a report object on the fixture's
 * scene, sets which events each pair of actor groups asks for, adds actors, steps, and then reads
 * what the object gathered. Some report objects only copy or hash records, while others call back
 * into the scene from inside a report to step it, release something or unhook themselves. Each
 * report object sits on the test's stack and is reached by the scene through a pointer, so it has
 * to be in place before the step whose events it counts.
 */
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <cstring>
#include <thread>

namespace PhysicsKitTests
{
    namespace
    {
        // A flat copy of one contact report, because the tests look at the values after the step
        // has returned. With several shape pairs or patches, shapes and normal hold the last ones
        // seen, so they are only meaningful for a box resting on a floor and the like, while
        // points is a sum over all patches.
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
            // An end-of-touch record can come with no shape pairs; the loop then does nothing, and
            // shapes stays null, points 0 and normal at its default.
            void onContactNotify(ContactPair& pair, uint32_t events) override
            {
                ContactEvent e{{pair.actors[0], pair.actors[1]}, events, pair.sumNormalForce, pair.shapePairCount, 0, {nullptr, nullptr}, Vec3()};
                for (uint32_t i = 0; i < pair.shapePairCount; ++i)
                {
                    const ContactShapePair& sp = pair.shapePairs[i];
                    e.shapes[0] = sp.shapes[0];
                    e.shapes[1] = sp.shapes[1];
                    // No test using this recorder releases anything from inside a report, so a
                    // shape marked deleted would be an error here.
                    EXPECT_FALSE(sp.isDeletedShape[0] || sp.isDeletedShape[1]);
                    for (uint32_t p = 0; p < sp.patchCount; ++p)
                    {
                        e.points += sp.patches[p].pointCount;
                        e.normal = sp.patches[p].normal;
                    }
                }
                // Kept so a test can check that reports arrive on the thread that steps the scene,
                // which lets the recorder append to its log without a lock.
                thread = std::this_thread::get_id();
                log.push_back(e);
            }
            std::vector<ContactEvent> log;
            std::thread::id thread;
        };

        struct TriggerEvent
        {
            // Both are plain pointers to the scene's shapes, not copies, so they may be followed
            // only while the shapes exist.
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

    // Follows three boxes on one floor whose groups ask for different events: first the start of
    // touch, then rest, then the end. The floor's own group asks for nothing, so what is reported
    // depends on the box's group alone.
    TEST_F(KitFixture, ContactReportsStartOngoingAndEndPerActorPair)
    {
        ContactRecorder recorder;
        scene->setUserContactReport(&recorder);
        EXPECT_EQ(scene->getUserContactReport(), &recorder);
        // Group 1 asks for start and end, group 2 also for ongoing touch.
        const uint32_t t[] = {0, 6, 14};
        // Or-ing makes the table symmetric: (1, 2) and (2, 1) both get 6 | 14 = 14, and (0, 2)
        // gets 0 | 14 = 14. Only (0, 0) stays 0, so the pair of the floor and the silent box asks
        // for no report.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                scene->setActorGroupPairFlags(uint16_t(i), uint16_t(j), t[i] | t[j]);
        EXPECT_EQ(scene->getActorGroupPairFlags(2, 0), 14u);

        Actor* floor = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(50, 0.5f, 50));
        // A marker that is compared but never followed; it shows that the actor handed to the
        // report is the one the test set up.
        floor->userData = reinterpret_cast<void*>(0x1234);
        Actor* ongoing = AddDynamicBox(Vec3(0, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f), 2);
        ongoing->setGroup(2);
        Actor* edges = AddDynamicBox(Vec3(5, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        edges->setGroup(1);
        // Left in the floor's group, where the pair flags are 0, so it touches the floor without a
        // report.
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
        // The order of the two records is not assumed; the one that names the ongoing box is
        // picked out.
        const ContactEvent& first = recorder.log[0].actors[0] == ongoing || recorder.log[0].actors[1] == ongoing ? recorder.log[0] : recorder.log[1];
        // For a group that asks for both, start and ongoing touch come together in one record on
        // the first step, not in two records.
        EXPECT_EQ(first.events, uint32_t(kNotifyOnStartTouch | kNotifyOnTouch));

        // Lets the boxes settle, so that the force below is that of rest and not of the first
        // impact. The log is cleared afterwards to leave just one step's records.
        Step(20);
        recorder.log.clear();
        Step(1);
        ASSERT_EQ(recorder.log.size(), 1u);
        const ContactEvent& rest = recorder.log[0];
        EXPECT_EQ(rest.events, uint32_t(kNotifyOnTouch));
        // The floor carries the box's weight; the patch normal points from shape 1 to shape 0.
        const bool boxFirst = rest.actors[0] == ongoing;
        // Which actor comes first in the pair is not assumed either. Force and normal are seen
        // from actor 0, so with the floor first both point down and the sign turns them up again.
        const float sign = boxFirst ? 1.0f : -1.0f;
        // The box has mass 2, so the expected force is 19.62, with a tolerance of 1.962 for what
        // the solver leaves over.
        EXPECT_NEAR(rest.normalForce.y * sign, 2 * 9.81f, 2 * 9.81f * 0.1f);
        EXPECT_NEAR(rest.normal.y * sign, 1.0f, 1e-3f);
        // Shapes are listed in the same order as the actors, so the index that finds the box also
        // finds its shape.
        EXPECT_EQ(rest.shapes[boxFirst ? 0 : 1], ongoing->getShapes()[0]);
        EXPECT_EQ(rest.actors[boxFirst ? 1 : 0]->userData, reinterpret_cast<void*>(0x1234));

        recorder.log.clear();
        // Both boxes are lifted well clear of the floor, so the next step finds the touch gone.
        // Two records are expected: both groups ask for the end, and the silent box still says
        // nothing.
        ongoing->setGlobalPosition(Vec3(0, 5, 0));
        edges->setGlobalPosition(Vec3(5, 5, 0));
        Step(1);
        ASSERT_EQ(recorder.log.size(), 2u);
        EXPECT_EQ(recorder.log[0].events, uint32_t(kNotifyOnEndTouch));
        EXPECT_EQ(recorder.log[1].events, uint32_t(kNotifyOnEndTouch));
        // An end record carries no shape pairs, since no contact points are left to describe.
        EXPECT_EQ(recorder.log[0].shapePairs, 0u);
        recorder.log.clear();
        // The end is told once; a pair that stays apart is quiet from then on.
        Step(1);
        EXPECT_TRUE(recorder.log.empty());
    }

    // Drops a ball through a trigger box that spans -1 to 1 in y. With radius 0.25 the ball
    // overlaps it while its centre is between 1.25 and -1.25.
    TEST_F(KitFixture, TriggersReportEnterStayAndExitPerShapePair)
    {
        TriggerRecorder recorder;
        scene->setUserTriggerReport(&recorder);
        Actor* zone = AddStaticBox(Vec3(0, 0, 0), Vec3(1, 1, 1), 0, kShapeTriggerEnable);
        Shape* trigger = zone->getShapes()[0];
        Actor* ball = AddDynamicSphere(Vec3(0, 3, 0), 0.25f);
        ball->getShapes()[0]->userData = reinterpret_cast<void*>(0x77);
        // Holds each status only when it changes, so enter, stay, stay, stay, leave becomes three
        // entries and the number of steps spent inside does not matter.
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
            // Cleared after each step, or the next pass of the loop would read old events again
            // and spoil the sequence.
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
        // The ball left the trigger earlier, so putting it back at the centre counts as a new
        // enter.
        ball->setGlobalPose(At(Vec3()));
        // Without gravity and with the speed of the fall taken away the ball stays inside.
        // Otherwise it could drop out during the three steps and add a leave, which the trigger
        // still asks for.
        ball->raiseBodyFlag(kBodyDisableGravity);
        ball->setLinearVelocity(Vec3());
        Step(3);
        // One enter, and nothing for the two later steps, in which only the stay that was switched
        // off would be due.
        ASSERT_EQ(recorder.log.size(), 1u);
        EXPECT_EQ(recorder.log[0].status, kTriggerOnEnter);
    }

    // Steps of length 0 must still find pairs and advance their state from enter to stay, while
    // poses stay exactly as set.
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
        // The floor's top is at 0 and the box's bottom at -0.01, so they surely touch. The exact
        // position check below also shows that a zero step does not push the overlap apart.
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
        // The pair found by the first zero step is remembered, so the second one gives stay and
        // not another enter.
        Step(1, 0);
        EXPECT_EQ(triggers.log.back().status, kTriggerOnStay);
    }

    // Releasing an actor must not be told as a leave or an end of touch, because such a report
    // would have to name an actor that is gone.
    TEST_F(KitFixture, ReleasedActorsAndShapesLeaveNoReportBehind)
    {
        TriggerRecorder triggers;
        ContactRecorder contacts;
        scene->setUserTriggerReport(&triggers);
        scene->setUserContactReport(&contacts);
        // Only the end of touch is asked for, so any contact record at all in this test is one too
        // many, and the contact log needs no clearing before the releases.
        scene->setActorGroupPairFlags(0, 0, kNotifyOnEndTouch);
        AddStaticBox(Vec3(0, 0, 0), Vec3(1, 1, 1), 0, kShapeTriggerEnable);
        AddStaticBox(Vec3(10, -0.5f, 0), Vec3(2, 0.5f, 2));
        Actor* inside = AddDynamicSphere(Vec3(0, 0, 0), 0.25f);
        Actor* resting = AddDynamicBox(Vec3(10, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        // Two zero steps set up the trigger and contact pairs without moving anything, so both
        // actors are released while in the middle of a pair.
        Step(2, 0);
        triggers.log.clear();
        scene->releaseActor(*inside);
        scene->releaseActor(*resting);
        Step(2);
        EXPECT_TRUE(triggers.log.empty());
        EXPECT_TRUE(contacts.log.empty());
        // Once the reports are taken away the scene must still step; the recorders are not called
        // after this point.
        scene->setUserTriggerReport(nullptr);
        scene->setUserContactReport(nullptr);
        Step(1);
    }

    // Actors and shapes that left their pairs steps ago go without touching the pairs still on;
    // one that touched in the last step still takes its pairs with it.
    TEST_F(KitFixture, ReleasingWhatLeftItsPairsLongAgoKeepsThePairsStillOn)
    {
        TriggerRecorder triggers;
        ContactRecorder contacts;
        scene->setUserTriggerReport(&triggers);
        scene->setUserContactReport(&contacts);
        scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
        // The trigger spans -3 to 3 in x and -1 to 3 in y. The boxes at x = -1 and x = 1 are
        // inside it, while the one at x = 8 touches the floor only.
        Actor* trigger = AddStaticBox(Vec3(0, 1, 0), Vec3(3, 2, 3), 0, kShapeTriggerOnEnter | kShapeTriggerOnLeave);
        Actor* floor = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
        Actor* stays = AddDynamicBox(Vec3(-1, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* leaves = AddDynamicBox(Vec3(1, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* last = AddDynamicBox(Vec3(8, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Step(3);
        leaves->raiseBodyFlag(kBodyDisableGravity);
        // At height 40 with gravity off the box touches nothing and cannot fall back, so its
        // contact and trigger pairs end in the next step and are long over when it is released.
        leaves->setGlobalPosition(Vec3(1, 40, 0));
        Step(3);
        // Throws away the starts, enters, leaves and ends so far, so what follows comes from the
        // step after the releases.
        contacts.log.clear();
        triggers.log.clear();
        scene->releaseActor(*leaves);
        // Unlike the box above, this one was on the floor in the last step, so its pair has to go
        // with it and give no end record.
        scene->releaseActor(*last);
        Step(1);
        // Only the box that stays: still touching the floor (no new start) and inside the trigger.
        ASSERT_EQ(contacts.log.size(), 1u);
        // Ongoing touch without a start shows that the releases did not wipe what is remembered
        // about the pair that stays.
        EXPECT_EQ(contacts.log[0].events, uint32_t(kNotifyOnTouch));
        EXPECT_TRUE((contacts.log[0].actors[0] == stays && contacts.log[0].actors[1] == floor) ||
                    (contacts.log[0].actors[0] == floor && contacts.log[0].actors[1] == stays));
        EXPECT_TRUE(triggers.log.empty()) << "the trigger has no stay flag, and nothing entered or left";
        // Turning stay on makes the remembered trigger pair visible: had it been lost, the next
        // step would give an enter first. The floor overlaps the trigger too, but one event is
        // expected, as two static actors make none.
        trigger->getShapes()[0]->setFlag(kShapeTriggerOnStay, true);
        Step(1);
        ASSERT_EQ(triggers.log.size(), 1u);
        EXPECT_EQ(triggers.log[0].status, kTriggerOnStay);
        EXPECT_EQ(&triggers.log[0].other->getActor(), stays);
        EXPECT_EQ(ErrorCount(), 0u);
    }
}

namespace PhysicsKitTests
{
    namespace
    {
        // Folds every bit of every report (and the poses after each step) into one hash, naming
        // actors and shapes by their place of creation.
        struct ReportHasher : UserContactReport, UserTriggerReport
        {
            // In order of creation. A released actor's entry is set to null rather than erased, so
            // the index of every later actor stays the same and the hash does not depend on
            // addresses.
            std::vector<Actor*> actors;
            uint64_t hash = 1469598103934665603ull;
            size_t contacts = 0, triggers = 0;

            // Takes the value byte by byte from the lowest, xor first and then multiply, as FNV-1a
            // does. The multiply makes the result depend on order, so two swapped records change
            // the hash. Shifting, rather than reading memory, gives the same bytes on any byte
            // order.
            void Mix(uint64_t value)
            {
                for (int i = 0; i < 8; ++i)
                {
                    hash ^= (value >> (i * 8)) & 0xff;
                    hash *= 1099511628211ull;
                }
            }
            void Mix(float value)
            {
                // Hashes the bits and not the number, so even 0 and -0, which compare equal, give
                // different hashes. The copy through memcpy avoids reading a float through a
                // pointer of another type.
                uint32_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                Mix(uint64_t(bits));
            }
            void Mix(const Vec3& v) { Mix(v.x), Mix(v.y), Mix(v.z); }
            uint64_t IndexOf(const Actor* actor) const
            {
                for (size_t i = 0; i < actors.size(); ++i)
                    if (actors[i] == actor)
                        return i;
                // Marks an actor that is not listed. Real indices are far below it: the scripted
                // scene lists 67 entries.
                return 0xffff;
            }
            // Gives a shape the number actor index * 16 + place in the actor, so shape 1 of actor
            // 5 is 81. This is unique while an actor has at most 16 shapes; the scripted scene
            // uses one or two.
            uint64_t IndexOf(const Shape* shape) const
            {
                if (shape == nullptr)
                    return 0xfffff;
                for (size_t i = 0; i < actors.size(); ++i)
                    if (actors[i] && &shape->getActor() == actors[i])
                        for (uint32_t k = 0; k < actors[i]->getNbShapes(); ++k)
                            if (actors[i]->getShapes()[k] == shape)
                                return i * 16 + k;
                // For a shape whose actor is not listed, or which its actor no longer holds; it
                // differs from the value for null.
                return 0xffff0;
            }
            void onContactNotify(ContactPair& pair, uint32_t events) override
            {
                ++contacts;
                // Tags the record as a contact, as 2 does for a trigger, so the two kinds cannot
                // be mistaken for each other in the stream. The cast is needed: a plain int
                // converts equally well to uint64_t and to float, and the call would not compile.
                Mix(uint64_t(1));
                // Puts both indices in one word with actor 0 in the upper half, so a pair named
                // the other way round gives another hash.
                Mix(IndexOf(pair.actors[0]) << 32 | IndexOf(pair.actors[1]));
                // The two lowest bits hold the deleted marks and the events start at bit 8: events
                // 6 with only actor 1 deleted gives 6 * 256 + 1 = 1537.
                Mix(uint64_t(events) << 8 | uint64_t(pair.isDeletedActor[0]) << 1 | pair.isDeletedActor[1]);
                Mix(pair.sumNormalForce);
                Mix(pair.sumFrictionForce);
                // The count goes in before the elements, here and for patches and points, so
                // moving a point from one patch to the next changes the hash even when the points
                // themselves are the same.
                Mix(uint64_t(pair.shapePairCount));
                for (uint32_t i = 0; i < pair.shapePairCount; ++i)
                {
                    const ContactShapePair& sp = pair.shapePairs[i];
                    Mix(IndexOf(sp.shapes[0]) << 32 | IndexOf(sp.shapes[1]));
                    Mix(uint64_t(sp.isDeletedShape[0]) << 1 | sp.isDeletedShape[1]);
                    Mix(uint64_t(sp.patchCount));
                    for (uint32_t p = 0; p < sp.patchCount; ++p)
                    {
                        Mix(sp.patches[p].normal);
                        Mix(uint64_t(sp.patches[p].pointCount));
                        for (uint32_t k = 0; k < sp.patches[p].pointCount; ++k)
                        {
                            Mix(sp.patches[p].points[k].point);
                            Mix(sp.patches[p].points[k].separation);
                        }
                    }
                }
            }
            void onTrigger(Shape& triggerShape, Shape& otherShape, TriggerFlag status) override
            {
                ++triggers;
                Mix(uint64_t(2));
                Mix(IndexOf(&triggerShape) << 32 | IndexOf(&otherShape));
                Mix(uint64_t(status));
            }
            // Called after each step, so a body that drifts is noticed even when its reports look
            // the same. Released actors are null here and are skipped.
            void MixPoses()
            {
                for (Actor* actor : actors)
                    if (actor)
                    {
                        const Mat34 pose = actor->getGlobalPose();
                        Mix(pose.t);
                        for (int r = 0; r < 3; ++r)
                            Mix(Vec3(pose.M.m[r][0], pose.M.m[r][1], pose.M.m[r][2]));
                    }
            }
        };
    }

    // A scene with every kind of report traffic: stacks of boxes and spheres in three groups with
    // different report flags, actors of two shapes, an ignored shape pair, a moving kinematic
    // box, a trigger, and releases of actors and shapes while things touch. The hash pins every
    // record (order and values) and every pose, so a faster report pass must give the same.
    TEST_F(KitFixture, AScriptedSceneReportsTheSameRecordsInTheSameOrder)
    {
        ReportHasher hasher;
        scene->setUserContactReport(&hasher);
        scene->setUserTriggerReport(&hasher);
        // One entry per group, or-ed for a pair. Group 3 asks for nothing, so two of its actors
        // touch silently, but with group 1 it still reports start and end.
        const uint32_t flags[] = {kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch, kNotifyOnStartTouch | kNotifyOnEndTouch,
            kNotifyOnTouch, 0};
        for (uint16_t i = 0; i < 4; ++i)
            for (uint16_t j = 0; j < 4; ++j)
                scene->setActorGroupPairFlags(i, j, flags[i] | flags[j]);

        hasher.actors.push_back(AddStaticBox(Vec3(0, -0.5f, 0), Vec3(30, 0.5f, 30)));
        hasher.actors.push_back(AddStaticBox(Vec3(3, 0.5f, 3), Vec3(2, 2, 2), 0, kShapeTriggerEnable));
        for (int i = 0; i < 60; ++i)
        {
            // Six columns, two rows and five layers, with small gaps so that the bodies fall onto
            // each other. For i = 31 the column is 1, the row 1 and the layer 2, which gives x =
            // -1.9, y = 2.6, z = 1.1.
            const Vec3 at(float(i % 6) * 1.1f - 3, 0.5f + float(i / 12) * 1.05f, float((i / 6) % 2) * 1.1f);
            Actor* a = i % 5 == 4 ? AddDynamicSphere(at, 0.5f, 1 + float(i % 3)) : AddDynamicBox(at, Vec3(0.5f, 0.5f, 0.5f), 1, uint16_t(i % 2));
            a->setGroup(uint16_t(i % 4));
            // A sideways push for every seventh body, so that the piles are not perfectly regular.
            if (i % 7 == 0)
                a->setLinearVelocity(Vec3(0.3f, 0, -0.2f));
            hasher.actors.push_back(a);
        }
        // Two shapes each: a dumbbell of boxes and a box with a sphere on it.
        for (int i = 0; i < 4; ++i)
        {
            BoxShapeDesc left, right;
            left.dimensions = right.dimensions = Vec3(0.3f, 0.3f, 0.3f);
            left.localPose.t = Vec3(-0.6f, 0, 0);
            right.localPose.t = Vec3(0.6f, 0, 0);
            SphereShapeDesc top;
            top.radius = 0.3f;
            top.localPose.t = Vec3(0, 0.5f, 0);
            BodyDesc body;
            body.mass = 2;
            ActorDesc desc;
            desc.globalPose = At(Vec3(-6 + float(i) * 2.5f, 4, 4));
            desc.body = &body;
            desc.group = uint16_t(i % 3);
            desc.addShape(left);
            // The two arms have different types, so one is cast to the common base. The result is
            // then a reference to the desc itself, not a sliced copy.
            desc.addShape(i % 2 ? static_cast<const ShapeDesc&>(top) : right);
            hasher.actors.push_back(scene->createActor(desc));
        }
        Actor* pusher = AddKinematicBox(Vec3(-8, 0.5f, 0.5f), Vec3(0.5f, 0.5f, 1.5f));
        pusher->setGroup(1);
        hasher.actors.push_back(pusher);
        // Entries 0 and 1 are the floor and the trigger, so entry 5 is the body made with i = 3, a
        // box of the lowest layer. Its shape pair with the floor is to be ignored.
        scene->setShapePairFlags(*hasher.actors[5]->getShapes()[0], *hasher.actors[0]->getShapes()[0], kIgnorePair);
        ASSERT_EQ(ErrorCount(), 0u);

        for (int step = 0; step < 150; ++step)
        {
            // The pusher covers z from -1 to 2, enough for both rows. Its front face reaches x =
            // -3.5, where the first column started, at step 80 and goes on into the pile.
            pusher->moveGlobalPosition(Vec3(-8 + float(step) * 0.05f, 0.5f, 0.5f));
            // Releases entries 14, 23, 32, 41, 50 and 59 at step 40 and 19, 28, 37, 46, 55 and 64
            // at step 90. The start depends on the step, so the second round meets actors that are
            // still there.
            if (step == 40 || step == 90)
                for (size_t i = 10 + size_t(step / 10); i < hasher.actors.size(); i += 9)
                    if (hasher.actors[i] != nullptr && hasher.actors[i] != pusher)
                    {
                        scene->releaseActor(*hasher.actors[i]);
                        // Must follow the release: MixPoses and the second round go by this null,
                        // and the entry keeps its place so that later indices do not shift.
                        hasher.actors[i] = nullptr;
                    }
            if (step == 60)
            {
                // Of 67 entries this is number 64, the third two-shape actor and a dumbbell. It
                // survives the round at step 40 and is released whole only at step 90, so here it
                // loses one box and carries on with the other.
                Actor& twoShapes = *hasher.actors[hasher.actors.size() - 3];
                twoShapes.releaseShape(*twoShapes.getShapes()[0]);
            }
            Step(1);
            hasher.MixPoses();
        }
        EXPECT_EQ(ErrorCount(), 0u);
        // Guards against a scene that has gone quiet: a hash over few records would pin very
        // little.
        EXPECT_GT(hasher.contacts, 1000u);
        EXPECT_GT(hasher.triggers, 20u);
        // The hash covers float bits, so any change in layout, step order or rounding alters it.
        // The message prints the new value and both counts, which helps to tell a lost record from
        // a changed number.
        EXPECT_EQ(hasher.hash, 0x05223248c85138aeull) << std::hex << "hash " << hasher.hash << std::dec << ", " << hasher.contacts
                                     << " contact records, " << hasher.triggers << " trigger records";
    }

    namespace
    {
        // Steps the scene from inside the first report of the marked steps and checks every record.
        struct SteppingReport : UserContactReport
        {
            Scene* scene = nullptr;
            // Set by the test for one step and cleared by the first report that acts on it.
            bool stepInside = false;
            // 0 in the pass of the test's own step and 1 in the pass started from inside a report,
            // which tells the two kinds of record apart.
            int depth = 0;
            int outerAfterInner = 0; // records of an outer pass after its inner step
            bool innerRan = false;
            int records = 0;
            void onContactNotify(ContactPair& pair, uint32_t events) override
            {
                ++records;
                // A record at depth 0 after the inner step would come from a pass whose contact
                // data is already gone; none may arrive.
                if (depth == 0 && innerRan)
                    ++outerAfterInner;
                for (uint32_t i = 0; i < pair.shapePairCount; ++i)
                {
                    const ContactShapePair& sp = pair.shapePairs[i];
                    // A failed ASSERT only returns from this callback. The test goes on, and the
                    // step from inside is then not done for this record.
                    ASSERT_EQ(sp.patchCount, 1u);
                    EXPECT_GT(sp.patches[0].pointCount, 0u);
                    EXPECT_TRUE(std::isfinite(sp.patches[0].normal.x) && std::isfinite(sp.patches[0].normal.y) &&
                                std::isfinite(sp.patches[0].normal.z));
                }
                EXPECT_NE(events, 0u);
                if (stepInside)
                {
                    // Cleared before the inner step, since that step delivers reports to this same
                    // object and each would otherwise step the scene again without end.
                    stepInside = false;
                    ++depth;
                    scene->simulate(0.02f);
                    scene->fetchResults(true);
                    --depth;
                    // Set only once the inner step is over, so from here on any record at depth 0
                    // is one too late.
                    innerRan = true;
                }
            }
        };
    }

    // The manifolds a contact pass listed are gone once a report steps the scene: the pass ends
    // there, and the inner pass's comparison stands.
    TEST_F(KitFixture, AReportThatStepsTheSceneEndsThePassItCameFrom)
    {
        SteppingReport report;
        report.scene = scene;
        scene->setUserContactReport(&report);
        scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
        // Four columns of three boxes with gaps of 0.1 between layers, so touches start over
        // several steps as the boxes settle.
        for (int i = 0; i < 12; ++i)
            AddDynamicBox(Vec3(float(i % 4) * 1.2f, 0.5f + float(i / 4) * 1.1f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* thrown = AddDynamicSphere(Vec3(-3, 0.5f, 0), 0.5f);
        for (int step = 0; step < 40; ++step)
        {
            // Thrown up at step 10, so that a touch ends. Since 10 % 7 is 3, this is also a step
            // with an inner step, and the end falls in a pass that is cut short.
            if (step == 10)
                thrown->setLinearVelocity(Vec3(0, 12, 0));
            // True for steps 3, 10, 17, 24, 31 and 38. The flag innerRan is reset each time, as
            // only records of the same step count as late, while outerAfterInner is kept and must
            // stay 0 throughout.
            report.stepInside = step % 7 == 3;
            report.innerRan = false;
            Step(1);
            EXPECT_EQ(report.outerAfterInner, 0) << "step " << step;
        }
        EXPECT_GT(report.records, 200);
        EXPECT_EQ(ErrorCount(), 0u);
    }

    namespace
    {
        // Releases an actor and a shape from inside the first report of the marked step.
        struct ReleasingReport : UserContactReport
        {
            Scene* scene = nullptr;
            Actor* victim = nullptr;
            Actor* shapeOwner = nullptr;
            Shape* shapeVictim = nullptr;
            bool releaseNow = false;
            // Counts of records that name the victim, of sightings of the released shape with its
            // deleted mark, of deleted marks on other shapes, and of all records.
            int namingVictim = 0, deletedShapeSeen = 0, liveShapeMarked = 0, records = 0;
            void onContactNotify(ContactPair& pair, uint32_t) override
            {
                ++records;
                // Counted before the release below, so a first record that named the victim would
                // show up as one more.
                if (pair.actors[0] == victim || pair.actors[1] == victim)
                    ++namingVictim;
                for (uint32_t i = 0; i < pair.shapePairCount; ++i)
                    for (int side = 0; side < 2; ++side)
                    {
                        const ContactShapePair& sp = pair.shapePairs[i];
                        // True only for records after the release, because shapeVictim is set in
                        // the same call that clears releaseNow. The shape pointer is compared but
                        // not followed.
                        if (sp.shapes[side] == shapeVictim && shapeVictim != nullptr && !releaseNow)
                            deletedShapeSeen += sp.isDeletedShape[side];
                        else if (sp.isDeletedShape[side])
                            ++liveShapeMarked;
                    }
                if (releaseNow)
                {
                    // One-shot: without clearing it the next record would release the same actor
                    // again and take a second shape.
                    releaseNow = false;
                    shapeVictim = shapeOwner->getShapes()[0];
                    scene->releaseActor(*victim);
                    shapeOwner->releaseShape(*shapeVictim);
                }
            }
        };
    }

    // Reports are built before any is delivered: an actor released by a report is not named by
    // the reports after it, nor by the next steps; a released shape comes marked deleted.
    TEST_F(KitFixture, AnActorOrShapeReleasedByAReportLeavesTheRestOfThePassSound)
    {
        ReleasingReport report;
        report.scene = scene;
        scene->setUserContactReport(&report);
        scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
        AddDynamicBox(Vec3(0, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        // Stands on the lower box, so each step in which the two touch names it in a record.
        report.victim = AddDynamicBox(Vec3(0, 1.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        BoxShapeDesc left, right;
        left.dimensions = right.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        // The actor stands at x = 5, so its left shape spans x from 3.9 to 4.9 and the right one
        // from 5.1 to 6.1, with a gap between them.
        left.localPose.t = Vec3(-0.6f, 0, 0);
        right.localPose.t = Vec3(0.6f, 0, 0);
        BodyDesc body;
        body.mass = 2;
        ActorDesc desc;
        desc.globalPose = At(Vec3(5, 0.5f, 0));
        desc.body = &body;
        desc.addShape(left);
        desc.addShape(right);
        report.shapeOwner = scene->createActor(desc);
        // Spans x from 4.0 to 4.8 and so rests on the left shape alone. That shape, the one to be
        // released, is then touched by both this box and the floor.
        AddDynamicBox(Vec3(4.4f, 1.5f, 0), Vec3(0.4f, 0.5f, 0.4f));
        // Lets the stacks come to touch and gives the count of records naming the victim that must
        // not grow after the release.
        Step(5);
        const int before = report.namingVictim;
        EXPECT_GT(before, 0);
        report.releaseNow = true;
        Step(1);
        EXPECT_EQ(report.namingVictim, before) << "the first report (the floor's and the lower box's) released it";
        EXPECT_GE(report.deletedShapeSeen, 2) << "the floor's and the top box's reports of the released shape";
        EXPECT_EQ(report.liveShapeMarked, 0);
        // Further steps must not bring an end of touch for the released actor either.
        Step(3);
        EXPECT_EQ(report.namingVictim, before);
        EXPECT_EQ(ErrorCount(), 0u);
    }

    namespace
    {
        // Releases the actor of the other shape of the next event from inside the first one.
        struct ReleasingTriggerReport : UserTriggerReport
        {
            Scene* scene = nullptr;
            std::vector<Actor*> bodies;
            std::vector<Actor*> released;
            bool releaseNow = false;
            int events = 0, namingReleased = 0;
            void onTrigger(Shape&, Shape& other, TriggerFlag) override
            {
                ++events;
                // Checked before the release below, so an event counts only when its actor was
                // released by an earlier one.
                for (Actor* a : released)
                    namingReleased += &other.getActor() == a;
                if (releaseNow)
                {
                    releaseNow = false;
                    // Takes the first body that is not the one in this event, so its own enter is
                    // still to come in this pass. The list of bodies is left as it is, and the
                    // break keeps it to a single release.
                    for (Actor* a : bodies)
                        if (a != &other.getActor())
                        {
                            released.push_back(a);
                            scene->releaseActor(*a);
                            break;
                        }
                }
            }
        };
    }

    // An actor released by a trigger report is not named by the events of that pass still to come.
    TEST_F(KitFixture, AnActorReleasedByATriggerReportIsNotNamedByTheEventsAfterIt)
    {
        ReleasingTriggerReport report;
        report.scene = scene;
        scene->setUserTriggerReport(&report);
        AddStaticBox(Vec3(0, 0, 0), Vec3(3, 3, 3), 0, kShapeTriggerEnable);
        // The spheres sit at x = -1, 0 and 1 with 0.5 between their surfaces, inside the trigger
        // and not touching. Without gravity they stay there through the steps below.
        for (int i = 0; i < 3; ++i)
        {
            report.bodies.push_back(AddDynamicSphere(Vec3(float(i) - 1, 0, 0), 0.25f));
            report.bodies.back()->raiseBodyFlag(kBodyDisableGravity);
        }
        report.releaseNow = true;
        // A zero step is enough to find all three pairs and deliver them in one pass.
        Step(1, 0);
        EXPECT_EQ(report.events, 2) << "three enters, one of them for the released body";
        EXPECT_EQ(report.namingReleased, 0);
        Step(3);
        EXPECT_EQ(report.namingReleased, 0);
        // Two enters and then two stays in each of three steps make 8; a leave for the released
        // body would make it 9.
        EXPECT_EQ(report.events, 2 + 3 * 2) << "stays of the two left, no leave for the released";
        EXPECT_EQ(ErrorCount(), 0u);
    }

    namespace
    {
        // Takes the contact and trigger reports away from inside their first call.
        struct LeavingReport : UserContactReport, UserTriggerReport
        {
            Scene* scene = nullptr;
            int contacts = 0, triggers = 0;
            void onContactNotify(ContactPair&, uint32_t) override
            {
                ++contacts;
                scene->setUserContactReport(nullptr);
            }
            void onTrigger(Shape&, Shape&, TriggerFlag) override
            {
                ++triggers;
                scene->setUserTriggerReport(nullptr);
            }
        };
    }

    TEST_F(KitFixture, AReportThatTakesItselfAwayGetsNoMoreCallsThatPass)
    {
        LeavingReport report;
        report.scene = scene;
        scene->setUserContactReport(&report);
        scene->setUserTriggerReport(&report);
        scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnTouch);
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
        AddStaticBox(Vec3(0, 1, 0), Vec3(3, 2, 3), 0, kShapeTriggerEnable);
        // All three boxes stand on the floor and inside the trigger, so the first pass has several
        // contact records and several enters due. One of each may arrive, and none in the two
        // steps after it.
        for (int i = 0; i < 3; ++i)
            AddDynamicBox(Vec3(float(i) * 1.5f - 1.5f, 0.5f, 0), Vec3(0.5f, 0.5f, 0.5f));
        Step(3);
        EXPECT_EQ(report.contacts, 1);
        EXPECT_EQ(report.triggers, 1);
        EXPECT_EQ(ErrorCount(), 0u);
    }
}
