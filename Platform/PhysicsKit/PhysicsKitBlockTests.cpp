#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace PhysicsKitTests
{
    TEST_F(KitFixture, APoolsBlocksAreDistinctReusedAndTheirChunksGoBackOnceEmpty)
    {
        const long before = allocator.live;
        BlockPool* pool = KitNew<BlockPool>(1000);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->BlockSize(), 1024u);
        const long withPool = allocator.live;

        // Several chunks' worth, each block filled with its own byte.
        std::vector<char*> blocks;
        std::vector<void*> chunks;
        for (int i = 0; i < 200; ++i)
        {
            void* chunk = nullptr;
            char* block = static_cast<char*>(pool->Alloc(chunk));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << "on a cache line";
            chunks.push_back(chunk);
            memset(block, i & 0xff, 1000);
            blocks.push_back(block);
        }
        const long full = allocator.live;
        EXPECT_GT(full - withPool, 1) << "more than one chunk";
        EXPECT_LT(full - withPool, 40) << "not a block each";
        std::vector<char*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_GE(sorted[i] - sorted[i - 1], 1000) << "blocks overlap";

        // Every other block back, then as many taken again: the freed ones come back, nothing new.
        for (size_t i = 0; i < blocks.size(); i += 2)
            pool->Free(blocks[i], chunks[i]);
        for (size_t i = 1; i < blocks.size(); i += 2)
            for (int b = 0; b < 1000; ++b)
                ASSERT_EQ(blocks[i][b], char(i & 0xff)) << "a free touched a live block";
        std::vector<char*> again;
        std::vector<void*> againChunks;
        for (size_t i = 0; i < blocks.size(); i += 2)
        {
            void* chunk = nullptr;
            again.push_back(static_cast<char*>(pool->Alloc(chunk)));
            againChunks.push_back(chunk);
            // Each block comes back with the chunk it came from.
            const size_t was = size_t(std::find(blocks.begin(), blocks.end(), again.back()) - blocks.begin());
            ASSERT_LT(was, blocks.size());
            EXPECT_EQ(chunk, chunks[was]);
        }
        EXPECT_EQ(allocator.live, full);
        std::vector<char*> freed;
        for (size_t i = 0; i < blocks.size(); i += 2)
            freed.push_back(blocks[i]);
        std::vector<char*> taken = again;
        std::sort(freed.begin(), freed.end());
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, freed);

        // All back: a few empty chunks stay for the next blocks, the rest went back.
        for (size_t i = 0; i < again.size(); ++i)
            pool->Free(again[i], againChunks[i]);
        for (size_t i = 1; i < blocks.size(); i += 2)
            pool->Free(blocks[i], chunks[i]);
        const long kept = allocator.live - withPool;
        EXPECT_GE(kept, 1);
        EXPECT_LE(kept, 3);
        EXPECT_LT(kept, full - withPool);
        void* nextChunk = nullptr;
        void* next = pool->Alloc(nextChunk);
        EXPECT_EQ(allocator.live - withPool, kept);
        pool->Free(next, nextChunk);
        // Taking and giving back blocks over a chunk's edge never makes or frees a chunk.
        std::vector<std::pair<void*, void*>> edge;
        for (int round = 0; round < 50; ++round)
        {
            for (int i = 0; i < 40; ++i)
            {
                void* chunk = nullptr;
                void* block = pool->Alloc(chunk);
                edge.push_back({block, chunk});
            }
            for (auto& taken : edge)
                pool->Free(taken.first, taken.second);
            edge.clear();
            ASSERT_EQ(allocator.live - withPool, kept) << round;
        }
        pool->Free(nullptr, nullptr);
        KitDelete(pool);
        EXPECT_EQ(allocator.live, before);
    }

    // The first shape of an actor, its shell and its Bullet shape live in the actor's block; a
    // rebuilt Bullet shape goes elsewhere while the block's room is taken.
    TEST_F(KitFixture, AnActorsFirstShapeStaysSoundThroughRebuildsReleasesAndLaterShapes)
    {
        BoxShapeDesc box;
        box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        SphereShapeDesc sphere;
        sphere.radius = 0.25f;
        sphere.localPose.t = Vec3(0, 0, 3);
        ActorDesc desc;
        desc.globalPose.t = Vec3(0, 1, 0);
        desc.addShape(box);
        desc.addShape(sphere);
        Actor* actor = scene->createActor(desc);
        ASSERT_NE(actor, nullptr);
        BoxShape* first = actor->getShapes()[0]->isBox();
        ASSERT_NE(first, nullptr);

        const auto hitDistance = [&](float x, float z) {
            RaycastHit hit;
            Shape* shape = scene->raycastClosestShape(Ray{Vec3(x, 10, z), Vec3(0, -1, 0)}, kAllShapes, hit);
            return shape != nullptr ? hit.distance : -1.0f;
        };
        EXPECT_FLOAT_EQ(hitDistance(0, 0), 8.5f);
        // Built outside the room (still in use), then back into it, then outside again.
        const float heights[] = {1.0f, 2.0f, 0.25f};
        for (float height : heights)
        {
            first->setDimensions(Vec3(0.5f, height, 0.5f));
            EXPECT_EQ(first->getDimensions(), Vec3(0.5f, height, 0.5f));
            EXPECT_FLOAT_EQ(hitDistance(0, 0), 9.0f - height);
            Bounds3 bounds;
            first->getWorldBounds(bounds);
            EXPECT_NEAR(bounds.max.y, 1.0f + height, 1e-4f);
        }
        EXPECT_FLOAT_EQ(hitDistance(0, 3), 8.75f);

        // The first shape goes, a later one comes: the actor, its other shapes and queries are sound.
        actor->releaseShape(*first);
        EXPECT_TRUE(first->isReleased());
        EXPECT_EQ(actor->getNbShapes(), 1u);
        EXPECT_FLOAT_EQ(hitDistance(0, 0), -1.0f);
        BoxShapeDesc later;
        later.dimensions = Vec3(1, 1, 1);
        later.localPose.t = Vec3(5, 0, 0);
        Shape* added = actor->createShape(later);
        ASSERT_NE(added, nullptr);
        EXPECT_FLOAT_EQ(hitDistance(5, 0), 8.0f);
        EXPECT_FLOAT_EQ(hitDistance(0, 3), 8.75f);
        const size_t errors = ErrorCount();
        first->setGroup(2);
        EXPECT_EQ(ErrorCount(), errors + 1);

        // A body with a capsule first, falling onto the static actor's later box.
        CapsuleShapeDesc capsule;
        capsule.radius = 0.3f;
        capsule.height = 0.5f;
        BodyDesc body;
        body.mass = 2;
        ActorDesc moving;
        moving.body = &body;
        moving.globalPose.t = Vec3(5, 4, 0);
        moving.addShape(capsule);
        Actor* faller = scene->createActor(moving);
        ASSERT_NE(faller, nullptr);
        EXPECT_EQ(faller->getMass(), 2.0f);
        Step(100);
        EXPECT_NEAR(faller->getGlobalPosition().y, 2.0f + 0.55f, 0.1f);
        scene->releaseActor(*actor);
        scene->releaseActor(*faller);
        EXPECT_EQ(ErrorCount(), errors + 1);
    }

    TEST_F(KitFixture, ABodyWhoseLaterShapeIsRefusedLeavesNothingBehind)
    {
        std::vector<HeightFieldSample> samples(4);
        HeightFieldDesc fieldDesc;
        fieldDesc.nbRows = 2;
        fieldDesc.nbColumns = 2;
        fieldDesc.samples = samples.data();
        HeightField* field = sdk->createHeightField(fieldDesc);
        ASSERT_NE(field, nullptr);
        const long before = allocator.live;
        BoxShapeDesc box;
        HeightFieldShapeDesc fieldShape; // refused on a dynamic body
        fieldShape.heightField = field;
        BodyDesc body;
        body.mass = 1;
        ActorDesc desc;
        desc.body = &body;
        desc.addShape(box);
        desc.addShape(fieldShape);
        EXPECT_EQ(scene->createActor(desc), nullptr);
        EXPECT_EQ(scene->getNbActors(), 0u);
        ASSERT_EQ(ErrorCount(), 1u);
        EXPECT_EQ(output.errors[0].message, "createShape: a height field cannot move with a dynamic body");
        // What is still held is the bodies' pool and its one chunk, given back with the scene.
        EXPECT_EQ(allocator.live - before, 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(scene->createActor(desc), nullptr);
        EXPECT_EQ(allocator.live - before, 2);
        EXPECT_EQ(field->getReferenceCount(), 0u);
    }

    // Many actors of every kind made and released in a scrambled order, over several chunks of
    // each pool: every live actor still answers for its own place, and no released one does.
    TEST_F(KitFixture, ActorsReleasedInAnyOrderLeaveTheOthersWhereTheyAre)
    {
        struct Made
        {
            Actor* actor;
            float x;
        };
        std::vector<Made> live;
        float nextX = 0;
        uint32_t seed = 12345;
        const auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        const auto make = [&]() {
            const float x = nextX;
            nextX += 3;
            Actor* actor = nullptr;
            switch (next() % 4)
            {
                case 0:
                    actor = AddStaticBox(Vec3(x, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
                    break;
                case 1:
                    actor = AddKinematicBox(Vec3(x, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
                    break;
                case 2:
                {
                    // No shape at first: a block without the shape's rooms, its shape apart.
                    ActorDesc desc;
                    desc.globalPose = At(Vec3(x, 0, 0));
                    actor = scene->createActor(desc);
                    SphereShapeDesc sphere;
                    sphere.radius = 0.5f;
                    if (actor != nullptr)
                        actor->createShape(sphere);
                    break;
                }
                default:
                {
                    CapsuleShapeDesc capsule;
                    capsule.radius = 0.5f;
                    capsule.height = 0.2f;
                    actor = AddBody(capsule, Vec3(x, 0, 0), 1, kBodyKinematic);
                    break;
                }
            }
            ASSERT_NE(actor, nullptr);
            live.push_back({actor, x});
        };
        for (int i = 0; i < 300; ++i)
            make();
        for (int round = 0; round < 4; ++round)
        {
            for (int i = 0; i < 60; ++i)
            {
                const size_t at = next() % live.size();
                scene->releaseActor(*live[at].actor);
                live[at] = live.back();
                live.pop_back();
                if (i % 3 == 0)
                    make();
            }
            Step(1);
            ASSERT_EQ(scene->getNbActors(), uint32_t(live.size()));
            for (const Made& m : live)
            {
                RaycastHit hit;
                Shape* shape = scene->raycastClosestShape(Ray{Vec3(m.x, 10, 0), Vec3(0, -1, 0)}, kAllShapes, hit);
                ASSERT_NE(shape, nullptr) << m.x;
                EXPECT_EQ(&shape->getActor(), m.actor) << m.x;
            }
        }
        RaycastHit hit;
        size_t empty = 0;
        for (float x = 0; x < nextX; x += 3)
            empty += scene->raycastClosestShape(Ray{Vec3(x, 10, 0), Vec3(0, -1, 0)}, kAllShapes, hit) == nullptr;
        EXPECT_EQ(empty, size_t(nextX / 3) - live.size());
        EXPECT_EQ(ErrorCount(), 0u);
    }
}
