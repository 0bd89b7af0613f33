namespace KestoEngine
{
    // Rotation limits of one human bone, in degrees. The field order is the native record's.
    public struct HumanLimit
    {
        Vector3 m_Min;
        Vector3 m_Max;
        Vector3 m_Center;
        // Set to identity by the native side's defaults; no accessor.
#pragma warning disable 169
        Quaternion m_PreRotation;
        Quaternion m_PostRotation;
#pragma warning restore 169
        float m_AxisLength;
        // 1 to use the avatar's default limits, else 0.
        int m_UseDefaultValues;

        public Vector3 min { get { return m_Min; } set { m_Min = value; } }
        public Vector3 max { get { return m_Max; } set { m_Max = value; } }
        public Vector3 thirdVector { get { return m_Center; } set { m_Center = value; } }
        public float length { get { return m_AxisLength; } set { m_AxisLength = value; } }

        public bool useDefaultLimits
        {
            get { return m_UseDefaultValues != 0; }
            set { m_UseDefaultValues = value ? 1 : 0; }
        }
    }
}
