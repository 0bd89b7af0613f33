using KestoEngine;

// Pulls the object toward a target position with a frame-rate independent spring and switches
// itself off on arrival: within 0.1 % of the distance it had to go when its run began.
public class SpringPosition : RealTimeBehaviour
{
    public delegate void FinishedHandler(SpringPosition spring);

    public GameObject finishReceiver;
    public string finishMessage;
    public FinishedHandler finishedCallback;
    Transform mTransform;
    public Vector3 targetPosition = Vector3.zero;
    public float stiffness = 10f;
    public bool inWorldSpace = false;
    public bool useRealTime = false;
    float mArriveDistance = 0f;

    public float arriveDistance { get { return mArriveDistance; } }

    // Every run measures its own arrival distance, however the spring was switched on.
    protected override void OnEnable()
    {
        base.OnEnable();
        mArriveDistance = 0f;
    }

    void Start()
    {
        mTransform = transform;
    }

    Vector3 position
    {
        get { return inWorldSpace ? mTransform.position : mTransform.localPosition; }
        set
        {
            if (inWorldSpace)
                mTransform.position = value;
            else
                mTransform.localPosition = value;
        }
    }

    void Update()
    {
        float delta = useRealTime ? AdvanceRealTime() : Time.deltaTime;
        if (mTransform == null)
            mTransform = transform;
        Vector3 p = position;
        if (mArriveDistance == 0f)
            mArriveDistance = (targetPosition - p).magnitude * 0.001f;
        position = UIMath.SpringStep(p, targetPosition, stiffness, delta);
        if ((targetPosition - position).magnitude > mArriveDistance)
            return;
        position = targetPosition;
        if (finishedCallback != null)
            finishedCallback(this);
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            finishReceiver.SendMessage(finishMessage, this, SendMessageOptions.DontRequireReceiver);
        enabled = false;
    }

    // Runs the update once, for tests that step a spring without a frame.
    internal void RunUpdate()
    {
        Update();
    }

    // Gets or adds the spring and points it at a new target; a running spring keeps its arrival
    // distance and its receiver.
    public static SpringPosition StartOn(GameObject target, Vector3 position, float stiffness)
    {
        SpringPosition spring = target.GetComponent<SpringPosition>();
        if (spring == null)
            spring = target.AddComponent<SpringPosition>();
        spring.targetPosition = position;
        spring.stiffness = stiffness;
        spring.finishedCallback = null;
        if (!spring.enabled)
        {
            spring.mArriveDistance = 0f;
            spring.enabled = true;
        }
        return spring;
    }
}
