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
