using KestoEngine;
// Three scenes of the same three crates, 3, 14 and 40 units away: a harbour in linear fog with a
// warm ambient light, a deep sea in dense fog under a sky of its own, and a plain scene the
// content leaves alone (no fog, the default ambient).
public static class FogContent
{
    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Fog Game";

        content.Scene("Harbour");
        Color mist = new Color(0.75f, 0.8f, 0.85f, 1f);
        RenderSettings.fog = true;
        RenderSettings.fogMode = FogMode.Linear;
        RenderSettings.fogColor = mist;
        RenderSettings.fogStartDistance = 5f;
        RenderSettings.fogEndDistance = 30f;
        RenderSettings.ambientLight = new Color(0.6f, 0.35f, 0.2f, 1f);
        Crates(mist, CameraClearFlags.SolidColor);

        content.Scene("Deep");
        RenderSettings.fog = true;
        RenderSettings.fogMode = FogMode.ExponentialSquared;
        RenderSettings.fogColor = new Color(0.05f, 0.15f, 0.35f, 1f);
        RenderSettings.fogDensity = 0.08f;
        // The sky is the render settings' own: no object of the scene refers to its material.
        Material sky = new Material(content.Shader("Sky.shader"));
        sky.color = new Color(0.1f, 0.3f, 0.6f, 1f);
        RenderSettings.skybox = sky;
        Crates(Color.black, CameraClearFlags.Skybox);

        content.Scene("Plain");
        Crates(new Color(0.3f, 0.3f, 0.3f, 1f), CameraClearFlags.SolidColor);
    }

    static void Crates(Color background, CameraClearFlags clear)
    {
        GameObject eye = new GameObject("Main Camera");
        Camera camera = eye.AddComponent<Camera>();
        camera.clearFlags = clear;
        camera.backgroundColor = background;
        camera.farClipPlane = 100f;
        eye.transform.position = new Vector3(0f, 1f, -4f);
        Light sun = new GameObject("Sun").AddComponent<Light>();
        sun.type = LightType.Directional;
        sun.intensity = 0.5f;
        sun.transform.rotation = Quaternion.Euler(30f, 60f, 0f);
        Vector3[] places = { new Vector3(-0.8f, 1f, -1f), new Vector3(0.4f, 1f, 10f), new Vector3(4f, 1f, 36f) };
        foreach (Vector3 place in places)
        {
            GameObject crate = GameObject.CreatePrimitive(PrimitiveType.Cube);
            crate.name = "Crate at " + place.z;
            crate.transform.position = place;
        }
        new GameObject("Scene Picker").AddComponent<ScenePicker>();
    }
}
