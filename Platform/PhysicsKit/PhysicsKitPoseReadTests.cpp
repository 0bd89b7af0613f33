/*
 * Checks that an actor's orientation read gives, bit for bit, what its two Bullet bases give at
 * that moment, and that its pose stamp moves when the pose does. Both tables of changes run in
 * order on one body, so every entry starts from the state the entry before it left. The helpers
 * compute the expected rotation independently and compare raw bits, because a tolerance would hide
 * a slightly outdated rotation.
 */
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace PhysicsKitTests
{
    namespace
    {
        // The rotation computed afresh from the two bases, as the read did before it kept one.
        Quat RotationFromBases(const Actor& actor)
        {
            // Bullet's object transform is that of the mass frame, which is the actor's pose times
            // the mass frame's local pose. Multiplying by the inverse on the right takes the local
            // part off again. The order of the product and the conversion to a quaternion must
            // match the kit's read, or rounding would change the last bits.
            const ActorImpl& impl = *actor.impl();
            btQuaternion q;
            (impl.object->getWorldTransform().getBasis() * impl.massLocalInverse.getBasis()).getRotation(q);
            return Quat(q.x(), q.y(), q.z(), q.w());
        }

        bool SameBits(const Quat& a, const Quat& b)
        {
            // Comparing with == would take 0.0f and -0.0f as equal and a NaN as different from
            // itself; memcmp does neither. Copying into arrays first keeps the result free of the
            // layout of Quat.
            const float av[4] = { a.x, a.y, a.z, a.w };
            const float bv[4] = { b.x, b.y, b.z, b.w };
            return std::memcmp(av, bv, sizeof(av)) == 0;
        }

        Mat33 Basis(float a, float b, float c, float d, float e, float f, float g, float h, float i)
        {
            // Copies the nine values in the order the matrix stores them. The matrices passed in
            // by these tests are symmetric, so it makes no difference whether that order is by
            // rows or by columns.
            Mat33 m;
            const float v[9] = { a, b, c, d, e, f, g, h, i };
            std::memcpy(m.m, v, sizeof(v));
            return m;
        }
    }

    // Every change of either basis, through the kit or behind it, gives the rotation the bases
    // give now; reading twice in a row gives the same bits.
    TEST_F(KitFixture, TheOrientationReadAgreesWithTheBasesItComesFrom)
    {
        Actor* body = AddDynamicBox(Vec3(0, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        // A spin about all three axes makes the steps turn the body, so that a rotation left over
        // from an earlier read would show.
        body->setAngularVelocity(Vec3(0.3f, 1.0f, -0.2f));
        // A quaternion with this value in one axis and in w has length 1 and is a quarter turn
        // about that axis.
        const float kHalf = std::sqrt(0.5f);
        struct Change
        {
            const char* what;
            std::function<void()> apply;
        };
        // The order matters. Setting the same orientation twice checks a write that changes
        // nothing, and the basis with negative zeros is followed by one that compares equal as
        // floats but differs in bits. The two writes behind the kit come before the mass frame is
        // set back, so that change starts from values the actor's setters never saw.
        const Change changes[] = {
            { "nothing", [] {} },
            { "one step", [this] { Step(1); } },
            { "ten steps", [this] { Step(10); } },
            { "a new orientation", [&] { body->setGlobalOrientationQuat(Quat(0, kHalf, 0, kHalf)); } },
            { "the same orientation again", [&] { body->setGlobalOrientationQuat(Quat(0, kHalf, 0, kHalf)); } },
            { "a new pose", [&] { body->setGlobalPose(Mat34(Mat33::FromQuat(Quat(kHalf, 0, 0, kHalf)), Vec3(1, 2, 3))); } },
            { "only the position", [&] { body->setGlobalPosition(Vec3(4, 5, 6)); } },
            { "a basis with negative zeros", [&] { body->setGlobalOrientation(Basis(1, -0.0f, 0, -0.0f, 1, -0.0f, 0, -0.0f, 1)); } },
            { "the same basis with positive zeros", [&] { body->setGlobalOrientation(Basis(1, 0, 0, 0, 1, 0, 0, 0, 1)); } },
            { "a turned mass frame", [&] { body->setCMassOffsetLocalOrientation(Mat33::FromQuat(Quat(0, 0, kHalf, kHalf))); } },
            { "the world transform written behind the kit", [&] {
                 // Goes straight to the Bullet object, so no setter of the actor gets a chance to
                 // mark a kept rotation as outdated. The quaternion is of unit length: 0.01 + 0.04
                 // + 0.09 + 0.86 = 1.
                 btTransform t = body->impl()->object->getWorldTransform();
                 t.setRotation(btQuaternion(0.1f, 0.2f, 0.3f, 0.927362f));
                 body->impl()->object->setWorldTransform(t);
             } },
            { "the mass frame written behind the kit", [&] {
                 // Changes the other basis in the same way, also with a unit quaternion, as 0.36 +
                 // 0.64 = 1.
                 body->impl()->SetMassLocalPose(btTransform(btQuaternion(0, 0.6f, 0, 0.8f)));
             } },
            { "the mass frame set back", [&] { body->setCMassOffsetLocalOrientation(Mat33::FromQuat(Quat(0, 0, 0, 1))); } },
            { "steps after all that", [this] { Step(5); } },
        };
        for (const Change& change : changes)
        {
            change.apply();
            // The first read after a change has to notice it; the second has nothing new to notice
            // and must repeat the first.
            const Quat first = body->getGlobalOrientationQuat();
            const Quat again = body->getGlobalOrientationQuat();
            EXPECT_TRUE(SameBits(first, RotationFromBases(*body))) << change.what;
            EXPECT_TRUE(SameBits(again, first)) << change.what;
        }
        EXPECT_EQ(0u, ErrorCount());
    }

    // Two actors never answer with each other's rotation.
    TEST_F(KitFixture, EachActorKeepsItsOwnOrientationRead)
    {
        Actor* a = AddDynamicBox(Vec3(0, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        Actor* b = AddDynamicBox(Vec3(3, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        // Different axes and speeds make the two rotations part from the first step on.
        a->setAngularVelocity(Vec3(0, 2, 0));
        b->setAngularVelocity(Vec3(1, 0, 0));
        for (int i = 0; i < 20; ++i)
        {
            Step(1);
            // Both actors are read before either is checked, so a rotation shared between them
            // would be caught by the comparisons with their own bases.
            const Quat qa = a->getGlobalOrientationQuat();
            const Quat qb = b->getGlobalOrientationQuat();
            EXPECT_TRUE(SameBits(qa, RotationFromBases(*a))) << i;
            EXPECT_TRUE(SameBits(qb, RotationFromBases(*b))) << i;
            // Without this the test would also pass if both bodies had simply stayed at the same
            // rotation.
            EXPECT_FALSE(SameBits(qa, qb)) << i;
        }
    }

    // The stamp moves with every change of the pose made through the kit (and only then), to a
    // value no actor had before.
    TEST_F(KitFixture, ThePoseStampMovesWithEveryPoseChange)
    {
        Actor* body = AddDynamicBox(Vec3(0, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        const float kHalf = std::sqrt(0.5f);
        struct Change
        {
            const char* what;
            std::function<void()> apply;
            // Whether the change must raise the stamp; if false, the stamp must stay exactly as it
            // was.
            bool moves;
        };
        // A new velocity alone leaves the stamp, as the body has not moved yet; the step after it
        // does move it. Turning the mass frame counts as a change of pose too.
        const Change changes[] = {
            { "a read of the pose", [&] { body->getGlobalPosition(); body->getGlobalOrientationQuat(); }, false },
            { "a new velocity", [&] { body->setLinearVelocity(Vec3(1, 0, 0)); }, false },
            { "one step", [this] { Step(1); }, true },
            { "a new orientation", [&] { body->setGlobalOrientationQuat(Quat(0, kHalf, 0, kHalf)); }, true },
            { "a new pose", [&] { body->setGlobalPose(Mat34(Mat33::FromQuat(Quat(kHalf, 0, 0, kHalf)), Vec3(1, 2, 3))); }, true },
            { "only the position", [&] { body->setGlobalPosition(Vec3(4, 5, 6)); }, true },
            { "a basis", [&] { body->setGlobalOrientation(Basis(1, 0, 0, 0, 1, 0, 0, 0, 1)); }, true },
            { "a turned mass frame", [&] { body->setCMassOffsetLocalOrientation(Mat33::FromQuat(Quat(0, 0, kHalf, kHalf))); }, true },
        };
        uint64_t before = body->getPoseStamp();
        EXPECT_NE(0u, before);
        for (const Change& change : changes)
        {
            change.apply();
            const uint64_t after = body->getPoseStamp();
            if (change.moves)
                EXPECT_GT(after, before) << change.what;
            else
                EXPECT_EQ(after, before) << change.what;
            // Each entry is measured against the one before it, so a single missed change cannot
            // hide behind an earlier rise.
            before = after;
        }
        // The body's stamp has risen several times by now. A counter of its own for each actor
        // would start the new one lower, so the stamps have to come from one sequence shared by
        // the actors.
        Actor* other = AddDynamicBox(Vec3(3, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        EXPECT_GT(other->getPoseStamp(), body->getPoseStamp()) << "a new actor's stamp is one no pose had";
        EXPECT_EQ(0u, ErrorCount());
    }
}
