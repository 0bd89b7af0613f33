/*
 * Runs each particle module on small hand-made particle sets and compares the result with values
 * worked by hand, with a step-by-step simulation, or with a separately advanced random generator.
 * Particles supplies particles at half age, Turned sets up a rotated local system and Linear fills
 * a curve and builds its fast forms. Modules read the system state and write to the particle
 * arrays or to a size, colour or frame buffer that the test passes in. Because several updates add
 * to or scale what is already there, tests use fresh particles or reset values between independent
 * checks.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
    // n particles at half their one-second life, moving with the given velocity.
    ParticleSystemParticles Particles(int n, const Vector3f& velocity = Vector3f::zero)
    {
        ParticleSystemParticles ps;
        ps.Resize(n);
        for (int i = 0; i < n; ++i)
        {
            ps.position[i] = Vector3f::zero;
            ps.velocity[i] = velocity;
            ps.animatedVelocity[i] = Vector3f::zero;
            ps.startLifetime[i] = 1.0f;
            // This is the time left, not the time lived, so normalized age is 1 - lifetime /
            // startLifetime, here 0.5.
            ps.lifetime[i] = 0.5f;
            // Seeds differ between particles, so a result that wrongly depends on the seed shows
            // up as a spread, yet they are the same on each run.
            ps.randomSeed[i] = uint32_t(1000 + 17 * i);
            ps.size[i] = 1.0f;
            ps.rotation[i] = 0.0f;
            ps.color[i] = ColorRGBA32(255, 255, 255, 255);
        }
        return ps;
    }

    // A local-space system turned by the angle (degrees) about the axis.
    void Turned(ParticleSystemReadOnlyState& ro, ParticleSystemState& state, const Vector3f& axis, float degrees)
    {
        // This flag marks the simulation as local; without it the matrices set below would not
        // describe the particles' space.
        ro.moveWithTransform = true;
        state.localToWorld.SetTR(Vector3f::zero, AxisAngleToQuaternion(axis, degrees * 3.14159265f / 180.0f));
        // The two matrices must stay inverses of each other, so a change to localToWorld needs
        // this step again.
        Matrix4x4f::InvertAffine(state.localToWorld, state.worldToLocal);
    }

    // Fills just the max curve and leaves the min curve and scalar as they were. Callers that
    // change the mode or the keys afterwards call Optimize again so the fast forms match.
    void Linear(MinMaxCurve& curve, float from, float to)
    {
        AnimationCurve::Keyframe keys[2] = { AnimationCurve::Keyframe(0.0f, from), AnimationCurve::Keyframe(1.0f, to) };
        // The keys are one time unit apart, so the rise itself is the slope and the segment is a
        // straight line: 0 to 4 gives 2 at half age.
        keys[0].outSlope = keys[1].inSlope = to - from;
        curve.GetMaxCurve().SetKeys(keys, 2);
        curve.SetMode(kMinMaxCurve);
        curve.Optimize();
    }
}

TEST(ParticleModules, VelocityAddsItsCurvesInTheSimulationSpace)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    VelocityModule velocity;
    velocity.GetX().SetScalar(0.0f);
    velocity.GetZ().SetScalar(0.0f);
    ParticleSystemParticles ps = Particles(2);
    velocity.Update(ro, state, ps, 0, 2);
    // The y curve is left untouched and contributes its default value of 1.
    EXPECT_EQ(Vector3f(0, 1, 0), ps.animatedVelocity[1]);

    // World (1, 0, 0) in a local system turned +90 degrees about z is local (0, -1, 0).
    Turned(ro, state, Vector3f(0, 0, 1), 90.0f);
    velocity.SetInWorldSpace(true);
    velocity.GetX().SetScalar(1.0f);
    velocity.GetY().SetScalar(0.0f);
    // Starting again from zero keeps the first update's (0, 1, 0) out of this sum.
    ps = Particles(1);
    velocity.Update(ro, state, ps, 0, 1);
    EXPECT_NEAR(0.0f, ps.animatedVelocity[0].x, 1e-5f);
    EXPECT_NEAR(-1.0f, ps.animatedVelocity[0].y, 1e-5f);

    // A two-curve x beside a curve y, all with fast forms: x follows its max form only.
    VelocityModule mixed;
    Linear(mixed.GetX(), 2.0f, 2.0f);
    mixed.GetX().SetMode(kMinMaxTwoCurves);
    // The mode changed after Linear had built the forms, so they are built again for two curves.
    mixed.GetX().Optimize();
    Linear(mixed.GetY(), 0.0f, 4.0f);
    Linear(mixed.GetZ(), 0.0f, 0.0f);
    ParticleSystemReadOnlyState plain;
    ParticleSystemState plainState;
    ps = Particles(3);
    mixed.Update(plain, plainState, ps, 0, 3);
    for (int i = 0; i < 3; ++i)
    {
        // The three particles have different seeds, so an x blended between the two curves would
        // vary; it has to be 2 for each. The y line from 0 to 4 is also 2 at half age.
        EXPECT_NEAR(2.0f, ps.animatedVelocity[i].x, 1e-5f);
        EXPECT_NEAR(2.0f, ps.animatedVelocity[i].y, 1e-5f);
    }
}

TEST(ParticleModules, ForceAcceleratesAndTurnsWorldForcesIntoLocalSpace)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ForceModule force;
    force.GetX().SetScalar(9.81f);
    force.GetY().SetScalar(0.0f);
    force.GetZ().SetScalar(0.0f);
    ParticleSystemParticles ps = Particles(2);
    force.Update(ro, state, ps, 0, 2, 0.02f);
    // Velocity gains force x dt, 9.81 x 0.02 = 0.1962. Unlike the animated velocity it is kept
    // between frames, so the second update brings it to 0.3924.
    EXPECT_NEAR(0.1962f, ps.velocity[0].x, 1e-6f);
    force.Update(ro, state, ps, 0, 2, 0.02f);
    EXPECT_NEAR(0.3924f, ps.velocity[1].x, 1e-6f);

    Turned(ro, state, Vector3f(0, 1, 0), 90.0f);
    force.SetInWorldSpace(true);
    ps = Particles(1);
    force.Update(ro, state, ps, 0, 1, 1.0f);
    EXPECT_NEAR(0.0f, ps.velocity[0].x, 1e-4f);
    // Turning +90 degrees about y carries local z onto world x, so a world push along x arrives as
    // a local push along z.
    EXPECT_NEAR(9.81f, ps.velocity[0].z, 1e-4f);

    // The generator of per-frame randomness starts where a seed of 0 puts it.
    EXPECT_EQ(0x6C078966u, force.GetRandom().z);
    EXPECT_EQ(0x714ACB3Fu, force.GetRandom().w);
}

TEST(ParticleModules, ClampVelocityDampsTowardsItsLimits)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ClampVelocityModule clamp;
    clamp.GetMagnitude().SetScalar(4.0f);
    clamp.SetDampen(0.5f);
    ParticleSystemParticles ps = Particles(1, Vector3f(10, 0, 0));
    // Each update removes half of the excess over 4: 10 has 6 too much and drops to 7, then 5.5,
    // then 4.75. The limit is approached and not hit at once.
    const float expected[3] = { 7.0f, 5.5f, 4.75f };
    for (float want : expected)
    {
        clamp.Update(ro, state, ps, 0, 1);
        EXPECT_NEAR(want, ps.velocity[0].x, 1e-5f);
    }
    // A particle at rest ends with no total velocity at all.
    ps = Particles(1, Vector3f(0, 0, 0));
    // The limit works on the sum of both velocities. A sum this close to zero has hardly any
    // direction to scale along, so the module has to bring the total to zero.
    ps.animatedVelocity[0] = Vector3f(0, 0.000001f, 0);
    clamp.Update(ro, state, ps, 0, 1);
    EXPECT_EQ(Vector3f(0, 0, 0), ps.velocity[0] + ps.animatedVelocity[0]);

    ClampVelocityModule axes;
    axes.SetSeparateAxis(true);
    axes.GetX().SetScalar(1.0f);
    axes.GetY().SetScalar(100.0f);
    axes.GetZ().SetScalar(100.0f);
    ps = Particles(1, Vector3f(-5, 2, 0));
    axes.Update(ro, state, ps, 0, 1);
    // No dampen value is set on this module, and one update takes off the whole excess. The limit
    // applies to the size of the component and keeps its sign: -5 becomes -1, while 2 is under its
    // limit of 100.
    EXPECT_NEAR(-1.0f, ps.velocity[0].x, 1e-5f);
    EXPECT_NEAR(2.0f, ps.velocity[0].y, 1e-5f);
    // World-space limits on a turned local system limit the world axes.
    Turned(ro, state, Vector3f(0, 0, 1), 90.0f);
    axes.SetInWorldSpace(true);
    ps = Particles(1, Vector3f(5, 0, 0));
    axes.Update(ro, state, ps, 0, 1);
    // Local x points along world y here, where the limit is 100, so 5 passes unchanged. Local y
    // points along world -x, where the limit is 1, so the next case drops from 5 to 1.
    EXPECT_NEAR(5.0f, ps.velocity[0].x, 1e-4f);
    ps = Particles(1, Vector3f(0, 5, 0));
    axes.Update(ro, state, ps, 0, 1);
    EXPECT_NEAR(1.0f, ps.velocity[0].y, 1e-4f);
}

TEST(ParticleModules, RotationAndSizeCurvesOverAgeAndSpeed)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    RotationModule rotation;
    rotation.GetCurve().SetScalar(2.0f);
    ParticleSystemParticles ps = Particles(2);
    rotation.Update(ro, state, ps, 0, 2);
    // The rotational speed array stays empty until SetUsesRotationalSpeed is called. An update
    // before that must neither write to the array nor create it.
    EXPECT_TRUE(ps.rotationalSpeed.empty());
    ps.SetUsesRotationalSpeed();
    rotation.Update(ro, state, ps, 0, 2);
    EXPECT_EQ(2.0f, ps.rotationalSpeed[1]);

    SizeModule size;
    Linear(size.GetCurve(), -1.0f, -1.0f);
    float sizes[2] = { 1.0f, 1.0f };
    size.Update(ps, sizes, 0, 2);
    // The factor -1 would turn size 1 into -1; sizes stop at 0.
    EXPECT_EQ(0.0f, sizes[0]);
    // Two constants 0.5 and 1: a factor fixed by the particle's seed.
    SizeModule random;
    random.GetCurve().SetMode(kMinMaxTwoScalars);
    // Both min keys are lowered while the max keys keep their default, which puts the factor
    // between 0.5 and 1.
    random.GetCurve().GetMinCurve().GetKeyForEditing(0).value = 0.5f;
    random.GetCurve().GetMinCurve().GetKeyForEditing(1).value = 0.5f;
    // Optimize follows the key edits so that nothing built from the old keys is used.
    random.GetCurve().Optimize();
    float a[2] = { 1.0f, 1.0f }, b[2] = { 1.0f, 1.0f };
    random.Update(ps, a, 0, 2);
    // Normalized age moves from 0.5 to 0.1 while the seed stays, so an equal result shows that the
    // factor ignores age.
    ps.lifetime[0] = 0.9f;
    random.Update(ps, b, 0, 2);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_GE(a[0], 0.5f);
    EXPECT_LE(a[0], 1.0f);

    // By speed: below the range gives the curve at 0, above it at 1.
    SizeBySpeedModule bySpeed;
    Linear(bySpeed.GetCurve(), 1.0f, 3.0f);
    // Speeds 1 to 2 map to curve times 0 to 1 and are clamped outside: 0.5 reads the curve's 1 and
    // 5 reads its 3. The fast particle moves along y, so the full length of the velocity has to
    // count.
    bySpeed.GetRange() = Vector2f(1.0f, 2.0f);
    ParticleSystemParticles slow = Particles(1, Vector3f(0.5f, 0, 0)), fast = Particles(1, Vector3f(0, 5, 0));
    float s[1] = { 1.0f }, f[1] = { 1.0f };
    bySpeed.Update(slow, s, 0, 1);
    bySpeed.Update(fast, f, 0, 1);
    EXPECT_NEAR(1.0f, s[0], 1e-5f);
    EXPECT_NEAR(3.0f, f[0], 1e-5f);
}

TEST(ParticleModules, ColoursTintByAgeAndSpeed)
{
    ParticleSystemParticles ps = Particles(1);
    ColorModule color;
    color.GetGradient().GetMaxColor() = ColorRGBA32(255, 0, 0, 128);
    ColorRGBA32 colors[1] = { ColorRGBA32(255, 255, 255, 255) };
    color.UpdateRenderColors(ps, colors, 0, 1);
    // White takes on the tint exactly, since (255 x (g + 1)) >> 8 equals g for any byte: 128 gives
    // 32895 >> 8 = 128.
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 128).GetUInt32(), colors[0].GetUInt32());
    // (c x (g + 1)) >> 8 on each channel.
    color.GetGradient().GetMaxColor() = ColorRGBA32(127, 127, 127, 255);
    colors[0] = ColorRGBA32(200, 100, 2, 255);
    color.UpdateRenderColors(ps, colors, 0, 1);
    // 200 x 128 >> 8 = 100, 100 x 128 >> 8 = 50 and 2 x 128 >> 8 = 1. Alpha 255 multiplies by 256
    // and so leaves the channel whole.
    EXPECT_EQ(ColorRGBA32(100, 50, 1, 255).GetUInt32(), colors[0].GetUInt32());

    ColorBySpeedModule bySpeed;
    const GradientColorKey keys[2] = { { ColorRGBA(1, 0, 0, 1), 0.0f }, { ColorRGBA(0, 0, 1, 1), 1.0f } };
    const GradientAlphaKey alphas[2] = { { 1, 0 }, { 1, 1 } };
    bySpeed.GetGradient().GetMaxGradient().SetKeys(keys, 2, alphas, 2);
    bySpeed.GetGradient().SetMode(kGradientGradient);
    // Both speeds fall outside this range, so the slow particle reads the red key at 0 and the
    // fast one the blue key at 1, with no mixing.
    bySpeed.GetRange() = Vector2f(1.0f, 2.0f);
    ParticleSystemParticles slow = Particles(1, Vector3f(0.1f, 0, 0)), fast = Particles(1, Vector3f(9, 0, 0));
    ColorRGBA32 a[1] = { ColorRGBA32(255, 255, 255, 255) }, b[1] = { ColorRGBA32(255, 255, 255, 255) };
    bySpeed.UpdateRenderColors(slow, a, 0, 1);
    bySpeed.UpdateRenderColors(fast, b, 0, 1);
    EXPECT_EQ(255, a[0].r);
    EXPECT_EQ(0, a[0].b);
    EXPECT_EQ(0, b[0].r);
    EXPECT_EQ(255, b[0].b);
}

TEST(ParticleModules, SheetFramesFollowTheFrameCurve)
{
    UVModule uv;
    uv.SetNumTiles(4, 4);
    Linear(uv.GetFrameOverTime(), 0.0f, 1.0f);
    ParticleSystemParticles ps = Particles(3);
    ps.lifetime[0] = 1.0f;
    ps.lifetime[1] = 0.5f;
    // Nearly dead, at age 0.9999. The frame must stay below 1, because 1 would already be past the
    // sheet's last tile.
    ps.lifetime[2] = 0.0001f;
    float frames[3] = {};
    uv.Update(ps, frames, 0, 3);
    EXPECT_NEAR(0.0f, frames[0], 1e-5f);
    EXPECT_NEAR(0.5f, frames[1], 1e-5f);
    EXPECT_LT(frames[2], 1.0f);
    EXPECT_GT(frames[2], 0.99f);
    // One row, the third of four: frames within [0.5, 0.75).
    uv.SetAnimationType(UVModule::kOneRow);
    uv.SetRandomRow(false);
    // Rows count from 0, so row 2 of 4 starts at 2 / 4 and the whole curve is squeezed into a
    // quarter of the sheet: a curve value of 0.5 becomes 0.5 + 0.5 / 4 = 0.625.
    uv.SetRowIndex(2);
    uv.Update(ps, frames, 0, 3);
    for (float f : frames)
    {
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
    }
}

TEST(ParticleModules, ShapesPlaceAndAimNewParticles)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    const Matrix4x4f identity;
    struct Case
    {
        int type;
        float angle;
        bool randomDirection;
        // How many values the shape takes from its generator for one particle. Changing it alters
        // each later particle of a seeded effect.
        int drawsPerParticle;
    };
    // A volume needs one draw more than its surface, for the depth: 3 against 2 for sphere,
    // hemisphere and cone. The cone base row with a random direction takes 4 where the plain one
    // takes 2.
    const Case cases[] = {
        { ShapeModule::kSphereVolume, 25, false, 3 }, { ShapeModule::kSphereSurface, 25, false, 2 },
        { ShapeModule::kHemisphereVolume, 25, false, 3 }, { ShapeModule::kHemisphereSurface, 25, false, 2 },
        { ShapeModule::kConeBase, 0, false, 2 }, { ShapeModule::kConeBase, 25, true, 4 }, { ShapeModule::kBox, 25, false, 3 },
        { ShapeModule::kConeBaseEdge, 25, false, 1 }, { ShapeModule::kConeVolume, 25, false, 3 }, { ShapeModule::kConeSurface, 25, false, 2 },
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.SetShapeType(c.type);
        shape.SetRadius(2.0f);
        shape.SetAngle(c.angle);
        shape.SetRandomDirection(c.randomDirection);
        ParticleSystemParticles ps = Particles(50);
        // Shapes change the direction of the velocity and keep its length, so the start speed of 3
        // is looked for again below.
        for (int i = 0; i < 50; ++i)
            ps.velocity[i] = Vector3f(0, 0, 3);
        shape.PlaceNewParticles(ro, state, ps, identity, 0);
        // Each shape takes its draws in a fixed order.
        Rand expected(0);
        for (int i = 0; i < 50 * c.drawsPerParticle; ++i)
            expected.Get();
        // The x word moves on with each draw, so comparing it alone shows one draw too many or too
        // few.
        EXPECT_EQ(expected.x, shape.GetRandom().x) << c.type;
        for (int i = 0; i < 50; ++i)
        {
            const Vector3f& p = ps.position[i];
            EXPECT_NEAR(3.0f, Magnitude(ps.velocity[i]), 1e-4f) << c.type;
            if (c.type == ShapeModule::kSphereSurface || c.type == ShapeModule::kHemisphereSurface)
                EXPECT_NEAR(2.0f, Magnitude(p), 1e-4f);
            if (c.type == ShapeModule::kHemisphereVolume || c.type == ShapeModule::kHemisphereSurface)
                EXPECT_GE(p.z, 0.0f);
            // With no opening angle the cone sends particles straight along +z, which puts the
            // whole speed of 3 into z.
            if (c.type == ShapeModule::kConeBase && c.angle == 0.0f)
                EXPECT_NEAR(3.0f, ps.velocity[i].z, 1e-5f);
            if (c.type == ShapeModule::kConeBaseEdge)
                EXPECT_NEAR(2.0f, Magnitude(p), 1e-4f);
        }
    }

    // A flat box places along its x segment, all moving along +z; a cone of no length on its base.
    ShapeModule box;
    box.SetShapeType(ShapeModule::kBox);
    // The box takes full side lengths, centred on the origin: 2 means x from -1 to 1, and a side
    // of 0 pins that axis to exactly 0.
    box.SetBox(2.0f, 0.0f, 0.0f);
    ParticleSystemParticles ps = Particles(20, Vector3f(0, 0, 1));
    box.PlaceNewParticles(ro, state, ps, identity, 0);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_LE(std::fabs(ps.position[i].x), 1.0f);
        EXPECT_EQ(0.0f, ps.position[i].y);
        EXPECT_EQ(Vector3f(0, 0, 1), ps.velocity[i]);
    }
    ShapeModule flat;
    flat.SetShapeType(ShapeModule::kConeVolume);
    // No length leaves no depth to spread over, so each position must stay in the base plane z =
    // 0.
    flat.SetLength(0.0f);
    ps = Particles(20, Vector3f(0, 0, 1));
    flat.PlaceNewParticles(ro, state, ps, identity, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(0.0f, ps.position[i].z);
}

TEST(ParticleModules, WindZonesPushAlongTheirAxisOrTowardsTheirCentre)
{
    // Builds a zone from the values the cases vary; other fields of the zone keep their defaults.
    const auto zone = [](float mode, const Vector3f& position, const Vector3f& direction, float radius, float strength) {
        ParticleSystemWindZone z;
        z.position = position;
        z.direction = direction;
        z.mode = mode;
        z.radius = radius;
        z.strength = strength;
        return z;
    };
    struct Case
    {
        const char* what;
        ParticleSystemWindZone zone;
        Vector3f particle;
        Vector3f expected;
    };
    // Multiplier 2 and dt 0.1 throughout; the system's bounds span (-10, -10, -10) to (10, 10, 10).
    const Case cases[] = {
        { "directional", zone(0, Vector3f(50, 0, 0), Vector3f(0, 0, 1), 1, 1), Vector3f(3, 0, 0), Vector3f(0, 0, 0.2f) },
        { "directional scaled by 2", zone(0, Vector3f(50, 0, 0), Vector3f(0, 0, 2), 1, 1), Vector3f(3, 0, 0), Vector3f(0, 0, 0.4f) },
        { "spherical, 5 of 10 out", zone(1, Vector3f(5, 0, 0), Vector3f(0, 0, 1), 10, 1), Vector3f(0, 0, 0), Vector3f(0.15f, 0, 0) },
        { "spherical, at the centre", zone(1, Vector3f(1, 2, 3), Vector3f(0, 0, 1), 10, 1), Vector3f(1, 2, 3), Vector3f(0, 0, 0) },
        { "spherical, out of reach of the bounds", zone(1, Vector3f(40, 0, 0), Vector3f(0, 0, 1), 10, 1), Vector3f(9, 0, 0), Vector3f(0, 0, 0) },
        { "other mode", zone(7, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10, 1), Vector3f(1, 0, 0), Vector3f(0, 0, 0) },
    };
    for (const Case& c : cases)
    {
        ParticleSystemReadOnlyState ro;
        // Simulating in world space lets zone and particle positions be compared directly, with no
        // matrix in between.
        ro.moveWithTransform = false;
        ParticleSystemState state;
        // The bounds are set by hand, since a spherical zone that does not reach them has no
        // effect on the particles.
        state.minMaxAABB = MinMaxAABB(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
        state.windZones.push_back(c.zone);
        ExternalForcesModule wind;
        wind.SetMultiplier(2.0f);
        ParticleSystemParticles ps = Particles(1);
        ps.position[0] = c.particle;
        wind.Update(ro, state, ps, 0, 1, 0.1f);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.expected[k], ps.velocity[0][k], 1e-5f) << c.what;
    }
    // No zones: nothing changes.
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ExternalForcesModule wind;
    ParticleSystemParticles ps = Particles(1, Vector3f(1, 2, 3));
    wind.Update(ro, state, ps, 0, 1, 0.1f);
    EXPECT_EQ(Vector3f(1, 2, 3), ps.velocity[0]);
}

// Simulates one particle in small steps and compares it with another placed in a single call by
// the integrated curves. At 0.6 s the x velocity curve 1 + t contributes 0.78 and the x force t
// contributes 0.036 to the position, while the rotation 2 - t has added up to 1.02.
TEST(ParticleModules, ProceduralFormsMatchStepsAndBoundsHoldTheDisplacements)
{
    // Linear curves over a 2 s life, stepped in 1 ms steps against the closed forms at 0.6 s.
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    VelocityModule velocity;
    Linear(velocity.GetX(), 1.0f, 3.0f);
    velocity.GetY().SetScalar(0.0f);
    velocity.GetZ().SetScalar(-1.0f);
    ForceModule force;
    Linear(force.GetX(), 0.0f, 2.0f);
    force.GetY().SetScalar(-4.0f);
    force.GetZ().SetScalar(0.0f);
    RotationModule rotation;
    Linear(rotation.GetCurve(), 2.0f, 0.0f);

    ParticleSystemParticles stepped = Particles(1), closed = Particles(1);
    for (ParticleSystemParticles* ps : { &stepped, &closed })
    {
        ps->SetUsesRotationalSpeed();
        // A 2 s life stretches the curves to twice their key times, so the closed forms must also
        // scale by the lifetime and not by age alone.
        ps->startLifetime[0] = 2.0f;
    }
    // The stepped particle starts at birth; the helper would have left it partly aged.
    stepped.lifetime[0] = 2.0f;
    const float h = 0.001f;
    for (int step = 0; step < 600; ++step)
    {
        // Velocity and rotation rates hold for one step and are built anew by the modules. Without
        // the reset they would pile up over 600 steps.
        stepped.animatedVelocity[0] = Vector3f::zero;
        stepped.rotationalSpeed[0] = 0.0f;
        velocity.Update(ro, state, stepped, 0, 1);
        force.Update(ro, state, stepped, 0, 1, h);
        rotation.Update(ro, state, stepped, 0, 1);
        // Lifetime drops after the modules have run, so they see the age at the start of the step.
        // The move below then uses the velocity that the force has just changed.
        stepped.lifetime[0] -= h;
        stepped.position[0] = stepped.position[0] + (stepped.velocity[0] + stepped.animatedVelocity[0]) * h;
        stepped.rotation[0] += stepped.rotationalSpeed[0] * h;
    }
    // Copying the lifetime in place of writing 1.4 gives both particles the same rounding from 600
    // subtractions.
    closed.lifetime[0] = stepped.lifetime[0];
    // Each closed form adds its own share to the particle, which the helper left at rest at the
    // origin. The velocity module's displacement and the force module's displacement therefore sum
    // up as in the steps.
    velocity.UpdateProcedural(ro, state, closed);
    force.UpdateProcedural(ro, state, closed);
    rotation.UpdateProcedural(state, closed);
    // Tolerance: the steps' first-order error, about h times the speeds and forces involved.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(stepped.position[0][k], closed.position[0][k], 0.01f) << k;
        EXPECT_NEAR(stepped.velocity[0][k], closed.velocity[0][k], 0.01f) << k;
    }
    EXPECT_NEAR(stepped.rotation[0], closed.rotation[0], 0.01f);

    // The bounds of a constant velocity c: [min(0, c L), max(0, c L)]; of a constant force a:
    // L^2 a / 2 on that axis (within the 1% that the integrated curve ranges give).
    Vector3f minimum, maximum;
    velocity.GetBounds(minimum, maximum, Matrix4x4f::identity, 2.0f);
    // -1 over 2 s gives -2. The maximum stays at 0 because the bounds include the point where the
    // particle started.
    EXPECT_NEAR(-2.0f, minimum.z, 0.025f);
    EXPECT_NEAR(0.0f, maximum.z, 1e-4f);
    force.GetBounds(minimum, maximum, Matrix4x4f::identity, 2.0f);
    // 2^2 x -4 / 2 = -8, and the tolerance leaves room for the 1% margin, which is 0.08 here.
    EXPECT_NEAR(-8.0f, minimum.y, 0.1f);
    EXPECT_NEAR(0.0f, maximum.y, 1e-4f);
}

TEST(ParticleModules, SpecialisedLoopsKeepTheirMixedModeResults)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    // Velocity: a constant axis (scalar 3 over keys rising 0 to 4) beside a curve axis follows
    // its keys times the scalar, 6 at half age, not the plain 3.
    VelocityModule velocity;
    Linear(velocity.GetX(), 0.0f, 4.0f);
    // Just the mode is switched after Linear, so the rising keys and the forms made from them stay
    // in place. Half age reads 2 from the keys, and the scalar 3 makes it 6.
    velocity.GetX().SetMode(kMinMaxScalar);
    velocity.GetX().SetScalar(3.0f);
    Linear(velocity.GetY(), 0.0f, 1.0f);
    Linear(velocity.GetZ(), 0.0f, 0.0f);
    ParticleSystemParticles ps = Particles(2);
    velocity.Update(ro, state, ps, 0, 2);
    EXPECT_NEAR(6.0f, ps.animatedVelocity[0].x, 1e-4f);

    // Force: a two-curve axis (0 and 2) beside a constant axis takes its max curve only.
    ForceModule force;
    Linear(force.GetX(), 2.0f, 2.0f);
    force.GetX().SetMode(kMinMaxTwoCurves);
    // With min keys at 0, a blend by random value would spread the four particles between 0 and 2.
    // Getting 2 for each of them shows that the min curve is not used.
    force.GetX().GetMinCurve().GetKeyForEditing(0).value = 0.0f;
    force.GetX().GetMinCurve().GetKeyForEditing(1).value = 0.0f;
    force.GetX().Optimize();
    force.GetY().SetScalar(1.0f);
    force.GetZ().SetScalar(0.0f);
    // The constant axes are optimized too, so that the loop for fast forms can be chosen for the
    // three axes together.
    force.GetY().Optimize();
    force.GetZ().Optimize();
    ps = Particles(4);
    force.Update(ro, state, ps, 0, 4, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(2.0f, ps.velocity[i].x, 1e-4f) << i;

    // Rotation: two constants in mode 3 over keys too many for the fast form take the max keys.
    RotationModule rotation;
    MinMaxCurve& curve = rotation.GetCurve();
    // Five keys make four segments, more than the two-segment form can take, so the update has to
    // work from the keys.
    AnimationCurve::Keyframe keys[5] = { AnimationCurve::Keyframe(0.0f, 2.0f), AnimationCurve::Keyframe(0.25f, 2.0f),
        AnimationCurve::Keyframe(0.5f, 2.0f), AnimationCurve::Keyframe(0.75f, 2.0f), AnimationCurve::Keyframe(1.0f, 2.0f) };
    curve.GetMaxCurve().SetKeys(keys, 5);
    curve.SetMode(kMinMaxTwoScalars);
    curve.Optimize();
    // An assert, because the values below say nothing about the slower path if a fast form was
    // built after all.
    ASSERT_FALSE(curve.IsOptimized());
    ps = Particles(4);
    ps.SetUsesRotationalSpeed();
    rotation.Update(ro, state, ps, 0, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(2.0f, ps.rotationalSpeed[i], 1e-5f);
}

TEST(ParticleModules, RandomColourBytesComeFromEachModulesOwnStream)
{
    // Between clear black and opaque white, tinting white gives the random byte itself.
    const auto expectedByte = [](uint32_t seed, uint32_t offset) {
        // The stream offset is added to the particle's seed in unsigned arithmetic, so it wraps
        // around without harm. Different offsets give the modules unrelated bytes for the same
        // particle.
        const uint32_t x = seed + offset;
        // Folds the generator's seeding into one step: three rounds of times 1812433253 plus 1
        // become a single multiply and add, and the added constant is the w word of seed 0.
        const uint32_t w = x * 0x6AB51B9Du + 0x714ACB3Fu;
        const uint32_t u = x ^ (x << 11);
        // The byte is bits 15 to 22 of the first value. The generator also mixes in w >> 19, but
        // that reaches bits 0 to 12 only and is shifted out, so it can be left off here.
        return ((u ^ (u >> 8) ^ w) >> 15) & 0xFFu;
    };
    ParticleSystemParticles ps = Particles(3);
    ColorModule color;
    ColorBySpeedModule bySpeed;
    // Both gradients get the same mode and colours, so a difference in the results can come from
    // the stream offsets alone.
    for (MinMaxGradient* gradient : { &color.GetGradient(), &bySpeed.GetGradient() })
    {
        gradient->SetMode(kGradientTwoColors);
        gradient->GetMinColor() = ColorRGBA32(0, 0, 0, 0);
        gradient->GetMaxColor() = ColorRGBA32(255, 255, 255, 255);
    }
    ColorRGBA32 a[3], b[3];
    for (int i = 0; i < 3; ++i)
        a[i] = b[i] = ColorRGBA32(255, 255, 255, 255);
    color.UpdateRenderColors(ps, a, 0, 3);
    bySpeed.UpdateRenderColors(ps, b, 0, 3);
    for (int i = 0; i < 3; ++i)
    {
        // The blend rounds down in 256ths, so a byte of 200 gives 200 x 255 >> 8 = 199, and
        // tinting white leaves that 199 as it is.
        EXPECT_EQ((expectedByte(ps.randomSeed[i], 0x591BC05Cu) * 255u) >> 8, a[i].r) << i;
        EXPECT_EQ((expectedByte(ps.randomSeed[i], 0x40EB95E4u) * 255u) >> 8, b[i].g) << i;
    }
}
