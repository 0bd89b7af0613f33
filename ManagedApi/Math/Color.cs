using System;

namespace KestoEngine
{
    // A colour of four floats, nominally in [0, 1] but never clamped.
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public Color(float r, float g, float b)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = 1.0f;
        }

        public static Color red { get { return new Color(1.0f, 0.0f, 0.0f, 1.0f); } }
        public static Color green { get { return new Color(0.0f, 1.0f, 0.0f, 1.0f); } }
        public static Color blue { get { return new Color(0.0f, 0.0f, 1.0f, 1.0f); } }
        public static Color white { get { return new Color(1.0f, 1.0f, 1.0f, 1.0f); } }
        public static Color black { get { return new Color(0.0f, 0.0f, 0.0f, 1.0f); } }
        // Not pure: green 235/255 and blue 4/255.
        public static Color yellow { get { return new Color(1.0f, 0.921568632f, 0.0156862754f, 1.0f); } }
        public static Color cyan { get { return new Color(0.0f, 1.0f, 1.0f, 1.0f); } }
        public static Color magenta { get { return new Color(1.0f, 0.0f, 1.0f, 1.0f); } }
        public static Color gray { get { return new Color(0.5f, 0.5f, 0.5f, 1.0f); } }
        public static Color grey { get { return new Color(0.5f, 0.5f, 0.5f, 1.0f); } }
        public static Color clear { get { return new Color(0.0f, 0.0f, 0.0f, 0.0f); } }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return r;
                    case 1: return g;
                    case 2: return b;
                    case 3: return a;
                    default: throw new IndexOutOfRangeException(MathText.ColorIndexMessage);
                }
            }
            set
            {
                switch (index)
                {
                    case 0: r = value; break;
                    case 1: g = value; break;
                    case 2: b = value; break;
                    case 3: a = value; break;
                    default: throw new IndexOutOfRangeException(MathText.ColorIndexMessage);
                }
            }
        }

        // Alpha is interpolated too.
        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        }

        // Alpha is ignored.
        public float grayscale { get { return 0.299f * r + 0.587f * g + 0.114f * b; } }

        public Color linear
        {
            get
            {
                float linearR = Mathf.GammaToLinearSpace(r);
                float linearG = Mathf.GammaToLinearSpace(g);
                float linearB = Mathf.GammaToLinearSpace(b);
                return new Color(linearR, linearG, linearB, a);
            }
        }

        public Color gamma
        {
            get
            {
                float gammaR = Mathf.LinearToGammaSpace(r);
                float gammaG = Mathf.LinearToGammaSpace(g);
                float gammaB = Mathf.LinearToGammaSpace(b);
                return new Color(gammaR, gammaG, gammaB, a);
            }
        }

        public override string ToString()
        {
            return FormatUtility.Format(MathText.ColorText, new object[] { r, g, b, a });
        }

        public string ToString(string format)
        {
            return FormatUtility.Format(MathText.ColorFormattedText,
                new object[] { r.ToString(format), g.ToString(format), b.ToString(format), a.ToString(format) });
        }

        public override int GetHashCode()
        {
            return ((Vector4)this).GetHashCode();
        }

        // Exact per component; NaN equals NaN.
        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color rhs = (Color)other;
            return r.Equals(rhs.r) && g.Equals(rhs.g) && b.Equals(rhs.b) && a.Equals(rhs.a);
        }

        public static Color operator +(Color a, Color b) { return new Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); }
        public static Color operator -(Color a, Color b) { return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); }
        public static Color operator *(Color a, Color b) { return new Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
        public static Color operator *(Color a, float d) { return new Color(a.r * d, a.g * d, a.b * d, a.a * d); }
        public static Color operator *(float d, Color a) { return new Color(a.r * d, a.g * d, a.b * d, a.a * d); }
        public static Color operator /(Color a, float d) { return new Color(a.r / d, a.g / d, a.b / d, a.a / d); }

        // Tolerant, as the four-component vectors compare.
        public static bool operator ==(Color lhs, Color rhs) { return (Vector4)lhs == (Vector4)rhs; }
        public static bool operator !=(Color lhs, Color rhs) { return (Vector4)lhs != (Vector4)rhs; }

        public static implicit operator Vector4(Color c) { return new Vector4(c.r, c.g, c.b, c.a); }
        public static implicit operator Color(Vector4 v) { return new Color(v.x, v.y, v.z, v.w); }
    }
}
