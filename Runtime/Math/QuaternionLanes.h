#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Quaternion and vector operations on the four lanes of an SSE register, each lane doing the
// operations of the scalar code in Quaternion.h and Vector3.h in the same order: the results have
// the same bits. (A NaN's sign aside: the compiler does not keep it in the scalar code either.)
// Quaternions are (x, y, z, w), vectors (x, y, z, 0).
#if defined(__SSE2__)
#include <cstring>
#include <emmintrin.h>
#define KESTO_QUATERNION_LANES 1

namespace QuaternionLanes
{
#define KESTO_LANES(x, y, z, w) _MM_SHUFFLE(w, z, y, x)

// Two floats moved as one 64-bit lane. A float pair is only 4-byte aligned, so the lane goes
// through memcpy (the compiler keeps the one 64-bit load or store; the bits are the same).
inline __m128d LoadFloatPair(const float* p)
{
    double pair;
    memcpy(&pair, p, sizeof(pair));
    return _mm_load_sd(&pair);
}

// The pair into the upper two lanes (movhps: no alignment asked, and no bounce through the stack
// that a memcpy into a double costs here).
inline __m128 LoadFloatPairHigh(__m128 low, const float* p)
{
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(p));
}

inline void StoreFloatPair(__m128d v, float* p)
{
    double pair;
    _mm_store_sd(&pair, v);
    memcpy(p, &pair, sizeof(pair));
}

inline __m128 LoadVector(const Vector3f& v)
{
    const __m128 xy = _mm_castpd_ps(LoadFloatPair(&v.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}

inline void StoreVector(__m128 v, Vector3f& out)
{
    StoreFloatPair(_mm_castps_pd(v), &out.x);
    _mm_store_ss(&out.z, _mm_movehl_ps(v, v));
}

inline __m128 LoadQuaternion(const Quaternionf& q) { return _mm_loadu_ps(&q.x); }
// For a quaternion just written by scalar code (a returned value is stored as two halves): two
// loads that each match such a store, where one load of all four lanes would wait for both.
inline __m128 LoadQuaternionHalves(const Quaternionf& q)
{
    return LoadFloatPairHigh(_mm_castpd_ps(LoadFloatPair(&q.x)), &q.z);
}
inline void StoreQuaternion(__m128 q, Quaternionf& out) { _mm_storeu_ps(&out.x, q); }

// Cross of the x, y, z lanes; the w lane is a.w * b.w - a.w * b.w.
inline __m128 Cross(__m128 a, __m128 b)
{
    const __m128 left = _mm_mul_ps(_mm_shuffle_ps(a, a, KESTO_LANES(1, 2, 0, 3)), _mm_shuffle_ps(b, b, KESTO_LANES(2, 0, 1, 3)));
    const __m128 right = _mm_mul_ps(_mm_shuffle_ps(a, a, KESTO_LANES(2, 0, 1, 3)), _mm_shuffle_ps(b, b, KESTO_LANES(1, 2, 0, 3)));
    return _mm_sub_ps(left, right);
}

// RotateVectorByQuat(Inverse(q), v).
inline __m128 RotateVectorByInverse(__m128 q, __m128 v)
{
    const __m128 u = _mm_xor_ps(q, _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000u), int(0x80000000u), int(0x80000000u))));
    const __m128 t = _mm_mul_ps(Cross(u, v), _mm_set1_ps(2.0f));
    const __m128 w = _mm_shuffle_ps(q, q, KESTO_LANES(3, 3, 3, 3));
    return _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, w)), Cross(u, t));
}

// a * b (Hamilton product). The w lane subtracts where the others add: x - y and x + (-y) are
// the same operation.
inline __m128 Multiply(__m128 a, __m128 b)
{
    const __m128 wSign = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, 0, 0));
    const __m128 first = _mm_mul_ps(_mm_shuffle_ps(a, a, KESTO_LANES(3, 3, 3, 3)), b);
    const __m128 second = _mm_mul_ps(_mm_shuffle_ps(a, a, KESTO_LANES(0, 1, 2, 0)), _mm_shuffle_ps(b, b, KESTO_LANES(3, 3, 3, 0)));
    const __m128 third = _mm_mul_ps(_mm_shuffle_ps(a, a, KESTO_LANES(1, 2, 0, 1)), _mm_shuffle_ps(b, b, KESTO_LANES(2, 0, 1, 1)));
    const __m128 fourth = _mm_mul_ps(_mm_shuffle_ps(a, a, KESTO_LANES(2, 0, 1, 2)), _mm_shuffle_ps(b, b, KESTO_LANES(1, 2, 0, 2)));
    const __m128 r = _mm_add_ps(_mm_add_ps(first, _mm_xor_ps(second, wSign)), _mm_xor_ps(third, wSign));
    return _mm_sub_ps(r, fourth);
}

// Inverse(a), the conjugate.
inline __m128 Inverse(__m128 a)
{
    return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000u), int(0x80000000u), int(0x80000000u))));
}

#undef KESTO_LANES
}
#endif
