using KestoEngine;

// A sand-coloured ground seen straight down by an orthographic camera (eight units tall, 120
// pixels a unit), and a projector two units above it, looking down with a field of view of 90
// degrees, that multiplies a repeated 4 x 4 checker onto it: its shader names the projector's
// matrix inside its SetTexture block. Each texel covers a unit of the ground, the projection's
// lower left texel (0, 0) red, so that a turned or mirrored projection shows.
public static class ProjectorContent
{
    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Projector Game";
        if (content.Option("gles") == "1.1")
            content.Settings.targetGlesGraphics = 0;
        content.Scene("Main");

        GameObject eye = new GameObject("Main Camera");
        Camera camera = eye.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0.1f, 0.1f, 0.3f, 1f);
        camera.orthographic = true;
        camera.orthographicSize = 4f;
        eye.transform.position = new Vector3(0f, 10f, 0f);
        eye.transform.rotation = Quaternion.Euler(90f, 0f, 0f);

        GameObject ground = GameObject.CreatePrimitive(PrimitiveType.Plane);
        ground.name = "Ground";
        Material sand = new Material(content.Shader("Ground.shader"));
        sand.color = new Color(1f, 0.8f, 0.4f, 1f);
        ground.GetComponent<Renderer>().sharedMaterial = sand;

        Texture2D checker = new Texture2D(4, 4, TextureFormat.RGBA32, false);
        checker.name = "Checker";
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                checker.SetPixel(x, y, x + y == 0 ? Color.red : (x + y) % 2 == 0 ? Color.black : Color.white);
        checker.filterMode = FilterMode.Point;
        checker.wrapMode = TextureWrapMode.Repeat;
        checker.Apply();
        Material pattern = new Material(content.Shader("Checker.shader"));
        pattern.SetTexture("_ShadowTex", checker);

        GameObject lamp = new GameObject("Projector");
        lamp.transform.position = new Vector3(0f, 2f, 0f);
        lamp.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
        Projector projector = lamp.AddComponent<Projector>();
        projector.fieldOfView = 90f;
        projector.aspectRatio = 1f;
        projector.nearClipPlane = 0.5f;
        projector.farClipPlane = 10f;
        projector.material = pattern;
        lamp.AddComponent<ProjectorReport>();
    }
}
