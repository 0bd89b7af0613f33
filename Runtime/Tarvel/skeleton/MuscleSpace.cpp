/*
 * Converts joint rotations between quaternions and limit-scaled angles, and derives the joint
 * frames the conversion needs. SkeletonSetupAxes fills a node's Axes record from a description and
 * a global pose; the conversions then read that record. The two node functions find it through the
 * node's m_AxesId and leave the work to AxesToMuscle and AxesFromMuscle, while an id of -1 selects
 * a plain form without frame or limits. Nothing is kept between calls: all state is in the
 * skeleton and pose passed in.
 */
#include "Runtime/Tarvel/skeleton/MuscleSpace.h"

#include <cmath>

namespace tarvel
{
    namespace
    {
        // Twice this is 0.999997974, so outside the two pole branches the argument of asin stays
        // strictly between -1 and 1.
        const float kPole = 0.499998987f;
        const float kHalfPi = 1.57079637f;
        const float kDegToRad = 0.0174532924f;

        // Never returns 0, so a sign lane of 0 can't wipe out an angle: +0 counts as 1 and -0 as
        // -1.
        float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

        // Each side is scaled by its own limit and keeps its sign: with limits -0.5 and 1, an
        // angle of -0.25 gives -0.5 and 0.25 gives 0.25. Nothing is clamped, so angles past a
        // limit go beyond 1. A limit of 0 closes its side; one of the opposite sign leaves the
        // angle unscaled.
        float ToMuscleLane(float a, float mn, float mx)
        {
            if (a < 0)
                return mn < 0 ? -a * RcpRefined(mn) : (mn > 0 ? a : 0.0f);
            return mx > 0 ? a * RcpRefined(mx) : (mx < 0 ? a : 0.0f);
        }

        // Undoes ToMuscleLane case by case, except that a side closed by a zero limit stays 0.
        float FromMuscleLane(float v, float mn, float mx)
        {
            if (v < 0)
                return mn < 0 ? -v * mn : (mn > 0 ? v : 0.0f);
            return mx > 0 ? v * mx : (mx < 0 ? v : 0.0f);
        }

        // tan(h) by a rational approximation, h the half angle kept just inside +-pi/2.
        float HalfTan(float angle)
        {
            float sign = angle > 0 ? 1.0f : (angle < 0 ? -1.0f : 0.0f);
            // Adding and subtracting kHalfPi rounds the half angle to the coarser float step found
            // near 1.57, so tiny angles collapse to 0.
            float h = sign * ((std::fabs(angle) * 0.5f + kHalfPi) - kHalfPi);
            h = std::fmin(std::fmax(h, -1.57079542f), 1.57079732f);
            float h2 = h * h;
            return h * (1 - 0.0957823023f * h2) / (1 - 0.429116189f * h2 + 0.00970993657f * h2 * h2);
        }

        // The default covers -3 and every code not listed. Code 0 doesn't get here from
        // SkeletonSetupAxes, which uses the child direction for it.
        float4 FixedDirection(int32_t code)
        {
            switch (code)
            {
                case -2: return F4(0, -1, 0, 0);
                case -1: return F4(-1, 0, 0, 0);
                case 1: return F4(1, 0, 0, 0);
                case 2: return F4(0, 1, 0, 0);
                case 3: return F4(0, 0, 1, 0);
                default: return F4(0, 0, -1, 0);
            }
        }
    }

