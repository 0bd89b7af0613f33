// max_len: 4096
// A cooked mesh stream (the first byte picks convex with bit 0, a cloth mesh with bit 1, the rest
// is the stream) made into a kit mesh; a mesh that reads back becomes a static shape that a ray
// and a falling sphere meet, or a tearable cloth stepped over a floor, then everything is
// released. Counts, indices, points and the hash may be anything.
#include <cstdlib>
#include <vector>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"
#include "fuzz/FuzzSupport.h"

namespace
{
    // Holds no state, so the single static instance can serve the SDK made for each input.
    class PlainAllocator : public PhysicsKit::UserAllocator
    {
    public:
        // The unqualified call finds the member malloc below, not the C function, so debug
        // allocations get the same 16-byte alignment.
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up:
        // 20 becomes 32, and 32 stays 32.
        void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        // Null tells the kit that the block could not be resized.
        void* realloc(void*, size_t) override { return nullptr; }
        // The std:: is needed: a bare free would name this member and recurse without end.
        void free(void* memory) override { std::free(memory); }
    };

    // Reported errors are dropped, because a refused stream is an ordinary result here, but a
    // failed kit assertion aborts so that the fuzzer records the input as a crash.
    class QuietOutput : public PhysicsKit::UserOutputStream
    {
    public:
        void reportError(PhysicsKit::ErrorCode, const char*, const char*, int) override {}
        PhysicsKit::AssertResponse reportAssertViolation(const char*, const char*, int) override
        {
            abort();
        }
        void print(const char*) override {}
    };

    PlainAllocator s_Allocator;
    QuietOutput s_Output;

    // The convex flag must tell the mesh's real kind, since it selects which of the two
    // descriptors, each holding the same pointer cast to a different type, reaches the actor.
    void Exercise(PhysicsKit::PhysicsSDK& sdk, PhysicsKit::CookedMesh& mesh, bool convex)
    {
        PhysicsKit::SceneDesc sceneDesc;
        sceneDesc.gravity = PhysicsKit::Vec3(0, -9.81f, 0);
        PhysicsKit::Scene* scene = sdk.createScene(sceneDesc);
        if (scene == nullptr)
            return;
        PhysicsKit::ConvexShapeDesc hull;
        hull.meshData = static_cast<PhysicsKit::ConvexMesh*>(&mesh);
        PhysicsKit::TriangleMeshShapeDesc triangles;
        triangles.meshData = static_cast<PhysicsKit::TriangleMesh*>(&mesh);
        PhysicsKit::ActorDesc actor;
        // The cast to the shared base gives both arms of the conditional one type and binds by
        // reference, so neither descriptor is sliced.
        actor.addShape(convex ? static_cast<const PhysicsKit::ShapeDesc&>(hull) : triangles);
        if (PhysicsKit::Actor* made = scene->createActor(actor))
        {
            const PhysicsKit::Bounds3 bounds = mesh.getBounds();
            PhysicsKit::Ray ray;
            // The ray starts one unit above the middle of the bounds' top and points straight
            // down: bounds from (0, 0, 0) to (2, 4, 2) give the origin (1, 5, 1).
            ray.orig = PhysicsKit::Vec3((bounds.min.x + bounds.max.x) * 0.5f, bounds.max.y + 1, (bounds.min.z + bounds.max.z) * 0.5f);
            ray.dir = PhysicsKit::Vec3(0, -1, 0);
            PhysicsKit::RaycastHit hit;
            if (made->getNbShapes() > 0)
                made->getShapes()[0]->raycast(ray, 1e4f, 0xffffffffu, hit, false);
            PhysicsKit::SphereShapeDesc sphere;
            sphere.radius = 0.5f;
            PhysicsKit::BodyDesc body;
            body.mass = 1;
            PhysicsKit::ActorDesc ball;
            ball.globalPose.t = ray.orig;
            // Only the ball is given a body; the mesh's actor has none, which keeps it static
            // while the ball can fall.
            ball.body = &body;
            ball.addShape(sphere);
            scene->createActor(ball);
            for (int i = 0; i < 2; ++i)
                if (scene->simulate(0.02f))
                    scene->fetchResults(true);
        }
        // Reached whether or not the mesh's actor could be made, so the scene is gone before the
        // caller releases the SDK.
        sdk.releaseScene(*scene);
    }
}

