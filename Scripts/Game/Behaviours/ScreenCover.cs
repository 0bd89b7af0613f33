using System.Collections;
using KestoEngine;

// A full-screen sprite that covers the screen in black, white or clear, zooms in black from
// nothing, or hides; each effect a handler reached by message name.
public class ScreenCover : MonoBehaviour
{
    public void FadeToBlack()
    {
        Fade(new Color(0f, 0f, 0f, 1f), 0.3f);
    }

    public void FadeToWhite()
    {
        Fade(new Color(1f, 1f, 1f, 1f), 0.3f);
    }

    public void FadeToClear()
    {
        Fade(new Color(0f, 0f, 0f, 0f), 0.5f);
    }

    // A little beyond the layout, so no edge shows while the colour runs.
    void Fade(Color color, float duration)
    {
        transform.localPosition = Vector3.zero;
        transform.localScale = new Vector3(ScreenMetrics.layoutWidth + 10, ScreenMetrics.layoutHeight + 10, 1f);
        UIColorTween.StartOn(gameObject, duration, color);
    }

    public void ZoomInBlack()
    {
        GetComponent<UISpriteWidget>().color = new Color(0f, 0f, 0f, 1f);
        transform.localPosition = Vector3.zero;
        transform.localScale = new Vector3(0f, 0f, 1f);
        var args = new Hashtable();
        args["xaxis"] = ScreenMetrics.layoutWidth;
        args["yaxis"] = ScreenMetrics.layoutHeight;
        args["easing"] = (MotionTween.EaseType)22;
        args["duration"] = 0.3f;
        MotionTween.SizeToward(gameObject, args);
    }

    public void Hide()
    {
        GetComponent<UISpriteWidget>().color = new Color(0f, 0f, 0f, 0f);
        transform.localPosition = Vector3.zero;
        transform.localScale = new Vector3(0f, 0f, 1f);
    }
}
