using System.Globalization;
using KestoEngine;

// On a small cube: makes a looping clip through AnimationClip.SetCurve, plays it on an Animation
// of its own and logs, each frame, the state's time and the position the clip gave the object. The clip moves x up from 0 to 1 and back over
// its 0.4 s loop and holds y at -3 and z at 0.5; its event at 0.1 s is logged with the state
// that fired it.
public class SampleAnimationBindings : MonoBehaviour
{
    const float kLoop = 0.4f;
    AnimationState m_State;
    int m_Frame;

    static string F(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    static AnimationCurve Flat(float value)
    {
        return new AnimationCurve(new Keyframe(0, value), new Keyframe(kLoop, value));
    }

    void Start()
    {
        Time.captureFramerate = 50;
        var clip = new AnimationClip();
        clip.name = "bob";
        clip.wrapMode = WrapMode.Loop;
        float slope = 1.0f / (kLoop * 0.5f);
        var x = new AnimationCurve(new Keyframe(0, 0, 0, slope), new Keyframe(kLoop * 0.5f, 1, slope, -slope), new Keyframe(kLoop, 0, -slope, 0));
        clip.SetCurve("", typeof(Transform), "localPosition.x", x);
        clip.SetCurve("", typeof(Transform), "localPosition.y", Flat(-3));
        clip.SetCurve("", typeof(Transform), "localPosition.z", Flat(0.5f));
        var evt = new AnimationEvent();
        evt.time = 0.1f;
        evt.functionName = "OnBob";
        evt.stringParameter = "bob";
        clip.AddEvent(evt);

        var animation = gameObject.AddComponent<Animation>();
        animation.AddClip(clip, clip.name);
        animation.Play(clip.name);
        m_State = animation[clip.name];
        Debug.Log("animbind clip length=" + F(clip.length) + " states=" + animation.GetClipCount() + " playing=" + animation.isPlaying);
    }

    void LateUpdate()
    {
        Vector3 p = transform.localPosition;
        Debug.Log("animbind frame=" + (++m_Frame) + " state=" + F(m_State.time) + " x=" + F(p.x) + " y=" + F(p.y) + " z=" + F(p.z));
    }

    void OnBob(AnimationEvent evt)
    {
        string refused = "no";
        try
        {
            evt.intParameter = 1;
        }
        catch (KestoException)
        {
            refused = "yes";
        }
        Debug.Log("animbind event " + evt.stringParameter + " state=" + evt.animationState.name + " at=" + F(evt.time) + " refused=" + refused);
    }
}