namespace
{
    // A tearable cloth over the mesh with room for twice its particles, falling onto a floor.
    void ExerciseCloth(PhysicsKit::PhysicsSDK& sdk, PhysicsKit::ClothMesh& mesh)
    {
        PhysicsKit::SceneDesc sceneDesc;
        sceneDesc.gravity = PhysicsKit::Vec3(0, -9.81f, 0);
        PhysicsKit::Scene* scene = sdk.createScene(sceneDesc);
        if (scene == nullptr)
            return;
        PhysicsKit::BoxShapeDesc floor;
        floor.dimensions = PhysicsKit::Vec3(50, 1, 50);
        PhysicsKit::ActorDesc ground;
        ground.globalPose.t = PhysicsKit::Vec3(0, -3, 0);
        ground.addShape(floor);
        PhysicsKit::Actor* groundActor = scene->createActor(ground);
        // Tearing adds vertices, so the buffers hold twice the mesh's own: 4 vertices and 2
        // triangles give room for 8 vertices and 12 indices, where the untorn mesh uses 6.
        const uint32_t vertices = mesh.getNbVertices() * 2, indices = mesh.getNbTriangles() * 6;
        // The descriptor below keeps raw pointers into these vectors and the counters, so they
        // must not be resized and must outlive the scene that fills them.
        std::vector<PhysicsKit::Vec3> positions(vertices), normals(vertices);
        std::vector<uint16_t> triangles(indices), parents(vertices);
        uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
        PhysicsKit::ClothDesc desc;
        desc.clothMesh = &mesh;
        desc.flags |= PhysicsKit::kClothTearable | PhysicsKit::kClothPressure | PhysicsKit::kClothBending;
        desc.tearFactor = 1.1f;
        desc.meshData.verticesPosBegin = positions.data();
        desc.meshData.verticesNormalBegin = normals.data();
        desc.meshData.maxVertices = vertices;
        desc.meshData.numVerticesPtr = &vertexCount;
        desc.meshData.indicesBegin = triangles.data();
        // The stride of 2 here, the one for the parent indices and the 16-bit flag all have to
        // agree with the uint16_t vectors.
        desc.meshData.indicesByteStride = 2;
        desc.meshData.maxIndices = indices;
        desc.meshData.numIndicesPtr = &indexCount;
        desc.meshData.parentIndicesBegin = parents.data();
        desc.meshData.parentIndicesByteStride = 2;
        desc.meshData.maxParentIndices = vertices;
        desc.meshData.numParentIndicesPtr = &parentCount;
        desc.meshData.flags = PhysicsKit::kMeshData16BitIndices;
        if (PhysicsKit::Cloth* cloth = scene->createCloth(desc))
        {
            // The ground actor may have failed to be created; the cloth is then stepped without an
            // attachment.
            if (groundActor != nullptr && groundActor->getNbShapes() > 0)
                cloth->attachToShape(groundActor->getShapes()[0], PhysicsKit::kClothAttachmentTearable);
            cloth->addDirectedForceAtPos(PhysicsKit::Vec3(0, 0, 0), PhysicsKit::Vec3(50, 0, 0), 1, PhysicsKit::kVelocityChange);
            for (int i = 0; i < 3; ++i)
                if (scene->simulate(0.02f))
                    scene->fetchResults(true);
            // The counts come back through the pointers in the descriptor. One above its capacity
            // means that the kit has overrun, or claims to have overrun, a buffer, so the abort
            // makes it a crash even if no bad write was noticed.
            if (vertexCount > vertices || indexCount > indices || parentCount > vertices)
                abort();
        }
        sdk.releaseScene(*scene);
    }
}

// The engine is not started, as this target drives the physics kit directly; only the console is
// silenced.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // A new SDK for each input keeps one input's meshes and scenes from affecting the next, so
    // every return after this point has to release it.
    PhysicsKit::PhysicsSDK* sdk = PhysicsKit::CreatePhysicsSDK(PhysicsKit::kSDKVersion, &s_Allocator, &s_Output);
    if (sdk == nullptr)
        return 0;
    const bool convex = (data[0] & 1) != 0;
    MemoryStream stream(const_cast<uint8_t*>(data + 1), uint32_t(size - 1));
    // This bit is tested first and wins over bit 0: a first byte of 0 means a triangle mesh, 1 a
    // convex mesh, and both 2 and 3 a cloth mesh.
    if ((data[0] & 2) != 0)
    {
        if (PhysicsKit::ClothMesh* cloth = sdk->createClothMesh(stream))
            ExerciseCloth(*sdk, *cloth);
        sdk->release();
        return 0;
    }
    PhysicsKit::CookedMesh* mesh = convex ? static_cast<PhysicsKit::CookedMesh*>(sdk->createConvexMesh(stream))
                                          : static_cast<PhysicsKit::CookedMesh*>(sdk->createTriangleMesh(stream));
    if (mesh != nullptr)
        Exercise(*sdk, *mesh, convex);
    sdk->release();
    return 0;
}
