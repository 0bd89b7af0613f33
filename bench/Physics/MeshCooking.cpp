// Cooking a 10,000-triangle grid (the triangle stream, then the kit mesh with its tree made from
// it, and the convex hull of its points) against copying the grid's point and index arrays in
// the same run. Prints each cooking time over the copy's.
#include "Platform/PhysicsKit/Cooking.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/ByteStreamTestSupport.h"
#include "Platform/PhysicsKit/Stream.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kColumns = 100;
    const int kRows = 50; // 100 x 50 cells, two triangles each
    const int kRepeats = 20;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    struct MallocAllocator : PhysicsKit::UserAllocator
    {
        // Inside the struct, malloc names the member below, so both entry points return blocks
        // with the same 16-byte alignment.
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 20 becomes 32, and 32 stays 32.
        void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        void* realloc(void*, size_t) override { return nullptr; }
        void free(void* memory) override { std::free(memory); }
    };

    struct QuietStream : PhysicsKit::UserOutputStream
    {
        void reportError(PhysicsKit::ErrorCode, const char* message, const char*, int) override { std::fprintf(stderr, "%s\n", message); }
        PhysicsKit::AssertResponse reportAssertViolation(const char*, const char*, int) override { return PhysicsKit::kAssertContinue; }
        void print(const char*) override {}
    };

}

int main()
{
    std::vector<float> points;
    // Both loops include their upper bound, because 100 x 50 cells need 101 x 51 = 5,151 corner
    // points.
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c)
        {
            points.push_back(float(c) * 0.1f);
            // The height waves between -1 and 1, so the surface is not flat and the convex hull
            // has volume.
            points.push_back(std::sin(float(c) * 0.3f) * std::cos(float(r) * 0.2f));
            points.push_back(float(r) * 0.1f);
        }
    std::vector<uint32_t> triangles;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            // A row holds kColumns + 1 points, so d and e lie one row further than a and b. Cell r
            // = 1, c = 2 gives a = 103, b = 104, d = 204, e = 205. Both triangles wind the same
            // way, with their normals towards +y.
            const uint32_t a = uint32_t(r * (kColumns + 1) + c), b = a + 1, d = a + uint32_t(kColumns + 1), e = d + 1;
            const uint32_t cell[6] = {a, d, b, b, d, e};
            triangles.insert(triangles.end(), cell, cell + 6);
        }
    const uint32_t vertexCount = uint32_t(points.size() / 3);
    const uint32_t triangleCount = uint32_t(triangles.size() / 3);

    MallocAllocator allocator;
    QuietStream output;
    PhysicsKit::PhysicsSDK* sdk = PhysicsKit::CreatePhysicsSDK(PhysicsKit::kSDKVersion, &allocator, &output);
    if (sdk == nullptr)
        return 1;

    // The baseline: the arrays copied as the cooking's input copy would be.
    Clock::time_point start = Clock::now();
    // Each timed loop adds something from its result, and the sum is printed at the end, so the
    // compiler cannot drop the work as unused.
    size_t checksum = 0;
    for (int i = 0; i < kRepeats; ++i)
    {
        std::vector<float> p(points);
        std::vector<uint32_t> t(triangles);
        checksum += p.size() + t[size_t(i)];
    }
    const double copySeconds = Seconds(start);

    PhysicsKit::TriangleMeshDesc desc;
    desc.numVertices = vertexCount;
    desc.numTriangles = triangleCount;
    // The descriptor holds bare pointers into the two vectors, so neither may grow or go away
    // while desc is in use.
    desc.points = points.data();
    desc.triangles = triangles.data();
    start = Clock::now();
    for (int i = 0; i < kRepeats; ++i)
    {
        // A new stream each time keeps the bytes of one cooking apart from the next, and puts the
        // growth of its buffer into the time.
        PhysicsKit::ByteVectorStream stream;
        if (!PhysicsKit::CookTriangleMesh(desc, stream))
            return 1;
        checksum += stream.bytes.size();
    }
    const double cookSeconds = Seconds(start);

    start = Clock::now();
    for (int i = 0; i < kRepeats; ++i)
    {
        // The stream is cooked again here, so meshSeconds covers cooking, creation and release.
        // Creation and release alone are about meshSeconds less cookSeconds.
        PhysicsKit::ByteVectorStream stream;
        PhysicsKit::CookTriangleMesh(desc, stream);
        PhysicsKit::TriangleMesh* mesh = sdk->createTriangleMesh(stream);
        if (mesh == nullptr)
            return 1;
        checksum += mesh->getNbTriangles();
        // Releasing inside the loop keeps one mesh alive at a time and counts its release in the
        // figure.
        sdk->releaseTriangleMesh(*mesh);
    }
    const double meshSeconds = Seconds(start);

    // The hull gets the points alone, without triangles, and the flag asks the cooking to work out
    // the faces.
    PhysicsKit::ConvexMeshDesc hull;
    hull.numVertices = vertexCount;
    hull.points = points.data();
    hull.flags = PhysicsKit::kConvexComputeHull;
    start = Clock::now();
    for (int i = 0; i < kRepeats; ++i)
    {
        PhysicsKit::ByteVectorStream stream;
        if (!PhysicsKit::CookConvexMesh(hull, stream))
            return 1;
        checksum += stream.bytes.size();
    }
    const double hullSeconds = Seconds(start);
    // The SDK was given the addresses of allocator and output, so it is released while both still
    // exist.
    sdk->release();

    std::printf("mesh cooking, %u triangles (%u points), %d times (checksum %zu)\n", triangleCount, vertexCount, kRepeats, checksum);
    std::printf("copying the arrays:            %.3f ms each\n", copySeconds * 1000 / kRepeats);
    // Both sides are totals over kRepeats runs, so the count cancels out and needs no division
    // here.
    std::printf("triangle stream / copy:        %.1f\n", cookSeconds / copySeconds);
    std::printf("stream + kit mesh / copy:      %.1f\n", meshSeconds / copySeconds);
    std::printf("convex hull stream / copy:     %.1f\n", hullSeconds / copySeconds);
    return 0;
}
