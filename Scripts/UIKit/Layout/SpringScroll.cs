using KestoEngine;

// Slides a clipped panel's contents toward a target local position on a real-time spring, moving
// the panel's clip area the opposite way so that the window stays where it is on screen.
public class SpringScroll : RealTimeBehaviour
{
    public delegate void Finished();

    public Finished whenDone;
    UIWidgetPanel mTargetPanel;
    Transform mTransform;
    UIScrollArea mScrollArea;
    public Vector3 target = Vector3.zero;
    public float strength = 10f;
    float mSnapDistance = 0f;

    internal float snapDistance { get { return mSnapDistance; } }

    // Gets or adds the spring and points it at a new target; a running spring keeps its snap
    // distance.
    public static SpringScroll Begin(GameObject go, Vector3 position, float strength)
    {
        SpringScroll spring = go.GetComponent<SpringScroll>();
        if (spring == null)
            spring = go.AddComponent<SpringScroll>();
        spring.target = position;
        spring.strength = strength;
        spring.whenDone = null;
        if (!spring.enabled)
        {
            spring.mSnapDistance = 0f;
            spring.enabled = true;
        }
        return spring;
    }

    void Start()
    {
        TakeParts();
    }

    void TakeParts()
    {
        mTargetPanel = GetComponent<UIWidgetPanel>();
        mScrollArea = GetComponent<UIScrollArea>();
        mTransform = transform;
    }

    void Update()
    {
        float dt = AdvanceRealTime();
        if (mTransform == null)
            TakeParts();
        Vector3 before = mTransform.localPosition;
        if (mSnapDistance == 0f)
            mSnapDistance = (target - before).magnitude * 0.005f;
        Vector3 after = UIMath.SpringStep(before, target, strength, dt);
        bool finished = false;
        if (mSnapDistance >= (target - after).magnitude)
        {
            after = target;
            enabled = false;
            finished = true;
        }
        mTransform.localPosition = after;
        // Without a panel the object still moves; there is no clip area to hold in place.
        if (mTargetPanel != null)
        {
            Vector3 offset = after - before;
            Vector4 clip = mTargetPanel.clipArea;
            clip.x -= offset.x;
            clip.y -= offset.y;
            mTargetPanel.clipArea = clip;
        }
        if (mScrollArea != null)
            mScrollArea.RefreshScrollBars(false);
        if (finished && whenDone != null)
            whenDone();
    }

    // One step, for tests that drive the spring without a frame.
    internal void RunUpdate()
    {
        Update();
    }
}
