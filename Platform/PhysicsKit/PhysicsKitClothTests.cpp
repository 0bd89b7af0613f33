/*
 * Exercises cloth from cooking a mesh into a stream, through creating it in the scene, to the
 * particle data written back after each step. Sheet supplies the input geometry, Results owns the
 * output buffers, and ClothFixture joins the two into a cloth. A cloth writes through raw pointers
 * into the caller's buffers, so these have to outlive the stepping and keep their size. Expected
 * values come from simple physics or from the sheet's 0.1 spacing. Later tests compare runs with
 * and without a flag, so the effect can be put down to that flag.
 */
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/ByteStreamTestSupport.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <vector>

namespace PhysicsKitTests
{
    namespace
    {
        // A square sheet of n by n particles in the x-z plane, spacing 0.1, 16-bit triangles.
        struct Sheet
        {
            // Particle (r, c) gets index r * n + c and lies at x = c * 0.1, z = r * 0.1. A sheet
            // of n = 4 has 16 points and 3 * 3 quads, so 18 triangles and 54 indices.
            explicit Sheet(int n) : n(n)
            {
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c)
                        points.push_back(Vec3(c * 0.1f, 0, r * 0.1f));
                for (int r = 0; r + 1 < n; ++r)
                    for (int c = 0; c + 1 < n; ++c)
                    {
                        const uint16_t i = uint16_t(r * n + c);
                        // Both triangles of a quad wind the same way, with their normals along +y.
                        // For n = 4, r = 1, c = 2, i is 6 and the triangles are (6, 10, 7) and (7,
                        // 10, 11).
                        const uint16_t quad[6] = {i, uint16_t(i + n), uint16_t(i + 1), uint16_t(i + 1), uint16_t(i + n), uint16_t(i + n + 1)};
                        indices.insert(indices.end(), quad, quad + 6);
                    }
            }
            // The description points into this sheet's vectors, so the sheet must stay alive and
            // unchanged while the description is used.
            ClothMeshDesc Desc(uint32_t flags = kClothMesh16BitIndices) const
            {
                ClothMeshDesc desc;
                desc.numVertices = uint32_t(points.size());
                desc.numTriangles = uint32_t(indices.size() / 3);
                // Strides match the packed element sizes: three 4-byte floats a point, three
                // 2-byte indices a triangle.
                desc.pointStrideBytes = 12;
                desc.triangleStrideBytes = 6;
                desc.points = points.data();
                desc.triangles = indices.data();
                desc.flags = flags;
                return desc;
            }
            int n;
            std::vector<Vec3> points;
            std::vector<uint16_t> indices;
        };

        // Result buffers with room for copies times the sheet.
        struct Results
        {
            // One copy is enough for a cloth that keeps its particle count. A cloth that tears
            // needs spare room for the particles and indices it gains, so those tests ask for two.
            Results(const Sheet& sheet, int copies)
                : positions(sheet.points.size() * copies), normals(sheet.points.size() * copies),
                  indices(sheet.indices.size() * copies), parents(sheet.points.size() * copies)
            {
            }
            // Hands out raw pointers to the vectors and counters of this object. It must outlive
            // the cloth's writes, and its vectors must not be resized after this call.
            MeshData Data()
            {
                MeshData d;
                d.verticesPosBegin = positions.data();
                d.verticesNormalBegin = normals.data();
                d.maxVertices = uint32_t(positions.size());
                d.numVerticesPtr = &vertexCount;
                d.indicesBegin = indices.data();
                d.indicesByteStride = 2;
                d.maxIndices = uint32_t(indices.size());
                d.numIndicesPtr = &indexCount;
                d.parentIndicesBegin = parents.data();
                d.parentIndicesByteStride = 2;
                d.maxParentIndices = uint32_t(parents.size());
                d.numParentIndicesPtr = &parentCount;
                // Has to agree with the 2-byte strides above and with the uint16_t element type of
                // the index and parent buffers.
                d.flags = kMeshData16BitIndices;
                return d;
            }
            std::vector<Vec3> positions, normals;
            std::vector<uint16_t> indices, parents;
            uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
        };

