using KestoEngine;

// Keeps the screen root at the layout height, taller when the screen is relatively taller
// than the layout; written only where a setting differs, again every frame.
public class UIRootScaler : MonoBehaviour
{
    public UIScreenRoot screenRoot;
    public int layoutWidth = 1280;
    public int layoutHeight = 720;

    void Awake()
    {
        layoutWidth = ScreenMetrics.layoutWidth;
        layoutHeight = ScreenMetrics.layoutHeight;
        screenRoot = GetComponent<UIScreenRoot>();
    }

    void Update()
    {
        Apply(Screen.width, Screen.height);
    }

    public void Apply(int screenWidth, int screenHeight)
    {
        if (screenRoot == null || layoutWidth <= 0 || layoutHeight <= 0)
            return;
        float ratio = (float)(layoutWidth * screenHeight) / (float)(layoutHeight * screenWidth);
        int height = layoutHeight;
        if (ratio > 1f)
            height = (int)(layoutHeight * ratio);
        if (screenRoot.scalingStyle != UIScreenRoot.ScalingStyle.Fixed)
            screenRoot.scalingStyle = UIScreenRoot.ScalingStyle.Fixed;
        if (screenRoot.fixedHeight != height)
            screenRoot.fixedHeight = height;
        if (screenRoot.lowestHeight > 1)
            screenRoot.lowestHeight = 1;
        if (screenRoot.highestHeight < int.MaxValue)
            screenRoot.highestHeight = int.MaxValue;
    }

    public float pixelRatio
    {
        get { return screenRoot != null ? (float)Screen.height / screenRoot.fixedHeight : 1f; }
    }
}
