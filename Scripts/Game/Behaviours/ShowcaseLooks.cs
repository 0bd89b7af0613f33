using System.Collections.Generic;
using KestoEngine;

// The showcase page's looks and its opening: the kit's widgets keep no stored colour or texture,
// so as the page opens every quad gets one white texture's material and its named colour, and
// the page's root is shown.
public class ShowcaseLooks : MonoBehaviour
{
    static readonly Dictionary<string, Color> Colours = new Dictionary<string, Color> {
        { "Follower", new Color(1f, 0.5f, 0f) }, { "RealTimeFollower", new Color(1f, 0.8f, 0.2f) },
        { "Turner", new Color(0.6f, 0.3f, 1f) }, { "DestroyLater", Color.red }, { "Pane", new Color(0.3f, 0.7f, 1f) },
        { "Tile", new Color(0.2f, 0.5f, 0.4f) }, { "Spinner", new Color(0.9f, 0.9f, 0.3f) },
        { "DragSpinner", new Color(0.4f, 0.9f, 0.4f) }, { "Pan", new Color(0.9f, 0.4f, 0.6f) },
        { "PanelFirst", new Color(0.8f, 0.2f, 0.2f) }, { "PanelSecond", new Color(0.2f, 0.3f, 0.9f) },
        { "ClosePanel", Color.gray },
    };

    Material material;

    // The page of the start-up scene, opened; false when the scene has none.
    public static bool OpenPage()
    {
        GameObject page = GameObject.Find(GameNames.ShowcasePage);
        ShowcaseLooks looks = page != null ? page.GetComponent<ShowcaseLooks>() : null;
        if (looks == null)
        {
            Debug.LogError("showcase: no page " + GameNames.ShowcasePage + " to open");
            return false;
        }
        looks.Open();
        return true;
    }

    public void Open()
    {
        Transform root = transform.Find(GameNames.ShowcaseRoot);
        if (root == null)
        {
            Debug.LogError("showcase: the page has no " + GameNames.ShowcaseRoot);
            return;
        }
        if (material == null)
        {
            var white = new Texture2D(2, 2);
            for (int i = 0; i < 4; ++i)
                white.SetPixel(i % 2, i / 2, Color.white);
            white.Apply();
            material = new Material(Shader.Find(TextureDownloader.FallbackShader));
            material.mainTexture = white;
        }
        foreach (UITextureWidget quad in root.GetComponentsInChildren<UITextureWidget>(true))
        {
            quad.material = material;
            Color colour;
            if (Colours.TryGetValue(quad.name, out colour))
                quad.color = colour;
        }
        root.gameObject.SetActive(true);
    }
}
