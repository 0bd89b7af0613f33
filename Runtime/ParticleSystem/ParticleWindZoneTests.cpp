/*
 * Checks that wind zones are copied into the particle state with their pulse applied, first by
 * calling the snapshot directly and then through a whole frame, where the copies must exist
 * between BeginUpdateAll and EndUpdateAll and be gone afterwards.
 */
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include <cmath>
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    // Records the new object's ID in the caller's list, which is m_Made in the test below.
    WindZone& NewZone(std::vector<int>& made, const Vector3f& position, int mode)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Wind", "Transform", "WindZone", nullptr);
        made.push_back(go.GetInstanceID());
        QueryTransform(go)->SetPosition(position);
        WindZone& zone = *static_cast<WindZone*>(go.QueryComponentExactClass(WindZone::GetClassIDStatic()));
        zone.SetMode(mode);
        return zone;
    }
}

TEST_F(ParticleSystemTest, WindZonesAreSnapshotWithTheirPulseAndFreedAfterTheUpdate)
{
    WindZone& directional = NewZone(m_Made, Vector3f(1, 2, 3), 0);
    // The z scale of 2 must show up in direction.z, so the snapshot does not normalize the
    // direction.
    QueryTransform(directional.GetGameObject())->SetLocalScale(Vector3f(1, 1, 2));
    directional.SetWindMain(2.0f);
    directional.SetWindPulseMagnitude(0.5f);
    directional.SetWindPulseFrequency(0.25f);
    // Any mode but directional counts as spherical, as the trees see it.
    WindZone& radial = NewZone(m_Made, Vector3f(0, 5, 0), 3);
    radial.SetRadius(4.0f);
    // Without a pulse the factor is 1 at any time, so b.strength shows the main wind that this
    // test leaves unset.
    radial.SetWindPulseMagnitude(0.0f);

    ParticleSystemState state;
    ExternalForcesModule::PrepareWindZones(state, 2.0f);
    ASSERT_EQ(2u, state.windZones.size());
    const ParticleSystemWindZone& a = state.windZones[0];
    // p is a quarter turn, so cos(p) is about 0 and the other cosines about 0.997 and 0.831. The
    // pulse comes to about 1.304 and the strength to 2.609.
    const float p = 2.0f * 3.1415927f * 0.25f;
    const float pulse = 1.0f + 0.5f * ((std::cos(p) + std::cos(0.05f * p) + std::cos(0.375f * p)) * 0.333f);
    EXPECT_NEAR(2.0f * pulse, a.strength, 1e-5f);
    EXPECT_EQ(Vector3f(1, 2, 3), a.position);
    EXPECT_NEAR(2.0f, a.direction.z, 1e-5f);
    EXPECT_EQ(0.0f, a.mode);
    const ParticleSystemWindZone& b = state.windZones[1];
    EXPECT_EQ(1.0f, b.mode);
    EXPECT_EQ(4.0f, b.radius);
    EXPECT_FLOAT_EQ(1.0f, b.strength);

    // In a frame: snapshot when the module is on, gone after the update.
    ParticleSystem& system = NewSystem();
    system.GetExternalForcesModule().SetEnabled(true);
    system.GetReadOnlyState().moveWithTransform = false;
    // With no start speed and no rate, the single emitted particle can owe its z velocity only to
    // the wind.
    system.GetInitialModule().GetSpeedCurve().SetScalar(0.0f);
    system.GetEmissionModule().GetRate().SetScalar(0.0f);
    system.Emit(1);
    ParticleSystem::BeginUpdateAll(0.02f);
    EXPECT_EQ(2u, system.GetState().windZones.size());
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(system.GetState().windZones.empty());
    // The directional zone pushed the particle along its scaled z axis.
    EXPECT_GT(system.GetParticles().velocity[0].z, 0.0f);
}
