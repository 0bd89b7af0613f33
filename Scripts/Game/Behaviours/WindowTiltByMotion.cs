using KestoEngine;

// Tilts a window about z by its sideways motion; the tilt springs back toward none in real time.
public class WindowTiltByMotion : MonoBehaviour
{
    public Transform cachedTransform;
    public int updateOrder;
    public float degrees = 30f;
    public Vector3 lastPosition;
    public float angle;
    public bool needsInit = true;

    void Start()
    {
        UpdateManager.AddToRealTime(this, updateOrder, Follow);
    }

    void OnEnable()
    {
        needsInit = true;
    }

    void Follow(float delta)
    {
        if (needsInit)
        {
            needsInit = false;
            cachedTransform = transform;
            lastPosition = cachedTransform.position;
        }
        Vector3 position = cachedTransform.position;
        Vector3 d = position - lastPosition;
        lastPosition = position;
        angle += d.x * degrees;
        angle = UIMath.SpringStep(angle, 0f, 20f, delta);
        cachedTransform.localRotation = Quaternion.Euler(0f, 0f, -angle);
    }
}
