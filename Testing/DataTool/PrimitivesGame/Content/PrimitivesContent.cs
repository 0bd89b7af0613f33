using KestoEngine;

// A camera, a directional light from the upper left front, a spot light and a stored primitive
// out of sight, and the script that makes the shapes.
public static class PrimitivesContent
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
        light.color = Color.white;
        light.intensity = 0.4f;
        lightObject.transform.rotation = Quaternion.Euler(30f, 60f, 0f);

        // A spot light behind the shapes, facing away from them: it draws nothing here, but takes
        // the built-in soft cookie as every spot light without one of its own does.
        GameObject spotObject = new GameObject("Spot");
        Light spot = spotObject.AddComponent<Light>();
        spot.type = LightType.Spot;
        spot.range = 5f;
        spotObject.transform.position = new Vector3(0f, 0f, 40f);

        // A primitive the content makes, stored with the scene (out of sight).
        GameObject stored = GameObject.CreatePrimitive(PrimitiveType.Cylinder);
        stored.name = "Stored Cylinder";
        stored.transform.position = new Vector3(100f, 0f, 0f);

        new GameObject("Shapes").AddComponent<Shapes>();
    }
}
