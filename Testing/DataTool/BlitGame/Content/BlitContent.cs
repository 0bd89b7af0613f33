using KestoEngine;

// A camera, the blitting script, the quadrants picture it imports twice (bilinear and point
// filtered) and a material of a shader file of the content.
public static class BlitContent
{
    public static void Build(ContentBuilder content)
    {
        if (content.Option("gles") == "1.1")
            content.Settings.targetGlesGraphics = 0;
        content.Scene("Main");

        GameObject cameraObject = new GameObject("Main Camera");
        cameraObject.tag = "MainCamera";
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0.1f, 0.1f, 0.3f, 1f);
        cameraObject.transform.position = new Vector3(0f, 0f, -10f);

        Blits blits = new GameObject("Blits").AddComponent<Blits>();
        blits.picture = content.Texture("Images/quads.png");
        TextureImport point = new TextureImport();
        point.filterMode = FilterMode.Point;
        point.wrapMode = TextureWrapMode.Clamp;
        blits.crispPicture = content.Texture("Images/quads.png", point);
        blits.unlit = new Material(content.Shader("Unlit.shader"));
    }
}
