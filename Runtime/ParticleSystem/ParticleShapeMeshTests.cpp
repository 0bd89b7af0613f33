/*
 * Checks how a particle shape places particles on a mesh and how it bounds them. One helper builds
 * a small flat mesh, the other binds it to a system, and the tests emit from that system and read
 * back positions, velocities and colours. Because the mesh lies in the plane z = 0 with normals
 * along +z, any z velocity can only come from the emission direction, and areas are easy to work
 * out by hand. Later tests spoil, change or delete the mesh to see the cached triangles follow,
 * and the last one compares computed boxes with a table.
 */
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/Math/AABB.h"

namespace
{
    class ParticleShapeMeshTest : public ParticleSystemTest
    {
    protected:
        // The triangle (0, 0, 0), (2, 0, 0), (0, 2, 0) facing +z, with the given channels.
        Mesh* NewTriangle(bool normals, const ColorRGBA32* colors, int topology = kPrimitiveTriangles)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            // The ID is recorded rather than the pointer; one test destroys its mesh itself, and
            // the ID does not dangle as a pointer would.
            m_Made.push_back(mesh->GetInstanceID());
            // The channel mask has to agree with the conditional SetNormals and SetColors32 calls
            // below, since the layout is fixed before any data is written.
            uint32_t channels = 1u << kShaderChannelVertex;
            if (normals)
                channels |= 1u << kShaderChannelNormal;
            if (colors != nullptr)
                channels |= 1u << kShaderChannelColor;
            // Four vertices exist whatever the topology. The list uses only the first three, so
            // (2, 2, 0) belongs to no triangle there; the strip adds it as the second triangle.
            const Vector3f positions[4] = { Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0), Vector3f(2, 2, 0) };
            const Vector3f up[4] = { Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1) };
            mesh->ResizeVerticesWithDefaultLayouts(4, channels);
            mesh->SetVertices(positions, 4);
            if (normals)
                mesh->SetNormals(up, 4);
            if (colors != nullptr)
                mesh->SetColors32(colors, 4);
            mesh->SetSubMeshCount(1);
            const uint16_t list[3] = { 0, 1, 2 };
            const uint16_t strip[4] = { 0, 1, 2, 3 };
            if (topology == kPrimitiveTriangleStrip)
                mesh->SetTriangles(strip, 4, 0, kPrimitiveTriangleStrip, kIndicesAre16Bit);
            else
                mesh->SetTriangles(list, 3, 0, kPrimitiveTriangles, kIndicesAre16Bit);
            // Needs the vertices and indices in place. The bounds test at the end reads the
            // sub-mesh's box.
            mesh->RecalculateBounds();
            return mesh;
        }

        // A system emitting from the mesh in the placement mode, bound as after loading.
        ParticleSystem& MeshSystem(Mesh* mesh, int placement)
        {
            ParticleSystem& system = NewSystem();
            ShapeModule& shape = system.GetShapeModule();
            shape.SetEnabled(true);
            shape.SetShapeType(ShapeModule::kMesh);
            shape.SetPlacementMode(placement);
            shape.SetMesh(PPtr<Mesh>(mesh));
            // Comes after the type, placement and mesh are set, so that the triangle cache is
            // built from them; callers read its count and area straight away.
            shape.BindMesh(system, system.GetReadOnlyState());
            system.GetInitialModule().GetSpeedCurve().SetScalar(2.0f);
            return system;
        }
    };
}

