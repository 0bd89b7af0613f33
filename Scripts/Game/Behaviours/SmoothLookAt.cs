using KestoEngine;

// Turns smoothly to face its target, once a frame after the others have moved.
public class SmoothLookAt : MonoBehaviour
{
    public Transform target;
    public Transform cachedTransform;
    public float speed = 8f;

    void Start()
    {
        cachedTransform = transform;
    }

    void LateUpdate()
    {
        if (target == null || cachedTransform == null)
            return;
        Vector3 dir = target.position - cachedTransform.position;
        if (dir.magnitude > 0.001f)
            cachedTransform.rotation = Quaternion.Slerp(cachedTransform.rotation, Quaternion.LookRotation(dir), Mathf.Clamp01(speed * Time.deltaTime));
    }
}