    float4 AxesToMuscle(const Axes& axes, const float4& q)
    {
        // Takes the rotation into the joint frame, the inverse of the last step of AxesFromMuscle.
        // The formulas below need unit length: w * w + z * z - 0.5 stands for 0.5 - x * x - y * y.
        float4 qa = Normalize4(QuatMul(QuatMul(QuatConj(axes.m_PreQ), q), axes.m_PostQ));
        float x = qa.x, y = qa.y, z = qa.z, w = qa.w;
        float4 a;
        if (axes.m_Type == 3)
        {
            float d = x * z - y * w;
            // At a pole the x and z angles turn about the same line and only their sum (here) or
            // difference (next branch) is defined, so x takes all of it and z becomes 0.
            if (d >= kPole)
                a = F4(std::atan2(x * w - y * z, -(x * z + y * w)), -kHalfPi, 0, 0);
            else if (d <= -kPole)
                a = F4(std::atan2(x * y - z * w, w * w + y * y - 0.5f), kHalfPi, 0, 0);
            else
                a = F4(std::atan2(x * w + y * z, w * w + z * z - 0.5f), -float(std::asin(2.0 * double(d))),
                       std::atan2(x * y + z * w, w * w + x * x - 0.5f), 0);
        }
        else
        {
            float wp = w == 0.0f ? 1e-6f : w;
            float4 sg = F4(SignOf(axes.m_Sgn.x), SignOf(axes.m_Sgn.y), SignOf(axes.m_Sgn.z), SignOf(axes.m_Sgn.w));
            float4 v;
            float den = wp * wp + x * x;
            // These are half-angle tangents. Types 1 and 2 split off the twist about x: type 1
            // undoes swing * twist, type 2 twist * swing, matching the products in AxesFromMuscle.
            if (axes.m_Type == 1)
                v = F4(x / wp, (y * wp - x * z) / den, (z * wp + x * y) / den, 0);
            else if (axes.m_Type == 2)
                v = F4(x / wp, (y * wp + x * z) / den, (z * wp - x * y) / den, 0);
            else
                v = F4(x / wp, y / wp, z / wp, 0);
            v = v * sg;
            // For example, a tangent of 0.577 gives 1.047 radians (60 degrees), which a 90 degree
            // maximum scales to about 0.667.
            a = F4(2 * std::atan(v.x), 2 * std::atan(v.y), 2 * std::atan(v.z), 2 * std::atan(v.w));
        }
        const Limit& l = axes.m_Limit;
        return F4(ToMuscleLane(a.x, l.m_Min.x, l.m_Max.x), ToMuscleLane(a.y, l.m_Min.y, l.m_Max.y),
                  ToMuscleLane(a.z, l.m_Min.z, l.m_Max.z), 0);
    }

    float4 AxesFromMuscle(const Axes& axes, const float4& v)
    {
        float4 qm;
        if (axes.m_Type == 3)
        {
            float cx = std::cos(v.x * 0.5f), sx = std::sin(v.x * 0.5f);
            float cy = std::cos(v.y * 0.5f), sy = std::sin(v.y * 0.5f);
            float cz = std::cos(v.z * 0.5f), sz = std::sin(v.z * 0.5f);
            qm = Normalize4(F4(sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
                               cx * cy * cz + sx * sy * sz));
        }
        else
        {
            const Limit& l = axes.m_Limit;
            float4 angle = F4(FromMuscleLane(v.x, l.m_Min.x, l.m_Max.x), FromMuscleLane(v.y, l.m_Min.y, l.m_Max.y),
                              FromMuscleLane(v.z, l.m_Min.z, l.m_Max.z), 0);
            // The signs go on after the tangent here and before the arctangent in AxesToMuscle;
            // both functions are odd, so they cancel.
            float4 tau = F4(HalfTan(angle.x) * SignOf(axes.m_Sgn.x), HalfTan(angle.y) * SignOf(axes.m_Sgn.y),
                            HalfTan(angle.z) * SignOf(axes.m_Sgn.z), 0);
            if (axes.m_Type == 1 || axes.m_Type == 2)
            {
                float4 twist = Normalize4(F4(tau.x, 0, 0, 1));
                float4 swing = Normalize4(F4(0, tau.y, tau.z, 1));
                qm = axes.m_Type == 1 ? QuatMul(swing, twist) : QuatMul(twist, swing);
            }
            else
                qm = Normalize4(F4(tau.x, tau.y, tau.z, 1));
        }
        return Normalize4(QuatMul(QuatMul(axes.m_PreQ, qm), QuatConj(axes.m_PostQ)));
    }

