/*
 * Checks the quaternion conversions, interpolation and vector rotation against independently built
 * results. Most tests compare within a tolerance, and by the rotation's effect on a point or up to
 * sign, because q and -q are equally right. The last test is stricter: it runs RotateVectorByQuat
 * over a table of ordinary and extreme inputs and demands the same bits as a step-by-step
 * reference, then folds all results into one hash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Brings a negative angle into the 0 to 2π range that the Euler extraction returns; -0.5 becomes
// 5.783185. Values from -0.0001 up stay as they are.
float Wrap(float a)
{
    return a < -0.0001f ? a + 6.2831855f : a;
}
}

// Applies the three axis rotations one after another and compares with the combined quaternion.
// The three angles are all different and non-zero, so another order would move p elsewhere.
TEST(Quaternion, EulerOrderIsZThenXThenY)
{
    Vector3f euler(0.3f, -0.7f, 1.1f);
    Quaternionf q = EulerToQuaternion(euler);
    Vector3f p(0.2f, -1.0f, 3.0f);
    Vector3f expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::zAxis, euler.z), p);
    expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::xAxis, euler.x), expected);
    expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::yAxis, euler.y), expected);
    EXPECT_TRUE(CompareApproximately(expected, RotateVectorByQuat(q, p), 1e-5f));

    // The matrix has to move the point to the same place, which ties its row and column convention
    // to the quaternion's.
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    EXPECT_TRUE(CompareApproximately(expected, m.MultiplyPoint3(p), 1e-5f));
}

TEST(Quaternion, EulerRoundTripWrapsIntoZeroToTwoPi)
{
    std::mt19937 rng(5);
    // x stays short of π/2 (1.5708), where the split into y and z stops being unique; y and z stay
    // within half a turn.
    std::uniform_real_distribution<float> dx(-1.5f, 1.5f), dyz(-3.1f, 3.1f);
    for (int i = 0; i < 200; ++i)
    {
        Vector3f e(dx(rng), dyz(rng), dyz(rng));
        bool regular = false;
        Vector3f back = QuaternionToEuler(EulerToQuaternion(e), &regular);
        EXPECT_TRUE(regular);
        // At x = 1.5, cos x is only about 0.07 and scales the matrix elements that carry y and z,
        // so rounding weighs more there and the tolerance is loose.
        EXPECT_NEAR(Wrap(e.x), back.x, 2e-3f);
        EXPECT_NEAR(Wrap(e.y), back.y, 2e-3f);
        EXPECT_NEAR(Wrap(e.z), back.z, 2e-3f);
    }
}

TEST(Quaternion, MatrixToEulerWrapsAndDetectsPoles)
{
    Matrix3x3f m;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(-0.5f, 0, 0)), m);
    Vector3f e;
    EXPECT_TRUE(MatrixToEuler(m, e));
    // -0.5 + 2π.
    EXPECT_NEAR(5.783185f, e.x, 1e-5f);

    // At a pole only a combination of y and z is determined: the extraction returns false, still
    // reports x and sets z to 0.
    QuaternionToMatrix(EulerToQuaternion(Vector3f(kPI * 0.5f, 0.4f, 0)), m);
    EXPECT_FALSE(MatrixToEuler(m, e));
    EXPECT_FLOAT_EQ(1.5707964f, e.x);
    EXPECT_EQ(0.0f, e.z);

    QuaternionToMatrix(EulerToQuaternion(Vector3f(-kPI * 0.5f, 0, 0)), m);
    EXPECT_FALSE(MatrixToEuler(m, e));
    // -π/2 wrapped to 3π/2.
    EXPECT_FLOAT_EQ(4.712389f, e.x);
    EXPECT_EQ(0.0f, e.z);
}

TEST(Quaternion, MatrixToQuaternionRoundTripInAllBranches)
{
    // Trace > 0 and each of the three diagonal branches.
    const Quaternionf cases[] = {
        Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)),
        Normalize(Quaternionf(0.9f, 0.2f, 0.1f, 0.05f)),
        Normalize(Quaternionf(0.1f, 0.9f, 0.2f, 0.05f)),
        Normalize(Quaternionf(0.2f, 0.1f, 0.9f, 0.05f)),
        Quaternionf(1, 0, 0, 0),
    };
    // The small w of the middle three cases brings the trace close to -1, and the largest vector
    // component then selects x, y or z. The last is an exact half turn with w = 0. The comparison
    // accepts a result of opposite sign.
    for (const Quaternionf& q : cases)
    {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        Quaternionf back;
        MatrixToQuaternion(m, back);
        EXPECT_TRUE(CompareApproximately(q, back, 1e-5f)) << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

TEST(Quaternion, SlerpTakesShorterArcAndLerpsWhenClose)
{
    // Dot -0.5: the second input is negated and the result lies between q1 and -q2.
    Quaternionf q1(0, 0, 0, 1);
    // The angle is 2.0944 and its sine 0.866, so q2 has unit length.
    float a = std::acos(-0.5f);
    Quaternionf q2(std::sin(a), 0, 0, -0.5f);
    Quaternionf mid = Slerp(q1, q2, 0.5f);
    // The sum (-0.866, 0, 0, 1.5) normalises to (-0.5, 0, 0, 0.866). Without the negation the
    // midpoint would be (0.866, 0, 0, 0.5), which the comparison rejects.
    Quaternionf expected = Normalize(q1 + (-q2));
    EXPECT_TRUE(CompareApproximately(expected, mid, 1e-5f));
    EXPECT_GT(mid.w, 0.0f);

    // Dot +-0.96: normalised linear path.
    for (float sign : { 1.0f, -1.0f })
    {
        // Just above the 0.95 limit in Slerp. With sign -1 the input is the same rotation negated,
        // so the flip and the linear path are exercised together.
        float c = 0.96f;
        Quaternionf near(std::sqrt(1 - c * c) * sign, 0, 0, c * sign);
        Quaternionf r = Slerp(q1, near, 0.25f);
        Quaternionf n = near * sign;
        Quaternionf lerp = Normalize(q1 + (n - q1) * 0.25f);
        // Exact equality works because the expected value repeats the operations of Slerp in the
        // same order.
        EXPECT_EQ(lerp, r);
    }

    // Far apart: true spherical interpolation keeps unit length and equal angles.
    Quaternionf q3 = AxisAngleToQuaternion(Vector3f::yAxis, 2.0f);
    // The dot is cos(1), about 0.54, well inside the spherical branch; half of 2 radians is 1.
    Quaternionf s = Slerp(q1, q3, 0.5f);
    EXPECT_TRUE(CompareApproximately(AxisAngleToQuaternion(Vector3f::yAxis, 1.0f), s, 1e-5f));
}

TEST(Quaternion, FromToAndLookRotation)
{
    Quaternionf q;
    // Opposite vectors fix no single axis. Any half turn about an axis perpendicular to x is
    // valid, hence the checks that w and x are 0.
    FromToQuaternion(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), &q);
    Vector3f r = RotateVectorByQuat(q, Vector3f(1, 0, 0));
    EXPECT_TRUE(CompareApproximately(Vector3f(-1, 0, 0), r, 1e-5f));
    EXPECT_NEAR(0.0f, q.w, 1e-6f);
    EXPECT_NEAR(0.0f, q.x, 1e-6f);

    FromToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &q);
    EXPECT_EQ(Quaternionf::identity(), q);

    // Lengths 3 and 5 must have no influence.
    FromToQuaternion(Vector3f(0, 0, 3), Vector3f(0, 5, 0), &q);
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 1, 0), RotateVectorByQuat(q, Vector3f(0, 0, 1)), 1e-5f));

    Matrix3x3f m;
    // Starts from a matrix that is not identity, so the checks below show that the failing call
    // wrote identity into it. View and up are parallel here.
    m.SetScale(Vector3f(5, 5, 5));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 2, 0), Vector3f(0, 1, 0), &m));
    EXPECT_EQ(1.0f, m.Get(0, 0));
    EXPECT_EQ(0.0f, m.Get(1, 0));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &m));

    // Unlike the matrix version, the quaternion version must not write its output on failure.
    Quaternionf untouched(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &untouched));
    EXPECT_EQ(Quaternionf(1, 2, 3, 4), untouched);
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &q));
    // A look rotation carries z onto the view direction and y onto up.
    EXPECT_TRUE(CompareApproximately(Vector3f(1, 0, 0), RotateVectorByQuat(q, Vector3f::zAxis), 1e-5f));
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 1, 0), RotateVectorByQuat(q, Vector3f::yAxis), 1e-5f));
}

namespace
{
// Comparing bits tells 0.0 from -0.0, which == would treat as equal.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The rotation one rounded operation at a time, in the order RotateVectorByQuat gives them.
Vector3f RotateOneOperationAtATime(const Quaternionf& q, const Vector3f& v)
{
    // Storing each intermediate in a volatile float rounds it and prevents the compiler from
    // fusing or reordering operations.
    volatile float a, b;
    float t[3], c[3], r[3];
    const float u[3] = { q.x, q.y, q.z }, w[3] = { v.x, v.y, v.z };
    for (int i = 0; i < 3; ++i)
    {
        // Cyclic indices form the cross product: i = 0 gives u.y * v.z - u.z * v.y.
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        a = u[j] * w[k];
        b = u[k] * w[j];
        a = a - b;
        t[i] = a * 2.0f;
    }
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        a = u[j] * t[k];
        b = u[k] * t[j];
        c[i] = a - b;
    }
    for (int i = 0; i < 3; ++i)
    {
        a = t[i] * q.w;
        // Float addition is not associative, so v + t * w has to come before the second cross
        // product.
        a = w[i] + a;
        r[i] = a + c[i];
    }
    return Vector3f(r[0], r[1], r[2]);
}

struct RotationCase
{
    Quaternionf q;
    Vector3f v;
};

// The hash in the test depends on the content and order of this table; adding, removing or moving
// a case changes it.
std::vector<RotationCase> RotationCases()
{
    std::vector<RotationCase> cases = {
        { Quaternionf::identity(), Vector3f(1.0f, -2.0f, 3.0f) },
        { Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f) },
        { Quaternionf(1.0f, 2.0f, 3.0f, 4.0f), Vector3f(-0.5f, 0.25f, 8.0f) },
        { Quaternionf(-3.5f, 0.1f, 7.0f, -0.2f), Vector3f(1e6f, -1e-6f, 0.0f) },
        { Quaternionf(0.0f, -0.0f, 0.0f, -1.0f), Vector3f(-0.0f, 0.0f, -0.0f) },
        { Quaternionf(1e-30f, 1e-30f, 0.0f, 1.0f), Vector3f(1e-8f, 1e30f, -1e30f) },
        { Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f), Vector3f(0.0f, 1.0f, 0.0f) },
        { Quaternionf(1e20f, -1e20f, 1e20f, 1.0f), Vector3f(1e20f, 1.0f, 1.0f) },
    };
    std::mt19937 random(96);
    std::uniform_real_distribution<float> small(-1.0f, 1.0f), large(-300.0f, 300.0f);
    for (int i = 0; i < 2000; ++i)
    {
        Quaternionf q(small(random), small(random), small(random), small(random));
        // Two of three quaternions are normalised. Of the others, even i are scaled by 5 and odd i
        // stay as drawn: 1 is unit, 3 raw, 6 scaled.
        if (i % 3 != 0)
            q = Normalize(q);
        else if (i % 2 == 0)
            q *= 5.0f;
        Vector3f v(large(random), small(random), large(random) * 0.01f);
        cases.push_back({ q, v });
    }
    return cases;
}
}

TEST(QuaternionTests, RotateVectorByQuatRoundsEachOperationInItsOrder)
{
    // The rotation is inline in every hot path; it must keep the bits the out-of-line one gave
    // (no fused or reordered operations), for unit and non-unit quaternions alike.
    uint64_t hash = 1469598103934665603ull;
    int mismatches = 0;
    for (const RotationCase& c : RotationCases())
    {
        const Vector3f r = RotateVectorByQuat(c.q, c.v), e = RotateOneOperationAtATime(c.q, c.v);
        for (int i = 0; i < 3; ++i)
        {
            // Two NaNs count as equal, since their sign and payload are not fixed by the
            // operations.
            if (Bits(r[i]) != Bits(e[i]) && !(std::isnan(r[i]) && std::isnan(e[i])))
                ++mismatches;
            hash = (hash ^ Bits(r[i])) * 1099511628211ull;
        }
    }
    EXPECT_EQ(0, mismatches);
    // The results of the out-of-line definition over the same table.
    EXPECT_EQ(6516299472460476647ull, hash);
}
