/*
 * Checks wind zones through the sum over the shared list and through single zones asked directly.
 * The fixture builds each zone on its own game object, which also lists it, so tests that use the
 * sum depend on no other zone being left over. Most cases set the pulse magnitude to 0, which
 * fixes the pulse at 1 and leaves plain numbers to compare.
 */
#include <cmath>
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    class WindZoneTest : public TerrainTest
    {
    protected:
        WindZone& NewZone(const Vector3f& position)
        {
            Kesto::GameObject& go = NewObject("Wind", position, "WindZone");
            return Get<WindZone>(go);
        }
        // The default extent of 0 makes the box a point, so distances are measured to its centre.
        static AABB Box(const Vector3f& centre, const Vector3f& extent = Vector3f(0, 0, 0)) { return AABB(centre, extent); }
    };

    void ExpectWind(const TreeWind& expected, const TreeWind& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-5f);
        EXPECT_NEAR(expected.y, actual.y, 1e-5f);
        EXPECT_NEAR(expected.z, actual.z, 1e-5f);
        EXPECT_NEAR(expected.w, actual.w, 1e-5f);
    }
}

TEST_F(WindZoneTest, DefaultsListAndTheStoredOrder)
{
    ExpectWind(TreeWind(0, 0, 0, 0), ComputeTotalWind(Box(Vector3f(0, 0, 0)), 0));
    WindZone& zone = NewZone(Vector3f(0, 0, 0));
    EXPECT_EQ(0, zone.GetMode());
    EXPECT_EQ(20.0f, zone.GetRadius());
    EXPECT_EQ(1.0f, zone.GetWindMain());
    EXPECT_EQ(1.0f, zone.GetWindTurbulence());
    EXPECT_EQ(0.5f, zone.GetWindPulseMagnitude());
    EXPECT_EQ(0.01f, zone.GetWindPulseFrequency());
    EXPECT_TRUE(zone.GetEnabled());
    EXPECT_EQ(1u, GetWindZones().size_slow());

    TypeTree tree;
    GenerateTypeTree(zone, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    const std::vector<std::string> tail = { "m_Mode", "m_Radius", "m_WindMain", "m_WindTurbulence", "m_WindPulseMagnitude", "m_WindPulseFrequency" };
    ASSERT_GE(names.size(), tail.size());
    // Only the last six names are compared, because the base class transfers its own fields first.
    EXPECT_EQ(tail, std::vector<std::string>(names.end() - 6, names.end()));

    zone.SetEnabled(false);
    EXPECT_EQ(0u, GetWindZones().size_slow());
    // Listed again before the destruction, otherwise the last check would pass just because of the
    // disabling.
    zone.SetEnabled(true);
    DestroyObjectImmediate(&zone.GetGameObject());
    EXPECT_EQ(0u, GetWindZones().size_slow());
}

TEST_F(WindZoneTest, DirectionalPulseAlongTheForwardAxis)
{
    // Placed off the origin to show that a directional zone's position does not matter: the phase
    // uses the box's centre.
    WindZone& zone = NewZone(Vector3f(5, 5, 5));
    // At t = 0 on the origin: p = 1 + 0.5 x 0.333 x 3 = 1.4995.
    ExpectWind(TreeWind(0, 0, 1.4995f, 1.4995f), ComputeTotalWind(Box(Vector3f(0, 0, 0)), 0));
    // Turned a quarter about y: forward becomes +x.
    TransformOf(zone.GetGameObject()).SetRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));
    zone.SetWindPulseMagnitude(0);
    ExpectWind(TreeWind(1, 0, 0, 1), ComputeTotalWind(Box(Vector3f(40, 3, -7)), 123.0f));
    // Two zones add up.
    NewZone(Vector3f(0, 0, 0)).SetWindPulseMagnitude(0);
    ExpectWind(TreeWind(1, 0, 1, 2), ComputeTotalWind(Box(Vector3f(1, 1, 1)), 7.0f));
}

TEST_F(WindZoneTest, RadialFadesToNothingAtTheRadius)
{
    WindZone& zone = NewZone(Vector3f(0, 0, 0));
    // Any mode other than 0 takes the radial branch, so an unknown value such as 7 does too.
    zone.SetMode(7);
    zone.SetWindPulseMagnitude(0);
    zone.SetRadius(10);
    // A box whose nearest point lies at the radius gets nothing; one containing the zone f = 1.
    ExpectWind(TreeWind(0, 0, 0, 0), zone.ComputeWindVector(Box(Vector3f(12, 0, 0), Vector3f(2, 1, 1)), 0));
    // The box spans x from -1 to 3 and so contains the zone: squared distance 0, no fade. The
    // vector (1, 1, 0) has length 1.414, hence 0.7071 per axis.
    const TreeWind inside = zone.ComputeWindVector(Box(Vector3f(1, 0, 0), Vector3f(2, 2, 2)), 0);
    // Towards (1, 1, 0), a quarter of the box's height above its centre.
    ExpectWind(TreeWind(0.70710678f, 0.70710678f, 0, 1), inside);
    // Halfway out: f = 1 - 25 / 100.
    ExpectWind(TreeWind(0.75f, 0, 0, 0.75f), zone.ComputeWindVector(Box(Vector3f(5, 0, 0)), 0));
    // Right at the zone: no direction, the turbulence stays.
    ExpectWind(TreeWind(0, 0, 0, 1), zone.ComputeWindVector(Box(Vector3f(0, 0, 0)), 0));
    // Distance 0 over radius 0 is NaN, which must come out as no wind instead of spreading into
    // the sum.
    zone.SetRadius(0);
    ExpectWind(TreeWind(0, 0, 0, 0), zone.ComputeWindVector(Box(Vector3f(0, 0, 0)), 0));
}
