#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <vector>

namespace PhysicsKitTests
{
    namespace
    {
        // Samples row by row; height(row, column) in sample units, material 3 with the tessellation bit.
        template <class F>
        std::vector<HeightFieldSample> MakeSamples(uint32_t rows, uint32_t columns, F height)
        {
            std::vector<HeightFieldSample> samples(rows * columns);
            for (uint32_t r = 0; r < rows; ++r)
                for (uint32_t c = 0; c < columns; ++c)
                {
                    HeightFieldSample& s = samples[r * columns + c];
                    s.height = int16_t(height(r, c));
                    s.materialIndex0 = 3 | 0x80;
                    s.materialIndex1 = 3;
                }
            return samples;
        }

        HeightFieldDesc Describe(uint32_t rows, uint32_t columns, const std::vector<HeightFieldSample>& samples)
        {
            HeightFieldDesc desc;
            desc.nbRows = rows;
            desc.nbColumns = columns;
            desc.samples = samples.data();
            desc.convexEdgeThreshold = 4;
            return desc;
        }
    }

    class KitHeightFieldFixture : public KitFixture
    {
    protected:
        // A field shape on a static actor at the position.
        HeightFieldShape* AddField(HeightField& field, const Vec3& position, float rowScale, float heightScale, float columnScale)
        {
            HeightFieldShapeDesc shape;
            shape.heightField = &field;
            shape.rowScale = rowScale;
            shape.heightScale = heightScale;
            shape.columnScale = columnScale;
            shape.materialIndexHighBits = 0;
            ActorDesc actor;
            actor.globalPose = At(position);
            actor.addShape(shape);
            Actor* made = scene->createActor(actor);
            return made != nullptr && made->getNbShapes() == 1 ? made->getShapes()[0]->isHeightField() : nullptr;
        }

        float HeightUnder(float x, float z)
        {
            RaycastHit hit;
            if (scene->raycastClosestShape(Ray{Vec3(x, 100, z), Vec3(0, -1, 0)}, kAllShapes, hit) == nullptr)
                return -1000;
            return hit.worldImpact.y;
        }
    };

    // The kit keeps its own copy: the caller's buffer is gone before the queries.
    TEST_F(KitHeightFieldFixture, RaysMeetTheSurfaceWithTheFieldsDiagonalAndOffset)
    {
        HeightField* field = nullptr;
        {
            // One raised corner (row 1, column 0) makes the two diagonals of the cell differ.
            std::vector<HeightFieldSample> samples = MakeSamples(3, 3, [](uint32_t r, uint32_t c) { return r == 1 && c == 0 ? 1000 : 100; });
            field = sdk->createHeightField(Describe(3, 3, samples));
            samples.assign(samples.size(), HeightFieldSample());
        }
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getNbRows(), 3u);
        EXPECT_EQ(field->getSample(1, 0).height, 1000);
        EXPECT_EQ(field->getSample(1, 0).materialIndex0, 0x83);
        HeightFieldShape* shape = AddField(*field, Vec3(10, 5, 20), 2, 0.01f, 4);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(field->getReferenceCount(), 1u);