        class ClothFixture : public KitFixture
        {
        protected:
            // Cooks the sheet, loads the mesh from the same stream and creates a cloth from it.
            // Returns null when cooking fails or the scene refuses the description.
            Cloth* MakeCloth(const Sheet& sheet, Results& results, uint32_t flags, const Vec3& position = Vec3(0, 1, 0),
                float tearFactor = 1.5f)
            {
                ByteVectorStream stream;
                // The mesh is cooked tearable whatever the cloth's flags are, so whether a cloth
                // tears depends on the flags passed in by the test.
                if (!CookClothMesh(sheet.Desc(kClothMesh16BitIndices | kClothMeshTearable), stream))
                    return nullptr;
                ClothDesc desc;
                desc.clothMesh = sdk->createClothMesh(stream);
                desc.globalPose = At(position);
                desc.flags = flags;
                desc.tearFactor = tearFactor;
                desc.meshData = results.Data();
                return scene->createCloth(desc);
            }
        };
    }

    TEST_F(KitFixture, ClothMeshesCookIntoTheStreamAndBadStreamsAreRefused)
    {
        Sheet sheet(4);
        ByteVectorStream stream;
        ASSERT_TRUE(CookClothMesh(sheet.Desc(kClothMesh16BitIndices | kClothMeshTearable), stream));
        // Keeps the sound bytes so that the damaged streams below can be made from them.
        const std::vector<uint8_t> bytes = stream.bytes;
        ClothMesh* mesh = sdk->createClothMesh(stream);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(16u, mesh->getNbVertices());
        EXPECT_EQ(18u, mesh->getNbTriangles());
        // The 16-bit index flag describes the input arrays and is not kept in the mesh's flags;
        // the tearable flag is.
        EXPECT_EQ(uint32_t(kClothMeshTearable), mesh->getFlags());
        EXPECT_EQ(1u, sdk->getNbClothMeshes());
        sdk->releaseClothMesh(*mesh);
        EXPECT_EQ(0u, sdk->getNbClothMeshes());

        // Cut short, another kind, a flipped byte: refused with a report, nothing made.
        const size_t before = ErrorCount();
        // Three damaged versions: the first half alone, one with its first byte replaced, and one
        // with a single bit changed in byte 40.
        std::vector<std::vector<uint8_t>> bad = {std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), bytes, bytes};
        bad[1][0] = 'X';
        bad[2][40] ^= 0x40;
        for (const std::vector<uint8_t>& b : bad)
        {
            ByteVectorStream in;
            in.bytes = b;
            EXPECT_EQ(nullptr, sdk->createClothMesh(in));
        }
        // Each refused stream reports exactly one error.
        EXPECT_EQ(before + bad.size(), ErrorCount());
        EXPECT_EQ(0u, sdk->getNbClothMeshes());

        // An index past the points and a non-finite point are not cooked.
        Sheet broken(3);
        // A 3 by 3 sheet has points 0 to 8, so 9 is the smallest index out of range.
        broken.indices[4] = 9;
        ByteVectorStream out;
        EXPECT_FALSE(CookClothMesh(broken.Desc(), out));
        Sheet nan(3);
        nan.points[2].y = NAN;
        EXPECT_FALSE(CookClothMesh(nan.Desc(), out));
    }

    TEST_F(ClothFixture, TheFetchWritesTheResultBuffersAndGravityFollowsItsFlag)
    {
        Sheet sheet(4);
        Results falling(sheet, 1), floating(sheet, 1);
        Cloth* a = MakeCloth(sheet, falling, kClothGravity);
        // Stands 5 to the side, well clear of the first sheet, and has no flags set, so it should
        // stay where it was made.
        Cloth* b = MakeCloth(sheet, floating, 0, Vec3(5, 1, 0));
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(2u, scene->getNbCloths());
        // The buffers are already filled when createCloth returns, before any step: 16 particles
        // and 18 * 3 = 54 indices.
        EXPECT_EQ(16u, falling.vertexCount);
        EXPECT_EQ(54u, falling.indexCount);
        EXPECT_FLOAT_EQ(1.0f, falling.positions[0].y);

        ASSERT_TRUE(scene->simulate(0.02f));
        // Nothing written before the fetch.
        EXPECT_FLOAT_EQ(1.0f, falling.positions[0].y);
        // The results reach the caller's buffers here, so the same particle that still read 1.0
        // after simulate has now dropped.
        scene->fetchResults(true);
        EXPECT_LT(falling.positions[0].y, 1.0f);
        for (int i = 0; i < 20; ++i)
            Step(1);
        // One step of 0.02 plus twenty more make 0.42 seconds. Free fall over that time is about
        // 0.865, which leaves y near 0.135; the tolerance allows for the integration's error.
        EXPECT_NEAR(1.0f - 0.5f * 9.81f * 0.42f * 0.42f, falling.positions[5].y, 0.1f);
        EXPECT_FLOAT_EQ(1.0f, floating.positions[5].y);
        // A flat sheet's normals are unit length along y.
        EXPECT_NEAR(1.0f, std::fabs(floating.normals[5].y), 1e-4f);
        EXPECT_EQ(0u, ErrorCount());
        scene->releaseCloth(*a);
        EXPECT_EQ(1u, scene->getNbCloths());
    }

    TEST_F(ClothFixture, SleepingStaticAndExternalAccelerationAreHonoured)
    {
        Sheet sheet(3);
        Results r(sheet, 1);
        Cloth* cloth = MakeCloth(sheet, r, 0);
        ASSERT_NE(nullptr, cloth);
        // The acceleration is in place before the sleep, so the unchanged x afterwards shows that
        // a sleeping cloth ignores it.
        cloth->setExternalAcceleration(Vec3(2, 0, 0));
        cloth->putToSleep();
        EXPECT_TRUE(cloth->isSleeping());
        Step(10);
        EXPECT_FLOAT_EQ(0.0f, r.positions[0].x);
        cloth->wakeUp(0.39999998f);
        Step(10);
        // Ten steps from rest at acceleration 2 give 0.5 * 2 * 0.2 * 0.2 = 0.04. The tolerance of
        // 0.02 still fails a cloth that has not moved.
        EXPECT_NEAR(0.5f * 2 * 0.2f * 0.2f, r.positions[0].x, 0.02f);
        const float x = r.positions[0].x;
        // Adds the static flag to those already set. The acceleration is still set and the cloth
        // was moving, yet x must stay exactly the same.
        cloth->setFlags(cloth->getFlags() | kClothStatic);
        Step(5);
        EXPECT_FLOAT_EQ(x, r.positions[0].x);
    }

    TEST_F(ClothFixture, ATearingClothAppendsParticlesWithTheirParents)
    {
        Sheet sheet(8);
        // Room for 128 particles, twice the sheet's 64, which is also the upper bound checked
        // below.
        Results r(sheet, 2);
        Cloth* cloth = MakeCloth(sheet, r, kClothTearable, Vec3(0, 1, 0), 1.2f);
        ASSERT_NE(nullptr, cloth);
        EXPECT_EQ(64u, r.vertexCount);
        // Pull the two halves apart.
        cloth->addDirectedForceAtPos(Vec3(0, 1, 0.1f), Vec3(-20, 0, 0), 0.45f, kVelocityChange);
        // The pulls are centred on the opposite edges x = 0 and x = 0.7 and point away from each
        // other, so the links between them stretch past the tear factor of 1.2.
        cloth->addDirectedForceAtPos(Vec3(0.7f, 1, 0.1f), Vec3(20, 0, 0), 0.45f, kVelocityChange);
        Step(3);
        EXPECT_GT(r.vertexCount, 64u);
        EXPECT_LE(r.vertexCount, 128u);
        EXPECT_EQ(r.vertexCount, r.parentCount);
        EXPECT_EQ(64u + (r.vertexCount - 64u), cloth->getNbParticles());
        // The index list grows as well, so tearing adds triangles besides particles.
        EXPECT_GT(r.indexCount, sheet.indices.size());
        // The original particles keep their indices and are their own parents, so a caller can map
        // per-vertex data through the parent list without a special case.
        for (uint32_t i = 0; i < 64; ++i)
            EXPECT_EQ(i, r.parents[i]);
        // A particle's parent comes before it (it may itself come from tearing).
        for (uint32_t i = 64; i < r.vertexCount; ++i)
            EXPECT_LT(r.parents[i], i) << i;
        // Indices may name new particles, so they are checked against the current count, not the
        // original 64.
        for (uint32_t i = 0; i < r.indexCount; ++i)
            EXPECT_LT(r.indices[i], r.vertexCount);
        // Without the flag the same pull tears nothing.
        Results whole(sheet, 2);
        // Same sheet, same tear factor and a mesh also cooked tearable; the cloth's own flag is
        // what differs.
        Cloth* other = MakeCloth(sheet, whole, 0, Vec3(3, 1, 0), 1.2f);
        other->addDirectedForceAtPos(Vec3(3, 1, 0.1f), Vec3(-20, 0, 0), 0.45f, kVelocityChange);
        Step(3);
        EXPECT_EQ(64u, whole.vertexCount);
    }

    TEST_F(ClothFixture, AttachedParticlesStayWithTheirShapeUntilDetached)
    {
        Sheet sheet(4);
        Results r(sheet, 1);
        Cloth* cloth = MakeCloth(sheet, r, kClothGravity);
        ASSERT_NE(nullptr, cloth);
        // A static box around the first row (z = 0).
        Actor* box = AddStaticBox(Vec3(0.15f, 1, 0), Vec3(0.3f, 0.05f, 0.02f));
        cloth->attachToShape(box->getShapes()[0], 0);
        EXPECT_EQ(4u, cloth->getNbAttachedParticles());
        Step(20);
        EXPECT_NEAR(1.0f, r.positions[0].y, 1e-4f);
        // Particle 15 is the far corner in the last row. It is not attached, so it sinks while row
        // 0 holds still.
        EXPECT_LT(r.positions[15].y, 0.95f);
        cloth->detachFromShape(box->getShapes()[0]);
        EXPECT_EQ(0u, cloth->getNbAttachedParticles());
        Step(10);
        // Once detached, the particle that was held within 1e-4 falls like the rest.
        EXPECT_LT(r.positions[0].y, 0.95f);
    }

    TEST_F(ClothFixture, SkinnedConstraintsHoldParticlesNearTheirPositions)
    {
        Sheet sheet(3);
        Results r(sheet, 1);
        Cloth* cloth = MakeCloth(sheet, r, kClothGravity);
        ASSERT_NE(nullptr, cloth);
        std::vector<Vec3> anchors = sheet.points;
        // Constraint positions are in world space, so the sheet's local points are raised by the
        // cloth's height of 1.
        for (Vec3& p : anchors)
            p.y += 1;
        std::vector<ClothConstrainCoefficients> c(9, ClothConstrainCoefficients{0.05f, 0, 0, 0});
        // A maximum distance of 0 pins this particle to its anchor; the other eight may stray by
        // up to 0.05.
        c[0].maxDistance = 0;
        cloth->setConstrainPositions(anchors.data(), 12);
        // The stride of 16 is the size of one coefficient entry, four floats; the positions above
        // are 12 bytes apart.
        cloth->setConstrainCoefficients(c.data(), 16);
        // Thirty steps are 0.6 seconds, in which a free particle would fall about 1.77. Staying
        // within 0.05 therefore depends on the constraint.
        Step(30);
        EXPECT_FLOAT_EQ(1.0f, r.positions[0].y);
        for (int i = 1; i < 9; ++i)
        {
            EXPECT_LE(r.positions[i].y, 1.0f);
            EXPECT_GE(r.positions[i].y, 1.0f - 0.0501f) << i;
        }
        EXPECT_GT(cloth->getLoad(), 9u);
    }

    TEST_F(ClothFixture, InvalidDescriptionsAndSettingsAreRefused)
    {
        Sheet sheet(3);
        Results small(sheet, 1);
        ClothDesc desc;
        // A description without a mesh is refused.
        EXPECT_EQ(nullptr, scene->createCloth(desc));
        ByteVectorStream stream;
        ASSERT_TRUE(CookClothMesh(sheet.Desc(), stream));
        desc.clothMesh = sdk->createClothMesh(stream);
        desc.meshData = small.Data();
        desc.meshData.maxVertices = 4; // smaller than the mesh
        EXPECT_EQ(nullptr, scene->createCloth(desc));
        // Puts the full-size buffers back, so the zero thickness is the one thing left to refuse.
        desc.meshData = small.Data();
        desc.thickness = 0;
        EXPECT_EQ(nullptr, scene->createCloth(desc));
        desc.thickness = 0.1f;
        // The same description is accepted once both values are mended, which ties the two
        // refusals to those values.
        Cloth* cloth = scene->createCloth(desc);
        ASSERT_NE(nullptr, cloth);
        // Counted after the refused creations, so the difference covers the three setters alone,
        // one error each.
        const size_t before = ErrorCount();
        cloth->setBendingStiffness(2);
        cloth->setTearFactor(0.5f);
        cloth->setExternalAcceleration(Vec3(NAN, 0, 0));
        EXPECT_EQ(before + 3, ErrorCount());
        // A refused setter leaves the earlier value in place.
        EXPECT_FLOAT_EQ(1.0f, cloth->getBendingStiffness());
        // A mesh that cloths use is not freed by its release.
        sdk->releaseClothMesh(*desc.clothMesh);
        EXPECT_EQ(1u, sdk->getNbClothMeshes());
        scene->releaseCloth(*cloth);
        // With its last cloth gone, the mesh is released by asking again.
        sdk->releaseClothMesh(*desc.clothMesh);
        EXPECT_EQ(0u, sdk->getNbClothMeshes());
    }

    TEST_F(ClothFixture, PressureInflatesAClosedMesh)
    {
        // A closed unit cube of particles, without gravity: pressure pushes its corners out.
        const Vec3 corners[8] = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(1, 1, 1),
            Vec3(0, 1, 1)};
        // Two triangles a face, wound so that their normals point out of the cube. The first, (0,
        // 2, 1), lies in z = 0 and its normal points along -z.
        const uint16_t triangles[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3,
            1, 2, 6, 1, 6, 5};
        ClothMeshDesc mesh;
        mesh.numVertices = 8;
        mesh.numTriangles = 12;
        mesh.points = corners;
        mesh.triangles = triangles;
        mesh.triangleStrideBytes = 6;
        mesh.flags = kClothMesh16BitIndices;
        float extents[3];
        uint16_t flipped[36];
        for (int i = 0; i < 36; i += 3)
        {
            // Swapping the last two indices of a triangle reverses its winding: (0, 2, 1) becomes
            // (0, 1, 2), whose normal points into the cube.
            flipped[i] = triangles[i];
            flipped[i + 1] = triangles[i + 2];
            flipped[i + 2] = triangles[i + 1];
        }
        // The earlier cubes still write their particles while the later ones step.
        std::vector<Vec3> written[3];
        uint32_t counts[3] = {};
        for (int pressured = 0; pressured < 3; ++pressured)
        {
            // The third cube winds the other way round.
            mesh.triangles = pressured == 2 ? flipped : triangles;
            ByteVectorStream stream;
            ASSERT_TRUE(CookClothMesh(mesh, stream));
            std::vector<Vec3>& positions = written[pressured];
            // Sized before its address goes into the description and not resized afterwards, since
            // that could move the memory the cloth writes to.
            positions.resize(8);
            uint32_t& count = counts[pressured];
            ClothDesc desc;
            desc.clothMesh = sdk->createClothMesh(stream);
            desc.globalPose = At(Vec3(pressured * 5.0f, 0, 0));
            desc.stretchingStiffness = 0.2f;
            desc.pressure = 2;
            // The first cube has the same pressure value but not the flag, so it serves as the
            // control and must keep its size.
            desc.flags = pressured ? kClothPressure : 0;
            desc.meshData.verticesPosBegin = positions.data();
            desc.meshData.maxVertices = 8;
            desc.meshData.numVerticesPtr = &count;
            ASSERT_NE(nullptr, scene->createCloth(desc));
            Step(20);
            // Corners 0 and 6 are opposite, so their difference in x is the cube's width, 1 at
            // rest, wherever the cube stands.
            extents[pressured] = positions[6].x - positions[0].x;
        }
        EXPECT_NEAR(1.0f, extents[0], 1e-3f);
        EXPECT_GT(extents[1], 1.01f);
        // Both windings must swell, so pressure pushes outwards whichever way the triangles face.
        EXPECT_GT(extents[2], 1.01f);
    }
}

