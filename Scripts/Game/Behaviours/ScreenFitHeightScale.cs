using KestoEngine;

// Scales a sprite by the layout height over 960 (x and y), once at start, then snaps it to pixels.
public class ScreenFitHeightScale : MonoBehaviour
{
    public const string DebugText = "height scale: ";

    public float factor;

    void Start()
    {
        factor = ScreenMetrics.layoutHeight / 960f;
        ScriptLog.Log(DebugText + factor);
        Vector3 s = transform.localScale;
        transform.localScale = new Vector3(s.x * factor, s.y * factor, s.z);
        GetComponent<UISpriteWidget>().SnapToPixels();
    }

    void Update()
    {
    }
}
