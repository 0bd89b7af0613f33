/*
 * Builds each primitive by name and checks the finished mesh through its vertex channels and
 * triangle list. A table drives the first test, while the second pins single facts such as facing,
 * vertex counts and names that give no mesh. Faults inside the vertex and triangle loops are
 * counted and compared with zero once, so a bad mesh yields a short report. An ASSERT ends the
 * whole test, leaving later table entries unchecked.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "tools/data-common/BuiltinMeshes.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>

// The primitive meshes the data tools write into the built-in resources file: their sizes, bounds, frames and
// triangles facing outward, as the colliders and the render loops' culling rely on.

namespace
{
    struct Expected
    {
        const char* name;
        Vector3f size;
        // Selects the reference direction for the facing check below.
        bool closed; // a solid around its centre, else a flat shape facing its normals
    };
    const Expected kMeshes[] = {
        { "Sphere.fbx", Vector3f(1, 1, 1), true },
        { "New-Sphere.fbx", Vector3f(1, 1, 1), true },
        { "Cube.fbx", Vector3f(1, 1, 1), true },
        { "Capsule.fbx", Vector3f(1, 2, 1), true },
        { "New-Capsule.fbx", Vector3f(1, 2, 1), true },
        { "Cylinder.fbx", Vector3f(1, 2, 1), true },
        { "New-Cylinder.fbx", Vector3f(1, 2, 1), true },
        { "Plane.fbx", Vector3f(10, 0, 10), false },
        { "New-Plane.fbx", Vector3f(10, 0, 10), false },
        { "Quad.fbx", Vector3f(1, 1, 0), false },
    };

    // Compares each component by itself. A NaN fails, because its comparison is false.
    bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
    {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
    }

    std::string Text(const Vector3f& v)
    {
        return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
    }
}

class BuiltinMeshes : public MeshTest
{
};

TEST_F(BuiltinMeshes, EachHasItsSizeBoundsFramesAndOutwardTriangles)
{
    for (const Expected& expected : kMeshes)
    {
        SCOPED_TRACE(expected.name);
        Mesh* mesh = MakeBuiltinMesh(expected.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(expected.name, mesh->GetName());
        const AABB& box = mesh->GetLocalAABB();
        EXPECT_TRUE(Near(box.GetCenter(), Vector3f(0, 0, 0))) << Text(box.GetCenter());
        // The extent is half the size: a capsule of 1 x 2 x 1 has the extent (0.5, 1, 0.5).
        EXPECT_TRUE(Near(box.GetExtent() * 2.0f, expected.size)) << Text(box.GetExtent() * 2.0f);

        VertexData& data = mesh->GetVertexData();
        const uint32_t count = mesh->GetVertexCount();
        ASSERT_GT(count, 3u);
        StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        StrideIterator<Vector4f> tangent = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        // The loop below reads these channels for every vertex, so a missing one has to stop the
        // test first.
        ASSERT_FALSE(normal.IsNull());
        ASSERT_FALSE(tangent.IsNull());
        ASSERT_FALSE(uv.IsNull());
        int badFrames = 0, badUV = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            const Vector3f t(tangent[i].x, tangent[i].y, tangent[i].z);
            // A good frame has a unit normal, a unit tangent at right angles to it, and a w of +1
            // or -1, the sign that gives the bitangent its direction.
            if (std::fabs(Magnitude(normal[i]) - 1.0f) > 1e-3f || std::fabs(Magnitude(t) - 1.0f) > 1e-3f ||
                std::fabs(Dot(normal[i], t)) > 1e-3f || std::fabs(std::fabs(tangent[i].w) - 1.0f) > 1e-6f)
                ++badFrames;
            if (uv[i].x < -1e-5f || uv[i].x > 1.00001f || uv[i].y < -1e-5f || uv[i].y > 1.00001f)
                ++badUV;
        }
        EXPECT_EQ(0, badFrames);
        EXPECT_EQ(0, badUV);

        // Every triangle has area and, by the order of its corners, faces away from the centre
        // (solids) or the way its vertex normals point (flat shapes).
        Mesh::TemporaryIndexContainer triangles(kMemTempAlloc);
        mesh->GetTriangles(triangles);
        ASSERT_GT(triangles.size(), 0u);
        ASSERT_EQ(0u, triangles.size() % 3);
        int inward = 0, flat = 0;
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const Vector3f a = position[triangles[i]], b = position[triangles[i + 1]], c = position[triangles[i + 2]];
            // The cross product's length is twice the triangle's area, and its direction follows
            // the corner order. Corners (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5) give
            // (1, 0, 0); swapping the last two gives (-1, 0, 0).
            const Vector3f face = Cross(b - a, c - a);
            if (Magnitude(face) < 1e-7f)
                ++flat;
            // The centroid serves as the outward direction only because solids are centred on the
            // origin. Flat shapes take the first corner's normal, since their centroids lie in the
            // plane of the shape.
            const Vector3f outward = expected.closed ? (a + b + c) / 3.0f : normal[triangles[i]];
            // Zero counts as inward too, so a triangle with no area at all raises both counters.
            if (Dot(face, outward) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(0, flat);
        EXPECT_EQ(0, inward);
    }
}

TEST_F(BuiltinMeshes, FlatShapesFaceUpAndTheCameraAndUnknownNamesGiveNothing)
{
    Mesh* plane = MakeBuiltinMesh("New-Plane.fbx");
    Mesh* quad = MakeBuiltinMesh("Quad.fbx");
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(quad, nullptr);
    EXPECT_TRUE(Near(plane->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[0], Vector3f(0, 1, 0)));
    EXPECT_TRUE(Near(quad->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[0], Vector3f(0, 0, -1)));
    EXPECT_EQ(4u, quad->GetVertexCount());
    // Six faces of four corners: a corner is not shared between faces, as each face needs its own
    // normal.
    EXPECT_EQ(24u, MakeBuiltinMesh("Cube.fbx")->GetVertexCount());
    // The name must include its extension, and a built-in resource that is no mesh gives null as
    // well.
    EXPECT_EQ(nullptr, MakeBuiltinMesh("Cube"));
    EXPECT_EQ(nullptr, MakeBuiltinMesh("Arial.ttf"));
}
