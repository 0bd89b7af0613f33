using KestoEngine;

// Turns its target (or itself) about its parent's y axis while the pointer drags on it: -0.5
// degree times speed per pixel to the right. A drag sends no click at its release.
public class DragSpin : MonoBehaviour
{
    public Transform target;
    public Transform cachedTransform;
    public float speed = 1f;

    void Start()
    {
        cachedTransform = transform;
    }

    void OnUiDrag(Vector2 delta)
    {
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickPolicy = UICamera.ClickPolicy.Never;
        Quaternion q = Quaternion.Euler(0f, -0.5f * delta.x * speed, 0f);
        Transform t = target != null ? target : cachedTransform;
        if (t == null)
            t = transform;
        t.localRotation = q * t.localRotation;
    }
}
