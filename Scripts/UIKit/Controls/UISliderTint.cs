using KestoEngine;

// Colours a widget by the slider's stepped value, blending along a list of colours; the
// widget's own alpha is kept so that fades are not undone.
public class UISliderTint : MonoBehaviour
{
    public UIWidget widget;
    public Color[] colors = new Color[]
    {
        new Color(1f, 0f, 0f, 1f),
        new Color(1f, 235f / 255f, 4f / 255f, 1f),
        new Color(0f, 1f, 0f, 1f),
    };
    UISliderControl slider;

    void Start()
    {
        slider = GetComponent<UISliderControl>();
        Recolour();
    }

    void OnSliderChanged(float unused) { Recolour(); }

    void Recolour()
    {
        if (widget == null || slider == null || colors == null || colors.Length == 0)
            return;
        int k = colors.Length;
        float f = slider.value * (k - 1);
        int i = Mathf.FloorToInt(f);
        Color c = colors[0];
        if (i >= 0)
        {
            if (i + 1 < k)
                c = Color.Lerp(colors[i], colors[i + 1], f - i);
            else if (i < k)
                c = colors[i];
            else
                c = colors[k - 1];
        }
        c.a = widget.color.a;
        widget.color = c;
    }
}
