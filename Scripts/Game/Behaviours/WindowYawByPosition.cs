using KestoEngine;

// Turns a window about y by its place on the screen: -yawAmount at the left edge, +yawAmount at
// the right, none at the centre.
public class WindowYawByPosition : MonoBehaviour
{
    public Camera uiCamera;
    public Transform cachedTransform;
    public int updateOrder;
    public float yawAmount = 20f;

    void Start()
    {
        if (uiCamera == null)
            uiCamera = UITools.CameraForLayer(gameObject.layer);
        cachedTransform = transform;
        UpdateManager.AddToRealTime(this, updateOrder, Follow);
    }

    void OnDisable()
    {
        transform.localRotation = Quaternion.identity;
    }

    void Follow(float delta)
    {
        if (uiCamera == null)
            return;
        Vector3 v = uiCamera.WorldToViewportPoint(cachedTransform.position);
        cachedTransform.localRotation = Quaternion.Euler(0f, (2f * v.x - 1f) * yawAmount, 0f);
    }
}
