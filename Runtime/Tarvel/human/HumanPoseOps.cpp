/*
 * Does arithmetic on whole humanoid poses: copying, adding, subtracting, weighting, mirroring and
 * blending. A pose is handled as plain floats (muscles and fingers) plus five transforms (the root
 * and four goals), and most operations pass one function for the floats and apply another to the
 * transforms. Transforms use xformPoseDifference, xformPoseWeight and xformPoseLerp, so that
 * rotations stay normalized and scales combine by powers. Of a goal only its transform is touched;
 * its weights, like the look-at fields, are left as they are. In a mask, bit 0 is the root, muscle
 * i has bit i + 1, bits 53 to 56 are the goals, and 57 and 58 are the left and right hand.
 */
#include "Runtime/Tarvel/human/HumanPoseOps.h"

#include <cmath>

namespace tarvel
{
    namespace
    {
        // Tests the sign bit, so -0.0 counts as negative and a zero scale keeps its sign.
        float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
        // pow(1, w) is 1 for every w: unit scales, the common case, skip the library call.
        float SignedPow(float sign, float value, float w) { return SignOf(sign) * (value == 1.0f ? 1.0f : std::pow(std::fabs(value), w)); }

        // Each of the five xforms of a pose: the root, then the goals.
        xform& X(HumanPose& pose, int i) { return i == 0 ? pose.m_RootX : pose.m_GoalArray[i - 1].m_X; }
        const xform& X(const HumanPose& pose, int i) { return i == 0 ? pose.m_RootX : pose.m_GoalArray[i - 1].m_X; }
        // The mask bit of each xform.
        uint32_t XBit(int i) { return i == 0 ? 0u : 52u + uint32_t(i); }

        // A null source reads as zero. d may be the same pose as a or b, because each element is
        // read before it is written; HumanPoseBlend uses this to accumulate into d.
        template<class F>
        void EachValue(HumanPose& d, const HumanPose* a, const HumanPose* b, F f)
        {
            for (int i = 0; i < kHumanMuscleCount; ++i)
                d.m_DoFArray[i] = f(a ? a->m_DoFArray[i] : 0.0f, b ? b->m_DoFArray[i] : 0.0f);
            for (int i = 0; i < kHandDoFCount; ++i)
            {
                d.m_LeftHandPose.m_DoFArray[i] = f(a ? a->m_LeftHandPose.m_DoFArray[i] : 0.0f, b ? b->m_LeftHandPose.m_DoFArray[i] : 0.0f);
                d.m_RightHandPose.m_DoFArray[i] = f(a ? a->m_RightHandPose.m_DoFArray[i] : 0.0f, b ? b->m_RightHandPose.m_DoFArray[i] : 0.0f);
            }
        }

        // Applies f to the masked elements: muscles, finger arrays and xforms.
        template<class FValue, class FX>
        void EachMasked(HumanPose& d, const HumanPose& s, const HumanPoseMask& mask, FValue value, FX transform)
        {
            // Elements whose bit is clear keep their value in d, unlike in HumanPoseCopyMasked,
            // which resets them.
            for (int i = 0; i < kHumanMuscleCount; ++i)
                if (HumanPoseMaskBit(mask, uint32_t(i) + 1))
                    d.m_DoFArray[i] = value(d.m_DoFArray[i], s.m_DoFArray[i]);
            // One bit stands for a whole hand, so fingers cannot be masked one by one.
            if (HumanPoseMaskBit(mask, 57))
                for (int i = 0; i < kHandDoFCount; ++i)
                    d.m_LeftHandPose.m_DoFArray[i] = value(d.m_LeftHandPose.m_DoFArray[i], s.m_LeftHandPose.m_DoFArray[i]);
            if (HumanPoseMaskBit(mask, 58))
                for (int i = 0; i < kHandDoFCount; ++i)
                    d.m_RightHandPose.m_DoFArray[i] = value(d.m_RightHandPose.m_DoFArray[i], s.m_RightHandPose.m_DoFArray[i]);
            for (int i = 0; i < 5; ++i)
                if (HumanPoseMaskBit(mask, XBit(i)))
                    X(d, i) = transform(X(d, i), X(s, i));
        }
    }

