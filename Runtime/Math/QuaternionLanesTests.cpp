#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "Runtime/Math/QuaternionLanes.h"

#if KESTO_QUATERNION_LANES
namespace
{
    // Components that round, cancel and carry signs differently: signed zeros, a denormal, huge and
    // tiny values, an infinity and NaNs of both signs, beside ordinary ones.
    std::vector<float> Components()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return { 0.0f, -0.0f, 1.0f, -0.5f, 0.70710677f, 1e-39f, -3.4e38f, 1e-20f, 7.25f,
            std::numeric_limits<float>::infinity(), nan, -nan };
    }

    // Each operand drawn from the list above or at random.
    struct Draw
    {
        std::mt19937 rng{ 17 };
        std::vector<float> special = Components();
        float Next()
        {
            if (rng() % 3 == 0)
                return special[rng() % special.size()];
            return std::uniform_real_distribution<float>(-2.0f, 2.0f)(rng);
        }
        Quaternionf NextQuaternion() { return Quaternionf(Next(), Next(), Next(), Next()); }
        Vector3f NextVector() { return Vector3f(Next(), Next(), Next()); }
    };

    // Bit for bit, but any NaN matches any NaN: the compiler may swap the operands of the scalar
    // code, which decides which NaN comes out.
    template<class T>
    bool SameBits(const T& a, const T& b)
    {
        const float* x = reinterpret_cast<const float*>(&a);
        const float* y = reinterpret_cast<const float*>(&b);
        for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i)
            if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(x + i, y + i, sizeof(float)) != 0)
                return false;
        return true;
    }
}

// The lane operations against the scalar ones they stand for, bit for bit.
TEST(QuaternionLanes, OperationsHaveTheBitsOfTheScalarOnes)
{
    using namespace QuaternionLanes;
    Draw draw;
    for (int i = 0; i < 20000; ++i)
    {
        const Quaternionf a = draw.NextQuaternion(), b = draw.NextQuaternion();
        const Vector3f v = draw.NextVector();

        Quaternionf product;
        StoreQuaternion(Multiply(LoadQuaternion(a), LoadQuaternion(b)), product);
        const Quaternionf expectedProduct = a * b;
        ASSERT_TRUE(SameBits(expectedProduct, product)) << i;

        Quaternionf inverseProduct;
        StoreQuaternion(Multiply(Inverse(LoadQuaternionHalves(a)), LoadQuaternion(b)), inverseProduct);
        const Quaternionf expectedInverseProduct = ::Inverse(a) * b;
        ASSERT_TRUE(SameBits(expectedInverseProduct, inverseProduct)) << i;

        Vector3f rotated;
        StoreVector(RotateVectorByInverse(LoadQuaternion(a), LoadVector(v)), rotated);
        const Vector3f expectedRotated = RotateVectorByQuat(::Inverse(a), v);
        ASSERT_TRUE(SameBits(expectedRotated, rotated)) << i;
    }
}

// Vectors and quaternions sit in records at any float boundary: the loads and stores read and
// write the same bits at an address that is 4 but not 8 bytes aligned, and touch nothing beside.
TEST(QuaternionLanes, LoadsAndStoresTakeAnyFloatAlignment)
{
    using namespace QuaternionLanes;
    alignas(16) float block[12];
    for (int i = 0; i < 12; ++i)
        block[i] = float(i) + 0.25f;
    float* odd = block + 1;  // 4 bytes past a 16-byte boundary

    Quaternionf q;
    memcpy(&q, odd, sizeof(q));
    Quaternionf halves;
    StoreQuaternion(LoadQuaternionHalves(*reinterpret_cast<const Quaternionf*>(odd)), halves);
    EXPECT_TRUE(SameBits(q, halves));

    Vector3f v;
    memcpy(&v, odd + 4, sizeof(v));
    StoreVector(LoadVector(*reinterpret_cast<const Vector3f*>(odd + 4)), *reinterpret_cast<Vector3f*>(odd + 7));
    EXPECT_EQ(0, memcmp(&v, odd + 7, sizeof(v)));
    EXPECT_EQ(11.25f, block[11]) << "the store writes three floats only";
    EXPECT_EQ(0.25f, block[0]);
}
#endif
