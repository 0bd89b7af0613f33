using KestoEngine;

// Three scenes of one camera each, made one after the other: what a scene's lookups find while
// the content builds it (logged), and each scene's camera as its own scene left it. "Dir" also
// makes a prefab and a bundle, which left the scene: later scenes still find them.
public static class ScenesContent
{
    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Scenes Game";
        content.Settings.tags = new string[] { "Beacon" };

        content.Scene("Dir");
        Look("Dir, before its objects");
        Eye(new Color(0.8f, 0.2f, 0.1f, 1f));
        Beacon("Dir");
        GameObject coin = GameObject.CreatePrimitive(PrimitiveType.Sphere);
        coin.name = "Coin";
        content.Prefab("Prefabs/Coin", coin);
        GameObject lantern = new GameObject("Lantern");
        content.Bundle("lantern.bundle", lantern);
        Look("Dir");

        content.Scene("Sky");
        Look("Sky, before its objects");
        // Its camera set through the lookup, as a game's content may: it must be this scene's.
        Eye(Color.black);
        GameObject.Find("Main Camera").GetComponent<Camera>().backgroundColor = new Color(0.2f, 0.4f, 0.9f, 1f);
        Camera.main.orthographicSize = 3f;
        Beacon("Sky");
        Look("Sky");

        content.Scene("Plain");
        Look("Plain, before its objects");
        Eye(new Color(0.3f, 0.3f, 0.3f, 1f));
        Look("Plain");
    }

    static void Eye(Color background)
    {
        GameObject eye = new GameObject("Main Camera");
        eye.tag = "MainCamera";
        Camera camera = eye.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = background;
        camera.orthographic = true;
        eye.transform.position = new Vector3(0f, 0f, -10f);
        eye.AddComponent<SceneReport>();
    }

    static void Beacon(string scene)
    {
        GameObject beacon = new GameObject("Beacon");
        beacon.tag = "Beacon";
        beacon.AddComponent<Marker>().scene = scene;
    }

    // What the scene's lookups by name, tag and type reach now.
    static void Look(string when)
    {
        GameObject eye = GameObject.Find("Main Camera");
        GameObject tagged = GameObject.FindWithTag("MainCamera");
        Marker marker = (Marker)Object.FindObjectOfType(typeof(Marker));
        Debug.Log("scenes game, " + when + ": Find " + Describe(eye) + ", FindWithTag " + Describe(tagged)
            + ", Camera.main " + (Camera.main != null ? Describe(Camera.main.gameObject) : "none")
            + ", cameras " + Object.FindObjectsOfType(typeof(Camera)).Length
            + ", FindObjectOfType " + (marker != null ? marker.scene : "none")
            + ", beacons " + GameObject.FindGameObjectsWithTag("Beacon").Length
            + ", Coin " + (GameObject.Find("Coin") != null) + ", Lantern " + (GameObject.Find("Lantern") != null));
    }

    static string Describe(GameObject eye)
    {
        return eye != null ? eye.GetComponent<Camera>().backgroundColor.ToString() : "none";
    }
}
