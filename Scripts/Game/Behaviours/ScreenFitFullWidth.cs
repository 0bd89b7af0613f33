using KestoEngine;

// Sizes a sprite to the layout width (its height kept), once at start, then snaps it to pixels.
public class ScreenFitFullWidth : MonoBehaviour
{
    public float width;

    void Start()
    {
        width = ScreenMetrics.layoutWidth;
        transform.localScale = new Vector3(width, transform.localScale.y, 1f);
        GetComponent<UISpriteWidget>().SnapToPixels();
    }

    void Update()
    {
    }
}
