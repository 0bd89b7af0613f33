namespace KestoEngine
{
    // The compact colour: four bytes. Equality is the platform's default for value types.
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // Each channel stays between the two inputs; truncated, never rounded.
        public static Color32 Lerp(Color32 a, Color32 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color32(LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t), LerpChannel(a.a, b.a, t));
        }

        static byte LerpChannel(byte from, byte to, float t)
        {
            float difference = (float)(to - from);
            float value = (float)from + difference * t;
            return Truncate(value);
        }

        // Toward zero; NaN, which the conversion leaves undefined, gives 0.
        static byte Truncate(float value)
        {
            if (float.IsNaN(value))
                return 0;
            return (byte)value;
        }

        public override string ToString()
        {
            return FormatUtility.Format(MathText.ColorFormattedText, new object[] { r, g, b, a });
        }

        public string ToString(string format)
        {
            return FormatUtility.Format(MathText.ColorFormattedText,
                new object[] { r.ToString(format), g.ToString(format), b.ToString(format), a.ToString(format) });
        }

        // Clamped to [0, 1], scaled by 255 and truncated: 0.999 gives 254.
        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        }

        static byte ToByte(float component)
        {
            float scaled = Mathf.Clamp01(component) * 255.0f;
            return Truncate(scaled);
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        }
    }
}
