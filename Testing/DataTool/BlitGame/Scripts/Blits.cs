using KestoEngine;

// Blits a texture of four known quadrants into render textures outside the frame's rendering
// (Awake, Start, Update), reads each back with ReadPixels and logs the corners it read.
public class Blits : MonoBehaviour
{
    // Bottom left, bottom right, top left, top right.
    static readonly Color32[] kQuadrants = {
        new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255),
        new Color32(0, 0, 255, 255), new Color32(255, 255, 255, 255),
    };
    const string kOwnCopy = "Shader \"Own/Copy\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } " +
        "SubShader { Pass { ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine texture } } } }";

    public Texture2D picture;
    public Texture2D crispPicture;
    public Material unlit;
    Texture2D source;
    Material copy;
    int frame;

    static string P(Color32 c)
    {
        return c.r + " " + c.g + " " + c.b;
    }

    static Texture2D MakeSource(bool mipmaps)
    {
        Texture2D texture = new Texture2D(8, 8, TextureFormat.ARGB32, mipmaps);
        texture.filterMode = FilterMode.Point;
        texture.wrapMode = TextureWrapMode.Clamp;
        Color32[] pixels = new Color32[64];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pixels[y * 8 + x] = kQuadrants[(y / 4) * 2 + x / 4];
        texture.SetPixels32(pixels);
        texture.Apply();
        return texture;
    }

    // Reads the whole render texture back through RenderTexture.active and logs its corners.
    static void LogReadBack(string name, RenderTexture target, TextureFormat format)
    {
        RenderTexture.active = target;
        Texture2D read = new Texture2D(target.width, target.height, format, false);
        read.ReadPixels(new Rect(0, 0, target.width, target.height), 0, 0, false);
        RenderTexture.active = null;
        int w = target.width - 1, h = target.height - 1;
        Debug.Log("blits: " + name + ": " + P(read.GetPixel(0, 0)) + " | " + P(read.GetPixel(w, 0)) + " | " +
            P(read.GetPixel(0, h)) + " | " + P(read.GetPixel(w, h)));
    }

    static void LogReadBack(string name, RenderTexture target)
    {
        LogReadBack(name, target, TextureFormat.ARGB32);
    }

    void Awake()
    {
        RenderTexture target = new RenderTexture(16, 16, 0);
        Graphics.Blit(MakeSource(false), target);
        LogReadBack("in Awake", target);
    }

    void Start()
    {
        source = MakeSource(false);
        Shader shader = Shader.Find("Hidden/BlitCopy");
        copy = new Material(shader);
        Debug.Log("blits: Hidden/BlitCopy passes " + copy.passCount);

        RenderTexture plain = new RenderTexture(16, 16, 0);
        Graphics.Blit(source, plain);
        LogReadBack("default copy", plain);

        RenderTexture withCopy = new RenderTexture(16, 16, 0);
        Graphics.Blit(source, withCopy, copy);
        LogReadBack("BlitCopy material", withCopy);

        RenderTexture withDepth = new RenderTexture(32, 16, 16);
        Graphics.Blit(source, withDepth, copy, 0);
        LogReadBack("pass 0 with depth", withDepth);

        RenderTexture screen = new RenderTexture(Screen.width, Screen.height, 24);
        Graphics.Blit(source, screen, copy);
        LogReadBack("screen size", screen);

        RenderTexture small = new RenderTexture(8, 8, 0);
        Graphics.Blit(MakeSource(true), small);
        LogReadBack("mipmapped source", small);

        RenderTexture fromFile = new RenderTexture(4, 4, 0);
        Graphics.Blit(picture, fromFile);
        LogReadBack("imported picture", fromFile);
        RenderTexture fromCrisp = new RenderTexture(4, 4, 0);
        Graphics.Blit(crispPicture, fromCrisp, copy);
        LogReadBack("imported point-filtered picture", fromCrisp);

        RenderTexture temporary = RenderTexture.GetTemporary(16, 16);
        Graphics.Blit(source, temporary, copy);
        LogReadBack("temporary", temporary);
        RenderTexture.ReleaseTemporary(temporary);

        RenderTexture active = new RenderTexture(16, 16, 0);
        RenderTexture.active = active;
        Graphics.Blit(source, copy);
        LogReadBack("into the active texture", active);

        RenderTexture own = new RenderTexture(16, 16, 0);
        Graphics.Blit(source, own, new Material(kOwnCopy));
        LogReadBack("shader text", own);

        RenderTexture content = new RenderTexture(16, 16, 0);
        Graphics.Blit(source, content, unlit);
        LogReadBack("content shader " + unlit.shader.name, content);

        RenderTexture srgb = new RenderTexture(16, 16, 0, RenderTextureFormat.ARGB32, RenderTextureReadWrite.sRGB);
        Graphics.Blit(source, srgb);
        LogReadBack("sRGB", srgb);

        RenderTexture rgb = new RenderTexture(16, 16, 0);
        Graphics.Blit(source, rgb, copy);
        LogReadBack("into RGB24", rgb, TextureFormat.RGB24);

        // Anti-aliased: read straight, and sampled by a blit out of it (its resolve).
        RenderTexture multisampled = new RenderTexture(16, 16, 24);
        multisampled.antiAliasing = 4;
        Graphics.Blit(source, multisampled, copy);
        LogReadBack("anti-aliased", multisampled);
        RenderTexture resolved = new RenderTexture(16, 16, 0);
        Graphics.Blit(multisampled, resolved);
        LogReadBack("out of the anti-aliased", resolved);
    }

    void Update()
    {
        if (++frame != 2)
            return;
        RenderTexture target = new RenderTexture(16, 16, 0);
        Graphics.Blit(source, target, copy);
        LogReadBack("in Update", target);
    }
}
