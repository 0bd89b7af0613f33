using KestoEngine;

// Covers the screen with one colour through the GUI and moves it towards a target by equal
// steps, one step per OnGUI call; only the alpha decides when a fade ends.
public class ScreenFader : MonoBehaviour
{
    // Made with the behaviour, never stored: its background is the fader's own texture.
    [System.NonSerialized] public GUIStyle style = new GUIStyle();
    public Texture2D texture;
    public Color currentColor = new Color(1f, 1f, 1f, 0f);
    public Color targetColor = new Color(0f, 0f, 0f, 0f);
    public Color stepColor = new Color(0f, 0f, 0f, 0f);
    public int guiDepth = -1000;
    bool isFading;
    bool isPaused;

    public bool IsFading { get { return isFading; } set { isFading = value; } }
    public bool IsPaused { get { return isPaused; } set { isPaused = value; } }

    static readonly Color White = new Color(1f, 1f, 1f, 1f);
    static readonly Color Black = new Color(0f, 0f, 0f, 1f);
    static readonly Color Clear = new Color(0f, 0f, 0f, 0f);

    void Awake()
    {
        texture = new Texture2D(1, 1);
        style.normal.background = texture;
        SetColor(currentColor);
    }

    public void SetColor(Color color)
    {
        currentColor = color;
        texture.SetPixel(0, 0, color);
        texture.Apply();
    }

    public void StartFade(Color from, Color to, int steps)
    {
        if (steps <= 0)
        {
            SetColor(to);
            return;
        }
        currentColor = from;
        targetColor = to;
        stepColor = (to - from) / steps;
        isFading = true;
    }

    public void FinishFade()
    {
        currentColor = targetColor;
        SetColor(currentColor);
        stepColor = Clear;
        isFading = false;
    }

    public void FadeFromWhite() { StartFade(White, Clear, 200); }
    public void FadeToWhite() { StartFade(Clear, White, 20); }
    public void FadeFromBlack() { StartFade(Black, Clear, 10); }
    public void FadeToBlack() { StartFade(Clear, Black, 10); }

    void OnGUI()
    {
        if (!isPaused && currentColor != targetColor)
        {
            float d = Mathf.Abs(currentColor.a - targetColor.a);
            if (d < Mathf.Abs(stepColor.a) || d < 0.06f)
            {
                currentColor = targetColor;
                SetColor(currentColor);
                stepColor = Clear;
                isFading = false;
            }
            else
                SetColor(currentColor + stepColor);
        }
        if (currentColor.a > 0f)
        {
            GUI.depth = guiDepth;
            GUI.Label(new Rect(-10f, -10f, ScreenMetrics.layoutWidth + 10, ScreenMetrics.layoutHeight + 10), texture, style);
        }
    }
}
