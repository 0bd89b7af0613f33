using KestoEngine;

// Turns a scroll area into a paged list: when a drag ends, and when enabled, springs the area so
// that the child nearest to where the momentum would stop sits at the window's centre.
public class UISnapToChild : MonoBehaviour
{
    public const string UiSnapNeedsAreaStart = " needs a ";
    public const string UiSnapNeedsAreaEnd = " on its object or above it";

    public SpringScroll.Finished snapFinished;
    UIScrollArea scrollArea;
    GameObject mSnappedObject;
    public float snapStrength = 8f;

    public GameObject snappedObject { get { return mSnappedObject; } }

    void OnEnable()
    {
        SnapToNearest();
    }

    void AreaDragEnded()
    {
        if (enabled)
            SnapToNearest();
    }

    public void SnapToNearest()
    {
        if (scrollArea == null)
        {
            scrollArea = UITools.FindUpwards<UIScrollArea>(gameObject);
            if (scrollArea == null)
            {
                Debug.LogWarning(GetType() + UiSnapNeedsAreaStart + typeof(UIScrollArea) + UiSnapNeedsAreaEnd, this);
                enabled = false;
                return;
            }
            scrollArea.dragEnded = AreaDragEnded;
            if (scrollArea.horizontalBar != null)
                scrollArea.horizontalBar.onDragEnded = AreaDragEnded;
            if (scrollArea.verticalBar != null)
                scrollArea.verticalBar.onDragEnded = AreaDragEnded;
        }
        UIWidgetPanel panel = scrollArea.panel;
        if (panel == null)
            return;
        Vector4 clip = panel.clipArea;
        Transform pt = panel.panelTransform;
        Vector3 centre = pt.localPosition + new Vector3(clip.x, clip.y, 0f);
        if (pt.parent != null)
            centre = pt.parent.TransformPoint(centre);
        Vector3 pick = centre - scrollArea.glideVelocity * (scrollArea.momentumFactor * 0.1f);
        scrollArea.glideVelocity = Vector3.zero;
        Transform own = transform;
        Transform nearest = null;
        float best = float.MaxValue;
        for (int i = 0; i < own.childCount; ++i)
        {
            Transform t = own.GetChild(i);
            float d = (t.position - pick).sqrMagnitude;
            if (d < best)
            {
                best = d;
                nearest = t;
            }
        }
        if (nearest == null)
        {
            mSnappedObject = null;
            return;
        }
        mSnappedObject = nearest.gameObject;
        Vector3 offset = pt.InverseTransformPoint(nearest.position) - pt.InverseTransformPoint(centre);
        Vector3 axes = scrollArea.dragAxes;
        if (axes.x == 0f) offset.x = 0f;
        if (axes.y == 0f) offset.y = 0f;
        if (axes.z == 0f) offset.z = 0f;
        SpringScroll spring = SpringScroll.Begin(scrollArea.gameObject, pt.localPosition - offset, snapStrength);
        spring.whenDone = snapFinished;
    }
}
