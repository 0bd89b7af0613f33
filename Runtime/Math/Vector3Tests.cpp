/*
 * Covers the vector functions mainly at their edge cases, with smaller checks for rectangle
 * clamping and colour packing. Exact equality is used where a branch returns a stored or exactly
 * computable value, and a tolerance where roots or rotations introduce rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

TEST(Vector3, SharedConstants)
{
    EXPECT_EQ(Vector3f(0, 0, 0), Vector3f::zero);
    EXPECT_EQ(Vector3f(1, 1, 1), Vector3f::one);
    EXPECT_EQ(Vector3f(0, 0, 1), Vector3f::zAxis);
    EXPECT_TRUE(std::isinf(Vector3f::infinityVec.y) && Vector3f::infinityVec.y > 0);
}

TEST(Vector3, OrthoNormalizeDegenerateInputs)
{
    // A zero normal is replaced by the x axis, and the tangent is already perpendicular to that.
    Vector3f n(0, 0, 0), t(0, 1, 0);
    OrthoNormalize(&n, &t);
    EXPECT_EQ(Vector3f(1, 0, 0), n);
    EXPECT_EQ(Vector3f(0, 1, 0), t);

    n = Vector3f(0, 0, 2);
    // Parallel to the normal, so nothing is left after the projection and the tangent must come
    // from OrthoNormalVector.
    t = Vector3f(0, 0, 5);
    OrthoNormalize(&n, &t);
    EXPECT_EQ(Vector3f(0, 0, 1), n);
    EXPECT_EQ(OrthoNormalVector(n), t);

    n = Vector3f(0, 3, 0);
    t = Vector3f(1, 1, 0);
    Vector3f b(1, 1, 1);
    OrthoNormalize(&n, &t, &b);
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 1, 0), n));
    EXPECT_TRUE(CompareApproximately(Vector3f(1, 0, 0), t));
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0, 1), b));

    // A binormal in the normal-tangent plane becomes their cross product.
    n = Vector3f(0, 1, 0);
    t = Vector3f(1, 0, 0);
    // Equals 2t + 2n, so removing both parts leaves zero and triggers the cross product fallback.
    b = Vector3f(2, 2, 0);
    OrthoNormalize(&n, &t, &b);
    EXPECT_EQ(Cross(n, t), b);
}

TEST(Vector3, OrthoNormalVectorIsPerpendicularUnit)
{
    // Chosen to reach both branches: only (1, 0, 0) has a small z, and the last one has a large
    // negative z, which the absolute value must catch.
    const Vector3f normals[] = { Vector3f(0, 0, 1), Vector3f(1, 0, 0), Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(0.1f, 0.1f, -0.99f)) };
    for (const Vector3f& n : normals)
    {
        Vector3f o = OrthoNormalVector(n);
        EXPECT_NEAR(0.0f, Dot(n, o), 1e-6f);
        EXPECT_NEAR(1.0f, Magnitude(o), 1e-6f);
    }
}

TEST(Vector3, MoveTowards)
{
    // The distance is exactly 5, so the limit is met but not exceeded and the target itself is
    // returned.
    EXPECT_EQ(Vector3f(3, 4, 0), MoveTowards(Vector3f(0, 0, 0), Vector3f(3, 4, 0), 5.0f));
    EXPECT_TRUE(CompareApproximately(Vector3f(0.6f, 0.8f, 0), MoveTowards(Vector3f(0, 0, 0), Vector3f(3, 4, 0), 1.0f)));
    EXPECT_EQ(Vector3f(3, 4, 0), MoveTowards(Vector3f(0, 0, 0), Vector3f(3, 4, 0), 10.0f));
}

TEST(Vector3, RotateTowardsLimitsAngleAndLength)
{
    // The full turn would be 90 degrees and the length change 2; both are cut, to 45 degrees and
    // 0.5.
    Vector3f r = RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 3, 0), kPI / 4, 0.5f);
    EXPECT_NEAR(1.5f, Magnitude(r), 1e-5f);
    EXPECT_NEAR(kPI / 4, std::atan2(r.y, r.x), 1e-5f);

    // Opposite directions rotate about a perpendicular axis.
    r = RotateTowards(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), kPI / 2, 0.0f);
    // Only x is checked, because the turn may pass through any direction perpendicular to x.
    EXPECT_NEAR(0.0f, r.x, 1e-5f);
    EXPECT_NEAR(1.0f, Magnitude(r), 1e-5f);

    // Zero current falls back to MoveTowards.
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0.5f, 0), RotateTowards(Vector3f(0, 0, 0), Vector3f(0, 2, 0), 1.0f, 0.5f)));
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength)
{
    Vector3f r = Slerp(Vector3f(2, 0, 0), Vector3f(0, 4, 0), 0.5f);
    EXPECT_NEAR(3.0f, Magnitude(r), 1e-5f);
    EXPECT_NEAR(r.x, r.y, 1e-5f);
    // A zero vector has no direction, so the result is the linear midpoint.
    EXPECT_EQ(Vector3f(1, 2, 0), Slerp(Vector3f(0, 0, 0), Vector3f(2, 4, 0), 0.5f));
    Vector3f opposite = Slerp(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
    EXPECT_NEAR(0.0f, opposite.x, 1e-5f);
    EXPECT_NEAR(1.0f, Magnitude(opposite), 1e-5f);
}

TEST(Vector3, NormalizeRobust)
{
    // The rows cover a vector below kEpsilon, an ordinary one, a negative major component, and one
    // whose squared length would overflow a float.
    struct Case { Vector3f in; Vector3f out; float invLength; };
    const Case cases[] = {
        { Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0), 0.0f },
        { Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f },
        { Vector3f(0, 0, -2), Vector3f(0, 0, -1), 0.5f },
        { Vector3f(3e38f, 3e38f, 0), Vector3f(0.70710677f, 0.70710677f, 0), 1.0f / (3e38f * 1.4142135f) },
    };
    for (const Case& c : cases)
    {
        float inv = -1.0f;
        Vector3f r = NormalizeRobust(c.in, inv);
        EXPECT_TRUE(CompareApproximately(c.out, r, 1e-6f)) << r.x << " " << r.y << " " << r.z;
        // The tolerance is relative, plus 1e-30 so that it does not shrink to zero when the
        // expected inverse is 0. The last row's inverse, about 2.4e-39, is far below that slack.
        EXPECT_NEAR(c.invLength, inv, c.invLength * 1e-5f + 1e-30f);
    }
}

TEST(Rect, ClampKeepsSizeNonNegative)
{
    Rectf a(0, 0, 10, 10);
    a.Clamp(Rectf(5, -5, 10, 10));
    // The overlap runs from 5 to 10 in x and from 0 to 5 in y.
    EXPECT_EQ(Rectf(5, 0, 5, 5), a);
    Rectf b(0, 0, 1, 1);
    // These rectangles are disjoint; plain subtraction of the edges would give 1 - 5 = -4, so the
    // size must stop at 0.
    b.Clamp(Rectf(5, 5, 1, 1));
    EXPECT_EQ(0.0f, b.width);
    EXPECT_EQ(0.0f, b.height);
    b.Reset();
    EXPECT_EQ(Rectf(), b);
}

TEST(Color, PackedLayoutAndConversion)
{
    ColorRGBA32 c(1, 2, 3, 4);
    // The first channel sits in the lowest byte and the fourth in the highest.
    EXPECT_EQ(0x04030201u, c.GetUInt32());
    EXPECT_EQ(c, ColorRGBA32(0x04030201u));
    // Out-of-range channels clamp to 0 and 255, 0.5 * 255 = 127.5 rounds up to 128, and NaN
    // becomes 0. NaN needs its own case, since converting it to an integer is undefined in C++.
    ColorRGBA32 f(ColorRGBA(-1.0f, 0.5f, 2.0f, std::nanf("")));
    EXPECT_EQ(ColorRGBA32(0, 128, 255, 0), f);
}
