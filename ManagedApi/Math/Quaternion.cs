using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A rotation as four floats: (x, y, z) the vector part, w the scalar part. Nothing keeps it
    // normalized. Public angles are in degrees; the forms named Rad or Radians take radians.
    public struct Quaternion
    {
        // Dot products above this make == hold: the float 0.999998987.
        const float kEqualityThreshold = 0.999999f;
        const float kDegToRad = 0.0174532924f;
        const float kRadToDeg = 57.29578f;
        const string kText = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";
        const string kFormattedText = "({0}, {1}, {2}, {3})";
        const string kIndexMessage = "Invalid Quaternion index!";

        public float x;
        public float y;
        public float z;
        public float w;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    case 2: return z;
                    case 3: return w;
                    default: throw new IndexOutOfRangeException(kIndexMessage);
                }
            }
            set
            {
                switch (index)
                {
                    case 0: x = value; break;
                    case 1: y = value; break;
                    case 2: z = value; break;
                    case 3: w = value; break;
                    default: throw new IndexOutOfRangeException(kIndexMessage);
                }
            }
        }

        public void Set(float newX, float newY, float newZ, float newW)
        {
            x = newX;
            y = newY;
            z = newZ;
            w = newW;
        }

        public static Quaternion identity { get { return new Quaternion(0.0f, 0.0f, 0.0f, 1.0f); } }

        public static float Dot(Quaternion a, Quaternion b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        }

        // In degrees; q and -q are 0 apart, and a NaN dot product gives 0.
        public static float Angle(Quaternion a, Quaternion b)
        {
            float dot = Dot(a, b);
            return Mathf.Acos(Mathf.Min(Mathf.Abs(dot), 1.0f)) * 2.0f * kRadToDeg;
        }

        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            Quaternion value;
            INTERNAL_CALL_AngleAxis(out value, angle, ref axis);
            return value;
        }

        public void ToAngleAxis(out float angle, out Vector3 axis)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
            angle *= kRadToDeg;
        }

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            Quaternion value;
            INTERNAL_CALL_FromToRotation(out value, ref fromDirection, ref toDirection);
            return value;
        }

        public void SetFromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            this = FromToRotation(fromDirection, toDirection);
        }

        public static Quaternion LookRotation(Vector3 forward, Vector3 upwards)
        {
            Quaternion value;
            INTERNAL_CALL_LookRotation(out value, ref forward, ref upwards);
            return value;
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 upwards = Vector3.up;
            Quaternion value;
            INTERNAL_CALL_LookRotation(out value, ref forward, ref upwards);
            return value;
        }

        public void SetLookRotation(Vector3 view)
        {
            SetLookRotation(view, Vector3.up);
        }

        public void SetLookRotation(Vector3 view, Vector3 up)
        {
            this = LookRotation(view, up);
        }

        public Vector3 eulerAngles
        {
            get { return Internal_ToEulerRad(this) * kRadToDeg; }
            set { this = Internal_FromEulerRad(value * kDegToRad); }
        }

        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * kDegToRad);
        }

        public static Quaternion Euler(Vector3 euler)
        {
            return Internal_FromEulerRad(euler * kDegToRad);
        }

        public static Quaternion Slerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion value;
            INTERNAL_CALL_Slerp(out value, ref from, ref to, t);
            return value;
        }

        public static Quaternion Lerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion value;
            INTERNAL_CALL_Lerp(out value, ref from, ref to, t);
            return value;
        }

        public static Quaternion UnclampedSlerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion value;
            INTERNAL_CALL_UnclampedSlerp(out value, ref from, ref to, t);
            return value;
        }

        // Never overshoots to; a negative step turns away from it.
        public static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
        {
            float angle = Angle(from, to);
            if (angle == 0.0f)
                return to;
            float t = Mathf.Min(1.0f, maxDegreesDelta / angle);
            return UnclampedSlerp(from, to, t);
        }

        // The conjugate: not divided by the squared norm.
        public static Quaternion Inverse(Quaternion rotation)
        {
            Quaternion value;
            INTERNAL_CALL_Inverse(out value, ref rotation);
            return value;
        }

        internal static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            Vector3 value;
            INTERNAL_CALL_Internal_ToEulerRad(out value, ref rotation);
            return value;
        }

        internal static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            Quaternion value;
            INTERNAL_CALL_Internal_FromEulerRad(out value, ref euler);
            return value;
        }

        internal static void Internal_ToAxisAngleRad(Quaternion q, out Vector3 axis, out float angle)
        {
            INTERNAL_CALL_Internal_ToAxisAngleRad(ref q, out axis, out angle);
        }

        public static Quaternion FromEulerRad(float x, float y, float z) { return Internal_FromEulerRad(new Vector3(x, y, z)); }
        public static Quaternion FromEulerRad(Vector3 euler) { return Internal_FromEulerRad(euler); }
        public void SetFromEulerRad(float x, float y, float z) { this = Internal_FromEulerRad(new Vector3(x, y, z)); }
        public void SetFromEulerRad(Vector3 euler) { this = Internal_FromEulerRad(euler); }
        public Vector3 ToEulerRad() { return Internal_ToEulerRad(this); }
        public static Quaternion FromEulerRadians(float x, float y, float z) { return Internal_FromEulerRad(new Vector3(x, y, z)); }
        public static Quaternion FromEulerRadians(Vector3 euler) { return Internal_FromEulerRad(euler); }
        public void ToAxisAngleRad(out Vector3 axis, out float angle) { Internal_ToAxisAngleRad(this, out axis, out angle); }
        public void SetFromEulerRadians(float x, float y, float z) { SetFromEulerRad(new Vector3(x, y, z)); }
        public void SetFromEulerRadians(Vector3 euler) { this = FromEulerRad(euler); }
        public static Vector3 ToEulerRadians(Quaternion rotation) { return Internal_ToEulerRad(rotation); }
        public Vector3 ToEulerRadians() { return Internal_ToEulerRad(this); }

        public static Quaternion AxisAngle(Vector3 axis, float angle)
        {
            Quaternion value;
            INTERNAL_CALL_AxisAngle(out value, ref axis, angle);
            return value;
        }

        public void SetAxisAngle(Vector3 axis, float angle)
        {
            this = AxisAngle(axis, angle);
        }

        public override string ToString()
        {
            return FormatUtility.Format(kText, new object[] { x, y, z, w });
        }

        public string ToString(string format)
        {
            return FormatUtility.Format(kFormattedText,
                new object[] { x.ToString(format), y.ToString(format), z.ToString(format), w.ToString(format) });
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
        }

        // Exact per component; NaN equals NaN.
        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion rhs = (Quaternion)other;
            return x.Equals(rhs.x) && y.Equals(rhs.y) && z.Equals(rhs.z) && w.Equals(rhs.w);
        }

        // Applying lhs * rhs turns by rhs first, then by lhs.
        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(
                lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
        }

        // The quaternion is used as it is, not normalized first.
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float x2 = rotation.x * 2.0f;
            float y2 = rotation.y * 2.0f;
            float z2 = rotation.z * 2.0f;
            float xx = rotation.x * x2;
            float yy = rotation.y * y2;
            float zz = rotation.z * z2;
            float xy = rotation.x * y2;
            float xz = rotation.x * z2;
            float yz = rotation.y * z2;
            float wx = rotation.w * x2;
            float wy = rotation.w * y2;
            float wz = rotation.w * z2;
            Vector3 result;
            result.x = (1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
            result.y = (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z;
            result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z;
            return result;
        }

        // On the signed dot product: q and -q are not ==, and with a NaN neither holds.
        public static bool operator ==(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) > kEqualityThreshold; }
        public static bool operator !=(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) <= kEqualityThreshold; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_AngleAxis(out Quaternion value, float angle, ref Vector3 axis);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_AxisAngle(out Quaternion value, ref Vector3 axis, float angle);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_FromToRotation(out Quaternion value, ref Vector3 fromDirection, ref Vector3 toDirection);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_LookRotation(out Quaternion value, ref Vector3 forward, ref Vector3 upwards);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Slerp(out Quaternion value, ref Quaternion from, ref Quaternion to, float t);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Lerp(out Quaternion value, ref Quaternion from, ref Quaternion to, float t);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_UnclampedSlerp(out Quaternion value, ref Quaternion from, ref Quaternion to, float t);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Inverse(out Quaternion value, ref Quaternion rotation);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_ToEulerRad(out Vector3 value, ref Quaternion rotation);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_FromEulerRad(out Quaternion value, ref Vector3 euler);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_ToAxisAngleRad(ref Quaternion q, out Vector3 axis, out float angle);
    }
}
