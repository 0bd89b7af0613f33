using KestoEngine;

// Animates one property from a start value to an end value: it keeps the timing (delay, length,
// real or scaled time, direction, repetition), shapes the linear progress and hands the shaped
// factor to its subclass; the end of a single run is reported through a callback and a message.
public abstract class UITweener : RealTimeBehaviour
{
    public enum TweenShape
    {
        Linear = 0,
        Accelerate = 1,
        Decelerate = 2,
        AccelerateDecelerate = 3,
        BounceEnd = 4,
        BounceStart = 5,
    }

    public enum TweenRepeat
    {
        PlayOnce = 0,
        Restart = 1,
        BackAndForth = 2,
    }

    public delegate void FinishedHandler(UITweener tween);

    const float kHalfPi = 1.5707964f;
    const float kTwoPi = 6.2831855f;

    public FinishedHandler finishedCallback;
    public AnimationCurve shapeCurve = MakeDefaultCurve();
    public GameObject finishReceiver;
    public string finishMessage;
    public TweenShape shape = TweenShape.Linear;
    public TweenRepeat repeat = TweenRepeat.PlayOnce;
    public bool useRealTime = true;
    public float startDelay = 0f;
    public float durationSeconds = 1f;
    public bool sharperShape = false;
    public int groupId = 0;
    bool started = false;
    float startTime = 0f;
    float lastDuration = 0f;
    float mAmountPerDelta = 1f;
    float factor = 0f;

    // Straight from (0, 0) to (1, 1).
    public static AnimationCurve MakeDefaultCurve()
    {
        return new AnimationCurve(new Keyframe(0f, 0f, 0f, 1f), new Keyframe(1f, 1f, 1f, 0f));
    }

    // Factor change per second; a length of 0 or less gives 1000 and forward again.
    public float amountPerDelta
    {
        get
        {
            if (durationSeconds != lastDuration)
            {
                lastDuration = durationSeconds;
                mAmountPerDelta = durationSeconds > 0f ? Mathf.Abs(1f / durationSeconds) : 1000f;
            }
            return mAmountPerDelta;
        }
    }

    public float progress { get { return factor; } }

    public PlayDirection playDirection
    {
        get { return mAmountPerDelta >= 0f ? PlayDirection.Forward : PlayDirection.Backward; }
    }

    // Whether the delay has been taken since the last enable, for tests.
    internal bool hasStarted { get { return started; } }

    // Sets the linear progress directly, for tests.
    internal void SetProgress(float value)
    {
        factor = value;
    }

    public void Play(bool forward)
    {
        mAmountPerDelta = Mathf.Abs(amountPerDelta);
        if (!forward)
            mAmountPerDelta = -mAmountPerDelta;
        enabled = true;
    }

    public void Reset()
    {
        started = false;
        factor = mAmountPerDelta < 0f ? 1f : 0f;
        Sample(factor, false);
    }

    // Turns the direction around; a tween at its start always heads forward.
    public void Flip()
    {
        if (factor <= 0f)
            mAmountPerDelta = Mathf.Abs(amountPerDelta);
        else
            mAmountPerDelta = -amountPerDelta;
        enabled = true;
    }

    void Start()
    {
        Update();
    }

    void Update()
    {
        float delta = useRealTime ? AdvanceRealTime() : Time.deltaTime;
        float now = useRealTime ? currentRealTime : Time.time;
        if (!started)
        {
            started = true;
            startTime = now + startDelay;
        }
        if (now < startTime)
            return;

        factor += amountPerDelta * delta;
        if (repeat == TweenRepeat.Restart)
        {
            if (factor > 1f)
                factor -= Mathf.Floor(factor);
        }
        else if (repeat == TweenRepeat.BackAndForth)
        {
            if (factor > 1f)
            {
                factor = 1f - (factor - Mathf.Floor(factor));
                mAmountPerDelta = -mAmountPerDelta;
            }
            else if (factor < 0f)
            {
                factor = -factor;
                factor -= Mathf.Floor(factor);
                mAmountPerDelta = -mAmountPerDelta;
            }
        }

        if (repeat != TweenRepeat.PlayOnce || (factor >= 0f && factor <= 1f))
        {
            Sample(factor, false);
            return;
        }
        factor = Mathf.Clamp01(factor);
        Sample(factor, true);
        if (finishedCallback != null)
            finishedCallback(this);
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            finishReceiver.SendMessage(finishMessage, this, SendMessageOptions.DontRequireReceiver);
        // A callback that turned the tween around keeps it running.
        if ((factor == 1f && mAmountPerDelta > 0f) || (factor == 0f && mAmountPerDelta < 0f))
            enabled = false;
    }

    // Runs the update once, for tests that step a tween without a frame.
    internal void RunUpdate()
    {
        Update();
    }

    void OnDisable()
    {
        started = false;
    }

    public void Sample(float value, bool finished)
    {
        float v = Mathf.Clamp01(value);
        switch (shape)
        {
            case TweenShape.Accelerate:
                v = sharperShape ? v * v : 1f - Mathf.Sin(kHalfPi * (1f - v));
                break;
            case TweenShape.Decelerate:
                v = sharperShape ? 1f - (1f - v) * (1f - v) : Mathf.Sin(kHalfPi * v);
                break;
            case TweenShape.AccelerateDecelerate:
                if (sharperShape)
                {
                    float w = v * 2f - 1f;
                    float a = 1f - Mathf.Abs(w);
                    v = Mathf.Sign(w) * (1f - a * a) * 0.5f + 0.5f;
                }
                else
                {
                    v = v - Mathf.Sin(kTwoPi * v) / kTwoPi;
                }
                break;
            case TweenShape.BounceEnd:
                v = BounceShape(v);
                break;
            case TweenShape.BounceStart:
                v = 1f - BounceShape(1f - v);
                break;
        }
        if (shapeCurve != null)
            v = shapeCurve.Evaluate(v);
        ApplyFactor(v, finished);
    }

    // The bounce over four parabolas.
    public static float BounceShape(float x)
    {
        if (x < 0.363636f)
            return 7.5625f * x * x;
        if (x < 0.727272f)
        {
            x -= 0.545454f;
            return 7.5625f * x * x + 0.75f;
        }
        if (x < 0.90909f)
        {
            x -= 0.818181f;
            return 7.5625f * x * x + 0.9375f;
        }
        x -= 0.9545454f;
        return 7.5625f * x * x + 0.984375f;
    }

    protected abstract void ApplyFactor(float value, bool finished);

    // Gets or adds the tween, rewinds it to a forward single run without a curve of its own or
    // listeners, and enables it; shape, timing base, delay and group stay.
    public static T StartOn<T>(GameObject target, float duration) where T : UITweener
    {
        T tween = target.GetComponent<T>();
        if (tween == null)
            tween = target.AddComponent<T>();
        tween.started = false;
        tween.durationSeconds = duration;
        tween.factor = 0f;
        tween.mAmountPerDelta = Mathf.Abs(tween.mAmountPerDelta);
        tween.repeat = TweenRepeat.PlayOnce;
        tween.shapeCurve = MakeDefaultCurve();
        tween.finishReceiver = null;
        tween.finishMessage = null;
        tween.finishedCallback = null;
        tween.enabled = true;
        return tween;
    }

    // The step every component's StartOn ends with: a run of no length jumps to its end at once,
    // unreported, and stops.
    protected static void FinishAtOnceWhenEmpty(UITweener tween, float duration)
    {
        if (duration > 0f)
            return;
        tween.Sample(1f, true);
        tween.enabled = false;
    }
}
