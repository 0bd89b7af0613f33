#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Terrain/DetailRandom.h"
#include "Runtime/Terrain/PerlinNoise.h"

TEST(PerlinNoiseTest, MirroredPeriodicAndZeroOnTheLattice)
{
    // Values of the reference construction.
    EXPECT_FLOAT_EQ(-0.25f, PerlinNoise(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(-0.07763671875f, PerlinNoise(0.25f, 0.75f));
    EXPECT_NEAR(0.3852256f, PerlinNoise(3.7f, 1.2f), 1e-5f);
    const float points[][2] = { { 0.25f, 0.75f }, { 3.7f, 1.2f }, { 10.3f, 200.9f }, { 77.125f, 0.5f } };
    for (const auto& p : points)
    {
        const float value = PerlinNoise(p[0], p[1]);
        EXPECT_EQ(value, PerlinNoise(-p[0], p[1]));
        EXPECT_EQ(value, PerlinNoise(p[0], -p[1]));
        EXPECT_EQ(value, PerlinNoise(-p[0], -p[1]));
        EXPECT_NEAR(value, PerlinNoise(p[0] + 256, p[1]), 1e-4f);
        EXPECT_NEAR(value, PerlinNoise(p[0], p[1] + 512), 1e-4f);
    }
    // The mirrored form differs from a floored one across zero: -0.25 reads as 0.25.
    EXPECT_NE(PerlinNoise(0.25f, 0.75f), PerlinNoise(256.25f, -511.25f));
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y)
            EXPECT_EQ(0.0f, PerlinNoise(float(x) * 17, float(y) * 5));
    // Far coordinates stay finite (the lattice cell is wrapped before any integer conversion).
    EXPECT_EQ(0.0f, PerlinNoise(3.0e9f, -5.0e12f));
    EXPECT_TRUE(std::isfinite(PerlinNoise(1.0e7f + 0.5f, 123.25f)));
}

TEST(DetailRandomTest, SeedingStepsAndTheUnitScale)
{
    DetailRandom random(0);
    EXPECT_EQ(0u, random.x);
    EXPECT_EQ(1u, random.y);
    EXPECT_EQ(1812433254u, random.z);
    EXPECT_EQ(1900727103u, random.w);
    EXPECT_EQ(1900725526u, random.Next());
    EXPECT_EQ(1900725046u, random.Next());
    EXPECT_EQ(559298752u, random.Next());
    random.Seed(12345);
    EXPECT_EQ(692788716u, random.Next());
    EXPECT_EQ(3673367756u, random.Next());
    // Only the low 23 bits count; the largest of them gives exactly 1.
    EXPECT_EQ(0.0f, DetailRandom::Unit(0xFF800000u));
    EXPECT_EQ(1.0f, DetailRandom::Unit(0x7FFFFFu));
    EXPECT_FLOAT_EQ(1.1920930e-07f, DetailRandom::Unit(1));
}