    void SkeletonNodeToMuscle(float4& out, const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
    {
        const float4& q = pose.m_X[node].q;
        int32_t axesId = skeleton.m_Node[node].m_AxesId;
        if (axesId == -1)
        {
            float wp = q.w == 0.0f ? 1e-6f : q.w;
            // Half-angle tangents again, unscaled: a quarter turn about x gives (1, 0, 0), and
            // SkeletonNodeFromMuscle restores it by normalising (1, 0, 0, 1).
            out = F4(q.x / wp, q.y / wp, q.z / wp, 0);
            return;
        }
        out = AxesToMuscle(skeleton.m_AxesArray[axesId], q);
    }

    void SkeletonNodeFromMuscle(const Skeleton& skeleton, SkeletonPose& pose, const float4& muscle, int32_t node)
    {
        int32_t axesId = skeleton.m_Node[node].m_AxesId;
        if (axesId == -1)
        {
            pose.m_X[node].q = Normalize4(F4(muscle.x, muscle.y, muscle.z, 1));
            return;
        }
        pose.m_X[node].q = AxesFromMuscle(skeleton.m_AxesArray[axesId], muscle);
    }

    void SkeletonNodeTransferTwist(const Skeleton& skeleton, const float4& a, float4& b, int32_t node)
    {
        int32_t axesId = skeleton.m_Node[node].m_AxesId;
        if (axesId == -1)
            return;
        const float4& p = skeleton.m_AxesArray[axesId].m_PostQ;
        // The rotation from a to b, seen in the joint frame. Keeping only x and w drops its swing,
        // and the last line puts the remaining twist back on top of a. Without axes b stays as it
        // was.
        float4 r = QuatMul(QuatMul(QuatMul(QuatConj(p), QuatConj(a)), b), p);
        float4 twist = Normalize4(F4(r.x, 0, 0, r.w));
        b = QuatMul(QuatMul(QuatMul(a, p), twist), QuatConj(p));
    }

    void SkeletonSetupAxes(Skeleton& skeleton, const SkeletonPose& g, const BoneAxesDescription& d,
                           int32_t node, int32_t child, bool side, float k)
    {
        int32_t axesId = skeleton.m_Node[node].m_AxesId;
        if (axesId == -1)
            return;
        Axes& axes = skeleton.m_AxesArray[axesId];
        axes.m_Type = d.m_Type;
        axes.m_Limit.m_Min = F4(d.m_Min.x * kDegToRad, d.m_Min.y * kDegToRad, d.m_Min.z * kDegToRad, 0);
        axes.m_Limit.m_Max = F4(d.m_Max.x * kDegToRad, d.m_Max.y * kDegToRad, d.m_Max.z * kDegToRad, 0);
        float f = side ? 1.0f : -1.0f;
        axes.m_Sgn = F4(d.m_Sgn.x * f, d.m_Sgn.y, d.m_Sgn.z * f, f);
        // Negating w inverts the rotation, which mirrors the description's offset for the other
        // side.
        float4 p = Normalize4(F4(d.m_PreQ.x, d.m_PreQ.y, d.m_PreQ.z, d.m_PreQ.w * f));

        const xform& gi = g.m_X[node];
        float4 toChild = child != -1 ? g.m_X[child].t - gi.t : F4(0.0f);
        axes.m_Length = child != -1 ? std::fabs(k) * Length4(toChild) : std::fabs(k);

        float4 frame;
        if (d.m_AxisCode == 0 && child == -1)
            frame = QuatIdentity();
        else
        {
            // A negative k turns the x axis away from the child, while m_Length uses its absolute
            // value. The hint must not be parallel to this direction, or the cross product below
            // vanishes.
            float4 u = d.m_AxisCode == 0 ? toChild * k : FixedDirection(d.m_AxisCode);
            float4 X = Normalize4(u);
            float4 Y = Normalize4(Cross3(d.m_AxisHint, X));
            float4 Z = Cross3(X, Y);
            frame = QuatFromBasis(X, Y, Z);
        }
        int32_t parent = skeleton.m_Node[node].m_ParentId;
        float4 gp = parent != -1 ? g.m_X[parent].q : QuatIdentity();
        // The same frame is stored relative to the node and to its parent, so zero angles give
        // back the node's default local rotation, turned by p.
        axes.m_PostQ = Normalize4(QuatMul(QuatConj(gi.q), frame));
        axes.m_PreQ = Normalize4(QuatMul(QuatMul(QuatConj(gp), p), frame));
    }
}
