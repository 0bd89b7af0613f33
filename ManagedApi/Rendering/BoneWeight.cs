namespace KestoEngine
{
    // How four bones move one vertex: their weights and indices.
    public struct BoneWeight
    {
        float m_Weight0;
        float m_Weight1;
        float m_Weight2;
        float m_Weight3;
        int m_BoneIndex0;
        int m_BoneIndex1;
        int m_BoneIndex2;
        int m_BoneIndex3;

        public float weight0 { get { return m_Weight0; } set { m_Weight0 = value; } }
        public float weight1 { get { return m_Weight1; } set { m_Weight1 = value; } }
        public float weight2 { get { return m_Weight2; } set { m_Weight2 = value; } }
        public float weight3 { get { return m_Weight3; } set { m_Weight3 = value; } }
        public int boneIndex0 { get { return m_BoneIndex0; } set { m_BoneIndex0 = value; } }
        public int boneIndex1 { get { return m_BoneIndex1; } set { m_BoneIndex1 = value; } }
        public int boneIndex2 { get { return m_BoneIndex2; } set { m_BoneIndex2 = value; } }
        public int boneIndex3 { get { return m_BoneIndex3; } set { m_BoneIndex3 = value; } }

        // Over the weights' bit patterns, so -0.0 and 0.0 hash apart.
        public override int GetHashCode()
        {
            return m_BoneIndex0 ^ (m_BoneIndex1 << 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1)
                ^ (FloatBits.Of(m_Weight0) << 5) ^ (FloatBits.Of(m_Weight1) << 4) ^ (FloatBits.Of(m_Weight2) >> 4)
                ^ (FloatBits.Of(m_Weight3) >> 3);
        }

        // The same indices and exactly the same weights.
        public override bool Equals(object other)
        {
            if (!(other is BoneWeight))
                return false;
            BoneWeight rhs = (BoneWeight)other;
            return SameIndices(this, rhs) && Weights(this).Equals((object)Weights(rhs));
        }

        // The same indices and weights within Vector4's tolerance.
        public static bool operator ==(BoneWeight lhs, BoneWeight rhs)
        {
            return SameIndices(lhs, rhs) && Weights(lhs) == Weights(rhs);
        }

        public static bool operator !=(BoneWeight lhs, BoneWeight rhs)
        {
            return !(lhs == rhs);
        }

        static bool SameIndices(BoneWeight lhs, BoneWeight rhs)
        {
            return lhs.m_BoneIndex0 == rhs.m_BoneIndex0 && lhs.m_BoneIndex1 == rhs.m_BoneIndex1
                && lhs.m_BoneIndex2 == rhs.m_BoneIndex2 && lhs.m_BoneIndex3 == rhs.m_BoneIndex3;
        }

        static Vector4 Weights(BoneWeight weight)
        {
            return new Vector4(weight.m_Weight0, weight.m_Weight1, weight.m_Weight2, weight.m_Weight3);
        }
    }
}