namespace PhysicsKitTests
{
    namespace
    {
        // One cloth of two sheets: a lower 10 by 10 hammock pinned along two opposite rows and a
        // smaller 6 by 6 sheet 0.3 above its middle, falling onto it.
        struct TwoLayers
        {
            // The lower sheet's 100 points come first and the upper sheet's 36 follow. The upper
            // one spans 0.2 to 0.7 in x and z, inside the lower one's 0 to 0.9.
            TwoLayers() : lower(10), upper(6)
            {
                points = lower.points;
                indices = lower.indices;
                for (Vec3 p : upper.points)
                    points.push_back(Vec3(p.x + 0.2f, 0.3f, p.z + 0.2f));
                // Upper indices are shifted past the lower points, so upper particle 7 becomes
                // 107. The two layers share no particle and are joined by nothing but collision.
                for (uint16_t i : upper.indices)
                    indices.push_back(uint16_t(i + lower.points.size()));
            }
            ClothMeshDesc Desc() const
            {
                ClothMeshDesc desc;
                desc.numVertices = uint32_t(points.size());
                desc.numTriangles = uint32_t(indices.size() / 3);
                desc.points = points.data();
                desc.triangles = indices.data();
                desc.triangleStrideBytes = 6;
                desc.flags = kClothMesh16BitIndices;
                return desc;
            }
            // The lower layer's height under p (by its triangles seen from above); false when
            // no lower triangle lies under p.
            bool LowerHeight(const std::vector<Vec3>& positions, const Vec3& p, float& height) const
            {
                // The lower sheet's indices can be used on the combined positions as they are,
                // because its particles come first.
                for (size_t t = 0; t < lower.indices.size(); t += 3)
                {
                    const Vec3& a = positions[lower.indices[t]];
                    const Vec3& b = positions[lower.indices[t + 1]];
                    const Vec3& c = positions[lower.indices[t + 2]];
                    // Twice the triangle's signed area seen from above. Near zero the triangle
                    // stands on edge or has collapsed, and the divisions below would be
                    // meaningless.
                    const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
                    if (std::fabs(d) < 1e-9f)
                        continue;
                    // v and w are the weights of b and c. With a, b, c at (x, z) = (0, 0), (0,
                    // 0.1), (0.1, 0) and p at (0.025, 0.05), d is -0.01, v is 0.5 and w is 0.25.
                    // Dividing by the signed d makes this work for either winding.
                    const float v = ((p.x - a.x) * (c.z - a.z) - (c.x - a.x) * (p.z - a.z)) / d;
                    const float w = ((b.x - a.x) * (p.z - a.z) - (p.x - a.x) * (b.z - a.z)) / d;
                    if (v < 0 || w < 0 || v + w > 1)
                        continue;
                    // Blends the corner heights by those weights. The first triangle found
                    // decides, even if the sheet is folded and others also lie under p.
                    height = a.y + v * (b.y - a.y) + w * (c.y - a.y);
                    return true;
                }
                return false;
            }
            Sheet lower, upper;
            std::vector<Vec3> points;
            std::vector<uint16_t> indices;
        };
    }