    HumanPoseMask FullHumanPoseMask()
    {
        HumanPoseMask mask;
        mask.word0 = 0xffffffffu;
        // The highest bit in use is 58, which is bit 26 of this word, so 27 bits are set here.
        mask.word1 = 0x07ffffffu;
        return mask;
    }

    bool HumanPoseMaskBit(const HumanPoseMask& mask, uint32_t bit)
    {
        uint32_t word = bit < 32 ? mask.word0 : mask.word1;
        // Bit 57, for example, is bit 25 of word1. Callers must stay below 64, since larger
        // numbers wrap around inside word1.
        return ((word >> (bit % 32)) & 1) != 0;
    }

    // Gives a minus b, although b comes first: the translation and rotation that lead from b to a,
    // expressed in b's frame. Scale is not compared and comes out as 1.
    xform xformPoseDifference(const xform& b, const xform& a)
    {
        xform r;
        float4 d = a.t - b.t;
        r.t = QuatMulVecInv(b.q, d);
        // The rotation concerns x, y and z only, so w is set to the plain difference.
        r.t.w = d.w;
        r.q = Normalize4(QuatMul(QuatConj(b.q), a.q));
        r.s = F4(1, 1, 1, 1);
        return r;
    }

    xform xformPoseWeight(const xform& a, float w)
    {
        xform r;
        r.t = a.t * w;
        // Scaling only the vector part multiplies the tangent of the half angle by w: a 90 degree
        // turn at 0.5 becomes about 53 degrees. A weight of 0 gives no rotation, but an exact half
        // turn (q.w = 0) stays a half turn at any other weight.
        r.q = Normalize4(F4(a.q.x * w, a.q.y * w, a.q.z * w, a.q.w));
        r.s = F4(SignedPow(a.s.x, a.s.x, w), SignedPow(a.s.y, a.s.y, w), SignedPow(a.s.z, a.s.z, w), SignedPow(a.s.w, a.s.w, w));
        return r;
    }

    // Expects w between 0 and 1.
    xform xformPoseLerp(const xform& a, const xform& b, float w)
    {
        xform r;
        r.t = a.t + (b.t - a.t) * w;
        // Flips b when it lies on the far side of a, so the blend takes the shorter way round.
        float c = Dot4(a.q, b.q) < 0 ? -1.0f : 1.0f;
        r.q = Normalize4(a.q + (b.q * c - a.q) * w);
        // Magnitudes blend geometrically, so 1 and 4 meet at 2 when w is 0.5. Signs cannot be
        // blended that way and come from the heavier side, with a winning the tie at 0.5.
        const float4& signs = w > 0.5f ? b.s : a.s;
        r.s = F4(SignOf(signs.x) * std::pow(std::fabs(a.s.x), 1 - w) * std::pow(std::fabs(b.s.x), w),
                 SignOf(signs.y) * std::pow(std::fabs(a.s.y), 1 - w) * std::pow(std::fabs(b.s.y), w),
                 SignOf(signs.z) * std::pow(std::fabs(a.s.z), 1 - w) * std::pow(std::fabs(b.s.z), w),
                 SignOf(signs.w) * std::pow(std::fabs(a.s.w), 1 - w) * std::pow(std::fabs(b.s.w), w));
        return r;
    }

    // Zeroes the fingers too, but leaves the root and goal transforms alone.
    void HumanPoseClearMuscles(HumanPose& pose)
    {
        EachValue(pose, nullptr, nullptr, [](float, float) { return 0.0f; });
    }

