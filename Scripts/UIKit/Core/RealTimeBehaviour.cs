using KestoEngine;

// A clock for the kit's moving parts that ignores the time scale: each step hands out the real
// time since the last one, rounded to whole milliseconds (the remainder carries) and at most 1 s.
public class RealTimeBehaviour : MonoBehaviour
{
    float mCurrentRealTime;
    float mLastRealTime;
    float mRealDelta;
    float mPendingRealTime;
    bool mRealTimeStarted;

    public float currentRealTime { get { return mCurrentRealTime; } }

    public float realDelta { get { return mRealDelta; } }

    protected virtual void OnEnable()
    {
        mRealTimeStarted = true;
        mRealDelta = 0f;
        mLastRealTime = Time.realtimeSinceStartup;
    }

    protected float AdvanceRealTime()
    {
        mCurrentRealTime = Time.realtimeSinceStartup;
        if (!mRealTimeStarted)
        {
            mRealTimeStarted = true;
            mLastRealTime = mCurrentRealTime;
            mRealDelta = 0f;
            return 0f;
        }
        mPendingRealTime += Mathf.Max(0f, mCurrentRealTime - mLastRealTime);
        mRealDelta = 0.001f * Mathf.Round(mPendingRealTime * 1000f);
        mPendingRealTime -= mRealDelta;
        if (mRealDelta > 1f)
            mRealDelta = 1f;
        mLastRealTime = mCurrentRealTime;
        return mRealDelta;
    }
}
