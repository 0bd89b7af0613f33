using KestoEngine;

// Sizes a sprite to the whole layout, once at start, then snaps it to pixels.
public class ScreenFitFullLayout : MonoBehaviour
{
    public const string WidthText = "width: ";
    public const string HeightText = " height: ";

    public float width;
    public float height;

    void Start()
    {
        width = ScreenMetrics.layoutWidth;
        height = ScreenMetrics.layoutHeight;
        ScriptLog.Log(WidthText + width + HeightText + height);
        transform.localScale = new Vector3(width, height, 1f);
        GetComponent<UISpriteWidget>().SnapToPixels();
    }

    void Update()
    {
    }
}