TEST_F(ParticleShapeMeshTest, TrianglesEdgesAndVerticesPlaceOnTheMesh)
{
    Mesh* mesh = NewTriangle(true, nullptr);
    for (int placement : { ShapeModule::kVertex, ShapeModule::kEdge, ShapeModule::kTriangle })
    {
        ParticleSystem& system = MeshSystem(mesh, placement);
        ASSERT_EQ(1, system.GetShapeModule().GetCachedTriangleCount());
        // Half of 2 x 2 for the single triangle.
        EXPECT_FLOAT_EQ(2.0f, system.GetShapeModule().GetTotalArea());
        system.Emit(200);
        const ParticleSystemParticles& ps = system.GetParticles();
        ASSERT_EQ(200, ps.GetParticleCount());
        for (int i = 0; i < 200; ++i)
        {
            const Vector3f& p = ps.position[i];
            // Exactly zero although the z velocity is 2: the particles are looked at before any
            // step has moved them.
            EXPECT_EQ(0.0f, p.z);
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            // Vertices are drawn from all four, the one outside the triangle too.
            if (placement != ShapeModule::kVertex)
                EXPECT_LE(p.x + p.y, 2.0f + 1e-4f) << placement;
            // Leaving along the normal at the start speed.
            EXPECT_NEAR(2.0f, ps.velocity[i].z, 1e-5f);
            // The three sides are x = 0, y = 0 and x + y = 2. The fourth vertex has x + y = 4 and
            // lies on none of them.
            const bool onEdge = std::fabs(p.x) < 1e-4f || std::fabs(p.y) < 1e-4f || std::fabs(p.x + p.y - 2.0f) < 1e-4f;
            const bool onVertex = Magnitude(p) < 1e-5f || Magnitude(p - Vector3f(2, 0, 0)) < 1e-5f || Magnitude(p - Vector3f(0, 2, 0)) < 1e-5f ||
                Magnitude(p - Vector3f(2, 2, 0)) < 1e-5f;
            if (placement == ShapeModule::kEdge)
                EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
            if (placement == ShapeModule::kVertex)
                EXPECT_TRUE(onVertex);
        }
    }
}

TEST_F(ParticleShapeMeshTest, VertexColoursTintAndMissingChannelsLeaveTheDefaults)
{
    // Zero on every vertex, so the expected colour is the same wherever in the triangle a particle
    // lands.
    const ColorRGBA32 clear[4] = { ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0) };
    ParticleSystem& tinted = MeshSystem(NewTriangle(true, clear), ShapeModule::kTriangle);
    tinted.Emit(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0u, tinted.GetParticles().color[i].GetUInt32());
    // Without colours the start colour stays; without normals the particles do not move.
    ParticleSystem& plain = MeshSystem(NewTriangle(false, nullptr), ShapeModule::kTriangle);
    plain.Emit(5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(0xFFFFFFFFu, plain.GetParticles().color[i].GetUInt32());
        EXPECT_EQ(Vector3f::zero, plain.GetParticles().velocity[i]);
    }
}

TEST_F(ParticleShapeMeshTest, StripsBadIndicesAndMeshMessagesRebuildOrDropTheCaches)
{
    // A strip of four indices is two triangles, the larger first.
    ParticleSystem& strip = MeshSystem(NewTriangle(true, nullptr, kPrimitiveTriangleStrip), ShapeModule::kTriangle);
    EXPECT_EQ(2, strip.GetShapeModule().GetCachedTriangleCount());
    // Triangles (0, 1, 2) and (1, 2, 3) cover 2 units each, together the whole 2 x 2 square.
    EXPECT_FLOAT_EQ(4.0f, strip.GetShapeModule().GetTotalArea());

    // An index past the vertices makes the mesh count as none: particles stay at the emitter.
    Mesh* bad = NewTriangle(true, nullptr);
    // Turns the last of the three 16-bit indices from 2 into 9, while valid ones run from 0 to 3.
    // It is done before MeshSystem binds the mesh, so the cache is built from the bad index.
    reinterpret_cast<uint16_t*>(bad->GetIndexBuffer().data())[2] = 9;
    ParticleSystem& broken = MeshSystem(bad, ShapeModule::kTriangle);
    EXPECT_EQ(0, broken.GetShapeModule().GetCachedTriangleCount());
    broken.Emit(3);
    EXPECT_EQ(Vector3f::zero, broken.GetParticles().position[2]);
    // With no usable mesh the direction falls back to +z at the start speed of 2, unlike a mesh
    // without normals, whose particles stand still.
    EXPECT_EQ(Vector3f(0, 0, 2), broken.GetParticles().velocity[2]);

    // A change of the mesh reaches the system and rebuilds; deleting it leaves no mesh.
    Mesh* mesh = NewTriangle(true, nullptr);
    ParticleSystem& system = MeshSystem(mesh, ShapeModule::kTriangle);
    const Vector3f bigger[4] = { Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 4, 0), Vector3f(2, 2, 0) };
    // No second BindMesh call follows: changing the vertices must by itself refresh the cached
    // area, from 2 to 4 x 4 / 2 = 8.
    mesh->SetVertices(bigger, 4);
    EXPECT_FLOAT_EQ(8.0f, system.GetShapeModule().GetTotalArea());
    DestroyObjectImmediate(mesh);
    EXPECT_EQ(nullptr, system.GetShapeModule().GetCachedMesh());
    system.Emit(2);
    EXPECT_EQ(Vector3f::zero, system.GetParticles().position[1]);
}

