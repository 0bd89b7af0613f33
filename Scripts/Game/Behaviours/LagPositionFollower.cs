using KestoEngine;

// Trails its parent's position: it holds its start offset from the parent and catches up per
// axis at its speed, in the update manager's late pass, or in real time when it ignores the
// time scale.
public class LagPositionFollower : MonoBehaviour
{
    public Transform cachedTransform;
    public int updateOrder;
    public Vector3 speed = new Vector3(10f, 10f, 10f);
    public bool ignoreTimeScale;
    public Vector3 localOffset;
    public Vector3 worldPosition;

    void Start()
    {
        cachedTransform = transform;
        localOffset = cachedTransform.localPosition;
        if (ignoreTimeScale)
            UpdateManager.AddToRealTime(this, updateOrder, Follow);
        else
            UpdateManager.AddToLateUpdate(this, updateOrder, Follow);
    }

    void OnEnable()
    {
        cachedTransform = transform;
        worldPosition = cachedTransform.position;
    }

    void Follow(float delta)
    {
        Transform p = cachedTransform.parent;
        if (p == null)
            return;
        Vector3 goal = p.position + p.rotation * localOffset;
        worldPosition.x = Mathf.Lerp(worldPosition.x, goal.x, Mathf.Clamp01(delta * speed.x));
        worldPosition.y = Mathf.Lerp(worldPosition.y, goal.y, Mathf.Clamp01(delta * speed.y));
        worldPosition.z = Mathf.Lerp(worldPosition.z, goal.z, Mathf.Clamp01(delta * speed.z));
        cachedTransform.position = worldPosition;
    }
}
