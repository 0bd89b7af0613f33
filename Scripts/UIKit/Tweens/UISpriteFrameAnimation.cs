using System.Collections.Generic;
using KestoEngine;

// Plays the atlas sprites whose names begin with a prefix, in name order, on the object's sprite
// at a fixed rate (on the engine's scaled time), once or in a loop.
public class UISpriteFrameAnimation : MonoBehaviour
{
    [SerializeField] string mFramePrefix = "";
    UISpriteWidget mSprite;
    List<string> mFrameNames = new List<string>();
    [SerializeField] int mFrameRate = 30;
    [SerializeField] bool mLoop = true;
    float mAccumulator = 0f;
    int mFrameIndex = 0;
    bool mIsPlaying = true;

    public int frameCount { get { return mFrameNames.Count; } }

    public int frameRate
    {
        get { return mFrameRate; }
        set { mFrameRate = value; }
    }

    public string framePrefix
    {
        get { return mFramePrefix; }
        set
        {
            if (mFramePrefix != value)
            {
                mFramePrefix = value;
                RebuildFrameList();
            }
        }
    }

    public bool loop
    {
        get { return mLoop; }
        set { mLoop = value; }
    }

    public bool isPlaying { get { return mIsPlaying; } }

    // The sorted frame names, for tests.
    internal List<string> frameNames { get { return mFrameNames; } }

    void Start()
    {
        RebuildFrameList();
    }

    void Update()
    {
        if (!mIsPlaying || mFrameNames.Count <= 1 || !Application.isPlaying || mFrameRate <= 0 || mSprite == null)
            return;
        mAccumulator += Time.deltaTime;
        float rate = 1f / mFrameRate;
        if (!(rate < mAccumulator))
            return;
        mAccumulator = rate > 0f ? mAccumulator - rate : 0f;
        if (++mFrameIndex >= mFrameNames.Count)
        {
            mFrameIndex = 0;
            mIsPlaying = mLoop;
        }
        if (mIsPlaying)
        {
            mSprite.spriteName = mFrameNames[mFrameIndex];
            mSprite.SnapToPixels();
        }
    }

    // Runs the update once, for tests.
    internal void RunUpdate()
    {
        Update();
    }

    public void RebuildFrameList()
    {
        UISpriteFrameSequence.CollectFrames(this, ref mSprite, mFramePrefix, mFrameNames);
    }

    public void Play()
    {
        mIsPlaying = true;
        mFrameIndex = 0;
        if (mSprite != null && mFrameNames.Count > 0)
        {
            mSprite.spriteName = mFrameNames[mFrameIndex];
            mSprite.SnapToPixels();
        }
    }
}