        // Flat part: 100 units x 0.01 above the actor.
        EXPECT_NEAR(HeightUnder(10 + 3.5f, 20 + 7), 6.0f, 1e-3f);
        // Cell (0, 0) at fractions tr = 0.75 (x), tc = 0.25 (z): tr > tc, so the triangle
        // (0,0)-(1,0)-(1,1): h00 + tr (h10 - h00) + tc (h11 - h10) = 100 + 675 - 225 = 550.
        EXPECT_NEAR(HeightUnder(10 + 1.5f, 20 + 1), 5 + 5.5f, 1e-3f);
        // tr = 0.25, tc = 0.75: the other triangle, h00 + tc (h01 - h00) + tr (h11 - h01) = 100.
        EXPECT_NEAR(HeightUnder(10 + 0.5f, 20 + 3), 6.0f, 1e-3f);
        float height = 0;
        ASSERT_TRUE(shape->getHeightAtShapePoint(1.5f, 1, height));
        EXPECT_NEAR(height, 5.5f, 1e-4f);
        EXPECT_FALSE(shape->getHeightAtShapePoint(4.5f, 1, height));
        // Beside the field nothing is hit.
        EXPECT_EQ(HeightUnder(10 - 0.5f, 21), -1000);
        EXPECT_EQ(ErrorCount(), 0u);
    }

    TEST_F(KitHeightFieldFixture, ModifiedAndReloadedSamplesReachTheShapes)
    {
        std::vector<HeightFieldSample> samples = MakeSamples(4, 4, [](uint32_t, uint32_t) { return 0; });
        HeightField* field = sdk->createHeightField(Describe(4, 4, samples));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(AddField(*field, Vec3(0, 0, 0), 1, 1, 1), nullptr);
        EXPECT_NEAR(HeightUnder(1.5f, 1.5f), 0.0f, 1e-3f);

        // Rows 1-2, columns 1-2 raised to 3, given with a source stride of 3 samples.
        std::vector<HeightFieldSample> block = MakeSamples(2, 3, [](uint32_t, uint32_t) { return 3; });
        EXPECT_TRUE(field->modifySamples(1, 1, 2, 2, block.data(), 3 * sizeof(HeightFieldSample)));
        EXPECT_EQ(field->getSample(2, 2).height, 3);
        EXPECT_EQ(field->getSample(3, 3).height, 0);
        EXPECT_NEAR(HeightUnder(1.5f, 1.5f), 3.0f, 1e-3f);

        // A rectangle reaching past the grid changes nothing.
        const size_t before = ErrorCount();
        EXPECT_FALSE(field->modifySamples(3, 3, 2, 1, block.data(), 3 * sizeof(HeightFieldSample)));
        EXPECT_EQ(ErrorCount(), before + 1);
        EXPECT_EQ(field->getSample(3, 3).height, 0);

        // A reload to another size: the shape follows.
        std::vector<HeightFieldSample> larger = MakeSamples(9, 9, [](uint32_t, uint32_t) { return 7; });
        EXPECT_TRUE(field->loadFromDesc(Describe(9, 9, larger)));
        EXPECT_NEAR(HeightUnder(6.5f, 7.5f), 7.0f, 1e-3f);
    }

    TEST_F(KitHeightFieldFixture, BodiesRestOnAFieldAndOverlapsSeeIt)
    {
        std::vector<HeightFieldSample> samples = MakeSamples(9, 9, [](uint32_t, uint32_t) { return 200; });
        HeightField* field = sdk->createHeightField(Describe(9, 9, samples));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(AddField(*field, Vec3(-4, 0, -4), 1, 0.01f, 1), nullptr);
        Actor* ball = AddDynamicSphere(Vec3(0.3f, 4, 0.2f), 0.5f);
        Step(150);
        EXPECT_NEAR(ball->getGlobalPosition().y, 2.5f, 0.05f);
        EXPECT_TRUE(scene->checkOverlapSphere(Sphere{Vec3(1, 2.1f, 1), 0.2f}, kStaticShapes));
        EXPECT_FALSE(scene->checkOverlapSphere(Sphere{Vec3(1, 2.5f, 1), 0.2f}, kStaticShapes));
    }

    TEST_F(KitHeightFieldFixture, ReleaseIsRefusedWhileAShapeUsesTheField)
    {
        std::vector<HeightFieldSample> samples = MakeSamples(2, 2, [](uint32_t, uint32_t) { return 0; });
        HeightFieldDesc invalid = Describe(1, 2, samples);
        EXPECT_EQ(sdk->createHeightField(invalid), nullptr);
        HeightField* field = sdk->createHeightField(Describe(2, 2, samples));
        ASSERT_NE(field, nullptr);
        HeightFieldShape* shape = AddField(*field, Vec3(0, 0, 0), 1, 1, 1);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(sdk->getNbHeightFields(), 1u);
        EXPECT_FALSE(sdk->releaseHeightField(*field));
        // The refused field is no longer listed; its shape still works until its actor goes.
        EXPECT_EQ(sdk->getNbHeightFields(), 0u);
        EXPECT_NEAR(HeightUnder(0.5f, 0.5f), 0.0f, 1e-3f);
        scene->releaseActor(shape->getActor());

        HeightField* second = sdk->createHeightField(Describe(2, 2, samples));
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(sdk->releaseHeightField(*second));
        EXPECT_EQ(sdk->getNbHeightFields(), 0u);
    }
}

