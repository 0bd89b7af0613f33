/*
 * Checks a capsule controller against boxes: which descriptions are refused, where a walk ends,
 * what flags and hits it gives, and how a step and a steep ramp are treated. The fixture adds to
 * KitFixture's scene a manager that draws on a counting allocator and a ground box whose top is at
 * y = 0. Tests make capsules with NewController and drive them with Walk, which can also count one
 * shape's hits per move. TearDown releases the manager and then expects every counted block to be
 * back.
 */
#include "Platform/PhysicsKit/Controller.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <cstdlib>

namespace PhysicsKitTests
{
    namespace
    {
        struct MallocAllocator : UserAllocator
        {
            // The unqualified call reaches the member malloc below, not the C function, so debug
            // allocations are counted too and match the decrement in free.
            void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
            void* malloc(size_t size) override { ++live; return std::malloc(size); }
            // A null block makes this a fresh allocation, so live grows by one; resizing an
            // existing block leaves the count alone.
            void* realloc(void* memory, size_t size) override { live += memory == nullptr; return std::realloc(memory, size); }
            void free(void* memory) override { live -= memory != nullptr; std::free(memory); }
            long live = 0;
        };

        struct HitRecorder : UserControllerHitReport
        {
            ControllerAction onShapeHit(const ControllerShapeHit& hit) override
            {
                hits.push_back(hit);
                return kActionNone;
            }
            ControllerAction onControllerHit(const ControllersHit&) override { return kActionNone; }
            std::vector<ControllerShapeHit> hits;
        };

        class ControllerFixture : public KitFixture
        {
        protected:
            void SetUp() override
            {
                KitFixture::SetUp();
                manager = CreateControllerManager(&memory);
                ground = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
            }
            void TearDown() override
            {
                // No test releases its controllers, so the manager has to go before the count is
                // read.
                ReleaseControllerManager(*manager);
                EXPECT_EQ(0, memory.live);
                KitFixture::TearDown();
            }
            // A capsule 2 high standing on the ground at x.
            Controller* NewController(float x, HitRecorder* report = nullptr)
            {
                CapsuleControllerDesc desc;
                // The centre sits at half the total height plus the skin: 1.4 / 2 + 0.3 = 1.0, and
                // 0.08 on top.
                desc.position = ExtendedVec3(x, 1.0 + 0.08, 0);
                desc.radius = 0.3f;
                desc.height = 1.4f;
                desc.skinWidth = 0.08f;
                desc.stepOffset = 0.3f;
                // The limit is the cosine of the angle, here cos 45 degrees, about 0.707.
                desc.slopeLimit = std::cos(45.0f / 360 * 2 * 3.1415927f);
                desc.climbingMode = kClimbingConstrained;
                desc.callback = report;
                return manager->createController(scene, desc);
            }
            // Walks along +x with gravity for a number of frames.
            uint32_t Walk(Controller& controller, int frames, uint32_t groups = 0xffffffffu, HitRecorder* report = nullptr,
                Shape* counted = nullptr, int* mostPerMove = nullptr)
            {
                uint32_t flags = 0;
                for (int i = 0; i < frames; ++i)
                {
                    // Hits pile up in the recorder over all moves, so the size before a move marks
                    // where its own hits begin. The report must be the one the controller was
                    // created with.
                    const size_t before = report != nullptr ? report->hits.size() : 0;
                    // Each frame asks for 0.04 forward and 0.04 down, so 100 frames cover 4 units
                    // on open ground.
                    controller.move(Vec3(2.0f * 0.02f, -0.04f, 0), groups, 0.0f, flags);
                    int count = 0;
                    for (size_t h = before; report != nullptr && h < report->hits.size(); ++h)
                        count += report->hits[h].shape == counted;
                    if (mostPerMove != nullptr)
                        *mostPerMove = std::max(*mostPerMove, count);
                }
                return flags;
            }

            MallocAllocator memory;
            ControllerManager* manager = nullptr;
            Actor* ground = nullptr;
        };
    }

    TEST_F(ControllerFixture, RefusedDescriptionsGiveNoController)
    {
        CapsuleControllerDesc desc;
        desc.radius = 0.5f;
        desc.height = 1;
        // Each row spoils one value: a negative step offset, a negative skin, a slope cosine of
        // -1, a zero radius.
        const struct { float step, skin, slope, radius; } cases[] = { { -0.1f, 0.1f, 0.5f, 0.5f }, { 0.3f, -0.01f, 0.5f, 0.5f },
            { 0.3f, 0.1f, -1, 0.5f }, { 0.3f, 0.1f, 0.5f, 0 } };
        for (const auto& c : cases)
        {
            desc.stepOffset = c.step;
            desc.skinWidth = c.skin;
            desc.slopeLimit = c.slope;
            desc.radius = c.radius;
            EXPECT_EQ(nullptr, manager->createController(scene, desc));
        }
        EXPECT_EQ(0u, manager->getNbControllers());
        EXPECT_EQ(0u, ErrorCount());
    }