    void HumanPoseCopy(HumanPose& d, const HumanPose& s, bool musclesOnly)
    {
        EachValue(d, &s, nullptr, [](float a, float) { return a; });
        if (!musclesOnly)
            for (int i = 0; i < 5; ++i)
                X(d, i) = X(s, i);
    }

    void HumanPoseCopyMasked(HumanPose& d, const HumanPose& s, const HumanPoseMask& mask)
    {
        // A shortcut with the same result as the loops below.
        if (mask.word0 == 0xffffffffu && mask.word1 == 0x07ffffffu)
        {
            HumanPoseCopy(d, s, false);
            return;
        }
        for (int i = 0; i < kHumanMuscleCount; ++i)
            d.m_DoFArray[i] = HumanPoseMaskBit(mask, uint32_t(i) + 1) ? s.m_DoFArray[i] : 0.0f;
        bool left = HumanPoseMaskBit(mask, 57), right = HumanPoseMaskBit(mask, 58);
        for (int i = 0; i < kHandDoFCount; ++i)
        {
            d.m_LeftHandPose.m_DoFArray[i] = left ? s.m_LeftHandPose.m_DoFArray[i] : 0.0f;
            d.m_RightHandPose.m_DoFArray[i] = right ? s.m_RightHandPose.m_DoFArray[i] : 0.0f;
        }
        for (int i = 0; i < 5; ++i)
            X(d, i) = HumanPoseMaskBit(mask, XBit(i)) ? X(s, i) : xform();
    }

    int32_t HumanPoseMaskHasLegs(const HumanPoseMask& mask)
    {
        // These bits are muscles 18 to 33, the two blocks of eight that HumanPoseMirror swaps. A
        // single clear bit makes the answer 0.
        for (uint32_t bit = 19; bit <= 34; ++bit)
            if (!HumanPoseMaskBit(mask, bit))
                return 0;
        return 1;
    }

    void HumanPoseAdd(HumanPose& d, const HumanPose& a, const HumanPose& b)
    {
        EachValue(d, &a, &b, [](float x, float y) { return x + y; });
        for (int i = 0; i < 5; ++i)
            X(d, i) = xformMul(X(a, i), X(b, i));
    }

    void HumanPoseSub(HumanPose& d, const HumanPose& a, const HumanPose& b)
    {
        EachValue(d, &a, &b, [](float x, float y) { return x - y; });
        // The arguments are swapped on purpose, since xformPoseDifference takes the pose to
        // subtract first.
        for (int i = 0; i < 5; ++i)
            X(d, i) = xformPoseDifference(X(b, i), X(a, i));
    }

    void HumanPoseWeight(HumanPose& d, const HumanPose& s, float w)
    {
        EachValue(d, &s, nullptr, [w](float x, float) { return x * w; });
        for (int i = 0; i < 5; ++i)
            X(d, i) = xformPoseWeight(X(s, i), w);
    }

    // Mirrors in place across the plane x = 0. Muscles on the body's midline have no partner, so
    // the sideways ones change sign, while paired muscles, goals and hands trade places. Mirroring
    // twice restores the pose, apart from rounding.
    void HumanPoseMirror(HumanPose& pose)
    {
        static const float kBody[6] = { 1, -1, -1, 1, -1, -1 };
        static const float kHead[12] = { 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1 };
        float* m = pose.m_DoFArray;
        for (int i = 0; i < 6; ++i)
            m[i] *= kBody[i];
        for (int i = 0; i < 12; ++i)
            m[6 + i] *= kHead[i];
        for (int i = 0; i < 9; ++i)
            std::swap(m[34 + i], m[43 + i]);
        for (int i = 0; i < 8; ++i)
            std::swap(m[18 + i], m[26 + i]);
        std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
        std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
        for (int g = 0; g < kHumanGoalCount; ++g)
        {
            xform& x = pose.m_GoalArray[g].m_X;
            x.t.x = -x.t.x;
            x.q.y = -x.q.y;
            x.q.z = -x.q.z;
            const float4 q = x.q;
            // After the reflection, each goal gets a half turn about an axis of its own frame,
            // multiplied on the right: y for the feet (g < 2) and z for the hands. The root below
            // is only reflected.
            x.q = g < 2 ? Normalize4(F4(-q.z, q.w, q.x, -q.y)) : Normalize4(F4(q.y, -q.x, q.w, -q.z));
        }
        pose.m_RootX.t.x = -pose.m_RootX.t.x;
        pose.m_RootX.q.y = -pose.m_RootX.q.y;
        pose.m_RootX.q.z = -pose.m_RootX.q.z;
        for (int i = 0; i < kHandDoFCount; ++i)
            std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
    }

