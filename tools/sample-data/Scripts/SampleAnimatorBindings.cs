using System.Globalization;
using KestoEngine;

// On "Sample Animator Bindings", a generic animator of its own, through the Animator's script
// calls: logs the parameter hashes once; each frame (after the animators have written) the base
// layer's current state; sets Speed at frame 3, which takes the controller from Idle to Move;
// records frames 2 to 5 and at frame 7 plays frame 3 back, logging the state it restores.
public class SampleAnimatorBindings : MonoBehaviour
{
    Animator m_Animator;
    int m_Frame;
    float m_FrameThreeDelta;
    float m_FrameThreeStateTime = -1;

    static string F(float value)
    {
        return value.ToString("0.000000", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        m_Animator = (Animator)GetComponent(typeof(Animator));
        Debug.Log("animbind hash Speed=" + Animator.StringToHash("Speed") + " Idle=" + Animator.StringToHash("Idle") +
                  " Move=" + Animator.StringToHash("Move"));
    }

    void Update()
    {
        ++m_Frame;
        if (m_Animator == null)
            return;
        if (m_Frame == 2)
            m_Animator.StartRecording(0);
        if (m_Frame == 3)
        {
            m_FrameThreeDelta = Time.deltaTime;
            m_Animator.SetFloat("Speed", 1.0f);
            Debug.Log("animbind speed set frame=3 value=" + F(m_Animator.GetFloat("Speed")));
        }
        if (m_Frame == 6)
        {
            m_Animator.StopRecording();
            Debug.Log("animbind recorded start=" + F(m_Animator.recorderStartTime) + " stop=" + F(m_Animator.recorderStopTime));
        }
        if (m_Frame == 7)
        {
            m_Animator.StartPlayback();
            m_Animator.playbackTime = m_Animator.recorderStartTime + m_FrameThreeDelta;
        }
        if (m_Frame == 8)
            m_Animator.StopPlayback();
    }

    void LateUpdate()
    {
        if (m_Animator == null)
            return;
        AnimatorStateInfo state = m_Animator.GetCurrentAnimatorStateInfo(0);
        if (m_Frame == 3)
            m_FrameThreeStateTime = state.time;
        Debug.Log("animbind state frame=" + m_Frame + " hash=" + state.nameHash + " time=" + F(state.time) + " length=" + F(state.length) +
                  " transition=" + m_Animator.IsInTransition(0));
        if (m_Frame == 7)
            Debug.Log("animbind playback time=" + F(m_Animator.playbackTime) + " state=" + F(state.time) + " recorded=" + F(m_FrameThreeStateTime));
    }
}
