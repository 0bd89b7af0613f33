/*
 * Checks ray casts, overlap tests and sweeps against a scene of one static floor and one dynamic
 * box above it. The fixture builds both anew for each test, in different collision groups, so
 * filters by group and by static or dynamic can be told apart by which shape is found. No test
 * here steps the scene, so queries must see shapes as soon as they are created. The expected
 * distances come from the floor's top at y = 0 and the box's extent from 1.5 to 2.5.
 */
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <algorithm>
#include <limits>

namespace PhysicsKitTests
{
    namespace
    {
        struct HitCollector : UserRaycastReport
        {
            bool onHit(const RaycastHit& hit) override
            {
                // The hit is stored as a copy, as the reference is only good for the length of the
                // call. Returning true asks for further hits.
                hits.push_back(hit);
                return true;
            }
            std::vector<RaycastHit> hits;
        };

        struct ShapeCollector : UserEntityReport<Shape*>
        {
            bool onEvent(uint32_t count, Shape** shapes) override
            {
                // Shapes may arrive in several batches, so each one is added behind those already
                // found.
                found.insert(found.end(), shapes, shapes + count);
                return true;
            }
            std::vector<Shape*> found;
        };

        // From y = 10 straight down through the box and then the floor: 7.5 to the box's top and
        // 10 to the floor's.
        const Ray kDown{Vec3(0, 10, 0), Vec3(0, -1, 0)};
    }

