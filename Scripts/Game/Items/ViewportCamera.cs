using KestoEngine;

// Makes its camera draw only into the screen rectangle two markers span as another camera sees
// them, with the view size in proportion to the rectangle's height.
public class ViewportCamera : MonoBehaviour
{
    public Camera sourceCamera;
    public Transform topLeft;
    public Transform bottomRight;
    Camera ownCamera;
    public float fullSize = 1f;

    void Start()
    {
        ownCamera = camera;
        if (sourceCamera == null)
            sourceCamera = Camera.main;
    }

    void LateUpdate()
    {
        if (topLeft == null || bottomRight == null)
            return;
        Vector3 tl = sourceCamera.WorldToScreenPoint(topLeft.position);
        Vector3 br = sourceCamera.WorldToScreenPoint(bottomRight.position);
        float w = Screen.width, h = Screen.height;
        var rect = new Rect(tl.x / w, br.y / h, (br.x - tl.x) / w, (tl.y - br.y) / h);
        float size = fullSize * rect.height;
        if (ownCamera.rect != rect)
            ownCamera.rect = rect;
        if (ownCamera.orthographicSize != size)
            ownCamera.orthographicSize = size;
    }
}
