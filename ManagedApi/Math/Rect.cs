namespace KestoEngine
{
    // An axis-aligned rectangle stored as a corner and a size; never normalized.
    public struct Rect
    {
        float m_XMin;
        float m_YMin;
        float m_Width;
        float m_Height;

        public Rect(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public Rect(Rect source)
        {
            m_XMin = source.m_XMin;
            m_YMin = source.m_YMin;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        public static Rect FromMinMax(float left, float top, float right, float bottom)
        {
            return new Rect(left, top, right - left, bottom - top);
        }

        public void Set(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public float x { get { return m_XMin; } set { m_XMin = value; } }
        public float y { get { return m_YMin; } set { m_YMin = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        // Setting it moves the rectangle and keeps its size.
        public Vector2 center
        {
            get { return new Vector2(x + m_Width / 2.0f, y + m_Height / 2.0f); }
            set
            {
                m_XMin = value.x - m_Width / 2.0f;
                m_YMin = value.y - m_Height / 2.0f;
            }
        }

        // Setting a min edge keeps the opposite edge; setting a max edge keeps the corner.
        public float xMin
        {
            get { return m_XMin; }
            set
            {
                float oldXMax = xMax;
                m_XMin = value;
                m_Width = oldXMax - m_XMin;
            }
        }

        public float yMin
        {
            get { return m_YMin; }
            set
            {
                float oldYMax = yMax;
                m_YMin = value;
                m_Height = oldYMax - m_YMin;
            }
        }

        public float xMax
        {
            get { return m_Width + m_XMin; }
            set { m_Width = value - m_XMin; }
        }

        public float yMax
        {
            get { return m_Height + m_YMin; }
            set { m_Height = value - m_YMin; }
        }

        public float left { get { return m_XMin; } }
        public float right { get { return m_XMin + m_Width; } }
        public float top { get { return m_YMin; } }
        public float bottom { get { return m_YMin + m_Height; } }

        // The lower edges belong to the rectangle, the upper edges do not.
        public bool Contains(Vector2 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        public bool Contains(Vector3 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        // With allowInverse a negative size counts: the edge at x (or y) is in, the far edge out.
        public bool Contains(Vector3 point, bool allowInverse)
        {
            if (!allowInverse)
                return Contains(point);
            bool xInside = (width < 0.0f && point.x <= xMin && point.x > xMax)
                || (width >= 0.0f && point.x >= xMin && point.x < xMax);
            bool yInside = (height < 0.0f && point.y <= yMin && point.y > yMax)
                || (height >= 0.0f && point.y >= yMin && point.y < yMax);
            return xInside && yInside;
        }

        public override string ToString()
        {
            return FormatUtility.Format(MathText.RectText, new object[] { x, y, width, height });
        }

        public string ToString(string format)
        {
            return FormatUtility.Format(MathText.RectFormattedText,
                new object[] { x.ToString(format), y.ToString(format), width.ToString(format), height.ToString(format) });
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(width) << 2) ^ (FloatBits.Of(y) >> 2) ^ (FloatBits.Of(height) >> 1);
        }

        // Exact per field; NaN equals NaN.
        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect rhs = (Rect)other;
            return x.Equals(rhs.x) && y.Equals(rhs.y) && width.Equals(rhs.width) && height.Equals(rhs.height);
        }

        // Exact, unlike the vectors.
        public static bool operator ==(Rect lhs, Rect rhs)
        {
            return lhs.x == rhs.x && lhs.y == rhs.y && lhs.width == rhs.width && lhs.height == rhs.height;
        }

        public static bool operator !=(Rect lhs, Rect rhs)
        {
            return lhs.x != rhs.x || lhs.y != rhs.y || lhs.width != rhs.width || lhs.height != rhs.height;
        }
    }
}
