using System.Globalization;
using KestoEngine;

// On "Sample Humanoid Bindings", a humanoid animator of its own, through the Animator's script
// calls: at frame 4 starts matching its left foot to a point 0.1 in front of where the foot is,
// over the next tenth of the current state, and logs each frame whether the match runs, until it
// has ended.
public class SampleHumanoidBindings : MonoBehaviour
{
    const int kMatchFrame = 4;
    Animator m_Animator;
    int m_Frame;
    bool m_Matched;
    bool m_Ended;

    static string F(float value)
    {
        return value.ToString("0.000000", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        m_Animator = (Animator)GetComponent(typeof(Animator));
        if (m_Animator != null)
            Debug.Log("animbind humanoid human=" + m_Animator.isHuman + " scale=" + F(m_Animator.humanScale));
    }

    void Update()
    {
        ++m_Frame;
        if (m_Animator == null || m_Frame != kMatchFrame)
            return;
        Transform foot = m_Animator.GetBoneTransform(HumanBodyBones.LeftFoot);
        AnimatorStateInfo state = m_Animator.GetCurrentAnimatorStateInfo(0);
        if (foot == null || state.length <= 0)
        {
            Debug.Log("animbind match refused: no left foot or no state");
            return;
        }
        Vector3 point = foot.position + new Vector3(0, 0, 0.1f);
        float now = state.time - Mathf.Floor(state.time);
        float end = now + 0.1f;
        m_Animator.MatchTarget(point, foot.rotation, AvatarTarget.LeftFoot, new MatchTargetWeightMask(Vector3.one, 0), now, end);
        m_Matched = true;
        Debug.Log("animbind match start frame=" + m_Frame + " from=" + F(now) + " to=" + F(end) + " point=" + F(point.x) + "," +
                  F(point.y) + "," + F(point.z) + " matching=" + m_Animator.isMatchingTarget);
    }

    void LateUpdate()
    {
        if (m_Animator == null || !m_Matched || m_Ended)
            return;
        bool matching = m_Animator.isMatchingTarget;
        Transform foot = m_Animator.GetBoneTransform(HumanBodyBones.LeftFoot);
        Vector3 p = foot != null ? foot.position : Vector3.zero;
        Debug.Log("animbind match frame=" + m_Frame + " matching=" + matching + " foot=" + F(p.x) + "," + F(p.y) + "," + F(p.z));
        if (!matching)
        {
            m_Ended = true;
            Debug.Log("animbind match ended frame=" + m_Frame);
        }
    }
}