TEST_F(ParticleShapeMeshTest, ProceduralBoundsFollowTheShapeAndTheTravel)
{
    struct Case
    {
        int type;
        bool randomDirection;
        // The signed range of distance travelled along the emission direction; the near end may be
        // negative.
        float nearTravel, farTravel;
        Vector3f minimum, maximum;
    };
    // The radius of 1 and cone length of 5 behind these numbers are the module's defaults. A
    // sphere reaches 1 + 5 = 6. The box is 2 wide on x only: travelling 1 to 3 along z gives 0 to
    // 3, because the starting positions count too. With random directions the larger distance, 3,
    // is added on both sides of every axis, so x reaches 1 + 3 = 4.
    const Case cases[] = {
        { ShapeModule::kSphereVolume, false, 0, 5, Vector3f(-6, -6, -6), Vector3f(6, 6, 6) },
        { ShapeModule::kHemisphereSurface, false, 0, 5, Vector3f(-6, -6, 0), Vector3f(6, 6, 6) },
        { ShapeModule::kBox, false, 1, 3, Vector3f(-1, 0, 0), Vector3f(1, 0, 3) },
        { ShapeModule::kBox, true, -1, 3, Vector3f(-4, -3, -3), Vector3f(4, 3, 3) },
        { ShapeModule::kConeBase, false, 0, 2, Vector3f(-1, -1, 0), Vector3f(1, 1, 2) },
        { ShapeModule::kConeVolume, false, 0, 0, Vector3f(-1, -1, 0), Vector3f(1, 1, 5) },
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.SetShapeType(c.type);
        // A straight cone does not widen on its way, so x and y stay within the radius.
        shape.SetAngle(0.0f);
        shape.SetBox(2.0f, 0.0f, 0.0f);
        shape.SetRandomDirection(c.randomDirection);
        // Starts far too large, so a box that was merely extended instead of replaced would fail.
        MinMaxAABB box(Vector3f(-100, -100, -100), Vector3f(100, 100, 100));
        shape.GetProceduralBounds(box, Vector3f(1, 1, 1), c.nearTravel, c.farTravel);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(c.minimum[k], box.m_Min[k], 1e-5f) << c.type << " axis " << k;
            EXPECT_NEAR(c.maximum[k], box.m_Max[k], 1e-5f) << c.type << " axis " << k;
        }
    }
    // The emitter's scale widens the positions; the mesh shape takes its sub-mesh's box.
    ShapeModule scaled;
    scaled.SetShapeType(ShapeModule::kSphereSurface);
    MinMaxAABB box;
    scaled.GetProceduralBounds(box, Vector3f(2, 1, 1), 0, 0);
    // Radius 1 times the x scale of 2, with no travel added.
    EXPECT_FLOAT_EQ(-2.0f, box.m_Min.x);
    ParticleSystem& system = MeshSystem(NewTriangle(true, nullptr), ShapeModule::kTriangle);
    // The box still holds the sphere's result, so its y minimum has to rise from -1 to the
    // triangle's 0.
    system.GetShapeModule().GetProceduralBounds(box, Vector3f(1, 1, 1), 0, 0);
    EXPECT_NEAR(2.0f, box.m_Max.x, 1e-5f);
    EXPECT_NEAR(0.0f, box.m_Min.y, 1e-5f);
}
