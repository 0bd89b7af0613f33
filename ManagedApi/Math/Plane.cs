namespace KestoEngine
{
    // Points p on the plane satisfy Dot(normal, p) + distance = 0. The constructors normalize
    // the normal; the normal setter stores its value as given.
    public struct Plane
    {
        Vector3 m_Normal;
        float m_Distance;

        // The distance uses inNormal as given, not the normalized one.
        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public Plane(Vector3 inNormal, float d)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = d;
        }

        // Collinear points give the zero normal and distance 0.
        public Plane(Vector3 a, Vector3 b, Vector3 c)
        {
            m_Normal = Vector3.Normalize(Vector3.Cross(b - a, c - a));
            m_Distance = -Vector3.Dot(m_Normal, a);
        }

        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }

        public void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint)
        {
            this = new Plane(inNormal, inPoint);
        }

        public void SetFromThreePoints(Vector3 a, Vector3 b, Vector3 c)
        {
            this = new Plane(a, b, c);
        }

        // Signed: positive on the side the normal points to.
        public float GetDistanceToPoint(Vector3 inPt)
        {
            return Vector3.Dot(m_Normal, inPt) + m_Distance;
        }

        public bool GetSide(Vector3 inPt)
        {
            return Vector3.Dot(m_Normal, inPt) + m_Distance > 0.0f;
        }

        // A point on the plane counts as the negative side; a NaN distance gives false.
        public bool SameSide(Vector3 inPt0, Vector3 inPt1)
        {
            float d0 = GetDistanceToPoint(inPt0);
            float d1 = GetDistanceToPoint(inPt1);
            return (d0 > 0.0f && d1 > 0.0f) || (d0 <= 0.0f && d1 <= 0.0f);
        }

        // False for a parallel ray (enter 0) and for a plane behind the origin (enter negative).
        public bool Raycast(Ray ray, out float enter)
        {
            float vdot = Vector3.Dot(ray.direction, m_Normal);
            float ndot = -Vector3.Dot(ray.origin, m_Normal) - m_Distance;
            if (Mathf.ApproximatelyEqual(vdot, 0.0f))
            {
                enter = 0.0f;
                return false;
            }
            enter = ndot / vdot;
            return enter > 0.0f;
        }
    }
}
