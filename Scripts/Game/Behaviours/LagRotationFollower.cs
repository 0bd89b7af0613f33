using KestoEngine;

// Trails its parent's rotation, keeping its start rotation relative to the parent.
public class LagRotationFollower : MonoBehaviour
{
    public Transform cachedTransform;
    public int updateOrder;
    public float speed = 10f;
    public bool ignoreTimeScale;
    public Quaternion localRotation;
    public Quaternion worldRotation;

    void Start()
    {
        cachedTransform = transform;
        localRotation = cachedTransform.localRotation;
        worldRotation = cachedTransform.rotation;
        if (ignoreTimeScale)
            UpdateManager.AddToRealTime(this, updateOrder, Follow);
        else
            UpdateManager.AddToLateUpdate(this, updateOrder, Follow);
    }

    void Follow(float delta)
    {
        Transform p = cachedTransform.parent;
        if (p == null)
            return;
        worldRotation = Quaternion.Slerp(worldRotation, p.rotation * localRotation, delta * speed);
        cachedTransform.rotation = worldRotation;
    }
}
