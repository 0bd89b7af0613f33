using KestoEngine;

// The showcase level's creature's clips, made when it wakes (the data holds no clips): a looping
// idle and two breaks of half a second that lift the creature a little, for its idle animator.
public class ShowcaseCreatureClips : MonoBehaviour
{
    public static readonly string[] ClipNames = { IdleBreakAnimator.IdleName, IdleBreakAnimator.IdleName + "Wave", IdleBreakAnimator.IdleName + "Hop" };

    void Awake()
    {
        Animation animation = GetComponent<Animation>();
        if (animation == null)
            animation = gameObject.AddComponent<Animation>();
        foreach (string name in ClipNames)
        {
            var clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.CreateLinear(0f, 0f, 0.5f, 10f));
            animation.AddClip(clip, name);
        }
        // The idle loops under the breaks.
        animation[IdleBreakAnimator.IdleName].wrapMode = WrapMode.Loop;
    }
}