    TEST_F(KitFixture, SelfCollisionKeepsOneLayerOfAClothOnTopOfAnother)
    {
        const TwoLayers layers;
        const size_t lowerCount = layers.lower.points.size();
        float lowest[2] = {}, highestUpper[2] = {}, widestGap = 0;
        int above[2] = {}, over[2] = {};
        // The first cloth still writes its particles while the second steps.
        std::vector<Vec3> written[2];
        uint32_t counts[2] = {};
        for (int selfCollision = 0; selfCollision < 2; ++selfCollision)
        {
            // The two runs share a scene, so the second cloth and its bars are set 3 to the side
            // of the first.
            const float x = selfCollision * 3.0f;
            ByteVectorStream stream;
            ASSERT_TRUE(CookClothMesh(layers.Desc(), stream));
            std::vector<Vec3>& positions = written[selfCollision];
            positions.resize(layers.points.size());
            uint32_t& count = counts[selfCollision];
            ClothDesc desc;
            desc.clothMesh = sdk->createClothMesh(stream);
            desc.globalPose = At(Vec3(x, 1, 0));
            desc.thickness = 0.01f;
            desc.selfCollisionThickness = 0.02f;
            // Self collision is the flag that differs between the runs. Neither cloth can tear, so
            // buffers of exactly the mesh's size are enough.
            desc.flags = kClothGravity | kClothBending | (selfCollision ? kClothSelfCollision : 0);
            desc.meshData.verticesPosBegin = positions.data();
            desc.meshData.maxVertices = uint32_t(positions.size());
            desc.meshData.numVerticesPtr = &count;
            Cloth* cloth = scene->createCloth(desc);
            ASSERT_NE(nullptr, cloth);
            // Bars along the hammock's first and last rows (z = 0 and z = 0.9).
            for (float z : {0.0f, 0.9f})
                cloth->attachToShape(AddStaticBox(Vec3(x + 0.45f, 1, z), Vec3(0.5f, 0.02f, 0.02f))->getShapes()[0], 0);
            // Each bar reaches from 0.05 before the row to 0.05 past it and is 0.02 deep to either
            // side, so it takes in the ten particles of its own row and none of the next.
            ASSERT_EQ(20u, cloth->getNbAttachedParticles());
            Step(100);
            // Starts far out of range so that the first particle replaces it; the maximum below
            // does the same from the other side.
            lowest[selfCollision] = 1e9f;
            for (size_t i = 0; i < lowerCount; ++i)
                lowest[selfCollision] = std::min(lowest[selfCollision], positions[i].y);
            highestUpper[selfCollision] = -1e9f;
            for (size_t i = lowerCount; i < positions.size(); ++i)
            {
                const Vec3& p = positions[i];
                highestUpper[selfCollision] = std::max(highestUpper[selfCollision], p.y);
                float height = 0;
                if (layers.LowerHeight(positions, p, height))
                {
                    // Counted apart from those above, so a particle that slid off the hammock's
                    // side can be told from one that sank through it.
                    ++over[selfCollision];
                    above[selfCollision] += p.y > height ? 1 : 0;
                    if (selfCollision)
                        widestGap = std::max(widestGap, p.y - height);
                }
            }
        }
        const int upperCount = int(layers.upper.points.size());
        // Without self collision the small sheet falls through the hammock and on.
        EXPECT_LT(highestUpper[0], lowest[0] - 1.0f);
        EXPECT_EQ(0, above[0]);
        // With it, every particle of the small sheet lies over the hammock and above it, and
        // the sheet rests there, about the self-collision thickness above it.
        EXPECT_EQ(upperCount, over[1]);
        EXPECT_EQ(upperCount, above[1]);
        // The limit is three times the self-collision thickness of 0.02, which rules out a sheet
        // left hovering or thrown upwards.
        EXPECT_LT(widestGap, 0.06f);
        // The hammock, hung at height 1, must still be hanging under the load.
        EXPECT_GT(lowest[1], 0.5f);
        EXPECT_EQ(0u, ErrorCount());
    }
}

