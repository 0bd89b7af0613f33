using KestoEngine;

// A material of each kind a game makes in its content, on quads facing an orthographic camera lit
// from behind it, in two columns of four (left, right from the top): "Diffuse" showing the
// right half of the quarters picture tinted yellow, "VertexLit" tinted blue, "Transparent/Diffuse"
// at half alpha, "Hidden/BlitCopy" showing the picture's top row, "Hidden/Internal-Clear" in its
// colour, a quad's own default material tinted red, a copy of the default material tinted green,
// and the game's own shader at full strength. Each is logged as the content reads it back, and so
// is Shader.Find of every built-in shader; a property "Diffuse" does not declare is set too (the
// builder warns that it is not saved).
// -option nullshader=1 passes the shader of a name no shader has to a new material.
public static class MaterialsContent
{
    public static void Build(ContentBuilder content)
    {
        content.Scene("Main");
        GameObject eye = new GameObject("Main Camera");
        eye.tag = "MainCamera";
        Camera camera = eye.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0.1f, 0.1f, 0.3f, 1f);
        camera.orthographic = true;
        camera.orthographicSize = 5f;
        eye.transform.position = new Vector3(0f, 0f, -10f);
        Light sun = new GameObject("Sun").AddComponent<Light>();
        sun.type = LightType.Directional;
        sun.intensity = 0.5f;

        TextureImport crisp = new TextureImport();
        crisp.filterMode = FilterMode.Point;
        crisp.wrapMode = TextureWrapMode.Clamp;
        Texture2D quarters = content.Texture("Images/quarters.png", crisp);

        Material diffuse = new Material(Shader.Find("Diffuse"));
        diffuse.name = "Diffuse Half";
        diffuse.mainTexture = quarters;
        diffuse.mainTextureScale = new Vector2(0.5f, 1f);
        diffuse.mainTextureOffset = new Vector2(0.5f, 0f);
        diffuse.color = new Color(1f, 1f, 0f, 1f);
        diffuse.SetFloat("_Glow", 1f);
        Quad("Diffuse Quad", -1.6f, 3.75f).sharedMaterial = diffuse;

        Material vertexLit = new Material(Shader.Find("VertexLit"));
        vertexLit.name = "VertexLit Blue";
        vertexLit.mainTexture = quarters;
        vertexLit.color = new Color(0.5f, 0.5f, 1f, 1f);
        Quad("VertexLit Quad", 1.6f, 3.75f).sharedMaterial = vertexLit;

        Material glass = new Material(Shader.Find("Transparent/Diffuse"));
        glass.name = "Glass";
        glass.mainTexture = quarters;
        glass.color = new Color(1f, 1f, 1f, 0.5f);
        Quad("Glass Quad", -1.6f, 1.25f).sharedMaterial = glass;

        Material blit = new Material(Shader.Find("Hidden/BlitCopy"));
        blit.name = "Blit Top Row";
        blit.mainTexture = quarters;
        blit.mainTextureScale = new Vector2(1f, 0.5f);
        blit.mainTextureOffset = new Vector2(0f, 0.5f);
        Quad("Blit Quad", 1.6f, 1.25f).sharedMaterial = blit;

        Material clear = new Material(Shader.Find("Hidden/Internal-Clear"));
        clear.name = "Clear Green";
        clear.color = new Color(0.2f, 0.8f, 0.4f, 1f);
        Quad("Clear Quad", -1.6f, -1.25f).sharedMaterial = clear;

        // The quad's own instance of the default material, and a copy of that default.
        MeshRenderer own = Quad("Own Quad", 1.6f, -1.25f);
        own.material.mainTexture = quarters;
        own.material.color = new Color(1f, 0.5f, 0.5f, 1f);
        MeshRenderer copied = Quad("Copy Quad", -1.6f, -3.75f);
        Material copy = new Material(copied.sharedMaterial);
        copy.name = "Diffuse Copy";
        copy.mainTexture = quarters;
        copy.color = new Color(0.5f, 1f, 0.5f, 1f);
        copied.sharedMaterial = copy;

        Material strength = new Material(content.Shader("Strength.shader"));
        strength.name = "Full Strength";
        strength.color = new Color(1f, 0.5f, 0f, 1f);
        strength.SetFloat("_Strength", 1f);
        Quad("Strength Quad", 1.6f, -3.75f).sharedMaterial = strength;

        foreach (string name in BuiltinShaders)
        {
            Shader found = Shader.Find(name);
            Debug.Log("materials, find " + name + ": " + (found != null ? found.name : "null"));
        }
        foreach (string name in MaterialReport.Quads)
            Debug.Log("materials, built: " + MaterialReport.Describe(GameObject.Find(name).GetComponent<Renderer>().sharedMaterial));
        new GameObject("Report").AddComponent<MaterialReport>();

        if (content.Option("nullshader") == "1")
            new Material(Shader.Find("Materials/No Such Shader"));
    }

    // Every built-in shader by its name.
    static readonly string[] BuiltinShaders = {
        "Diffuse", "Transparent/Diffuse", "VertexLit", "Hidden/BlitCopy", "Hidden/Internal-Clear", "Hidden/Kesto Font",
        "Hidden/Shadow-ScreenBlur", "Hidden/Shadow-ScreenBlurRotated", "Hidden/Camera-DepthTexture", "Hidden/Camera-DepthNormalTexture",
        "Hidden/Internal-PrePassLighting", "Hidden/Internal-PrePassCollectShadows", "Hidden/Internal-CombineDepthNormals",
        "Hidden/Internal-Flare", "Hidden/Internal-Halo", "Hidden/Internal-GUITexture", "Hidden/Internal-GUITextureBlit",
        "Hidden/Internal-GUITextureClip", "Hidden/Internal-GUITextureClipText",
    };

    static MeshRenderer Quad(string name, float x, float y)
    {
        GameObject quad = GameObject.CreatePrimitive(PrimitiveType.Quad);
        quad.name = name;
        Object.DestroyImmediate(quad.GetComponent<Collider>());
        quad.transform.position = new Vector3(x, y, 0f);
        quad.transform.localScale = new Vector3(2.2f, 2.2f, 1f);
        return quad.GetComponent<MeshRenderer>();
    }
}
