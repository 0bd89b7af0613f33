using System.Collections.Generic;
using KestoEngine;

// Plays its object's idle animation on layer 0 and, now and then, one of its breaks (the clips
// whose names start with the idle's) on layer 1 above it; two breaks alternate.
public class IdleBreakAnimator : MonoBehaviour
{
    public const string IdleName = "idle";
    public const string NoAnimationText = ": no Animation for the idle animator";

    public new Animation animation;
    public AnimationClip idleClip;
    public List<AnimationClip> breakClips = new List<AnimationClip>();
    public float nextBreakTime;
    public int lastBreakIndex;

    void Start()
    {
        animation = GetComponent<Animation>();
        if (animation == null)
        {
            Debug.LogWarning(UITools.HierarchyPath(gameObject) + NoAnimationText);
            Destroy(this);
            return;
        }
        foreach (AnimationState state in animation)
        {
            string n = state.clip.name;
            if (n == IdleName)
            {
                state.layer = 0;
                idleClip = state.clip;
                animation.Play(n);
            }
            else if (n.StartsWith(IdleName, System.StringComparison.Ordinal))
            {
                state.layer = 1;
                breakClips.Add(state.clip);
            }
        }
        if (breakClips.Count == 0)
            Destroy(this);
    }

    void Update()
    {
        if (nextBreakTime >= Time.time || breakClips.Count == 0)
            return;
        AnimationClip c;
        if (breakClips.Count == 1)
        {
            c = breakClips[0];
            nextBreakTime = Time.time + c.length + Random.Range(5f, 15f);
        }
        else
        {
            int n = breakClips.Count;
            int i = Random.Range(0, n - 1);
            if (i == lastBreakIndex)
            {
                ++i;
                if (i == n)
                    i = 0;
            }
            lastBreakIndex = i;
            c = breakClips[i];
            nextBreakTime = Time.time + c.length + Random.Range(2f, 8f);
        }
        animation.CrossFade(c.name);
    }
}