namespace PhysicsKitTests
{
    // One cell's triangles marked with the hole material, each alone: rays and bodies pass
    // through that triangle only; the others report the samples' materials with the high bits.
    TEST_F(KitHeightFieldFixture, HoleTrianglesGiveNoHitsAndNoContacts)
    {
        for (int half = 0; half < 2; ++half)
        {
            std::vector<HeightFieldSample> samples = MakeSamples(5, 5, [](uint32_t, uint32_t) { return 100; });
            HeightFieldSample& cell = samples[1 * 5 + 1];
            (half == 0 ? cell.materialIndex0 : cell.materialIndex1) = uint8_t(9 | (half == 0 ? 0x80 : 0));
            HeightField* field = sdk->createHeightField(Describe(5, 5, samples));
            ASSERT_NE(field, nullptr);
            HeightFieldShapeDesc shape;
            shape.heightField = field;
            shape.rowScale = 2;
            shape.columnScale = 2;
            shape.heightScale = 0.01f;
            shape.holeMaterial = (1 << 7) | 9;
            shape.materialIndexHighBits = 1;
            ActorDesc actor;
            actor.globalPose = At(Vec3(20.0f * half, 0, 0));
            actor.addShape(shape);
            ASSERT_NE(nullptr, scene->createActor(actor));
            const float x0 = 20.0f * half;
            // Cell (1, 1) spans x 2..4 and z 2..4; (r + 1, c)'s triangle lies where x - 2 > z - 2.
            const struct { float x, z; bool hole; } rays[] = {
                { 3.5f, 2.5f, half == 0 }, { 2.5f, 3.5f, half == 1 }, { 1.0f, 1.0f, false }, { 5.0f, 3.0f, false } };
            for (const auto& r : rays)
            {
                RaycastHit hit;
                const Shape* hitShape = scene->raycastClosestShape(Ray{Vec3(x0 + r.x, 10, r.z), Vec3(0, -1, 0)}, kAllShapes, hit);
                EXPECT_EQ(r.hole, hitShape == nullptr) << half << " at " << r.x << ", " << r.z;
                if (hitShape != nullptr)
                    EXPECT_EQ((1u << 7) | 3u, hit.materialIndex);
            }
            // A small ball dropped into the hole falls through; one beside it rests.
            const float hx = half == 0 ? 3.6f : 2.4f, hz = half == 0 ? 2.4f : 3.6f;
            Actor* through = AddDynamicSphere(Vec3(x0 + hx, 2, hz), 0.1f);
            Actor* resting = AddDynamicSphere(Vec3(x0 + 6.5f, 2, 6.5f), 0.1f);
            Step(100);
            EXPECT_LT(through->getGlobalPosition().y, -1.0f) << half;
            EXPECT_NEAR(1.1f, resting->getGlobalPosition().y, 0.05f) << half;
        }
    }

    TEST_F(KitHeightFieldFixture, ASphereRollsDownASlopedField)
    {
        // Heights fall by 100 units (1 m) per row along x.
        std::vector<HeightFieldSample> samples = MakeSamples(9, 9, [](uint32_t r, uint32_t) { return 1000 - 100 * int(r); });
        HeightField* field = sdk->createHeightField(Describe(9, 9, samples));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(AddField(*field, Vec3(0, 0, -4), 2, 0.01f, 1), nullptr);
        Actor* ball = AddDynamicSphere(Vec3(1, 10.2f, 0), 0.5f);
        Step(10);
        const Vec3 early = ball->getGlobalPosition();
        Step(40);
        const Vec3 late = ball->getGlobalPosition();
        EXPECT_GT(late.x, early.x + 1.0f);
        EXPECT_LT(late.y, early.y - 0.5f);
        // On the surface: half a metre per metre down, plus the radius over the slope's normal.
        EXPECT_NEAR(10 - 0.5f * late.x + 0.5f * 1.118f, late.y, 0.1f);
    }
}
