#include "fuzz/seeds/CookedMeshSeeds.h"

#include <cstring>
#include "fuzz/seeds/SeedWriting.h"
#include "Platform/PhysicsKit/Cooking.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"

namespace
{
// Cooked streams with the kit's own cooking: a square and a cube as triangles, the cube's hull,
// and damaged forms (cut short, counts past the bytes, an index past the points).
std::vector<uint8_t> Cooked(bool convex, const float (*points)[3], uint32_t pointCount, const uint32_t* triangles, uint32_t triangleCount)
{
    MemoryStream stream(nullptr, 0);
    bool cooked;
    if (convex)
    {
        PhysicsKit::ConvexMeshDesc desc;
        desc.numVertices = pointCount;
        desc.points = points;
        desc.flags = PhysicsKit::kConvexComputeHull;
        cooked = PhysicsKit::CookConvexMesh(desc, stream);
    }
    else
    {
        PhysicsKit::TriangleMeshDesc desc;
        desc.numVertices = pointCount;
        desc.numTriangles = triangleCount;
        desc.points = points;
        desc.triangles = triangles;
        cooked = PhysicsKit::CookTriangleMesh(desc, stream);
    }
    if (!cooked)
        return {};
    return WithLead(convex ? 1 : 0, std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWritePosition()));
}
}

void CookedMeshSeeds()
{
    const float square[4][3] = { { -5, 0, -5 }, { 5, 0, -5 }, { 5, 0, 5 }, { -5, 0, 5 } };
    const uint32_t squareTriangles[6] = { 0, 2, 1, 0, 3, 2 };
    const float cube[8][3] = { { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f },
        { -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f } };
    const uint32_t cubeTriangles[36] = { 0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3,
        1, 2, 6, 1, 6, 5 };
    const char* target = "CookedMeshStreamFuzzer";
    const std::vector<uint8_t> squareStream = Cooked(false, square, 4, squareTriangles, 2);
    Put(target, "triangle-square", squareStream);
    Put(target, "triangle-cube", Cooked(false, cube, 8, cubeTriangles, 12));
    Put(target, "convex-cube", Cooked(true, cube, 8, nullptr, 0));
    if (squareStream.size() < 70)
        return;
    Put(target, "triangle-cut", Cut(squareStream, squareStream.size() - 5));
    std::vector<uint8_t> huge = Cut(squareStream, 21);
    const uint32_t counts[2] = { PhysicsKit::kMaxCookedVertices, PhysicsKit::kMaxCookedTriangles };
    memcpy(huge.data() + 9, counts, sizeof(counts));
    Put(target, "huge-counts", huge);
    std::vector<uint8_t> pastPoints = squareStream;
    pastPoints[1 + 20 + 48] = 9;
    Put(target, "index-past-points", pastPoints);
}
