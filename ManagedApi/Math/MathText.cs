using System;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // The text forms and index messages of the math value types, kept in one place.
    internal static class MathText
    {
        public const string Vector2Text = "({0:F1}, {1:F1})";
        public const string Vector2FormattedText = "({0}, {1})";
        public const string Vector3Text = "({0:F1}, {1:F1}, {2:F1})";
        public const string Vector3FormattedText = "({0}, {1}, {2})";
        public const string Vector4Text = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";
        public const string Vector4FormattedText = "({0}, {1}, {2}, {3})";
        public const string ColorText = "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})";
        // Shared by Color.ToString(format) and both forms of Color32.
        public const string ColorFormattedText = "RGBA({0}, {1}, {2}, {3})";
        public const string RectText = "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})";
        public const string RectFormattedText = "(x:{0}, y:{1}, width:{2}, height:{3})";

        public const string Vector2IndexMessage = "Invalid Vector2 index!";
        public const string Vector3IndexMessage = "Invalid Vector3 index!";
        public const string Vector4IndexMessage = "Invalid Vector4 index!";
        public const string ColorIndexMessage = "Invalid Color index!";
    }

    // The 32-bit pattern of a float read as a signed integer (+0 and -0 differ).
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)] float value;
        [FieldOffset(0)] int bits;

        public static int Of(float f)
        {
            FloatBits converter = new FloatBits();
            converter.value = f;
            return converter.bits;
        }
    }
}