    TEST_F(ControllerFixture, StandsOnTheGroundAndIsStoppedByAWallWithOneHitPerShape)
    {
        HitRecorder report;
        Controller* controller = NewController(0, &report);
        ASSERT_NE(nullptr, controller);
        ASSERT_NE(nullptr, controller->getActor());
        EXPECT_TRUE(controller->getActor()->readBodyFlag(kBodyKinematic));
        uint32_t flags = 0;
        // The capsule already stands at its skin distance, so the 0.5 downward is blocked at once
        // and the centre stays at 1.08.
        controller->move(Vec3(0, -0.5f, 0), 0xffffffffu, 0, flags);
        EXPECT_EQ(uint32_t(kCollisionDown), flags);
        EXPECT_NEAR(1.08, controller->getPosition().y, 0.01);
        ASSERT_EQ(1u, report.hits.size());
        EXPECT_EQ(ground->getShapes()[0], report.hits[0].shape);
        EXPECT_NEAR(1.0f, report.hits[0].worldNormal.y, 1e-3f);
        EXPECT_NEAR(-1.0f, report.hits[0].dir.y, 1e-3f);

        // A wall: the move stops at the skin, sideways flag, one hit for the wall.
        Actor* wall = AddStaticBox(Vec3(2, 1, 0), Vec3(0.5f, 1, 5));
        report.hits.clear();
        int mostPerMove = 0;
        // The wall's near face is at 2 - 0.5 = 1.5, so the centre stops at 1.12 after about 28
        // frames and the remaining ones push against the wall.
        flags = Walk(*controller, 100, 0xffffffffu, &report, wall->getShapes()[0], &mostPerMove);
        EXPECT_TRUE(flags & kCollisionSides);
        EXPECT_TRUE(flags & kCollisionDown);
        EXPECT_NEAR(1.5 - 0.3 - 0.08, controller->getPosition().x, 0.01);
        EXPECT_NEAR(1.08, controller->getPosition().y, 0.01);
        EXPECT_EQ(1, mostPerMove) << "one report per shape and move";

        // Groups not active are walked through.
        wall->getShapes()[0]->setGroup(5);
        // The mask clears only bit 5, the wall's new group. From x = 1.12, 50 frames add 2 units,
        // which ends near 3.12, past the far face at 2.5.
        Walk(*controller, 50, ~(1u << 5));
        EXPECT_GT(controller->getPosition().x, 2.5);
        // The actor follows the controller.
        EXPECT_NEAR(float(controller->getPosition().x), controller->getActor()->getGlobalPosition().x, 1e-4f);
    }

    TEST_F(ControllerFixture, ClimbsAStepOfItsOffsetAndIsRefusedBySixtyDegrees)
    {
        // A 0.3 step: climbed.
        AddStaticBox(Vec3(3, 0.15f, 0), Vec3(1, 0.15f, 5));
        Controller* climber = NewController(0);
        // The step's top is at 0.3, equal to stepOffset, and its front at x = 2, so the walk ends
        // on it with the centre raised from 1.08 to 1.38.
        Walk(*climber, 100);
        EXPECT_GT(climber->getPosition().x, 2.5);
        EXPECT_NEAR(1.38, climber->getPosition().y, 0.03);

        // A 60 degree ramp: the controller stays at its foot.
        BoxShapeDesc ramp;
        ramp.dimensions = Vec3(2, 0.05f, 5);
        ActorDesc rampActor;
        const float angle = 60.0f / 360 * 2 * 3.1415927f;
        rampActor.globalPose.M = Mat33::FromQuat(Quat(0, 0, std::sin(angle / 2), std::cos(angle / 2)));
        // The ramp's low end lies at x = 4 - 2 cos 60 = 3 and y = 1.7 - 2 sin 60, about -0.03, so
        // its foot is sunk slightly into the ground.
        rampActor.globalPose.t = Vec3(3 + 1, 1.7f, 20);
        rampActor.addShape(ramp);
        ASSERT_NE(nullptr, scene->createActor(rampActor));
        Controller* refused = NewController(0);
        refused->setPosition(ExtendedVec3(0, 1.08, 20));
        Walk(*refused, 150);
        EXPECT_LT(refused->getPosition().y, 1.08 + 0.05);
        // With the bounds around it, this shows the capsule reached the foot near x = 3 and went
        // no further, though 150 frames ask for 6 units.
        EXPECT_LT(refused->getPosition().x, 3.3);
        EXPECT_GT(refused->getPosition().x, 2.0);
    }
}
