/*
 * Drives the legacy emitters, animator, renderer and world collider by hand at a fixed frame
 * length and compares them with worked values. The fixture supplies a recording device, reset
 * random generators and emitters that start silent and empty, so a test decides what is born. Two
 * techniques recur: a local Rand replays the expected draws from the same seed, and a recognisable
 * float is patched inside serialized bytes to feed in bad values. Steps within a test often build
 * on the state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    const float kPi = 3.14159265358979f;

    // The legacy particle classes over the physics test world, a recording device, 0.1 s frames
    // and the legacy generators in their start-up states.
    class LegacyParticleTest : public PhysicsTest
    {
    protected:
        void SetUp() override
        {
            // Class registration outlives a single test, so it runs only when the class is not
            // found yet.
            if (Object::FindClassInfo(ParticleEmitter::GetClassIDStatic()) == nullptr)
                InstallLegacyParticleClassImplementations();
            PhysicsTest::SetUp();
            ResetGraphicsCaps();
            SetGfxDevice(&m_Device);
            SetFrameRate(10);
            ResetLegacyRandomGenerators();
        }
        void TearDown() override
        {
            GetTimeManager().SetCaptureFramerate(0);
            PhysicsTest::TearDown();
            // The device is a member of the fixture, so the global pointer has to be cleared
            // before the fixture goes away.
            SetGfxDevice(nullptr);
            ResetGraphicsCaps();
        }

        // The time manager's frames become 1 / rate long.
        static void SetFrameRate(int rate)
        {
            GetTimeManager().SetCaptureFramerate(rate);
            // One update follows at once so that the new length is in force when the helper
            // returns.
            GetTimeManager().Update();
        }

        // Emission is switched off and the array emptied, so counts start at zero and later births
        // come from what the test does. A companion class can be added to the same game object in
        // the same step.
        template<class T>
        T& Emitter(const char* className, const Vector3f& position = Vector3f::zero, const char* companion = nullptr)
        {
            Kesto::GameObject& go = NewObject("Legacy Particles", position, className, companion);
            T& emitter = Get<T>(go);
            emitter.SetEmit(false);
            emitter.ClearParticles();
            return emitter;
        }

        // className and T have to name matching classes, because the component is looked up by T's
        // class and then cast without a check.
        template<class T>
        static T& AddCompanion(ParticleEmitter& emitter, const char* className)
        {
            AddComponentByNameLogged(emitter.GetGameObject(), className);
            return *static_cast<T*>(emitter.GetGameObject().QueryComponentDerivedFrom(T::GetClassIDStatic()));
        }

        RecordingGfxDevice m_Device;
    };

    // Energy and start energy are equal, which puts the particle at the very beginning of its
    // life. A test that needs another age changes one of them afterwards.
    LegacyParticle Particle(const Vector3f& position, const Vector3f& velocity, float energy, float size = 0.2f)
    {
        // Value initialisation leaves rotation and angular velocity at zero.
        LegacyParticle p{};
        p.position = position;
        p.velocity = velocity;
        p.energy = p.startEnergy = energy;
        p.size = size;
        p.color = ColorRGBA32(255, 255, 255, 255);
        return p;
    }

    // A tolerance of 0 demands equal components; what names the compared vector in a failure
    // message.
    void ExpectNear(const Vector3f& want, const Vector3f& got, float tolerance, const char* what)
    {
        EXPECT_NEAR(want.x, got.x, tolerance) << what;
        EXPECT_NEAR(want.y, got.y, tolerance) << what;
        EXPECT_NEAR(want.z, got.z, tolerance) << what;
    }

    // Goes through the virtual transfer, so the object's own class decides which fields are stored
    // and in what order. Writing is completed before the bytes are returned for patching.
    dynamic_array<uint8_t> Write(Object& object)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return bytes;
    }

    // Loads into an existing object. Given bytes that came from that same object, the patched
    // fields are the ones expected to change.
    void Read(Object& object, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer reader(0);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(reader);
    }

    // Replaces the stored float marker by value; false when the marker is not there.
    bool Patch(dynamic_array<uint8_t>& bytes, float marker, float value)
    {
        // The search tries each byte offset and stops at the first match, so a marker must be a
        // value that no earlier field holds. Writing the bound as i + 4 avoids the unsigned wrap
        // that size() - 4 would have on arrays shorter than four bytes.
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (std::memcmp(bytes.data() + i, &marker, 4) == 0)
            {
                std::memcpy(bytes.data() + i, &value, 4);
                return true;
            }
        return false;
    }
}

// At 0.5 particles per second a 0.1 s frame adds 0.05 to the accumulator, so one particle is due
// every 20 frames and 41 frames yield two.
TEST_F(LegacyParticleTest, TimedEmissionCarriesTheFractionAndSkipsTinyFrames)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    // With no extent, particles are born at the emitter itself.
    emitter.SetEllipsoid(Vector3f::zero);
    emitter.SetMinEmission(0.5f);
    emitter.SetMaxEmission(0.5f);
    emitter.SetEmit(true);
    int firstBirth = -1;
    int births = 0;
    for (int frame = 1; frame <= 41; ++frame)
    {
        // Births are seen as growth of the count. No animator is attached here to age and remove
        // particles.
        const int before = emitter.GetParticleCount();
        ParticleEmitter::UpdateAllParticleSystems();
        if (emitter.GetParticleCount() > before)
        {
            ++births;
            if (firstBirth < 0)
            {
                firstBirth = frame;
                // energy = e + the frame's delta + 0.001.
                EXPECT_FLOAT_EQ(3.0f + 0.1f + 0.001f, emitter.GetParticles().back().energy);
                EXPECT_FLOAT_EQ(3.0f, emitter.GetParticles().back().startEnergy);
            }
        }
    }
    // 0.05 has no exact binary form, so twenty additions may land just below 1 and delay the birth
    // by a frame. Both frames are accepted.
    EXPECT_GE(firstBirth, 20);
    EXPECT_LE(firstBirth, 21);
    EXPECT_EQ(2, births);
    // Whole particles are taken out of the accumulator, which keeps just the fraction.
    EXPECT_LT(emitter.GetEmissionAccumulator(), 1.0f);

    // Frames shorter than 1e-4 s do nothing at all.
    SetFrameRate(20000);
    // At a million per second even a 0.00005 s frame would owe 50 particles, so an unchanged count
    // shows that the frame was skipped.
    emitter.SetMinEmission(1e6f);
    emitter.SetMaxEmission(1e6f);
    const int count = emitter.GetParticleCount();
    ParticleEmitter::UpdateAllParticleSystems();
    EXPECT_EQ(count, emitter.GetParticleCount());
}

// Covers timed emission, the explicit emit calls and the script's bulk write, each of which has to
// respect kMaxLegacyParticles.
TEST_F(LegacyParticleTest, NoRouteGoesPastTheParticleCap)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    emitter.SetMinEmission(1e9f);
    emitter.SetMaxEmission(1e9f);
    emitter.SetMaxEnergy(100.0f);
    emitter.SetEmit(true);
    // A billion particles are due for this one second, far past the cap.
    emitter.TimedEmit(1.0f);
    EXPECT_EQ(kMaxLegacyParticles, emitter.GetParticleCount());
    // With the array full, both explicit routes are expected to add nothing.
    emitter.Emit(10, 1.0f);
    emitter.EmitParticle(Vector3f::zero, Vector3f::zero, 1.0f, 1.0f, ColorRGBA32(), 0.0f, 0.0f);
    EXPECT_EQ(kMaxLegacyParticles, emitter.GetParticleCount());

    // Every second entry has no energy, which tells a cap on the input from a cap on the
    // survivors.
    std::vector<ScriptParticle> many(20000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].energy = i % 2 == 0 ? 1.0f : 0.0f;
    TransferLogCapture log;
    emitter.WriteParticles(many.data(), int(many.size()));
    EXPECT_EQ(1, log.Count("You are assigning more than 16250 particles"));
    // The input is cut to 16250 entries first and the dead ones are dropped afterwards, leaving
    // 8125. Dropping first would have kept 10000 of the 20000.
    EXPECT_EQ(kMaxLegacyParticles / 2, emitter.GetParticleCount());
}

// Sends three script particles in and reads two back, following the unit conversions, the clamping
// and the removal of the dead one in the middle.
TEST_F(LegacyParticleTest, ParticlesWrittenAndReadBackKeepRotationAndQuantisedColour)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    ScriptParticle in[3] = {};
    in[0].position = Vector3f(1, 2, 3);
    in[0].rotation = 90.0f;
    in[0].angularVelocity = -45.0f;
    in[0].energy = 2.0f;
    // Start energy is below the energy on purpose: it comes back as 2, raised to match.
    in[0].startEnergy = 1.0f;
    // One channel in range, one above and one below, to show rounding and clamping in a single
    // colour.
    in[0].color = ColorRGBA(0.5f, 2.0f, -1.0f, 1.0f);
    in[1].position = Vector3f(-9, 0, 0);
    // Zero energy marks this particle as dead, so it is not kept, though its position still counts
    // for the bounds.
    in[1].energy = 0.0f;
    in[2].position = Vector3f(4, 5, 6);
    in[2].energy = 1.0f;
    in[2].startEnergy = 3.0f;
    emitter.WriteParticles(in, 3);
    ASSERT_EQ(2, emitter.GetParticleCount());
    EXPECT_FLOAT_EQ(kPi * 0.5f, emitter.GetParticles()[0].rotation);
    // The dropped particle still widened the bounds.
    EXPECT_FLOAT_EQ(-9.0f, emitter.GetInfo().boundsMin.x);
    ScriptParticle out[2];
    emitter.ReadParticles(out, 0, 2);
    // The angle went from degrees to radians and back, hence a tolerance instead of equality.
    EXPECT_NEAR(90.0f, out[0].rotation, 1e-4f);
    EXPECT_NEAR(-45.0f, out[0].angularVelocity, 1e-4f);
    EXPECT_FLOAT_EQ(2.0f, out[0].startEnergy);
    // 0.5 * 255 is 127.5, which is stored as the byte 128, so the script does not get exactly 0.5
    // back.
    EXPECT_FLOAT_EQ(128.0f / 255.0f, out[0].color.r);
    EXPECT_FLOAT_EQ(1.0f, out[0].color.g);
    EXPECT_FLOAT_EQ(0.0f, out[0].color.b);
    ExpectNear(Vector3f(4, 5, 6), out[1].position, 0.0f, "second kept in order");

    TransferLogCapture log;
    // The 77 is a sentinel: if a rejected read wrote anything to the buffer, the size would
    // change.
    ScriptParticle untouched = {};
    untouched.size = 77.0f;
    // Two particles exist, so asking for two from index 1 runs one past the end. The next call
    // fails on its negative start instead.
    emitter.ReadParticles(&untouched, 1, 2);
    emitter.ReadParticles(&untouched, -1, 1);
    EXPECT_EQ(2, log.Count("Reading out of bounds particles"));
    EXPECT_FLOAT_EQ(77.0f, untouched.size);
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so bad rates and
// lifetimes must be brought into range while they are still floats.
TEST_F(LegacyParticleTest, CountsFromFilesAreClampedBeforeTheyBecomeIntegers)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    // Three distinct markers let each patch find its own field.
    emitter.SetMinEmission(1234.5f);
    emitter.SetMaxEmission(2345.5f);
    emitter.SetMaxEnergy(3456.5f);
    dynamic_array<uint8_t> bytes = Write(emitter);
    ASSERT_TRUE(Patch(bytes, 1234.5f, -7.0f));
    ASSERT_TRUE(Patch(bytes, 2345.5f, std::nanf("")));
    ASSERT_TRUE(Patch(bytes, 3456.5f, -1e30f));
    Read(emitter, bytes);
    // The negative values and the NaN all end up as exactly zero.
    EXPECT_EQ(0.0f, emitter.GetMinEmission());
    EXPECT_EQ(0.0f, emitter.GetMaxEmission());
    EXPECT_EQ(0.0f, emitter.GetMaxEnergy());
    // Emission is on here, so the empty result comes from the clamped rates and not from the
    // switch.
    emitter.SetEmit(true);
    emitter.TimedEmit(0.1f);
    EXPECT_EQ(0, emitter.GetParticleCount());
}

// Recomputes one particle from a second generator with the same seed. Swapping two draws in the
// emitter would still give plausible particles, but would fail here.
TEST_F(LegacyParticleTest, AnEllipsoidParticleFollowsItsDrawOrder)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter", Vector3f(1, 2, 3));
    // Three different radii make a mix-up of axes visible in the position.
    emitter.SetEllipsoid(Vector3f(1, 2, 3));
    emitter.SetMinEmitterRange(0.5f);
    emitter.SetRndVelocity(Vector3f(1, 1, 1));
    emitter.SetRndRotation(true);
    emitter.SetAngularVelocity(30.0f);
    emitter.SetRndAngularVelocity(10.0f);
    // The first two tangent components are zero, so just the outward direction along the offset
    // contributes, at speed 2.
    emitter.SetTangentVelocity(Vector3f(0, 0, 2));
    emitter.SetMinEnergy(1.0f);
    emitter.SetMaxEnergy(2.0f);
    emitter.SetMinSize(0.1f);
    emitter.SetMaxSize(0.3f);
    emitter.SetLocalVelocity(Vector3f(0, 1, 0));
    // Reset directly before the emission, so that the replay below and the emitter start from the
    // same state.
    ResetLegacyRandomGenerators();
    emitter.Emit(1, 10.0f);
    ASSERT_EQ(1, emitter.GetParticleCount());
    // The reference points into the emitter's array, so nothing may be added or removed while it
    // is in use.
    const LegacyParticle& p = emitter.GetParticles()[0];

    // The same draws from a generator of the ellipsoid emitter's seed.
    Rand r(3);
    // Must equal the fixture's frame length, since it enters both the position and the energy.
    const float dt = 0.1f;
    const float e = RangedRandom(r, 1.0f, 2.0f);
    const Vector3f origin(1, 2, 3);
    const Vector3f base(0, 1, 0);
    // The particle starts somewhere along the distance it covers in one frame, here at most 0.1
    // units up the y axis.
    Vector3f position = origin + base * ((1.0f - r.GetFloat()) * dt);
    // The value has no effect on the result, but it must still be drawn or the later draws would
    // shift by one.
    r.GetFloat(); // the path fraction: the emitter did not move
    const float u0 = r.GetFloat();
    const float z = (1.0f - u0) - u0;
    const float angle = (1.0f - r.GetFloat()) * 2.0f * kPi;
    // The 0.5 is the minimum emitter range, so radii run from about 0.79 to 1.
    const float radius = std::pow(RangedRandom(r, 0.5f, 1.0f), 0.33333334f);
    const float s = std::sqrt(1.0f - z * z);
    // The factors 1, 2 and 3 are the ellipsoid's radii. The emitter is not rotated, so the offset
    // needs no further transform.
    const Vector3f offset(s * std::cos(angle) * radius, s * std::sin(angle) * 2.0f * radius, z * 3.0f * radius);
    position += offset;
    // A second point of the same kind, now within a full unit sphere, gives the random velocity.
    // Its scale on each axis is 1 here.
    const float v0 = r.GetFloat();
    const float vz = (1.0f - v0) - v0;
    const float va = (1.0f - r.GetFloat()) * 2.0f * kPi;
    const float vr = std::pow(r.GetFloat(), 0.33333334f);
    const float vs = std::sqrt(1.0f - vz * vz);
    // The sum of the local velocity, the random part and the push outward from the centre.
    const Vector3f velocity = base + Vector3f(vs * std::cos(va) * vr, vs * std::sin(va) * vr, vz * vr) + Normalize(offset) * 2.0f;
    const float rotation = (1.0f - r.GetFloat()) * 2.0f * kPi;
    const float w = r.GetFloat();
    // One draw spreads the angular velocity evenly around 30 by up to 10 degrees either way. For w
    // = 0.25 that is 30 + 7.5 - 2.5 = 35 degrees, about 0.611 radians.
    const float spin = ((30.0f + (1.0f - w) * 10.0f - w * 10.0f) / 360.0f * 2.0f) * kPi;
    // Size is the last draw, after rotation and spin.
    const float size = RangedRandom(r, 0.1f, 0.3f);

    EXPECT_FLOAT_EQ(e, p.startEnergy);
    EXPECT_FLOAT_EQ(e + dt + 0.001f, p.energy);
    ExpectNear(position, p.position, 1e-5f, "position");
    ExpectNear(velocity, p.velocity, 1e-5f, "velocity");
    EXPECT_FLOAT_EQ(rotation, p.rotation);
    EXPECT_FLOAT_EQ(spin, p.angularVelocity);
    EXPECT_FLOAT_EQ(size, p.size);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), p.color);
    // The next draw of both generators is the one after these.
    EXPECT_EQ(r.Get(), GetLegacyRandomGenerator(kEllipsoidParticleEmitterRandom).Get());
}

// Uses one mesh of four vertices and keeps replacing its indices, going from usable to degenerate,
// too short and finally out of range.
TEST_F(LegacyParticleTest, MeshEmittersWalkTheirVerticesAndRefuseBadMeshes)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(mesh->GetInstanceID());
    // The x coordinate is the vertex index plus one, so a particle's position tells which vertex
    // it came from.
    const Vector3f positions[4] = { Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0), Vector3f(4, 0, 0) };
    mesh->ResizeVerticesWithDefaultLayouts(4, 1u << kShaderChannelVertex);
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshCount(1);
    // As a strip this forms the triangles 0,1,1 and 1,1,2, and both have a repeated corner, so
    // neither has an area.
    const uint16_t strip[4] = { 0, 1, 1, 2 };
    mesh->SetTriangles(strip, 4, 0, kPrimitiveTriangleStrip, kIndicesAre16Bit);

    MeshParticleEmitter& emitter = Emitter<MeshParticleEmitter>("MeshParticleEmitter");
    emitter.SetMesh(PPtr<Mesh>(mesh));
    emitter.SetSystematic(true);
    emitter.Emit(10, 10.0f);
    ASSERT_EQ(10, emitter.GetParticleCount());
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(float(i % 4 + 1), emitter.GetParticles()[size_t(i)].position.x) << i;
    // Ten particles over four vertices make two full rounds and two more steps, so the cursor
    // waits at vertex 2.
    EXPECT_EQ(2, emitter.GetVertexCursor());

    // A strip of degenerate triangles only, and a list of fewer than three indices: the new
    // particles stay all-zero (and the search ends).
    emitter.ClearParticles();
    emitter.SetSystematic(false);
    // From here on particles are placed on triangles instead of vertices, which makes the indices
    // matter.
    emitter.SetInterpolateTriangles(true);
    emitter.Emit(5, 10.0f);
    ASSERT_EQ(5, emitter.GetParticleCount());
    for (const LegacyParticle& p : emitter.GetParticles())
        EXPECT_EQ(0.0f, p.energy);
    // Two indices cannot form a triangle in a list.
    const uint16_t two[2] = { 0, 1 };
    mesh->SetTriangles(two, 2, 0, kPrimitiveTriangles, kIndicesAre16Bit);
    emitter.ClearParticles();
    emitter.Emit(3, 10.0f);
    for (const LegacyParticle& p : emitter.GetParticles())
        EXPECT_EQ(0.0f, p.energy);

    // The game object's mesh filter hands its mesh over.
    emitter.SetMesh(PPtr<Mesh>());
    // The emitter's own mesh was cleared first, so the mesh found below must have come from the
    // filter.
    AddComponentByNameLogged(emitter.GetGameObject(), "MeshFilter");
    static_cast<MeshFilter*>(emitter.GetGameObject().QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(mesh);
    EXPECT_EQ(PPtr<Mesh>(mesh), emitter.GetMesh());

    // An index past the vertices: the mesh is not used, the particles start at the emitter.
    const uint16_t list[3] = { 0, 1, 2 };
    mesh->SetTriangles(list, 3, 0, kPrimitiveTriangles, kIndicesAre16Bit);
    // Written straight into the index buffer, past SetTriangles. The mesh has four vertices, so
    // 400 refers to none of them.
    reinterpret_cast<uint16_t*>(mesh->GetIndexBuffer().data())[1] = 400;
    emitter.ClearParticles();
    emitter.Emit(4, 10.0f);
    for (const LegacyParticle& p : emitter.GetParticles())
    {
        // Unlike the degenerate cases above, these particles are fully initialised and have a
        // lifetime.
        EXPECT_GT(p.energy, 0.0f);
        ExpectNear(Vector3f::zero, p.position, 0.0f, "at the emitter");
    }
}

// Follows a frame by hand for three particles: one that dies, one ordinary and one newborn.
TEST_F(LegacyParticleTest, TheAnimatorRemovesByMovingTheLastAndColoursFromItsKeys)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter", Vector3f::zero);
    ParticleAnimator& animator = AddCompanion<ParticleAnimator>(emitter, "ParticleAnimator");
    ColorRGBA keys[5];
    animator.GetColorAnimation(keys);
    // The default alphas, as bytes, rise to opaque in the middle and fall again.
    const float alphas[5] = { 10, 180, 255, 180, 10 };
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(alphas[i] / 255.0f, keys[i].a);

    ParticleArray& particles = emitter.GetParticles();
    // With 0.05 s left, this one does not outlive the 0.1 s frame.
    particles.push_back(Particle(Vector3f(1, 0, 0), Vector3f::zero, 0.05f));
    particles.push_back(Particle(Vector3f(2, 0, 0), Vector3f::zero, 1.0f));
    particles.push_back(Particle(Vector3f(3, 0, 0), Vector3f::zero, 1.0f));
    // A newborn: energy = start energy + the frame + 0.001, before this frame's ageing.
    particles[2].startEnergy = 1.0f - 0.101f;
    // The animator has a generator of its own, and it has to start from its seed for the draw
    // count below.
    ResetLegacyRandomGenerators();
    animator.UpdateAnimator(particles, emitter.GetInfo(), 0.1f);
    ASSERT_EQ(2u, particles.size());
    // The last particle fills the freed slot 0, so the order changes from 1, 2, 3 to 3, 2. The
    // moved particle still has to be updated in its new slot.
    EXPECT_FLOAT_EQ(3.0f, particles[0].position.x);
    EXPECT_FLOAT_EQ(2.0f, particles[1].position.x);
    // Three draws for each survivor, also without a random force.
    Rand r(2);
    // Two survivors at three draws each make six; the dead particle uses none.
    for (int i = 0; i < 6; ++i)
        r.Get();
    EXPECT_EQ(r.Get(), GetLegacyRandomGenerator(kParticleAnimatorRandom).Get());
    // colorAnimation[1] + floor((colorAnimation[0] - colorAnimation[1]) * 255 / 256): alpha
    // 180 + floor(-170 * 255 / 256) = 180 - 170 = 10.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 10), particles[0].color);
    // Weights below 256 never quite reach the second key: 180 + floor(75 * 255 / 256) = 254.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 254), ParticleAnimator::BlendColor(ColorRGBA32(255, 255, 255, 180), ColorRGBA32(255, 255, 255, 255), 255));
    // Weight 0 returns the first colour unchanged, even where the second has smaller channels.
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 180), ParticleAnimator::BlendColor(ColorRGBA32(1, 2, 3, 180), ColorRGBA32(255, 0, 9, 10), 0));
    // A NaN energy ratio shows a key instead of reading past them.
    particles[1].energy = std::nanf("");
    particles[1].startEnergy = 0.0f;
    animator.UpdateParticles(particles, emitter.GetInfo(), 0.1f);
    EXPECT_EQ(1u, particles.size());
}

TEST_F(LegacyParticleTest, DampingIsClampedAtEveryTransferAndAutodestructFollowsItsStates)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    ParticleAnimator& animator = AddCompanion<ParticleAnimator>(emitter, "ParticleAnimator");
    // Pairs of stored and expected damping: above the range, below it, inside it, and NaN, which
    // becomes 1.
    const float cases[][2] = { { 5.0f, 1.0f }, { -1.0f, 0.0f }, { 0.25f, 0.25f }, { std::nanf(""), 1.0f } };
    for (const auto& c : cases)
    {
        // Set again in each round because the previous read left a clamped value behind. Finding
        // the marker below shows that it is stored and written as given.
        animator.SetDamping(123.25f);
        dynamic_array<uint8_t> bytes = Write(animator);
        ASSERT_TRUE(Patch(bytes, 123.25f, c[0]));
        Read(animator, bytes);
        EXPECT_FLOAT_EQ(c[1], animator.GetDamping()) << c[0];
    }

    // A hand-made info lets the flags be set one at a time, without a real emitter frame.
    ParticleEmitterInfo info;
    animator.SetAutodestruct(true);
    // An emitter that has not emitted yet must not be destroyed, or it would vanish before its
    // first particle.
    EXPECT_FALSE(animator.CheckAutodestruct(info));
    info.hasEverEmitted = true;
    info.emittingNow = false;
    EXPECT_TRUE(animator.CheckAutodestruct(info));
    // Emission is back on, so a positive answer further down has to come from the animator's state
    // and not from these flags.
    info.emittingNow = true;
    ParticleArray& particles = emitter.GetParticles();
    particles.push_back(Particle(Vector3f::zero, Vector3f::zero, 1.0f));
    // Seeing a non-empty array is what moves the state on.
    animator.UpdateAnimator(particles, info, 0.1f);
    EXPECT_EQ(int(ParticleAnimator::kAutodestructSeenParticles), animator.GetAutodestructState());
    EXPECT_TRUE(animator.CheckAutodestruct(info));
    // Switching the option off withdraws the request even though particles were seen.
    animator.SetAutodestruct(false);
    EXPECT_FALSE(animator.CheckAutodestruct(info));
}

// Goes through the renderer's calculations one by one: texture frames, frame choice, depth
// sorting, corner positions and the repair of bad settings.
TEST_F(LegacyParticleTest, RendererFramesSortAndCorners)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    ParticleRenderer& renderer = AddCompanion<ParticleRenderer>(emitter, "ParticleRenderer");
    renderer.SetUVAnimationXTile(2);
    renderer.SetUVAnimationYTile(2);
    ASSERT_EQ(4, renderer.GetUVFrameCount());
    // Frames run from the top left, while v grows upward, so frame 0 has y = 0.5 and frame 3, at
    // the bottom right, has y = 0.
    const Rectf f0 = renderer.GetUVFrames()[0], f3 = renderer.GetUVFrames()[3];
    EXPECT_EQ(0.0f, f0.x);
    EXPECT_EQ(0.5f, f0.y);
    EXPECT_EQ(0.5f, f0.width);
    EXPECT_EQ(0.5f, f0.height);
    EXPECT_EQ(0.5f, f3.x);
    EXPECT_EQ(0.0f, f3.y);
    // Four frames shown 1.5 times over a lifetime make 6 steps.
    EXPECT_EQ(6, ParticleRenderer::CalculateFrameCycleCount(4, 1.5f));
    // 2147483520 is the largest float below 2^31, so the result can still be converted to an int.
    EXPECT_EQ(2147483520, ParticleRenderer::CalculateFrameCycleCount(4, 1e30f));
    EXPECT_EQ(0, ParticleRenderer::CalculateFrameCycleCount(4, std::nanf("")));
    const Rectf* frames = renderer.GetUVFrames();
    EXPECT_EQ(0.0f, ParticleRenderer::ChooseFrame(frames, 4, 4, 1.0f, 1.0f).x);
    // With 0.1 of 1 left, age 0.9 times 4 steps is 3.6, which selects frame 3.
    EXPECT_EQ(0.5f, ParticleRenderer::ChooseFrame(frames, 4, 4, 0.1f, 1.0f).x);
    // At the very end the step is 4, one past the last frame, and it wraps round to frame 0.
    EXPECT_EQ(0.0f, ParticleRenderer::ChooseFrame(frames, 4, 4, 0.0f, 1.0f).y - 0.5f);
    EXPECT_EQ(0.5f, ParticleRenderer::ChooseFrame(frames, 4, 4, std::nanf(""), 1.0f).y);
    // The exact frame is not important with so many steps; a width of 0.5 shows that one of the
    // four was picked.
    EXPECT_EQ(0.5f, ParticleRenderer::ChooseFrame(frames, 4, 2147483520, 0.3f, 1.0f).width);

    ParticleArray particles(kMemParticles);
    // x records the order of insertion and z the depth, so the sorted order can be read from x.
    particles.push_back(Particle(Vector3f(0, 0, -1), Vector3f::zero, 1.0f));
    particles.push_back(Particle(Vector3f(1, 0, -5), Vector3f::zero, 1.0f));
    particles.push_back(Particle(Vector3f(2, 0, -3), Vector3f::zero, 1.0f));
    particles.push_back(Particle(Vector3f(3, 0, -5), Vector3f::zero, 1.0f));
    ParticleRenderer::SortParticles(particles, Matrix4x4f());
    // Under an identity view a more negative z is farther away and comes first. Particles 1 and 3
    // share a depth of -5 and keep their order.
    const float order[4] = { 1, 3, 2, 0 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], particles[size_t(i)].position.x) << i;

    // Billboards without a camera: the square around the camera-space centre, corner 0 at the
    // top left; horizontal ones lie in the x-z plane.
    renderer.SetUVAnimationXTile(1);
    // A single tile makes the frame cover the whole texture, so the corners below have u and v of
    // 0 or 1.
    renderer.SetUVAnimationYTile(1);
    m_Device.SetViewMatrix(Matrix4x4f().GetPtr());
    ParticleArray one(kMemParticles);
    one.push_back(Particle(Vector3f(1, 2, -4), Vector3f::zero, 1.0f, 0.5f));
    LegacyParticleVertex v[4];
    renderer.FillVertices(one, emitter.GetInfo(), v);
    // Size 0.5 means 0.25 to each side: 1 - 0.25 = 0.75 and 2 + 0.25 = 2.25.
    ExpectNear(Vector3f(0.75f, 2.25f, -4), v[0].position, 1e-6f, "billboard corner 0");
    ExpectNear(Vector3f(1.25f, 1.75f, -4), v[2].position, 1e-6f, "billboard corner 2");
    EXPECT_EQ(0.0f, v[0].u);
    EXPECT_EQ(1.0f, v[0].v);
    renderer.SetRenderMode(ParticleRenderer::kHorizontalBillboard);
    renderer.FillVertices(one, emitter.GetInfo(), v);
    // The height stays at 2, and the offset that went into y now goes into z: -4 + 0.25 = -3.75.
    ExpectNear(Vector3f(0.75f, 2, -3.75f), v[0].position, 1e-6f, "horizontal corner 0");
    ExpectNear(Vector3f(1.25f, 2, -4.25f), v[2].position, 1e-6f, "horizontal corner 2");
    // No render mode has this number. The corners then fall on one point, so the quad covers no
    // area.
    renderer.SetRenderMode(17);
    renderer.FillVertices(one, emitter.GetInfo(), v);
    ExpectNear(v[0].position, v[3].position, 0.0f, "collapsed");

    renderer.SetUVAnimationXTile(0);
    renderer.SetUVAnimationCycles(-2.0f);
    renderer.SetMaxParticleSize(-1.0f);
    // Zero tiles would leave no frame to show, so the count becomes 1, while negative cycles and
    // sizes become 0.
    renderer.CheckConsistency();
    EXPECT_EQ(1, renderer.GetUVAnimationXTile());
    EXPECT_EQ(0.0f, renderer.GetUVAnimationCycles());
    EXPECT_EQ(0.0f, renderer.GetMaxParticleSize());
}

// The bounds must cover what is drawn, which reaches beyond the particle centres.
TEST_F(LegacyParticleTest, RendererBoundsGrowByTailsAndHalfDiagonals)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    ParticleRenderer& renderer = AddCompanion<ParticleRenderer>(emitter, "ParticleRenderer");
    renderer.SetRenderMode(ParticleRenderer::kStretch);
    renderer.SetLengthScale(2.0f);
    emitter.EmitParticle(Vector3f(0, 0, 0), Vector3f(0, 3, 0), 0.5f, 1.0f, ColorRGBA32(), 0.0f, 0.0f);
    // Deliberately larger than the particle's own 0.5: the margin follows this maximum, and half
    // the diagonal of a unit square is 0.70710677.
    emitter.GetInfo().maxParticleSize = 1.0f;
    renderer.UpdateSceneRegistration();
    // Marking the transform dirty forces the bounds to be computed again with the particle in
    // place.
    renderer.SetTransformDirty();
    renderer.UpdateTransformInfoAndClearDirty();
    const AABB& bounds = renderer.GetTransformInfo().worldAABB;
    // Tail at y = -2 * 0.5 = -1, widened by 0.70710677 on every side.
    EXPECT_NEAR(-1.0f - 0.70710677f, bounds.GetMin().y, 1e-5f);
    // The tail extends downward only, against the velocity, so the top gets just the margin.
    EXPECT_NEAR(0.70710677f, bounds.GetMax().y, 1e-5f);
    EXPECT_NEAR(0.70710677f, bounds.GetMax().x, 1e-5f);
}

namespace
{
    // The callback is a plain function without user data, so the count and the switch are kept in
    // statics. Tests must set them before use.
    int s_Messages = 0;
    bool s_ClearOnMessage = false;
    void CountCollision(Object* receiver, int, MessageData&)
    {
        ++s_Messages;
        if (!s_ClearOnMessage)
            return;
        // The cast requires that the callback is registered for component classes only.
        Kesto::GameObject& go = static_cast<Kesto::Component*>(receiver)->GetGameObject();
        // A receiver whose game object carries no emitter is counted and clears nothing.
        if (Kesto::Component* emitter = go.QueryComponentDerivedFrom(ParticleEmitter::GetClassIDStatic()))
            static_cast<ParticleEmitter*>(emitter)->ClearParticles();
    }
}

// First checks the bounce and the two ways a hit can kill a particle, then the messages, including
// a receiver that empties the array while it is being walked.
TEST_F(LegacyParticleTest, TheWorldColliderBouncesOffTheFloorAndSurvivesReceiversThatClear)
{
    NewFloor();
    struct Case
    {
        float minKill, energyLoss;
        bool survives;
    };
    // Falling at 10 onto the floor with bounce 0.5: up at 5, 0.51 x size above the hit.
    const Case cases[] = { { 0.0f, 0.0f, true }, { 6.0f, 0.0f, false }, { 5.0f, 0.0f, true }, { 0.0f, 1.0f, false } };
    // After the bounce the speed is 5. A kill limit of 6 removes the particle, a limit of exactly
    // 5 does not, and an energy loss of 1 uses up its whole lifetime.
    for (const Case& c : cases)
    {
        EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter", Vector3f(0, 3, 0));
        WorldParticleCollider& collider = AddCompanion<WorldParticleCollider>(emitter, "WorldParticleCollider");
        collider.SetMinKillVelocity(c.minKill);
        collider.SetCollisionEnergyLoss(c.energyLoss);
        ParticleArray& particles = emitter.GetParticles();
        // At 10 units per second the particle moves 1 unit in this frame, so from a height of 0.05
        // it crosses the floor.
        particles.push_back(Particle(Vector3f(0, 0.05f, 0), Vector3f(0, -10, 0), 1.0f));
        EXPECT_TRUE(collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f));
        ASSERT_EQ(c.survives ? 1u : 0u, particles.size());
        if (!c.survives)
            continue;
        ExpectNear(Vector3f(0, 5, 0), particles[0].velocity, 1e-4f, "bounced");
        // The particle is put 0.51 times its size above the floor, 0.102 here, which leaves it
        // clear of the surface.
        EXPECT_NEAR(0.51f * 0.2f, particles[0].position.y, 1e-4f);
    }

    // "OnParticleCollision" reaches both game objects; a receiver that clears the particles ends
    // the walk without reading past the array.
    RegisterMessageCallback(ParticleAnimator::GetClassIDStatic(), kOnParticleCollision, &CountCollision, MessageIdentifier::kGameObjectParameter);
    RegisterMessageCallback(BoxCollider::GetClassIDStatic(), kOnParticleCollision, &CountCollision, MessageIdentifier::kGameObjectParameter);
    // The tables are built after both registrations so that they include the new callbacks.
    BuildMessageHandlerTables();
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter", Vector3f(0, 3, 0));
    // The animator is here as the receiver on the emitter's side, since the callback was
    // registered for its class.
    AddCompanion<ParticleAnimator>(emitter, "ParticleAnimator");
    WorldParticleCollider& collider = AddCompanion<WorldParticleCollider>(emitter, "WorldParticleCollider");
    collider.SetSendCollisionMessage(true);
    ParticleArray& particles = emitter.GetParticles();
    for (int i = 0; i < 3; ++i)
        particles.push_back(Particle(Vector3f(float(i), 0.05f, 0), Vector3f(0, -10, 0), 1.0f));
    s_Messages = 0;
    s_ClearOnMessage = false;
    collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f);
    // Three hits, each reported to both game objects.
    EXPECT_EQ(6, s_Messages);
    // The first pass left the particles bouncing upward, so they are put back above the floor and
    // made to fall again.
    for (LegacyParticle& p : particles)
        p = Particle(Vector3f(p.position.x, 0.05f, 0), Vector3f(0, -10, 0), 1.0f);
    s_Messages = 0;
    s_ClearOnMessage = true;
    EXPECT_TRUE(collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f));
    EXPECT_EQ(0u, particles.size());
    // The first hit may still reach both receivers, but no further particle is reported after the
    // array was emptied.
    EXPECT_LE(s_Messages, 2);
    // Restored because the static would otherwise carry over into later tests.
    s_ClearOnMessage = false;
}

// Runs one whole emitter frame with its companions attached, then switches off first the component
// and then its game object.
TEST_F(LegacyParticleTest, AnEmittersFrameRunsItsCompanionsInOrderOnlyWhileEnabled)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    AddCompanion<ParticleAnimator>(emitter, "ParticleAnimator");
    ParticleRenderer& renderer = AddCompanion<ParticleRenderer>(emitter, "ParticleRenderer");
    EXPECT_TRUE(emitter.IsInActiveList());
    // Ten per second over 0.1 s gives exactly one particle.
    emitter.SetMinEmission(10.0f);
    emitter.SetMaxEmission(10.0f);
    emitter.SetEmit(true);
    // Clears earlier requests, so the pending update seen below must come from this frame.
    Renderer::FlushPendingSceneUpdates();
    emitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(1, emitter.GetParticleCount());
    EXPECT_TRUE(renderer.IsSceneUpdatePending());
    // Aged by the animator in the same frame.
    EXPECT_NEAR(3.001f, emitter.GetParticles()[0].energy, 1e-5f);
    // A disabled emitter neither emits nor ages what it holds, yet its particles stay in the
    // array.
    emitter.SetEnabled(false);
    // This is a copy, so it keeps the old energy for comparison.
    const LegacyParticle frozen = emitter.GetParticles()[0];
    emitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(1, emitter.GetParticleCount());
    EXPECT_EQ(frozen.energy, emitter.GetParticles()[0].energy);
    emitter.GetGameObject().Deactivate();
    // Deactivating goes further than disabling: the emitter leaves the active list and forgets
    // that it ever emitted.
    EXPECT_FALSE(emitter.IsInActiveList());
    EXPECT_FALSE(emitter.GetInfo().hasEverEmitted);
}

// Reads the device's recorded calls to see what was drawn, and the emitter's array to see that
// sorting rearranged the particles themselves.
TEST_F(LegacyParticleTest, RenderDrawsOneQuadChunkWithAnIdentityViewAndSortsTheEmittersParticles)
{
    EllipsoidParticleEmitter& emitter = Emitter<EllipsoidParticleEmitter>("EllipsoidParticleEmitter");
    ParticleRenderer& renderer = AddCompanion<ParticleRenderer>(emitter, "ParticleRenderer");
    ChannelAssigns channels;
    m_Device.ClearCalls();
    // With no particles, rendering must not touch the device at all.
    renderer.Render(0, channels);
    EXPECT_TRUE(m_Device.GetCalls().empty());

    renderer.SetRenderMode(ParticleRenderer::kSortedBillboard);
    const float depths[3] = { -1, -5, -3 };
    for (float z : depths)
        emitter.EmitParticle(Vector3f(0, 0, z), Vector3f::zero, 0.5f, 1.0f, ColorRGBA32(255, 0, 0, 255), 0.0f, 0.0f);
    Matrix4x4f view;
    // The shift moves all depths by the same amount, so the order is unaffected. It makes the view
    // differ from the identity, without which a missing restore would go unnoticed.
    view.SetTranslate(Vector3f(0, 0, -2));
    m_Device.SetViewMatrix(view.GetPtr());
    m_Device.ClearCalls();
    renderer.Render(0, channels);
    const float sorted[3] = { -5, -3, -1 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sorted[i], emitter.GetParticles()[size_t(i)].position.z) << i;
    bool acquired = false, drawn = false;
    for (const EngineString& call : m_Device.GetCalls())
    {
        // The 12 is four vertices for each of the three particles.
        acquired |= call == "DynamicVBO::AcquireChunk 15 12 0 2";
        // Matches only the beginning of the call, so what is recorded after the vertex count does
        // not matter.
        drawn |= call.find("DynamicVBO::DrawChunk 12") == 0;
    }
    EXPECT_TRUE(acquired);
    EXPECT_TRUE(drawn);
    // The view is restored after drawing with the identity.
    EXPECT_EQ(0, std::memcmp(view.GetPtr(), m_Device.GetViewMatrix(), sizeof(float) * 16));
}
