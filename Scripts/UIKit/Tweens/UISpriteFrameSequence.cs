using System.Collections.Generic;
using KestoEngine;

// Plays the atlas sprites whose names begin with a prefix like UISpriteFrameAnimation, scales
// the object after every frame, and at the end of a single run hides the sprite and sends a
// message.
public class UISpriteFrameSequence : MonoBehaviour
{
    [SerializeField] string mFramePrefix = "";
    [SerializeField] GameObject mFinishReceiver;
    [SerializeField] string mFinishMessage = "";
    [SerializeField] string mFinishArgument = "";
    UISpriteWidget mSprite;
    List<string> mFrameNames = new List<string>();
    [SerializeField] int mFrameRate = 30;
    [SerializeField] float mScaleFactor = 1f;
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

    public float scaleFactor
    {
        get { return mScaleFactor; }
        set { mScaleFactor = value; }
    }

    public GameObject finishReceiver
    {
        get { return mFinishReceiver; }
        set { mFinishReceiver = value; }
    }

    public string finishMessage
    {
        get { return mFinishMessage; }
        set { mFinishMessage = value; }
    }

    public string finishArgument
    {
        get { return mFinishArgument; }
        set { mFinishArgument = value; }
    }

    public bool isPlaying { get { return mIsPlaying; } }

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
            ShowFrame();
            return;
        }
        if (mFinishMessage == "")
            return;
        mSprite.alpha = 0f;
        if (mFinishReceiver != null)
            mFinishReceiver.SendMessage(mFinishMessage, mFinishArgument, SendMessageOptions.RequireReceiver);
    }

    internal void RunUpdate()
    {
        Update();
    }

    void ShowFrame()
    {
        mSprite.spriteName = mFrameNames[mFrameIndex];
        mSprite.SnapToPixels();
        Vector3 s = transform.localScale;
        transform.localScale = new Vector3(s.x * mScaleFactor, s.y * mScaleFactor, s.z);
    }

    public void RebuildFrameList()
    {
        CollectFrames(this, ref mSprite, mFramePrefix, mFrameNames);
    }

    public void Play()
    {
        mIsPlaying = true;
        mFrameIndex = 0;
        if (mSprite == null)
            return;
        mSprite.alpha = 1f;
        if (mFrameNames.Count > 0)
            ShowFrame();
    }

    // The frame list both players share: the sprite found on the object when none is set, then
    // the names of its atlas's sprites that begin with the prefix, in the library's string order.
    internal static void CollectFrames(Component owner, ref UISpriteWidget sprite, string prefix, List<string> names)
    {
        if (sprite == null)
            sprite = owner.GetComponent<UISpriteWidget>();
        names.Clear();
        if (sprite == null || sprite.atlas == null)
            return;
        List<UISpriteAtlas.Sprite> list = sprite.atlas.spriteList;
        for (int i = 0; i < list.Count; ++i)
        {
            if (list[i] == null || list[i].name == null)
                continue;
            string name = list[i].name;
            if (string.IsNullOrEmpty(prefix) || name.StartsWith(prefix))
                names.Add(name);
        }
        names.Sort();
    }
}
