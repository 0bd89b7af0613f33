/*
 * Starts the sample player in a death test's child process and, at frame 2, compares the loaded
 * grid mesh with arrays built afresh by the sample code. Packed values may differ by about one
 * quantisation step, worked out from the range of the source data, while indices and tangent w
 * must match exactly. CheckGrid first settles counts and channels, then walks the vertices, and
 * last looks at the collision data. It returns the first problem as text or an empty string, which
 * the frame hook turns into an exit code or the line the test waits for.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/PhysicsKit/CookedMesh.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "tools/sample-data/SampleCompressedMesh.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

// The sample data's compressed grid as the player's real start-up loads it with the first
// scene: unpacked within the quantisation of level 2 of the arrays its writer stored, with its
// collision triangle mesh cooked while it loaded and no stream left, checked between frames.

namespace
{
    // The step of a value packed with bits over a range, with a little room for rounding.
    float Step(float range, int bits)
    {
        // A range of 1 in 10 bits gives 1 / 1023 * 1.01 + 0.000001, about 0.00099. The added
        // constant keeps the tolerance above zero when the range is 0. bits must be from 1 to 31:
        // 0 would divide by zero and 32 would shift too far.
        return range / float((1u << bits) - 1) * 1.01f + 1e-6f;
    }

    // Gives one range over the chosen components together, not one per axis, because they share a
    // scale when packed. values must not be empty, or the result is minus infinity.
    template<class T, class Get>
    float RangeOf(const std::vector<T>& values, Get get, int components)
    {
        float lo = INFINITY, hi = -INFINITY;
        for (const T& v : values)
            for (int c = 0; c < components; ++c)
            {
                lo = std::min(lo, get(v, c));
                hi = std::max(hi, get(v, c));
            }
        return hi - lo;
    }

    std::string CheckGrid()
    {
        Mesh* grid = FindLoadedObject<Mesh>(kSampleCompressedGridName);
        if (grid == nullptr)
            return "the compressed grid was not loaded with the first scene";
        const SampleGridArrays source = MakeSampleGridArrays();
        const uint32_t n = uint32_t(source.positions.size());
        // Compared for equality below, so an extra channel fails just as a missing one does.
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0) |
            (1u << kShaderChannelTexCoord1) | (1u << kShaderChannelTangent);
        if (grid->GetMeshCompression() != 2 || grid->GetMeshUsageFlags() != 4)
            return "the grid is not stored at compression level 2 with usage flags 4";
        if (grid->GetVertexCount() != n || grid->GetAvailableChannels() != channels)
            return "the grid does not have 256 vertices with positions, normals, tangents and both uv sets";
        const Mesh::IndexContainer& indices = grid->GetIndexBuffer();
        // The index buffer is counted in bytes at two per index: 450 triangles make 1350 indices
        // and 2700 bytes. The size test comes first so that memcmp stays within both arrays.
        if (indices.size() != source.indices.size() * 2 || memcmp(indices.data(), source.indices.data(), indices.size()) != 0)
            return "the grid's indices are not the writer's";

        // Level 2: positions 16 bits over the range of all their coordinates, both uv sets 10
        // bits (their range is 1, which adds none), normals and tangents 8 bits over x and y.
        const MeshCompressionBits bits = GetMeshCompressionBits(2);
        auto vec3 = [](const Vector3f& v, int c) { return v[c]; };
        // Any component but 0 reads y, so this serves only for two components; z and w are
        // compared separately.
        auto vec4 = [](const Vector4f& v, int c) { return c == 0 ? v.x : v.y; };
        auto vec2 = [](const Vector2f& v, int c) { return c == 0 ? v.x : v.y; };
        std::vector<Vector2f> uvs(source.uv0);
        // The two uv sets are joined because they were packed over one common range; separate
        // ranges could give too small a step.
        uvs.insert(uvs.end(), source.uv1.begin(), source.uv1.end());
        const float positionStep = Step(RangeOf(source.positions, vec3, 3), bits.positions);
        const float uvStep = Step(RangeOf(uvs, vec2, 2), bits.uv);
        // Two components only: z is not packed, and including it could widen the range and loosen
        // the tolerance.
        const float normalStep = Step(RangeOf(source.normals, vec3, 2), bits.normals);
        const float tangentStep = Step(RangeOf(source.tangents, vec4, 2), bits.tangents);
        const VertexData& data = grid->GetVertexData();
        // The iterators step by each channel's stride in the vertex data. They rely on the channel
        // and count checks above.
        StrideIterator<Vector3f> p = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        StrideIterator<Vector4f> tangent = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        StrideIterator<Vector2f> uv0 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        StrideIterator<Vector2f> uv1 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        char where[160];
        for (uint32_t i = 0; i < n; ++i)
        {
            snprintf(where, sizeof(where), " at vertex %u", i);
            for (int c = 0; c < 3; ++c)
                if (std::fabs(p[i][c] - source.positions[i][c]) > positionStep)
                    return std::string("a position is outside its 16-bit step") + where;
            for (int c = 0; c < 2; ++c)
                if (std::fabs(vec2(uv0[i], c) - vec2(source.uv0[i], c)) > uvStep ||
                    std::fabs(vec2(uv1[i], c) - vec2(source.uv1[i], c)) > uvStep)
                    return std::string("a texture coordinate is outside its 10-bit step") + where;
            // x and y as packed; z from the unit length, its sign exact.
            for (int c = 0; c < 2; ++c)
                if (std::fabs(normal[i][c] - source.normals[i][c]) > normalStep ||
                    std::fabs(vec4(tangent[i], c) - vec4(source.tangents[i], c)) > tangentStep)
                    return std::string("a normal or tangent is outside its 8-bit step") + where;
            // Rebuilding z from x and y magnifies their error as z gets small, so four steps are
            // allowed. For a range of 1 in 8 bits that is about 0.016 instead of 0.004. w must be
            // equal, with no tolerance.
            if ((normal[i].z > 0) != (source.normals[i].z > 0) || std::fabs(normal[i].z - source.normals[i].z) > 4 * normalStep ||
                std::fabs(tangent[i].z - source.tangents[i].z) > 4 * tangentStep || tangent[i].w != source.tangents[i].w)
                return std::string("a normal's or tangent's z or w does not follow") + where;
        }

        // The triangle mesh was made at the awake from the stream the loading thread cooked
        // (nothing here asked for it), and the stream is gone.
        const CollisionMeshData& collision = grid->GetCollisionMeshData();
        if (collision.HoldsCookedStreams())
            return "a cooked stream is left after the awake";
        const PhysicsKit::TriangleMesh* triangles = collision.GetTriangleMesh();
        if (triangles == nullptr)
            return "the grid holds no kit triangle mesh after its load";
        if (collision.GetConvexMesh() != nullptr)
            return "usage flags 4 made a convex mesh too";
        // A count check only: 1350 indices / 3 = 450 triangles. It would catch points or triangles
        // dropped or merged while cooking.
        if (triangles->getNbVertices() != n || triangles->getNbTriangles() != source.indices.size() / 3)
            return "the kit triangle mesh does not hold the grid's 256 points and 450 triangles";
        if (collision.IsStale())
            return "the freshly loaded collision data is marked stale";
        return "";
    }
}

TEST(PlayerCompressedMeshEndToEnd, TheGridIsUnpackedAndItsCollisionMeshCookedWhileLoading)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunSamplePlayerWithFrameHookAndExit(::testing::TempDir() + "e2e-compressed-mesh.log", 4,
                    [](unsigned long long frame) {
                        // The hook is called with other frame numbers as well; the check runs
                        // once, when the first scene is in and before the run of 4 frames ends.
                        if (frame != 2)
                            return;
                        const std::string problem = CheckGrid();
                        if (!problem.empty())
                        {
                            fprintf(stderr, "e2e failed: %s\n", problem.c_str());
                            // _exit does not flush stdio, so the message is pushed out first. It
                            // also skips exit handlers, which suits leaving from the middle of a
                            // frame.
                            fflush(stderr);
                            _exit(1);
                        }
                        // The test needs this line as well as exit code 0, so a player that quits
                        // normally before frame 2 does not pass.
                        fprintf(stderr, "e2e: the compressed grid is unpacked and its collision mesh cooked while loading\n");
                    }),
        ::testing::ExitedWithCode(0), "e2e: the compressed grid is unpacked and its collision mesh cooked while loading");
}
