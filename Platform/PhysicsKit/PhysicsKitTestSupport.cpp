/*
 * Provides what the simulation tests stand on: an allocator that counts the SDK's memory blocks
 * and a fixture that owns an SDK with one scene. SetUp creates both, the Add helpers fill
 * descriptors and create actors, and Step advances the scene. TearDown releases the SDK and then
 * expects the count of live blocks to be back at zero.
 */
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace PhysicsKitTests
{
    namespace
    {
        // Blocks carry their size in front, padded to keep the 16-byte alignment.
        const size_t kHeader = 16;
    }

    void* CountingAllocator::malloc(size_t size)
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so header and payload
        // are rounded up: 20 bytes become 36, then 48.
        void* raw = std::aligned_alloc(16, (size + kHeader + 15) & ~size_t(15));
        if (raw == nullptr)
            return nullptr;
        *static_cast<size_t*>(raw) = size;
        ++allocations;
        ++live;
        return static_cast<char*>(raw) + kHeader;
    }

    void* CountingAllocator::realloc(void* memory, size_t size)
    {
        if (memory == nullptr)
            return malloc(size);
        void* fresh = malloc(size);
        // The old size is read from the header, and the copy stops at the smaller of the two
        // sizes. One malloc and one free leave the live count unchanged.
        const size_t old = *reinterpret_cast<size_t*>(static_cast<char*>(memory) - kHeader);
        std::memcpy(fresh, memory, old < size ? old : size);
        free(memory);
        return fresh;
    }

    void CountingAllocator::free(void* memory)
    {
        // Null returns before the counters, as no block was ever counted for it.
        if (memory == nullptr)
            return;
        ++frees;
        --live;
        std::free(static_cast<char*>(memory) - kHeader);
    }

    void KitFixture::SetUp()
    {
        sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &output);
        ASSERT_NE(sdk, nullptr);
        SceneDesc desc;
        desc.gravity = Vec3(0, -9.81f, 0);
        scene = sdk->createScene(desc);
        ASSERT_NE(scene, nullptr);
        scene->setTiming(1.0f, 8, 1);
    }

    void KitFixture::TearDown()
    {
        // TearDown also runs after a failed SetUp, when there may be no SDK. The release has to
        // precede the check, which would otherwise count blocks still in use.
        if (sdk)
            sdk->release();
        EXPECT_EQ(allocator.live, 0) << "blocks left after the SDK was released";
    }

    // No body descriptor is attached, which is what makes the actor static.
    Actor* KitFixture::AddStaticBox(const Vec3& position, const Vec3& halfExtents, uint16_t group, uint32_t shapeFlags)
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = group;
        box.shapeFlags = shapeFlags;
        ActorDesc actor;
        actor.globalPose = At(position);
        actor.addShape(box);
        return scene->createActor(actor);
    }

    Actor* KitFixture::AddBody(const ShapeDesc& shape, const Vec3& position, float mass, uint32_t bodyFlags)
    {
        BodyDesc body;
        body.mass = mass;
        body.flags = bodyFlags;
        ActorDesc actor;
        actor.globalPose = At(position);
        // Points at a local, so the actor must be created before this function returns.
        actor.body = &body;
        actor.addShape(shape);
        return scene->createActor(actor);
    }

    Actor* KitFixture::AddDynamicBox(const Vec3& position, const Vec3& halfExtents, float mass, uint16_t group)
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = group;
        return AddBody(box, position, mass, 0);
    }

    Actor* KitFixture::AddDynamicSphere(const Vec3& position, float radius, float mass)
    {
        SphereShapeDesc sphere;
        sphere.radius = radius;
        return AddBody(sphere, position, mass, 0);
    }

    Actor* KitFixture::AddKinematicBox(const Vec3& position, const Vec3& halfExtents)
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        return AddBody(box, position, 1, kBodyKinematic);
    }

    void KitFixture::Step(int steps, float dt)
    {
        for (int i = 0; i < steps; ++i)
        {
            // A failed ASSERT leaves Step but not the calling test, which carries on with its own
            // checks.
            ASSERT_TRUE(scene->simulate(dt));
            ASSERT_TRUE(scene->fetchResults(true));
        }
    }
}
