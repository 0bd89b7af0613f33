#pragma once

// The runtime's transform arithmetic: four-lane vector helpers, quaternions (x, y, z, w with w
// the scalar part, Hamilton product) and the translation/rotation/scale transform. Square roots
// and divisions take the processor's estimates refined by Newton-Raphson steps.
#include <cmath>
#include "Runtime/Tarvel/math/float4.h"
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace tarvel
{
    inline float4 F4(float x, float y, float z, float w) { float4 v; v.x = x; v.y = y; v.z = z; v.w = w; return v; }
    inline float4 F4(float s) { return F4(s, s, s, s); }
    inline float4 operator+(const float4& a, const float4& b) { return F4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
    inline float4 operator-(const float4& a, const float4& b) { return F4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
    inline float4 operator*(const float4& a, const float4& b) { return F4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
    inline float4 operator*(const float4& a, float s) { return F4(a.x * s, a.y * s, a.z * s, a.w * s); }
    inline float4 operator-(const float4& a) { return F4(-a.x, -a.y, -a.z, -a.w); }
    inline float Dot4(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    inline float4 Cross3(const float4& a, const float4& b)
    {
        return F4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
    }

    // 1/sqrt(x): the estimate and two Newton-Raphson steps.
    inline float RsqrtRefined(float x)
    {
#if defined(__SSE__)
        float e = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#else
        float e = 1.0f / std::sqrt(x);
#endif
        e = e * (1.5f - 0.5f * x * e * e);
        e = e * (1.5f - 0.5f * x * e * e);
        return e;
    }
    // 1/x: the estimate and one Newton-Raphson step.
    inline float RcpRefined(float x)
    {
#if defined(__SSE__)
        float e = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
#else
        float e = 1.0f / x;
#endif
        return e * (2.0f - x * e);
    }
    inline float4 Rcp(const float4& v) { return F4(RcpRefined(v.x), RcpRefined(v.y), RcpRefined(v.z), RcpRefined(v.w)); }

    // Over all four lanes; a zero vector gives NaN.
    inline float4 Normalize4(const float4& v) { return v * RsqrtRefined(Dot4(v, v)); }
    inline float Length4(const float4& v) { return std::sqrt(Dot4(v, v)); }

    inline float4 QuatIdentity() { return F4(0, 0, 0, 1); }
    inline float4 QuatConj(const float4& q) { return F4(-q.x, -q.y, -q.z, q.w); }
    inline float4 QuatMul(const float4& a, const float4& b)
    {
        return F4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                  a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                  a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }
    // Rotation of v (x, y, z) by a unit quaternion; lane w of the result is v.w.
    inline float4 QuatMulVec(const float4& q, const float4& v)
    {
        float x = q.x, y = q.y, z = q.z, w = q.w;
        return F4((2 * (x * x + w * w) - 1) * v.x + 2 * (x * y - z * w) * v.y + 2 * (x * z + y * w) * v.z,
                  2 * (x * y + z * w) * v.x + (2 * (y * y + w * w) - 1) * v.y + 2 * (y * z - x * w) * v.z,
                  2 * (x * z - y * w) * v.x + 2 * (y * z + x * w) * v.y + (2 * (z * z + w * w) - 1) * v.z, v.w);
    }
    // The transposed rotation (by the conjugate).
    inline float4 QuatMulVecInv(const float4& q, const float4& v)
    {
        float x = q.x, y = q.y, z = q.z, w = q.w;
        return F4((2 * (x * x + w * w) - 1) * v.x + 2 * (x * y + z * w) * v.y + 2 * (x * z - y * w) * v.z,
                  2 * (x * y - z * w) * v.x + (2 * (y * y + w * w) - 1) * v.y + 2 * (y * z + x * w) * v.z,
                  2 * (x * z + y * w) * v.x + 2 * (y * z - x * w) * v.y + (2 * (z * z + w * w) - 1) * v.z, v.w);
    }
    // The rotation whose matrix has the columns X, Y, Z (not normalised).
    inline float4 QuatFromBasis(const float4& X, const float4& Y, const float4& Z)
    {
        float4 q;
        if (X.x >= 0)
        {
            if (Y.y + Z.z >= 0)
                q = F4(Y.z - Z.y, Z.x - X.z, X.y - Y.x, 1 + X.x + Y.y + Z.z);
            else
                q = F4(1 + X.x - Y.y - Z.z, X.y + Y.x, Z.x + X.z, Y.z - Z.y);
        }
        else
        {
            if (Y.y - Z.z >= 0)
                q = F4(X.y + Y.x, 1 - X.x + Y.y - Z.z, Y.z + Z.y, Z.x - X.z);
            else
                q = F4(Z.x + X.z, Y.z + Z.y, 1 - X.x - Y.y + Z.z, X.y - Y.x);
        }
        return Normalize4(q);
    }

    struct xform
    {
        float4 t = F4(0, 0, 0, 0);
        float4 q = F4(0, 0, 0, 1);
        float4 s = F4(1, 1, 1, 1);

        static const char* GetTypeString() { return "xform"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(t, "t");
            transfer.Transfer(q, "q");
            transfer.Transfer(s, "s");
        }
    };
    static_assert(sizeof(xform) == 48 && alignof(xform) == 16, "xform is three float4");

    // The child c in the parent p's space.
    inline xform xformMul(const xform& p, const xform& c)
    {
        xform r;
        float4 st = p.s * c.t;
        float4 rt = QuatMulVec(p.q, st);
        r.t = F4(p.t.x + rt.x, p.t.y + rt.y, p.t.z + rt.z, p.t.w + p.s.w * c.t.w);
        r.q = Normalize4(QuatMul(p.q, c.q));
        r.s = p.s * c.s;
        return r;
    }
    // The full inverse: the transform whose product with x is the identity.
    inline xform xformInverse(const xform& x)
    {
        xform r;
        r.s = Rcp(x.s);
        r.t = -(QuatMulVecInv(x.q, x.t) * r.s);
        r.q = QuatConj(x.q);
        return r;
    }
    // inverse(p) times c.
    inline xform xformInvMul(const xform& p, const xform& c)
    {
        xform r;
        float4 inv = Rcp(p.s);
        float4 d = c.t - p.t;
        r.t = QuatMulVecInv(p.q, d) * inv;
        r.t.w = d.w * inv.w;
        r.q = Normalize4(QuatMul(QuatConj(p.q), c.q));
        r.s = c.s * inv;
        return r;
    }
}
