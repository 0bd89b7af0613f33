using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Double-precision rotations computed from first principles, to check the float code against.
    public static class RotationReference
    {
        // (x, y, z, w) of a rotation by degrees about a unit axis.
        public static double[] AxisAngle(double ax, double ay, double az, double degrees)
        {
            double half = degrees * Math.PI / 360.0;
            double s = Math.Sin(half);
            return new double[] { ax * s, ay * s, az * s, Math.Cos(half) };
        }

        public static double[] Multiply(double[] a, double[] b)
        {
            return new double[] {
                a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
                a[3] * b[1] + a[1] * b[3] + a[2] * b[0] - a[0] * b[2],
                a[3] * b[2] + a[2] * b[3] + a[0] * b[1] - a[1] * b[0],
                a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2] };
        }

        // z first, then x, then y.
        public static double[] Euler(double x, double y, double z)
        {
            return Multiply(Multiply(AxisAngle(0, 1, 0, y), AxisAngle(1, 0, 0, x)), AxisAngle(0, 0, 1, z));
        }

        // v' = q v q* with the quaternion normalized.
        public static double[] Rotate(double[] q, double[] v)
        {
            double n = Math.Sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            double[] u = { q[0] / n, q[1] / n, q[2] / n, q[3] / n };
            double[] p = { v[0], v[1], v[2], 0.0 };
            double[] conj = { -u[0], -u[1], -u[2], u[3] };
            double[] r = Multiply(Multiply(u, p), conj);
            return new double[] { r[0], r[1], r[2] };
        }

        public static double Dot(double[] a, double[] b)
        {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
        }

        // The textbook spherical interpolation on the shorter arc, t not clamped.
        public static double[] Slerp(double[] a, double[] bIn, double t)
        {
            double[] b = (double[])bIn.Clone();
            double c = Dot(a, b);
            if (c < 0)
            {
                c = -c;
                for (int i = 0; i < 4; ++i)
                    b[i] = -b[i];
            }
            double theta = Math.Acos(Math.Min(c, 1.0));
            double[] r = new double[4];
            for (int i = 0; i < 4; ++i)
                r[i] = (a[i] * Math.Sin((1 - t) * theta) + b[i] * Math.Sin(t * theta)) / Math.Sin(theta);
            return r;
        }

        // Linear interpolation on the shorter arc, normalized.
        public static double[] Nlerp(double[] a, double[] bIn, double t)
        {
            double sign = Dot(a, bIn) < 0 ? -1.0 : 1.0;
            double[] r = new double[4];
            double n = 0;
            for (int i = 0; i < 4; ++i)
            {
                r[i] = a[i] + t * (sign * bIn[i] - a[i]);
                n += r[i] * r[i];
            }
            n = Math.Sqrt(n);
            for (int i = 0; i < 4; ++i)
                r[i] /= n;
            return r;
        }

        public static double[] Of(Quaternion q)
        {
            return new double[] { q.x, q.y, q.z, q.w };
        }

        public static Quaternion ToQuaternion(double[] q)
        {
            return new Quaternion((float)q[0], (float)q[1], (float)q[2], (float)q[3]);
        }

        public static void CheckQuaternion(double[] expected, Quaternion actual, double epsilon, string message)
        {
            Check.Near(expected[0], actual.x, epsilon, message + " x");
            Check.Near(expected[1], actual.y, epsilon, message + " y");
            Check.Near(expected[2], actual.z, epsilon, message + " z");
            Check.Near(expected[3], actual.w, epsilon, message + " w");
        }

        // Same rotation: q or -q.
        public static void CheckSameRotation(double[] expected, Quaternion actual, double epsilon, string message)
        {
            double d = Dot(expected, Of(actual));
            if (d < 0)
                expected = new double[] { -expected[0], -expected[1], -expected[2], -expected[3] };
            CheckQuaternion(expected, actual, epsilon, message);
        }

        public static void CheckVector(double[] expected, Vector3 actual, double epsilon, string message)
        {
            Check.Near(expected[0], actual.x, epsilon, message + " x");
            Check.Near(expected[1], actual.y, epsilon, message + " y");
            Check.Near(expected[2], actual.z, epsilon, message + " z");
        }
    }

    public class QuaternionTests
    {
        public static void TestInverseOfANonUnitQuaternionIsItsConjugate()
        {
            Quaternion inverse = Quaternion.Inverse(new Quaternion(1, -2, 3, 4));
            Check.Equal(-1.0f, inverse.x, "x");
            Check.Equal(2.0f, inverse.y, "y");
            Check.Equal(-3.0f, inverse.z, "z");
            Check.Equal(4.0f, inverse.w, "w, not normalized");
        }

        const double kTolerance = 2e-6;

        static Quaternion Q(float x, float y, float z, float w) { return new Quaternion(x, y, z, w); }

        public static void TestProductTurnsByTheRightOperandFirst()
        {
            Quaternion aboutY = Quaternion.AngleAxis(90.0f, Vector3.up);
            Quaternion aboutX = Quaternion.AngleAxis(90.0f, Vector3.right);
            // (1, 0, 0) about x stays, then about y goes to (0, 0, -1); the other way round it
            // ends at (0, 1, 0).
            RotationReference.CheckVector(new double[] { 0, 0, -1 }, (aboutY * aboutX) * new Vector3(1, 0, 0), kTolerance, "y * x");
            RotationReference.CheckVector(new double[] { 0, 1, 0 }, (aboutX * aboutY) * new Vector3(1, 0, 0), kTolerance, "x * y");

            Quaternion a = Q(0.1f, -0.7f, 0.3f, 0.64f);
            Quaternion b = Q(-0.5f, 0.2f, 0.9f, -0.1f);
            RotationReference.CheckQuaternion(RotationReference.Multiply(RotationReference.Of(a), RotationReference.Of(b)), a * b, 1e-6, "product");

            Quaternion p = Quaternion.identity * a;
            Check.True(p.Equals(a), "identity * q");
            Vector3 v = new Vector3(3.5f, -2.0f, 7.25f);
            Check.True((Quaternion.identity * v).Equals(v), "identity * p");
        }

        public static void TestRotatingAPointMatchesTheReference()
        {
            float[,] cases = {
                { 0, 90, 0 }, { 90, 0, 0 }, { 0, 0, 90 }, { 30, -45, 60 }, { -120, 200, 15 }, { 89, 1, -179 },
            };
            Vector3 point = new Vector3(0.25f, -1.5f, 2.0f);
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                double[] reference = RotationReference.Euler(cases[i, 0], cases[i, 1], cases[i, 2]);
                Quaternion q = Quaternion.Euler(cases[i, 0], cases[i, 1], cases[i, 2]);
                string label = "case " + i;
                RotationReference.CheckQuaternion(reference, q, kTolerance, label + " Euler");
                RotationReference.CheckVector(RotationReference.Rotate(reference, new double[] { point.x, point.y, point.z }),
                    q * point, 1e-5, label + " rotated point");
            }
            RotationReference.CheckVector(new double[] { 1, 0, 0 }, Quaternion.Euler(0, 90, 0) * new Vector3(0, 0, 1), kTolerance, "yaw 90");
            RotationReference.CheckVector(new double[] { 0, -1, 0 }, Quaternion.Euler(90, 0, 0) * new Vector3(0, 0, 1), kTolerance, "pitch 90");
        }

        // Reading eulerAngles back gives angles in [0, 360) that rebuild the same rotation; away
        // from straight up and down they are the angles put in.
        public static void TestEulerRoundTrips()
        {
            float[,] regular = {
                { 0, 0, 0 }, { 10, 20, 30 }, { 45, 135, 300 }, { 80, 350, 1 }, { 275, 10, 180 }, { 359, 359, 359 }, { 0, 350, 0 },
            };
            for (int i = 0; i < regular.GetLength(0); ++i)
            {
                Vector3 angles = Quaternion.Euler(regular[i, 0], regular[i, 1], regular[i, 2]).eulerAngles;
                for (int k = 0; k < 3; ++k)
                {
                    double difference = Math.Abs(angles[k] - regular[i, k]);
                    difference = Math.Min(difference, 360.0 - difference);
                    Check.True(difference < 2e-3, "case " + i + " axis " + k + ": " + angles[k] + " for " + regular[i, k]);
                    Check.True(angles[k] >= -0.0058 && angles[k] < 360.0, "case " + i + " range " + angles[k]);
                }
            }

            Vector3 yaw = Quaternion.Euler(0, -10, 0).eulerAngles;
            Check.Near(0.0, yaw.x, 1e-3, "x of yaw -10");
            Check.Near(350.0, yaw.y, 1e-3, "y of yaw -10");
            Check.Near(0.0, yaw.z, 1e-3, "z of yaw -10");
            Vector3 up = Quaternion.Euler(-90, 0, 0).eulerAngles;
            Check.Near(270.0, up.x, 1e-3, "x looking up");
            Check.Near(0.0, up.z, 0.0, "z looking up");

            // Straight down and up take the 90 / 270 branches with z = 0 and still rebuild the rotation.
            float[,] poles = { { 90, 30, 0 }, { 90, 30, 40 }, { -90, 10, 70 }, { 270, 200, 5 } };
            for (int i = 0; i < poles.GetLength(0); ++i)
            {
                double[] reference = RotationReference.Euler(poles[i, 0], poles[i, 1], poles[i, 2]);
                Vector3 angles = Quaternion.Euler(poles[i, 0], poles[i, 1], poles[i, 2]).eulerAngles;
                Check.True(Math.Abs(angles.x - 90) < 1e-3 || Math.Abs(angles.x - 270) < 1e-3, "pole " + i + " x " + angles.x);
                Check.Near(0.0, angles.z, 0.0, "pole " + i + " z");
                RotationReference.CheckSameRotation(reference, Quaternion.Euler(angles), 2e-3, "pole " + i + " rebuilt");
            }

            // The radian forms convert nothing.
            Quaternion q = Quaternion.FromEulerRad(0.3f, -1.2f, 2.0f);
            RotationReference.CheckQuaternion(RotationReference.Euler(0.3 * 180 / Math.PI, -1.2 * 180 / Math.PI, 2.0 * 180 / Math.PI), q, kTolerance, "radians");
            Vector3 back = q.ToEulerRad();
            RotationReference.CheckSameRotation(RotationReference.Of(q), Quaternion.FromEulerRadians(back), 1e-5, "radian round trip");

            // The conversion normalizes first: a scaled rotation reads the same angles.
            Quaternion unit = Quaternion.Euler(20, 40, 60);
            Quaternion scaled = new Quaternion(unit.x * 3, unit.y * 3, unit.z * 3, unit.w * 3);
            Vector3 expectedAngles = unit.eulerAngles;
            Vector3 scaledAngles = scaled.eulerAngles;
            for (int k = 0; k < 3; ++k)
                Check.Near(expectedAngles[k], scaledAngles[k], 1e-3, "scaled axis " + k);
            // A zero quaternion converts as the identity.
            Check.True(Q(0, 0, 0, 0).eulerAngles.Equals(Vector3.zero), "zero quaternion");
        }

        public static void TestAngleAxisAndBack()
        {
            RotationReference.CheckQuaternion(RotationReference.AxisAngle(0, 0, 1, 90), Quaternion.AngleAxis(90, new Vector3(0, 0, 2)), kTolerance, "axis of length 2");
            Check.True(Quaternion.AngleAxis(90, Vector3.zero).Equals(Quaternion.identity), "zero axis");
            Check.True(Quaternion.AngleAxis(90, new Vector3(1e-7f, 0, 0)).Equals(Quaternion.identity), "axis below 1e-6");
            RotationReference.CheckQuaternion(RotationReference.AxisAngle(0, 1, 0, 90), Quaternion.AxisAngle(Vector3.up, (float)(Math.PI / 2)), kTolerance, "radians");

            float angle;
            Vector3 axis;
            Quaternion.identity.ToAngleAxis(out angle, out axis);
            Check.Equal(0.0f, angle, "identity angle");
            Check.True(axis.Equals(new Vector3(1, 0, 0)), "identity axis");

            Quaternion.AngleAxis(120, new Vector3(0, 3, 4)).ToAngleAxis(out angle, out axis);
            Check.Near(120.0, angle, 1e-4, "angle");
            RotationReference.CheckVector(new double[] { 0, 0.6, 0.8 }, axis, 1e-6, "axis");

            // Not normalized first by the caller: the conversion normalizes.
            Q(0, 0, 2, 2).ToAngleAxis(out angle, out axis);
            Check.Near(90.0, angle, 1e-4, "unnormalized angle");
            RotationReference.CheckVector(new double[] { 0, 0, 1 }, axis, 1e-6, "unnormalized axis");

            // A full turn: w = -1 leaves no axis to divide out, so (1, 0, 0) stands in.
            Q(0, 0, 0, -1).ToAngleAxis(out angle, out axis);
            Check.Near(360.0, angle, 1e-4, "full turn angle");
            Check.True(axis.Equals(new Vector3(1, 0, 0)), "full turn axis " + axis);
            Q(0, 0, 0, 0).ToAngleAxis(out angle, out axis);
            Check.Equal(0.0f, angle, "zero quaternion angle");
            Check.True(axis.Equals(new Vector3(1, 0, 0)), "zero quaternion axis");
        }

        public static void TestFromToAndLookRotation()
        {
            Vector3 from = new Vector3(1, 2, 3);
            Vector3 to = new Vector3(-2, 0.5f, 1);
            Vector3 turned = Quaternion.FromToRotation(from, to) * from.normalized;
            RotationReference.CheckVector(new double[] { to.normalized.x, to.normalized.y, to.normalized.z }, turned, 1e-5, "from onto to");
            Check.True(Quaternion.FromToRotation(new Vector3(5e-6f, 0, 0), Vector3.up).Equals(Quaternion.identity), "short from");
            Check.True(Quaternion.FromToRotation(Vector3.up, Vector3.zero).Equals(Quaternion.identity), "zero to");
            Vector3 opposite = Quaternion.FromToRotation(Vector3.right, Vector3.left) * Vector3.right;
            RotationReference.CheckVector(new double[] { -1, 0, 0 }, opposite, 1e-5, "opposite directions");

            Quaternion look = Quaternion.LookRotation(new Vector3(1, 0, 0));
            RotationReference.CheckVector(new double[] { 1, 0, 0 }, look * Vector3.forward, 1e-6, "look z");
            RotationReference.CheckVector(new double[] { 0, 1, 0 }, look * Vector3.up, 1e-6, "look y");
            Quaternion tilted = Quaternion.LookRotation(new Vector3(0, 0, 2), new Vector3(1, 1, 0));
            RotationReference.CheckVector(new double[] { Math.Sqrt(0.5), Math.Sqrt(0.5), 0 }, tilted * Vector3.up, 1e-6, "up taken from upwards");

            // Upwards parallel to forward still turns z onto forward.
            RotationReference.CheckVector(new double[] { 0, 1, 0 }, Quaternion.LookRotation(new Vector3(0, 3, 0)) * Vector3.forward, 1e-6, "parallel up");
            Check.Equal(0, LogProbe.Count("Look rotation viewing vector is zero"), "nothing logged yet");

            Quaternion q = Q(0.5f, 0.5f, 0.5f, 0.5f);
            q.SetLookRotation(Vector3.zero);
            Check.True(q.Equals(Quaternion.identity), "zero forward gives the identity");
            Check.Equal(1, LogProbe.Count("Look rotation viewing vector is zero"), "zero forward is logged");
        }

        // Both branches of the interpolation against the double-precision formulas.
        public static void TestSlerpBranchesAndClamping()
        {
            double[] a = RotationReference.Euler(10, 20, 30);
            double[] far = RotationReference.Euler(80, -60, 120);
            double[] near = RotationReference.Euler(14, 22, 31);
            Quaternion qa = RotationReference.ToQuaternion(a);
            Quaternion qFar = RotationReference.ToQuaternion(far);
            Quaternion qNear = RotationReference.ToQuaternion(near);
            Check.True(Math.Abs(RotationReference.Dot(a, far)) < 0.95, "far pair takes the spherical branch");
            Check.True(Math.Abs(RotationReference.Dot(a, near)) >= 0.95, "near pair takes the linear branch");

            double[] ts = { 0, 0.25, 0.5, 0.9, 1 };
            foreach (double t in ts)
            {
                RotationReference.CheckQuaternion(RotationReference.Slerp(a, far, t), Quaternion.Slerp(qa, qFar, (float)t), 1e-5, "spherical t=" + t);
                RotationReference.CheckQuaternion(RotationReference.Nlerp(a, near, t), Quaternion.Slerp(qa, qNear, (float)t), 1e-5, "linear t=" + t);
                RotationReference.CheckQuaternion(RotationReference.Nlerp(a, far, t), Quaternion.Lerp(qa, qFar, (float)t), 1e-5, "lerp t=" + t);
            }

            // The shorter arc: to is negated when the dot product is negative.
            Quaternion negFar = Q(-qFar.x, -qFar.y, -qFar.z, -qFar.w);
            RotationReference.CheckQuaternion(RotationReference.Slerp(a, far, 0.3), Quaternion.Slerp(qa, negFar, 0.3f), 1e-5, "negated to");
            RotationReference.CheckQuaternion(RotationReference.Nlerp(a, far, 0.3), Quaternion.Lerp(qa, negFar, 0.3f), 1e-5, "lerp negated to");
            Quaternion negA = Q(-qa.x, -qa.y, -qa.z, -qa.w);
            foreach (double t in ts)
                RotationReference.CheckQuaternion(a, Quaternion.Slerp(qa, negA, (float)t), 1e-6, "q and -q at t=" + t);

            // t is clamped by Slerp and Lerp, not by UnclampedSlerp.
            Check.True(Quaternion.Slerp(qa, qFar, 1.5f).Equals(Quaternion.Slerp(qa, qFar, 1.0f)), "slerp t above 1");
            Check.True(Quaternion.Slerp(qa, qFar, -2.0f).Equals(Quaternion.Slerp(qa, qFar, 0.0f)), "slerp t below 0");
            Check.True(Quaternion.Lerp(qa, qFar, 7.0f).Equals(Quaternion.Lerp(qa, qFar, 1.0f)), "lerp t above 1");
            RotationReference.CheckQuaternion(RotationReference.Slerp(a, far, 1.5), Quaternion.UnclampedSlerp(qa, qFar, 1.5f), 1e-5, "extrapolated");
            RotationReference.CheckQuaternion(RotationReference.Slerp(a, far, -0.5), Quaternion.UnclampedSlerp(qa, qFar, -0.5f), 1e-5, "extrapolated back");
        }

        public static void TestAngleEqualityAndStepping()
        {
            Quaternion q = Quaternion.identity;
            Quaternion minus = Q(0, 0, 0, -1);
            Check.Equal(0.0f, Quaternion.Angle(q, minus), "q and -q are 0 apart");
            Check.False(q == minus, "q == -q");
            Check.True(q != minus, "q != -q");
            Check.Equal(0.0f, Quaternion.Angle(q, q), "identity to itself");
            Check.Near(90.0, Quaternion.Angle(q, Quaternion.AngleAxis(90, Vector3.up)), 1e-4, "quarter turn");
            Quaternion nan = Q(float.NaN, 0, 0, 1);
            Check.Equal(0.0f, Quaternion.Angle(q, nan), "NaN dot gives 0 degrees");
            Check.False(q == nan, "NaN ==");
            Check.False(q != nan, "NaN !=");

            // == holds above the float 0.999998987 only.
            Quaternion close = Quaternion.AngleAxis(0.1f, Vector3.up);
            Quaternion apart = Quaternion.AngleAxis(0.3f, Vector3.up);
            Check.True(q == close, "0.1 degrees: dot " + Quaternion.Dot(q, close));
            Check.True(q != apart, "0.3 degrees: dot " + Quaternion.Dot(q, apart));

            Quaternion a = Quaternion.Euler(10, 20, 30);
            Quaternion b = Quaternion.Euler(-50, 100, 5);
            Check.True(Quaternion.RotateTowards(Quaternion.identity, Quaternion.identity, 10).Equals(Quaternion.identity), "zero angle gives to exactly");
            RotationReference.CheckSameRotation(RotationReference.Of(b), Quaternion.RotateTowards(a, b, 1000), 1e-5, "large step reaches b");
            Quaternion step = Quaternion.RotateTowards(a, b, 10);
            Check.Near(10.0, Quaternion.Angle(a, step), 1e-3, "step of 10 degrees");
            Check.Near(Quaternion.Angle(a, b) - 10, Quaternion.Angle(step, b), 1e-3, "step toward b");
            Quaternion away = Quaternion.RotateTowards(a, b, -10);
            Check.Near(Quaternion.Angle(a, b) + 10, Quaternion.Angle(away, b), 1e-3, "a negative step turns away");

            // The inverse is the conjugate only.
            Check.True(Quaternion.Inverse(Q(1, 0, 0, 1)).Equals(Q(-1, 0, 0, 1)), "conjugate");
            Quaternion unit = Quaternion.Euler(33, -71, 12);
            RotationReference.CheckQuaternion(new double[] { 0, 0, 0, 1 }, unit * Quaternion.Inverse(unit), 1e-6, "q * inverse(q)");
        }

        public static void TestIndexerEqualsAndText()
        {
            Quaternion q = Q(1, 2, 3, 4);
            Check.Equal(1.0f, q[0]);
            Check.Equal(4.0f, q[3]);
            q[2] = 9;
            Check.Equal(9.0f, q.z);
            foreach (int bad in new int[] { 4, -1, int.MinValue })
            {
                int index = bad;
                Check.Throws<IndexOutOfRangeException>(() => { float unused = q[index]; }, "get " + index);
                Check.Throws<IndexOutOfRangeException>(() => { q[index] = 5; }, "set " + index);
            }
            Check.True(q.Equals(Q(1, 2, 9, 4)), "unchanged by failed writes");

            Check.True(Q(float.NaN, 0, 0, 1).Equals(Q(float.NaN, 0, 0, 1)), "NaN equals NaN");
            Check.False(q.Equals(null), "null");
            Check.False(q.Equals(new Vector4(1, 2, 9, 4)), "other type");
            Check.Equal(Q(1, 2, 3, 4).GetHashCode(), Q(1, 2, 3, 4).GetHashCode(), "hash of equal values");
            Check.Equal("(1.0, 2.0, 3.0, 4.0)", Q(1, 2, 3, 4).ToString());
            Check.Equal("(0.50, 2.00, 3.00, 4.00)", Q(0.5f, 2, 3, 4).ToString("F2"));
        }
    }
}