namespace PhysicsKitTests
{
    TEST_F(ClothFixture, SelfCollisionFollowsTearingAndMovedParticles)
    {
        // A torn sheet with self collision gains particles that collide from where they are; a
        // sheet moved through setPositions is not taken as having travelled through itself.
        Sheet sheet(8);
        Results r(sheet, 2);
        Cloth* cloth = MakeCloth(sheet, r, kClothTearable | kClothSelfCollision | kClothGravity, Vec3(0, 1, 0), 1.2f);
        ASSERT_NE(nullptr, cloth);
        cloth->addDirectedForceAtPos(Vec3(0, 1, 0.1f), Vec3(-20, 0, 0), 0.45f, kVelocityChange);
        cloth->addDirectedForceAtPos(Vec3(0.7f, 1, 0.1f), Vec3(20, 0, 0), 0.45f, kVelocityChange);
        Step(3);
        EXPECT_GT(r.vertexCount, 64u);
        // Sized from the current particle count, not the sheet's 64, because the tear has added
        // particles that must be moved too.
        std::vector<Vec3> moved(cloth->getNbParticles());
        cloth->getPositions(moved.data(), 12);
        for (Vec3& p : moved)
            p.y -= 5;
        cloth->setPositions(moved.data(), 12);
        Step(10);
        for (uint32_t i = 0; i < r.vertexCount; ++i)
        {
            ASSERT_TRUE(std::isfinite(r.positions[i].x) && std::isfinite(r.positions[i].y) && std::isfinite(r.positions[i].z)) << i;
            // Particles near 1 end up near -4 after the move, and gravity takes them lower.
            // Staying below -3 shows that no particle was dragged back towards its old place.
            EXPECT_LT(r.positions[i].y, -3.0f) << i;
        }
        EXPECT_EQ(0u, ErrorCount());
    }
}
