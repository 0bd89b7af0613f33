using KestoEngine;

// A camera, a directional light and a cube of the default "Diffuse" material on the left; with
// -option vertexlit=1 a second cube on the right, which its script gives the built-in "VertexLit".
public static class VertexLitContent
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

        GameObject lightObject = new GameObject("Sun");
        Light light = lightObject.AddComponent<Light>();
        light.type = LightType.Directional;
        light.intensity = 0.4f;
        lightObject.transform.rotation = Quaternion.Euler(30f, 60f, 0f);

        MakeCube("Diffuse Cube", -2f);
        if (content.Option("vertexlit") == "1")
            MakeCube("Vertex-Lit Cube", 2f).AddComponent<VertexLitCube>();
    }

    static GameObject MakeCube(string name, float x)
    {
        GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
        cube.name = name;
        cube.transform.position = new Vector3(x, 0f, 0f);
        cube.transform.rotation = Quaternion.Euler(20f, 30f, 0f);
        cube.transform.localScale = new Vector3(2f, 2f, 2f);
        return cube;
    }
}
