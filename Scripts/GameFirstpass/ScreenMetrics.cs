using System.Globalization;
using KestoEngine;

// The layout size the UI is built for, scale factors from it, and a few game-wide limits;
// computed from the screen and device at the first use of the class.
public static class ScreenMetrics
{
    public static int maxLevel;
    public static int maxExperience;
    public static int maxCopies;
    public static int areaCount;
    public static int lastStage;
    public static int layoutWidth;
    public static int layoutHeight;
    public static bool isRetinaTablet;
    public static bool isHighDensity;
    public static bool isLowDensity720;
    public static float widthScale;
    public static float heightScale;
    public static float widthRatio;
    public static float heightRatio;
    public static float referenceDpi;
    public static float healRate;
    public static float aspect;

    public const string AdaptText = "ScreenMetrics: adapting to aspect ";

    static ScreenMetrics()
    {
        Compute((int)iPhone.generation, Screen.width, Screen.height, Screen.dpi);
    }

    // The first iPad, the second, the third and the fourth; other iPads follow the phone rule.
    public static bool IsTabletGeneration(int generation)
    {
        return generation == 7 || generation == 10 || generation == 12 || generation == 16;
    }

    public static bool IsTablet()
    {
        return IsTabletGeneration((int)iPhone.generation);
    }

    // Every field from a device generation and a screen: what the class starts with.
    public static void Compute(int generation, int screenWidth, int screenHeight, float dpi)
    {
        bool tablet = IsTabletGeneration(generation);
        maxLevel = 8;
        maxExperience = 73938;
        maxCopies = 3;
        areaCount = 12;
        lastStage = 68;
        layoutWidth = tablet ? 768 : screenWidth;
        layoutHeight = tablet ? 1024 : screenHeight;
        isRetinaTablet = tablet && screenWidth > 1000;
        isHighDensity = false;
        isLowDensity720 = false;
        widthScale = layoutWidth / 640f;
        heightScale = layoutHeight / 960f;
        widthRatio = screenWidth != 0 ? (float)layoutWidth / screenWidth : 0f;
        heightRatio = screenHeight != 0 ? (float)layoutHeight / screenHeight : 0f;
        referenceDpi = dpi;
        healRate = 0.1f;
        aspect = screenWidth != 0 ? (float)screenHeight / screenWidth : 0f;
    }

    public static void AdaptToTallScreen()
    {
        ScriptLog.Log(AdaptText + aspect.ToString(CultureInfo.InvariantCulture));
        if (aspect < 1.7f)
        {
            layoutWidth = 640;
            layoutHeight = (int)(640f * aspect);
        }
        else if (aspect > 1.7f)
        {
            float dpi = Screen.dpi;
            layoutWidth = 640;
            layoutHeight = 1136;
            isHighDensity = dpi > 400f;
            isLowDensity720 = Screen.width == 720 && dpi < 280f;
        }
        referenceDpi = isLowDensity720 ? 235.2749f : 284.4f;
        widthScale = layoutWidth / 640f;
        heightScale = layoutHeight / 960f;
    }
}