    // d is cleared before the poses are read, so it must not be one of them. Weights are not
    // rescaled to a sum of 1: muscles and translations are plain weighted sums.
    void HumanPoseBlend(HumanPose& d, const HumanPose* const* poses, const float* weights, uint32_t count)
    {
        HumanPoseClearMuscles(d);
        for (int i = 0; i < 5; ++i)
        {
            X(d, i).t = F4(0.0f);
            // Starts at zero, not identity, so the first pose sets the sign that later quaternions
            // are aligned to.
            X(d, i).q = F4(0.0f);
            X(d, i).s = F4(1.0f);
        }
        float sum = 0;
        for (uint32_t k = 0; k < count; ++k)
        {
            const HumanPose& p = *poses[k];
            const float w = weights[k];
            EachValue(d, &d, &p, [w](float x, float y) { return x + w * y; });
            for (int i = 0; i < 5; ++i)
            {
                xform& x = X(d, i);
                const xform& xk = X(p, i);
                x.t = x.t + xk.t * w;
                float c = Dot4(x.q, xk.q) < 0 ? -1.0f : 1.0f;
                x.q = x.q + xk.q * (c * w);
                x.s = F4(x.s.x * SignedPow(xk.s.x, xk.s.x, w), x.s.y * SignedPow(xk.s.y, xk.s.y, w),
                         x.s.z * SignedPow(xk.s.z, xk.s.z, w), x.s.w * SignedPow(xk.s.w, xk.s.w, w));
            }
            sum += w;
        }
        // Weight that was not handed out goes to the identity rotation: 0.25 and 0.5 leave 0.25 to
        // add to q.w. With a count of 0 the full 1 is added, which yields the identity.
        float r = std::fmin(std::fmax(1 - sum, 0.0f), 1.0f);
        for (int i = 0; i < 5; ++i)
        {
            X(d, i).q.w += r;
            X(d, i).q = Normalize4(X(d, i).q);
        }
    }

    void HumanPoseBlendOverride(HumanPose& d, const HumanPose& s, float w, const HumanPoseMask& mask)
    {
        // Written as a negation so that a NaN weight also leaves d untouched.
        if (!(w > 0))
            return;
        // At full weight the values are copied exactly, without the rounding of a lerp and its
        // power functions.
        if (w >= 1)
            EachMasked(d, s, mask, [](float, float y) { return y; }, [](const xform&, const xform& y) { return y; });
        else
            EachMasked(d, s, mask, [w](float x, float y) { return x * (1 - w) + y * w; },
                       [w](const xform& x, const xform& y) { return xformPoseLerp(x, y, w); });
    }

    // s is a difference, such as HumanPoseSub produces. The weight has no upper limit, so 2
    // applies the difference twice over to the muscles.
    void HumanPoseBlendAdditive(HumanPose& d, const HumanPose& s, float w, const HumanPoseMask& mask)
    {
        if (!(w > 0))
            return;
        EachMasked(d, s, mask, [w](float x, float y) { return x + y * w; },
                   [w](const xform& x, const xform& y) { return xformMul(x, xformPoseWeight(y, w)); });
    }
}
