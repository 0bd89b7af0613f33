using KestoEngine;

// Loads the built-in textures and the clear shader by name, logs what they hold and a few of
// their pixels, and shows them: the "Press Esc to exit" panel with its words, the words alone,
// the warning sign at twice its size, and a quad drawn with the clear shader's colour.
public class Builtins : MonoBehaviour
{
    Texture2D back, text, sign;

    static string A(Color c)
    {
        return c.a.ToString("0.00");
    }

    static string Rgba(Color c)
    {
        return c.r.ToString("0.00") + " " + c.g.ToString("0.00") + " " + c.b.ToString("0.00") + " " + c.a.ToString("0.00");
    }

    static Texture2D Load(string name)
    {
        Texture2D texture = Resources.GetBuiltinResource(typeof(Texture2D), name) as Texture2D;
        Debug.Log("builtins: " + name + " " +
            (texture != null ? texture.name + " " + texture.width + "x" + texture.height + " " + texture.format : "null"));
        return texture;
    }

    // The columns and rows (from the bottom) the texture's ink spans, and how many pixels are ink.
    static void LogInk(Texture2D texture)
    {
        Color32[] pixels = texture.GetPixels32();
        int left = texture.width, right = -1, bottom = texture.height, top = -1, count = 0;
        for (int y = 0; y < texture.height; ++y)
            for (int x = 0; x < texture.width; ++x)
            {
                Color32 p = pixels[y * texture.width + x];
                if (p.a < 128)
                    continue;
                ++count;
                if (p.r != 255 || p.g != 255 || p.b != 255)
                    Debug.Log("builtins: " + texture.name + " ink not white at " + x + " " + y);
                left = Mathf.Min(left, x); right = Mathf.Max(right, x);
                bottom = Mathf.Min(bottom, y); top = Mathf.Max(top, y);
            }
        Debug.Log("builtins: " + texture.name + " ink " + count + " pixels, columns " + left + "-" + right + " rows " + bottom + "-" + top);
    }

    void Start()
    {
        Shader clear = Resources.GetBuiltinResource(typeof(Shader), "Internal-Clear.shader") as Shader;
        Debug.Log("builtins: Internal-Clear.shader " + (clear != null ? clear.name + " supported " + clear.isSupported : "null"));
        Debug.Log("builtins: Hidden/Internal-Clear by name " + (Shader.Find("Hidden/Internal-Clear") == clear ? "the same" : "another"));
        back = Load("EscToExit_back.png");
        text = Load("EscToExit_text.png");
        sign = Load("WarningSign.psd");
        if (back == null || text == null || sign == null || clear == null)
            return;
        Debug.Log("builtins: back corner " + A(back.GetPixel(0, 0)) + " middle " + Rgba(back.GetPixel(back.width / 2, back.height / 2)) +
            " edge " + A(back.GetPixel(0, back.height / 2)));
        LogInk(text);
        int s = sign.width;
        Debug.Log("builtins: sign corner " + A(sign.GetPixel(0, s - 1)) + " yellow " + Rgba(sign.GetPixel(s / 2 - 6, s / 4)) +
            " mark " + Rgba(sign.GetPixel(s / 2, s / 2)) + " dot " + Rgba(sign.GetPixel(s / 2, (s * 22) / 100)));

        // A quad low on the screen, drawn with the clear shader's colour over whatever is there.
        GameObject quad = GameObject.CreatePrimitive(PrimitiveType.Quad);
        quad.name = "Cleared";
        Material material = new Material(clear);
        material.color = new Color(0.2f, 0.8f, 0.4f, 1f);
        quad.GetComponent<Renderer>().material = material;
        quad.transform.position = new Vector3(0f, -2.5f, 0f);
        quad.transform.localScale = new Vector3(3f, 2f, 1f);
    }

    void OnGUI()
    {
        if (back == null || text == null || sign == null)
            return;
        GUI.DrawTexture(new Rect(192f, 160f, back.width, back.height), back);
        GUI.DrawTexture(new Rect(192f, 160f, text.width, text.height), text);
        GUI.DrawTexture(new Rect(192f, 260f, text.width, text.height), text);
        GUI.DrawTexture(new Rect(288f, 360f, sign.width * 2, sign.height * 2), sign);
    }
}
