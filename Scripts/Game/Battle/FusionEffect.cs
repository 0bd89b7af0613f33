using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The fusion's full-layout flip-book: ten frame textures in a loop, 0.03 s each, until told to
// finish; then the final texture.
public class FusionEffect : MonoBehaviour
{
    public const string FramePrefix = "Effects/Fusion/";
    public const string FinalTexturePath = "Effects/Fusion/final";
    public const float FrameTime = 0.03f;
    // The full-layout adjuster's two texts.
    public const string WidthText = "layout width ";
    public const string HeightText = " height ";
    static readonly string[] FrameNames = {
        "frame00", "frame01", "frame02", "frame03", "frame04",
        "frame05", "frame06", "frame07", "frame08", "frame09",
    };

    // The frames' colours: a slow swell between two close blues and back, so the full-layout
    // loop glows without flashing (its light changes by a few hundredths a frame at most).
    public static readonly Color FrameLow = new Color(0.2f, 0.25f, 0.7f, 1f);
    public static readonly Color FrameHigh = new Color(0.28f, 0.33f, 0.8f, 1f);

    public static Color FrameColour(int frame)
    {
        int half = FrameNames.Length / 2;
        float t = frame <= half ? frame / (float)half : (FrameNames.Length - frame) / (float)half;
        return Color.Lerp(FrameLow, FrameHigh, t);
    }

    // The brightness a frame shows, 0 to 255 (the weights of the screen's luma).
    public static float FrameBrightness(int frame)
    {
        Color c = FrameColour(frame);
        return 255f * (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
    }

    public List<Texture> frames = new List<Texture>();
    public List<string> frameNames = MakeFrameNames();
    public bool finished;
    public float width;
    public float height;

    // The ten names and the first again.
    static List<string> MakeFrameNames()
    {
        List<string> names = new List<string>(FrameNames);
        names.Add(FrameNames[0]);
        return names;
    }

    void Start()
    {
        width = ScreenMetrics.layoutWidth;
        height = ScreenMetrics.layoutHeight;
        ScriptLog.Log(WidthText + width + HeightText + height);
        transform.localScale = new Vector3(width, height, 1f);
    }

    // Appends the eleven frames; not cleared first.
    public void Prepare()
    {
        finished = false;
        foreach (string name in frameNames)
        {
            Texture texture = Resources.Load(FramePrefix + name) as Texture;
            ScriptLog.Log(texture != null ? texture.name : name);
            frames.Add(texture);
        }
    }

    public IEnumerator PlaySequence()
    {
        int index = 0;
        while (!finished)
        {
            GetComponent<UIWidget>().material.mainTexture = frames[index];
            index += 1;
            if (index == frames.Count)
                index = 0;
            yield return new WaitForSeconds(FrameTime);
        }
        Texture final = Resources.Load(FinalTexturePath) as Texture;
        ScriptLog.Log(final != null ? final.name : FinalTexturePath);
        GetComponent<UIWidget>().material.mainTexture = final;
    }

    public void Finish()
    {
        finished = true;
    }
}
