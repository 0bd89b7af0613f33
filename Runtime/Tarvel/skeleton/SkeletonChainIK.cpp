/*
 * Bends and aims a chain of three nodes (a top, b middle, c end) so that c moves to the target,
 * and can lengthen its two bones as the target nears full reach. Measurements come from the global
 * pose, so it must match the local one on entry. The stretch changes only the local pose, and the
 * solve leaves its final top rotation there too, so the chain's globals need recomputing
 * afterwards.
 */
#include "Runtime/Tarvel/skeleton/SkeletonChainIK.h"

#include <cmath>
#include "Runtime/Tarvel/skeleton/MuscleSpace.h"

namespace tarvel
{
    namespace
    {
        float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
        // NaN clamps to the lower bound.
        float Clamp(float v, float lo, float hi) { return std::fmin(std::fmax(v, lo), hi); }
    }

    void SkeletonChainStretch(const Skeleton&, int32_t a, int32_t b, int32_t c, const float4& target, const float4& stretch,
                              SkeletonPose& local, const SkeletonPose& global)
    {
        const xform* g = global.m_X.Get();
        float l1 = Length4(g[b].t - g[a].t);
        float l2 = Length4(g[c].t - g[b].t);
        float d = Length4(target - g[a].t);
        float s = stretch.x;
        float r = d / (l1 + l2);
        if (!(r > 1.0f - s))
            return;
        // With s = 0.1 stretching starts at r = 0.9; r = 1 gives k = 0.5 and a factor of 1.025,
        // and from r = 1.1 on the factor stays at 1.1.
        float k = Clamp((r - (1.0f - s)) / (2.0f * s), 0.0f, 1.0f);
        float factor = 1.0f + s * k * k;
        local.m_X[b].t = local.m_X[b].t * factor;
        local.m_X[c].t = local.m_X[c].t * factor;
    }

    void SkeletonTwoBoneIK(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const float4& target, float weight,
                           SkeletonPose& local, SkeletonPose& global)
    {
        xform* l = local.m_X.Get();
        xform* g = global.m_X.Get();
        const float4 qa = l[a].q;
        const float4 qb = l[b].q;

        // Pre-bend: keep the twist, clear the second axis and reduce the bend to 90 %.
        float4 m;
        SkeletonNodeToMuscle(m, skeleton, local, b);
        SkeletonNodeFromMuscle(skeleton, local, F4(m.x, 0.0f, 0.9f * m.z, 0.0f), b);
        // The lengths and angles below are read from the global pose, which the pre-bend has made
        // stale.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, c, b);

        // The middle joint: from its current angle to the one that puts the end node at the
        // target's distance.
        float l1 = Length4(g[b].t - g[a].t);
        float l2 = Length4(g[c].t - g[b].t);
        float d = Length4(g[c].t - g[a].t);
        float dt = Length4(target - g[a].t);
        float den = 2.0f * l1 * l2;
        float angle = std::acos(Clamp((l1 * l1 + l2 * l2 - d * d) / den, -1.0f, 1.0f));
        // A target beyond reach gives a cosine below -1; the clamp turns it into pi, a straight
        // chain.
        float wanted = std::acos(Clamp((l1 * l1 + l2 * l2 - dt * dt) / den, -1.0f, 1.0f));
        float4 axis = Normalize4(Cross3(g[b].t - g[a].t, g[c].t - g[b].t));
        // A positive turn folds the chain: from 90 degrees to a wanted 60 it turns by 30, entering
        // the quaternion as 15.
        float half = (angle - wanted) * 0.5f;
        float sinHalf = std::sin(half);
        float4 bend = F4(axis.x * sinHalf, axis.y * sinHalf, axis.z * sinHalf, std::cos(half));
        g[b].q = Normalize4(QuatMul(bend, g[b].q));
        SkeletonPoseComputeLocalChain(skeleton, global, local, b, b);
        float sign = SignOf(Dot4(qb, l[b].q));
        // Blends from the rotation saved before the pre-bend, so weight 0 restores it.
        l[b].q = Normalize4(qb + (l[b].q * sign - qb) * weight);
        SkeletonPoseComputeGlobalChain(skeleton, local, global, c, b);

        // The top joint: the shortest rotation aiming the chain at the target.
        float4 u = g[c].t - g[a].t;
        float4 v = target - g[a].t;
        float4 aim = Cross3(u, v);
        // Normalising the cross product with this w gives the half-angle quaternion without
        // trigonometry.
        aim.w = Length4(u) * Length4(v) + Dot4(u, v);
        g[a].q = Normalize4(QuatMul(Normalize4(aim), g[a].q));
        SkeletonPoseComputeLocalChain(skeleton, global, local, a, a);
        float inv = 1.0f - weight;
        // The top joint follows faster than the middle one: at weight 0.5 only 0.0625 of the old
        // rotation is mixed back.
        float f = inv * inv * inv * inv;
        float signTop = SignOf(Dot4(l[a].q, qa));
        l[a].q = Normalize4(l[a].q + (qa * signTop - l[a].q) * f);
    }
}
