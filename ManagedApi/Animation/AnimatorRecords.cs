using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A layer's current or next state, as the animator filled it (all zeros when it did not).
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        int m_Name;
        float m_NormalizedTime;
        float m_Length;
        int m_Tag;
        int m_Loop;

        public bool IsName(string name) { return Animator.StringToHash(name) == m_Name; }

        public int nameHash { get { return m_Name; } }

        // The state's normalized time: the integer part counts the completed loops.
        public float time { get { return m_NormalizedTime; } }

        public float length { get { return m_Length; } }

        public int tagHash { get { return m_Tag; } }

        public bool IsTag(string tag) { return Animator.StringToHash(tag) == m_Tag; }

        public bool loop { get { return m_Loop != 0; } }
    }

    // The transition a layer is in (all zeros outside a transition).
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorTransitionInfo
    {
        int m_Name;
        int m_UserName;
        float m_NormalizedTime;

        public bool IsName(string name) { return Animator.StringToHash(name) == m_Name; }

        public bool IsUserName(string name) { return Animator.StringToHash(name) == m_UserName; }

        public int nameHash { get { return m_Name; } }

        public int userNameHash { get { return m_UserName; } }

        // The transition's normalized time.
        public float time { get { return m_NormalizedTime; } }
    }

    // One clip a layer's state blends, with its weight.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimationInfo
    {
        AnimationClip m_Clip;
        float m_Weight;

        public AnimationClip clip { get { return m_Clip; } }

        public float weight { get { return m_Weight; } }
    }

    // How much of the matched position (per axis) and rotation target matching reaches.
    [StructLayout(LayoutKind.Sequential)]
    public struct MatchTargetWeightMask
    {
        Vector3 m_PositionXYZWeight;
        float m_RotationWeight;

        public MatchTargetWeightMask(Vector3 positionXYZWeight, float rotationWeight)
        {
            m_PositionXYZWeight = positionXYZWeight;
            m_RotationWeight = rotationWeight;
        }

        public Vector3 positionXYZWeight
        {
            get { return m_PositionXYZWeight; }
            set { m_PositionXYZWeight = value; }
        }

        public float rotationWeight
        {
            get { return m_RotationWeight; }
            set { m_RotationWeight = value; }
        }
    }
}
