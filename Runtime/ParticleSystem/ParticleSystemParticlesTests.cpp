/*
 * Exercises the particle arrays, the per-frame collision events and the vertex writer for mesh
 * particles, each in a test of its own without a scene. The first test carries one particle set
 * through every step, so its later expectations rest on values written earlier. The other two
 * build small inputs by hand and compare the results with numbers worked out beforehand.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

TEST(ParticleSystemParticles, OptionalArraysFollowTheirSwitches)
{
    ParticleSystemParticles ps;
    ps.Resize(3);
    EXPECT_TRUE(ps.rotationalSpeed.empty());
    EXPECT_TRUE(ps.axisOfRotation.empty());
    ps.SetUsesRotationalSpeed();
    ASSERT_EQ(3u, ps.rotationalSpeed.size());
    EXPECT_EQ(0.0f, ps.rotationalSpeed[2]);
    ps.SetNumEmitAccumulators(2);
    ps.emitAccumulator[1][0] = 4.0f;
    // Dropping to one accumulator and going back to two must give zeros, so the 4 written above
    // may not return. The second array still has an entry per particle while it is out of use.
    ps.SetNumEmitAccumulators(1);
    EXPECT_EQ(1, ps.GetNumEmitAccumulators());
    EXPECT_EQ(3u, ps.emitAccumulator[1].size());
    ps.SetNumEmitAccumulators(2);
    EXPECT_EQ(0.0f, ps.emitAccumulator[1][0]);

    // Right after the switch every axis is (0, 1, 0), and the records carry it out.
    ps.SetUsesAxisOfRotation();
    Particle records[3];
    ps.CopyToArrayAOS(records, 3);
    for (const Particle& p : records)
        EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), p.axisOfRotation);

    // Swapping and copying move every present array.
    for (int i = 0; i < 3; ++i)
    {
        ps.position[i] = Vector3f(float(i), 0, 0);
        ps.rotationalSpeed[i] = float(10 + i);
        ps.axisOfRotation[i] = Vector3f(0, 0, float(i));
    }
    ps.SwapParticles(0, 2);
    EXPECT_EQ(2.0f, ps.position[0].x);
    EXPECT_EQ(12.0f, ps.rotationalSpeed[0]);
    EXPECT_EQ(2.0f, ps.axisOfRotation[0].z);
    // The source comes first: slot 0 holds 2 and 12 after the swap and takes 1 and 11 from slot 1.
    ps.CopyParticle(1, 0);
    EXPECT_EQ(1.0f, ps.position[0].x);
    EXPECT_EQ(11.0f, ps.rotationalSpeed[0]);
}

TEST(ParticleSystemParticles, CollisionEventsSwapBetweenFrames)
{
    ParticleCollisionEvents events;
    events.Add({ Vector3f::zero, Vector3f::zero, Vector3f::zero, 1, 30 });
    events.Add({ Vector3f::zero, Vector3f::zero, Vector3f::zero, 2, 10 });
    // Sorting goes by componentInstanceID, so the event added second, with 10, moves ahead of the
    // one with 30.
    events.SortCurrent();
    EXPECT_EQ(10, events.GetCurrent()[0].componentInstanceID);
    EXPECT_EQ(0, events.GetCompletedCount());
    events.Swap();
    EXPECT_EQ(2, events.GetCompletedCount());
    EXPECT_TRUE(events.GetCurrent().empty());
    // Nothing was added since the last swap, so the two completed events give way to an empty
    // list.
    events.Swap();
    EXPECT_EQ(0, events.GetCompletedCount());
}

TEST(ParticleSystemParticles, MeshVerticesModulateColourAndTransform)
{
    const Vector3f positions[2] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    const Vector3f normals[2] = { Vector3f(0, 0, 1), Vector3f(0, 0, 1) };
    const uint8_t colors[2][4] = { { 200, 200, 200, 200 }, { 0, 100, 255, 50 } };
    const float uvs[2][2] = { { 0.25f, 0.75f }, { 1, 0 } };
    MeshParticleVertexSource source = { 2, reinterpret_cast<const uint8_t*>(positions), 12, reinterpret_cast<const uint8_t*>(normals), 12,
        nullptr, 0, &colors[0][0], 4, reinterpret_cast<const uint8_t*>(&uvs[0][0]), 8 };
    Matrix4x4f m;
    m.SetTranslate(Vector3f(0, 0, 5));
    // 36 bytes a vertex: position at 0, normal at 12, colour at 24 and uv at 28.
    uint8_t out[2 * 36];
    uint8_t* cursor = out;
    ASSERT_TRUE(FillMeshParticleVertices(source, ColorRGBA32(128, 255, 128, 255), m, Matrix4x4f(), 2, cursor));
    EXPECT_EQ(out + sizeof(out), cursor);
    float p[3];
    memcpy(p, out, 12);
    EXPECT_EQ(5.0f, p[2]);
    // (128 x 201) >> 8 = 100 and (255 x 201) >> 8 = 200.
    EXPECT_EQ(100, out[24]);
    EXPECT_EQ(200, out[25]);
    float uv[2];
    memcpy(uv, out + 28, 8);
    EXPECT_EQ(0.25f, uv[0]);
    uint8_t* unused = out;
    EXPECT_FALSE(FillMeshParticleVertices(source, ColorRGBA32(), m, m, 1, unused));
    // The position-colour-uv form is 24 bytes a vertex.
    cursor = out;
    ASSERT_TRUE(FillMeshParticleVertices(source, ColorRGBA32(255, 255, 255, 255), m, m, 0, cursor));
    EXPECT_EQ(out + 48, cursor);
}
