/*
 * Mixes transforms node by node over the output's node count, so an input pose needs at least as
 * many nodes. The weighted mix clears its output, accumulates the poses and normalises at the end,
 * whereas the two layer blends take the output as the lower layer and change only nodes that pass
 * the mask test. Scales are mixed as powers of magnitudes with the sign carried apart, since a
 * fractional power of a negative number is NaN.
 */
#include "Runtime/Tarvel/skeleton/SkeletonBlend.h"

#include <cmath>

namespace tarvel
{
    namespace
    {
        float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
        // Needs both bits; a plain non-zero test would also accept a word holding just one of
        // them.
        bool Blended(const NodeMaskWord* mask, uint32_t node) { return (mask[node] & kNodeMaskBlend) == kNodeMaskBlend; }
    }

    void SkeletonPoseBlend(SkeletonPose& out, const SkeletonPose* const* poses, const float* weights, uint32_t count)
    {
        xform* o = out.m_X.Get();
        for (uint32_t i = 0; i < out.m_Count; ++i)
        {
            // The reset comes before the poses are read, so out must not be among them.
            o[i].t = F4(0.0f);
            o[i].q = F4(0.0f);
            o[i].s = F4(1.0f);
        }
        float sum = 0;
        for (uint32_t k = 0; k < count; ++k)
        {
            float w = weights[k];
            const xform* p = poses[k]->m_X.Get();
            for (uint32_t i = 0; i < out.m_Count; ++i)
            {
                xform& x = o[i];
                x.t = x.t + p[i].t * w;
                // The first pose meets a zero sum, so the dot is 0 and its sign stays; a later one
                // is flipped if it opposes the sum, or q and -q would cancel.
                x.q = x.q + p[i].q * (Dot4(x.q, p[i].q) < 0 ? -w : w);
                const float4& s = p[i].s;
                // Scales 4 and -9 at weight 0.5 each give 2, then -(2 * 3) = -6.
                x.s = F4(SignOf(s.x) * std::fabs(x.s.x) * std::pow(std::fabs(s.x), w),
                         SignOf(s.y) * std::fabs(x.s.y) * std::pow(std::fabs(s.y), w),
                         SignOf(s.z) * std::fabs(x.s.z) * std::pow(std::fabs(s.z), w),
                         SignOf(s.w) * std::fabs(x.s.w) * std::pow(std::fabs(s.w), w));
            }
            sum += w;
        }
        float identity = std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
        for (uint32_t i = 0; i < out.m_Count; ++i)
        {
            o[i].q.w += identity;
            o[i].q = Normalize4(o[i].q);
        }
    }

    void SkeletonPoseBlendOverride(SkeletonPose& out, const SkeletonPose& in, const float4& weight, const NodeMaskWord* mask)
    {
        float w = weight.x;
        // The negated test also turns away a NaN weight.
        if (!(w > 0) || out.m_Count == 0)
            return;
        xform* o = out.m_X.Get();
        const xform* p = in.m_X.Get();
        for (uint32_t i = 0; i < out.m_Count; ++i)
        {
            if (!Blended(mask, i))
                continue;
            if (!(1 > w))
            {
                o[i] = p[i];
                continue;
            }
            xform& x = o[i];
            x.t = x.t + (p[i].t - x.t) * w;
            float sign = SignOf(Dot4(x.q, p[i].q));
            x.q = Normalize4(x.q + (p[i].q * sign - x.q) * w);
            const float4& a = x.s;
            const float4& b = p[i].s;
            // A sign cannot be interpolated, so it switches past one half: 1 and -16 at 0.75 give
            // -8.
            const float4& signs = w > 0.5f ? b : a;
            float r = 1.0f - w;
            x.s = F4(SignOf(signs.x) * std::pow(std::fabs(a.x), r) * std::pow(std::fabs(b.x), w),
                     SignOf(signs.y) * std::pow(std::fabs(a.y), r) * std::pow(std::fabs(b.y), w),
                     SignOf(signs.z) * std::pow(std::fabs(a.z), r) * std::pow(std::fabs(b.z), w),
                     SignOf(signs.w) * std::pow(std::fabs(a.w), r) * std::pow(std::fabs(b.w), w));
        }
    }

    void SkeletonPoseBlendAdditive(SkeletonPose& out, const SkeletonPose& in, const float4& weight, const NodeMaskWord* mask)
    {
        float w = weight.x;
        if (!(w > 0) || out.m_Count == 0)
            return;
        xform* o = out.m_X.Get();
        const xform* p = in.m_X.Get();
        for (uint32_t i = 0; i < out.m_Count; ++i)
        {
            if (!Blended(mask, i))
                continue;
            xform d;
            d.t = p[i].t * w;
            // Scaling the vector part alone shortens the turn roughly in proportion: 0.6 radians
            // at weight 0.5 become about 0.307.
            d.q = Normalize4(F4(p[i].q.x * w, p[i].q.y * w, p[i].q.z * w, p[i].q.w));
            const float4& s = p[i].s;
            d.s = F4(SignOf(s.x) * std::pow(std::fabs(s.x), w), SignOf(s.y) * std::pow(std::fabs(s.y), w),
                     SignOf(s.z) * std::pow(std::fabs(s.z), w), SignOf(s.w) * std::pow(std::fabs(s.w), w));
            o[i] = xformMul(o[i], d);
        }
    }
}
