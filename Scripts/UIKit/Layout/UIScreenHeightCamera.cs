using KestoEngine;

// Keeps its camera orthographic with one world unit (under the transform's scale) per pixel.
public class UIScreenHeightCamera : MonoBehaviour
{
    Camera mCamera;
    Transform mTransform;

    void Start()
    {
        mCamera = GetComponent<Camera>();
        mTransform = transform;
        if (mCamera != null)
            mCamera.orthographic = true;
    }

    void Update()
    {
        if (mCamera == null)
            return;
        Rect rect = mCamera.rect;
        float y0 = rect.yMin * Screen.height;
        float y1 = (rect.y + rect.height) * Screen.height;
        float size = (y1 - y0) * 0.5f * mTransform.lossyScale.y;
        if (!Mathf.ApproximatelyEqual(mCamera.orthographicSize, size))
            mCamera.orthographicSize = size;
    }
}
