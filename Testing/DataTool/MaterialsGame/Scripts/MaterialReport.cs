using KestoEngine;

// Logs each quad's material as the player loaded it: its shader, texture, tiling, colour and,
// where the shader has it, its strength.
public class MaterialReport : MonoBehaviour
{
    public static readonly string[] Quads = {
        "Diffuse Quad", "VertexLit Quad", "Glass Quad", "Blit Quad", "Clear Quad", "Own Quad", "Copy Quad", "Strength Quad",
    };

    public static string Describe(Material m)
    {
        string text = m.name + " shader " + m.shader.name;
        if (m.HasProperty("_MainTex"))
            text += " texture " + (m.mainTexture != null ? m.mainTexture.name : "none") + " scale " + m.mainTextureScale + " offset " + m.mainTextureOffset;
        if (m.HasProperty("_Color"))
            text += " color " + m.color;
        if (m.HasProperty("_Strength"))
            text += " strength " + m.GetFloat("_Strength");
        return text;
    }

    void Start()
    {
        foreach (string name in Quads)
        {
            GameObject quad = GameObject.Find(name);
            Debug.Log("materials, loaded: " + (quad != null ? Describe(quad.GetComponent<Renderer>().sharedMaterial) : name + " is missing"));
        }
    }
}
