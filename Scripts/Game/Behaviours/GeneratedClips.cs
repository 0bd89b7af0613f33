using KestoEngine;

// A creature model's six legacy clips, made when it wakes (the data holds no clips): each moves
// the model's "Head" and "Body" children by curves of their local position and scale. Only the
// idle clip loops. Clones make their own.
public class GeneratedClips : MonoBehaviour
{
    public const string HeadName = "Head";
    public const string BodyName = "Body";

    public static readonly Vector3 BodyScale = new Vector3(1f, 1f, 0.8f);

    public float headHeight = 0.75f;

    void Awake()
    {
        Animation animation = GetComponent<Animation>();
        if (animation == null)
            animation = gameObject.AddComponent<Animation>();
        // The head rides on the body's top as the body stretches and squashes: a head moved
        // apart from it would open a seam across the model.
        Transform body = transform.Find(BodyName);
        bodyFoot = body != null ? body.localPosition.y : 0f;
        // (clip, seconds, the body's height scale at the middle)
        Add(animation, MakeClip(ModelReaction.IdleClip, 1.2f, 1.04f, WrapMode.Loop));
        Add(animation, MakeClip(ScreenHelper.AttackClip, 0.6f, 0.85f, WrapMode.Once));
        Add(animation, MakeClip(ScreenHelper.SkillClip, 0.8f, 1.2f, WrapMode.Once));
        Add(animation, MakeClip(ScreenHelper.HitClip, 0.4f, 0.92f, WrapMode.Once));
        Add(animation, MakeClip(ModelReaction.RoarClip, 1.0f, 1.2f, WrapMode.Once));
        Add(animation, MakeClip(ScreenHelper.DownClip, 0.8f, 0.6f, WrapMode.Once));
        animation.clip = animation[ModelReaction.IdleClip].clip;
    }

    static void Add(Animation animation, AnimationClip clip)
    {
        animation.AddClip(clip, clip.name);
    }

    // Where the head stands on a body scaled by that much of its rest height.
    public float HeadOnBody(float bodyScaleY)
    {
        return bodyFoot + (headHeight - bodyFoot) * bodyScaleY;
    }

    float bodyFoot;

    // Out from the rest pose and back over the clip's length.
    AnimationClip MakeClip(string name, float seconds, float bodyScaleY, WrapMode wrap)
    {
        float headY = HeadOnBody(bodyScaleY);
        var clip = new AnimationClip();
        clip.name = name;
        clip.wrapMode = wrap;
        // Every axis of a vector gets a curve: one left out would be animated to 0.
        clip.SetCurve(HeadName, typeof(Transform), "localPosition.x", Curve(seconds, 0f, 0f));
        clip.SetCurve(HeadName, typeof(Transform), "localPosition.y", Curve(seconds, headHeight, headY));
        clip.SetCurve(HeadName, typeof(Transform), "localPosition.z", Curve(seconds, 0f, 0f));
        clip.SetCurve(BodyName, typeof(Transform), "localScale.x", Curve(seconds, BodyScale.x, BodyScale.x));
        clip.SetCurve(BodyName, typeof(Transform), "localScale.y", Curve(seconds, BodyScale.y, BodyScale.y * bodyScaleY));
        clip.SetCurve(BodyName, typeof(Transform), "localScale.z", Curve(seconds, BodyScale.z, BodyScale.z));
        return clip;
    }

    static AnimationCurve Curve(float seconds, float rest, float middle)
    {
        return new AnimationCurve(new Keyframe(0f, rest), new Keyframe(seconds / 2f, middle), new Keyframe(seconds, rest));
    }
}