    class KitQueryFixture : public KitFixture
    {
    protected:
        void SetUp() override
        {
            // The base has to be set up first, because the lines below already use the scene.
            KitFixture::SetUp();
            scene->setGravity(Vec3());
            // The last argument puts the floor in group 1 and, on the next line, the box in group
            // 3. The masks 1u << 1 and 1u << 3 in the tests select them.
            floor = AddStaticBox(Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20), 1);
            box = AddDynamicBox(Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f), 1, 3);
            // A marker to recognise the shape by; it is only compared and never followed as a
            // pointer.
            box->getShapes()[0]->userData = reinterpret_cast<void*>(0x42);
        }
        Actor* floor = nullptr;
        Actor* box = nullptr;
    };

    TEST_F(KitQueryFixture, ClosestRayGivesEveryHitField)
    {
        RaycastHit hit;
        // Off the centre in x and z, so that the impact point shows the ray's own position and not
        // the middle of the box. The distance is 10 - 2.5 = 7.5.
        Shape* shape = scene->raycastClosestShape(Ray{Vec3(0.25f, 10, 0.1f), Vec3(0, -1, 0)}, kAllShapes, hit);
        ASSERT_EQ(shape, box->getShapes()[0]);
        EXPECT_EQ(hit.shape, shape);
        EXPECT_EQ(hit.shape->userData, reinterpret_cast<void*>(0x42));
        EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
        EXPECT_NEAR(hit.worldImpact.x, 0.25f, 1e-4f);
        EXPECT_NEAR(hit.worldImpact.y, 2.5f, 1e-3f);
        EXPECT_NEAR(hit.worldImpact.z, 0.1f, 1e-4f);
        EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-3f);
        // A box has no triangles to name, so the face and both weights are expected to be zero.
        EXPECT_EQ(hit.faceID, 0u);
        EXPECT_EQ(hit.u, 0.0f);
        EXPECT_EQ(hit.v, 0.0f);
        EXPECT_EQ(hit.materialIndex, 0u);

        // An unlimited ray still hits, measured from the origin.
        EXPECT_EQ(scene->raycastClosestShape(kDown, kAllShapes, hit, 0xffffffff, std::numeric_limits<float>::max()), shape);
        EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    }

    TEST_F(KitQueryFixture, RayMasksChooseGroupsAndStaticOrDynamic)
    {
        struct Case
        {
            ShapesType type;
            uint32_t groups;
            float maxDist;
            int expected; // 0 none, 1 floor, 2 box
        };
        // The type and the group mask must both let a shape through: the last case asks for
        // dynamic shapes in the floor's group and finds none. A mask for group 1 alone makes the
        // ray pass the box and reach the floor, and a length of 7 ends 0.5 short of the box.
        const Case cases[] = {{kAllShapes, ~0u, 100, 2}, {kStaticShapes, ~0u, 100, 1}, {kDynamicShapes, ~0u, 100, 2},
            {kAllShapes, 1u << 1, 100, 1}, {kAllShapes, 1u << 3, 100, 2}, {kAllShapes, 1u << 4, 100, 0}, {kAllShapes, ~0u, 7, 0},
            {kDynamicShapes, 1u << 1, 100, 0}};
        for (const Case& c : cases)
        {
            RaycastHit hit;
            Shape* shape = scene->raycastClosestShape(kDown, c.type, hit, c.groups, c.maxDist);
            Shape* expected = c.expected == 1 ? floor->getShapes()[0] : c.expected == 2 ? box->getShapes()[0] : nullptr;
            EXPECT_EQ(shape, expected) << "type " << c.type << " groups " << c.groups << " distance " << c.maxDist;
            // The yes or no query has to agree with the closest hit for the same filter.
            EXPECT_EQ(scene->raycastAnyShape(kDown, c.type, c.groups, c.maxDist), expected != nullptr);
        }

        // A shape with ray casts off is passed through.
        box->getShapes()[0]->setFlag(kShapeDisableRaycasting, true);
        RaycastHit hit;
        EXPECT_EQ(scene->raycastClosestShape(kDown, kAllShapes, hit), floor->getShapes()[0]);
        EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    }

    TEST_F(KitQueryFixture, AllHitsRayReportsEveryShape)
    {
        HitCollector collector;
        EXPECT_EQ(scene->raycastAllShapes(kDown, collector, kAllShapes), 2u);
        ASSERT_EQ(collector.hits.size(), 2u);
        // Sorted because the order in which the hits are reported is not part of what is checked.
        std::vector<float> distances{collector.hits[0].distance, collector.hits[1].distance};
        std::sort(distances.begin(), distances.end());
        EXPECT_NEAR(distances[0], 7.5f, 1e-3f);
        EXPECT_NEAR(distances[1], 10.0f, 1e-3f);
        collector.hits.clear();
        EXPECT_EQ(scene->raycastAllShapes(kDown, collector, kStaticShapes), 1u);
        EXPECT_EQ(collector.hits[0].shape, floor->getShapes()[0]);
    }

    TEST_F(KitQueryFixture, ShapesByBoxOrSphereAndOverlapTests)
    {
        Shape* found[4] = {};
        Bounds3 bounds;
        // From y = -0.2 to 2 the bounds reach into the floor, whose top is at 0, and into the box,
        // which begins at 1.5.
        bounds.min = Vec3(-1, -0.2f, -1);
        bounds.max = Vec3(1, 2, 1);
        EXPECT_EQ(scene->overlapAABBShapes(bounds, kAllShapes, 4, found, nullptr), 2u);
        EXPECT_EQ(scene->overlapAABBShapes(bounds, kStaticShapes, 4, found, nullptr), 1u);
        EXPECT_EQ(found[0], floor->getShapes()[0]);

        ShapeCollector collector;
        // The sphere's lowest point is 3.2 - 1 = 2.2, inside the box but far above the floor. With
        // no array and a capacity of 0, the shapes go to the collector; the call further down
        // passes neither and uses the count alone.
        EXPECT_EQ(scene->overlapSphereShapes(Sphere{Vec3(0, 3.2f, 0), 1}, kAllShapes, 0, nullptr, &collector), 1u);
        ASSERT_EQ(collector.found.size(), 1u);
        EXPECT_EQ(collector.found[0], box->getShapes()[0]);
        EXPECT_EQ(scene->overlapSphereShapes(Sphere{Vec3(0, 3.2f, 0), 1}, kAllShapes, 0, nullptr, nullptr, 1u << 1), 0u);

        // Exact tests: near the box's corner the bounds overlap but the sphere misses.
        const struct
        {
            Sphere sphere;
            // The corner (0.5, 2.5, 0.5) is 0.4 away from (0.9, 2.9, 0.9) on each axis, about
            // 0.693 in all, so a radius of 0.6 misses and 0.8 touches. The bounds of the smaller
            // sphere still begin at 0.3, inside the box. The first sphere lies wholly within the
            // box and counts as overlapping.
            bool overlaps;
        } spheres[] = {{{Vec3(0, 2, 0), 0.1f}, true}, {{Vec3(0.9f, 2.9f, 0.9f), 0.6f}, false}, {{Vec3(0.9f, 2.9f, 0.9f), 0.8f}, true},
            {{Vec3(0, 5, 0), 1}, false}};
        for (const auto& c : spheres)
            EXPECT_EQ(scene->checkOverlapSphere(c.sphere, kDynamicShapes), c.overlaps);
        EXPECT_TRUE(box->getShapes()[0]->checkOverlapSphere(Sphere{Vec3(0.9f, 2.9f, 0.9f), 0.8f}));
        EXPECT_FALSE(box->getShapes()[0]->checkOverlapSphere(Sphere{Vec3(0.9f, 2.9f, 0.9f), 0.6f}));
        // Both ends are outside the box and only the middle passes through it, so testing the end
        // points would not be enough.
        EXPECT_TRUE(scene->checkOverlapCapsule(Capsule{{Vec3(-3, 2, 0), Vec3(3, 2, 0)}, 0.1f}));
        EXPECT_FALSE(scene->checkOverlapCapsule(Capsule{{Vec3(-3, 4, 0), Vec3(3, 4, 0)}, 0.1f}));
        EXPECT_FALSE(scene->checkOverlapCapsule(Capsule{{Vec3(-3, 2, 0), Vec3(3, 2, 0)}, 0.1f}, kAllShapes, 1u << 1));
    }

    TEST_F(KitQueryFixture, CapsuleAndActorSweepsFindTheirHits)
    {
        SweepQueryHit hits[4];
        // A capsule lying along x, with its lowest side at 5 - 0.25 = 4.75.
        const Capsule capsule{{Vec3(-0.5f, 5, 0), Vec3(0.5f, 5, 0)}, 0.25f};
        ASSERT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepStatics | kSweepDynamics, nullptr, 4, hits, nullptr), 1u);
        EXPECT_EQ(hits[0].hitShape, box->getShapes()[0]);
        // The value t is a fraction of the motion, not a distance: the capsule travels 2.25 of 10
        // units, so t is about 0.225.
        EXPECT_NEAR(hits[0].t * 10, 5 - 0.25f - 2.5f, 1e-2f);
        EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-2f);
        EXPECT_NEAR(hits[0].point.y, 2.5f, 1e-2f);

        // Without kSweepAllHits only the nearest shape is returned. With it both are, though the
        // count never goes beyond the capacity, as the next call with room for one shows.
        EXPECT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepStatics | kSweepDynamics | kSweepAllHits, nullptr, 4, hits, nullptr), 2u);
        EXPECT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepStatics | kSweepDynamics | kSweepAllHits, nullptr, 1, hits, nullptr), 1u);
        EXPECT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepStatics, nullptr, 4, hits, nullptr), 1u);
        EXPECT_EQ(hits[0].hitShape, floor->getShapes()[0]);
        EXPECT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepStatics | kSweepDynamics, nullptr, 4, hits, nullptr, 1u << 4), 0u);

        // The box sweeps its own shapes downwards and meets the floor, not itself.
        ASSERT_EQ(box->linearSweep(Vec3(0, -10, 0), kSweepStatics | kSweepDynamics, reinterpret_cast<void*>(5), 4, hits, nullptr), 1u);
        EXPECT_EQ(hits[0].hitShape, floor->getShapes()[0]);
        EXPECT_EQ(hits[0].sweepShape, box->getShapes()[0]);
        EXPECT_EQ(hits[0].userData, reinterpret_cast<void*>(5));
        // The box's underside is at 1.5, so it meets the floor at t = 0.15. Sweeping upwards finds
        // nothing, which also shows that the box does not hit itself where it starts.
        EXPECT_NEAR(hits[0].t * 10, 1.5f, 1e-2f);
        EXPECT_EQ(box->linearSweep(Vec3(0, 10, 0), kSweepStatics | kSweepDynamics, nullptr, 4, hits, nullptr), 0u);
    }

    TEST_F(KitQueryFixture, OneShapeRayIgnoresEverythingElse)
    {
        Shape* shape = box->getShapes()[0];
        RaycastHit hit;
        // The box's near side is at x = -0.5, which is 4.5 from the origin at x = -5; the limit of
        // 4 further down stops short of it.
        ASSERT_TRUE(shape->raycast(Ray{Vec3(-5, 2, 0), Vec3(1, 0, 0)}, 100, 0, hit, true));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.worldNormal.x, -1.0f, 1e-3f);
        EXPECT_FALSE(shape->raycast(Ray{Vec3(-5, 2, 0), Vec3(1, 0, 0)}, 4, 0, hit, true));
        shape->setFlag(kShapeDisableRaycasting, true);
        // The flag hides a shape from rays cast through the scene, but a ray put to the shape
        // itself still hits.
        EXPECT_TRUE(shape->raycast(Ray{Vec3(-5, 2, 0), Vec3(1, 0, 0)}, 100, 0, hit, true));
        EXPECT_EQ(ErrorCount(), 0u);
        // A ray with a NaN in its origin finds nothing and reports one error. The count is checked
        // to be 0 just before, so the error can only come from this call.
        EXPECT_FALSE(scene->raycastAnyShape(Ray{Vec3(0, std::numeric_limits<float>::quiet_NaN(), 0), Vec3(0, -1, 0)}, kAllShapes));
        EXPECT_EQ(ErrorCount(), 1u);
    }
}
