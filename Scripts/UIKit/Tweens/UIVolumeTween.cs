using KestoEngine;

// Tweens the volume of the object's audio source, which plays only while it can be heard.
public class UIVolumeTween : UITweener
{
    public const string UiTweenNoAudioSource = "UIVolumeTween needs an AudioSource on its object or below it";

    AudioSource mSource;
    bool mMissingReported;
    public float startValue = 0f;
    public float endValue = 1f;

    public AudioSource targetSource
    {
        get
        {
            if (mSource == null)
            {
                mSource = audio;
                if (mSource == null)
                    mSource = GetComponentInChildren<AudioSource>();
                if (mSource == null)
                {
                    if (!mMissingReported)
                        Debug.LogError(UiTweenNoAudioSource, this);
                    mMissingReported = true;
                    enabled = false;
                }
            }
            return mSource;
        }
    }

    public float currentValue
    {
        get { AudioSource s = targetSource; return s != null ? s.volume : 0f; }
        set { AudioSource s = targetSource; if (s != null) s.volume = value; }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        AudioSource s = targetSource;
        if (s == null)
            return;
        s.volume = startValue * (1f - value) + endValue * value;
        s.enabled = s.volume > 0.01f;
    }

    public static UIVolumeTween StartOn(GameObject target, float duration, float volume)
    {
        UIVolumeTween tween = StartOn<UIVolumeTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = volume;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
