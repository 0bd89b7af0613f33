using KestoEngine;
// A table of lights seen from above, each scene drawn with "Diffuse", "VertexLit" and
// "Transparent/Diffuse" ("PointsDiffuse", "PointsVertexLit", "PointsTransparent", ...). But for
// the fogged scene, an
// orthographic camera 50 up looks down on twelve slots of a 40 x 60 view (16 pixels a unit): three
// columns at x = -11, 0 and 11, four rows at z = 22.5, 7.5, -7.5 and -22.5. Each case is a white
// 10 x 10 floor (a vertex every unit) with lights on a layer of its own that only they light, with
// no ambient light, so each pixel is what the case's lights give.
public static class LightsContent
{
    static Material s_Material;
    static int s_Layer;

    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Lights Game";
        if (content.Option("gles") == "1.1")
            content.Settings.targetGlesGraphics = 0;
        string[] shaders = { "Diffuse", "VertexLit", "Transparent/Diffuse" };
        foreach (string shader in shaders)
        {
            string suffix = shader == "Transparent/Diffuse" ? "Transparent" : shader;
            Begin(content, "Points" + suffix, shader);
            Points();
            Begin(content, "Spots" + suffix, shader);
            Spots();
            Begin(content, "Budget" + suffix, shader);
            Budget();
            Begin(content, "Tilts" + suffix, shader);
            Tilts();
            Begin(content, "Cookies" + suffix, shader);
            Cookies();
            Fogged(Begin(content, "Fogged" + suffix, shader));
        }
    }

    static Camera Begin(ContentBuilder content, string scene, string shader)
    {
        content.Scene(scene);
        RenderSettings.ambientLight = Color.black;
        GameObject eye = new GameObject("Main Camera");
        Camera camera = eye.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0.1f, 0.1f, 0.3f, 1f);
        camera.orthographic = true;
        camera.orthographicSize = 30f;
        camera.farClipPlane = 100f;
        // Half a pixel off the origin: each pixel's centre then lies on a unit's corner, where the
        // floors have their vertices, so that a per-vertex light is read where it is computed.
        eye.transform.position = new Vector3(-1f / 32f, 50f, 1f / 32f);
        eye.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
        s_Material = new Material(Shader.Find(shader));
        s_Material.name = scene + " Floor";
        s_Material.color = Color.white;
        s_Layer = 8;
        new GameObject("Lights Picker").AddComponent<LightsPicker>().shaderName = shader;
        return camera;
    }

    static Vector3 Slot(int column, int row)
    {
        return new Vector3(-11f + 11f * column, 0f, 22.5f - 15f * row);
    }

    // The next case's layer, lit only by the lights made until the next call.
    static int NextLayer()
    {
        return s_Layer++;
    }

    static GameObject Floor(string name, Vector3 centre, int layer, float size, Quaternion rotation)
    {
        GameObject floor = GameObject.CreatePrimitive(PrimitiveType.Plane);
        floor.name = name;
        floor.layer = layer;
        floor.transform.position = centre;
        floor.transform.rotation = rotation;
        floor.transform.localScale = new Vector3(size / 10f, 1f, size / 10f);
        floor.GetComponent<MeshRenderer>().sharedMaterial = s_Material;
        return floor;
    }

    // A case: a floor in the slot, on a layer of its own for the case's lights.
    static Vector3 Case(string floor, int column, int row, out int layer)
    {
        layer = NextLayer();
        Vector3 centre = Slot(column, row);
        Floor(floor, centre, layer, 10f, Quaternion.identity);
        return centre;
    }

    static Light MakeLight(string name, LightType type, Vector3 at, Quaternion rotation, float range, float intensity, int layer)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = at;
        holder.transform.rotation = rotation;
        Light light = holder.AddComponent<Light>();
        light.type = type;
        light.range = range;
        light.intensity = intensity;
        light.cullingMask = 1 << layer;
        return light;
    }

    static Light Point(string name, Vector3 at, float range, float intensity, int layer)
    {
        return MakeLight(name, LightType.Point, at, Quaternion.identity, range, intensity, layer);
    }

    // Point lights of several heights, ranges and colours; one not important, one pair, three beside
    // a directional light.
    static void Points()
    {
        int layer;
        Vector3 c = Case("Range 8", 0, 0, out layer);
        Point("Point 1 up, range 8", c + new Vector3(-4f, 1f, 0f), 8f, 0.25f, layer);

        c = Case("Range 3", 1, 0, out layer);
        Point("Point 0.5 up, range 3", c + new Vector3(-4f, 0.5f, 0f), 3f, 0.5f, layer);

        c = Case("Range 20", 2, 0, out layer);
        Point("Point 4 up, range 20", c + new Vector3(-4f, 4f, 0f), 20f, 0.5f, layer);

        c = Case("Not important", 0, 1, out layer);
        Point("Not important point", c + new Vector3(-4f, 1f, 0f), 8f, 0.25f, layer).renderMode = LightRenderMode.ForceVertex;

        c = Case("Coloured", 1, 1, out layer);
        Point("Orange point", c + new Vector3(-4f, 2f, 0f), 6f, 0.5f, layer).color = new Color(1f, 0.5f, 0.25f, 1f);

        c = Case("Pair", 2, 1, out layer);
        Point("Left of the pair", c + new Vector3(-3f, 1f, 0f), 4f, 0.5f, layer);
        Point("Right of the pair", c + new Vector3(3f, 1f, 0f), 4f, 0.5f, layer);

        // The usual mix: a directional light for the base pass and three points beside it.
        c = Case("Sun and points", 0, 2, out layer);
        MakeLight("Mixed sun", LightType.Directional, c + new Vector3(0f, 10f, 0f), Quaternion.Euler(90f, 0f, 0f), 10f, 0.1f, layer);
        for (int i = 0; i < 3; ++i)
            Point("Mixed point " + i, c + new Vector3(-3f + 3f * i, 1f, 0f), 3f, 0.5f, layer);
    }

    static Light Spot(string name, Vector3 at, Quaternion rotation, float angle, float range, float intensity, int layer)
    {
        Light light = MakeLight(name, LightType.Spot, at, rotation, range, intensity, layer);
        light.spotAngle = angle;
        return light;
    }

    // Spot lights straight down (two cone angles), slanted, and level with the floor.
    static void Spots()
    {
        Quaternion down = Quaternion.Euler(90f, 0f, 0f);
        int layer;
        Vector3 c = Case("Spot 30", 0, 0, out layer);
        Spot("Spot 10 up, 30 degrees", c + new Vector3(0f, 10f, 0f), down, 30f, 20f, 2f, layer);

        // Given the built-in soft cookie by name: the scene refers to the built-in one, no copy.
        c = Case("Spot 60", 1, 0, out layer);
        Spot("Spot 5 up, 60 degrees", c + new Vector3(0f, 5f, 0f), down, 60f, 12f, 1f, layer).cookie =
            (Texture2D)Resources.GetBuiltinResource(typeof(Texture2D), "Soft.psd");

        c = Case("Slanted spot", 2, 0, out layer);
        Spot("Spot slanted towards +x", c + new Vector3(-3f, 3f, 0f), Quaternion.Euler(45f, 90f, 0f), 40f, 12f, 1f, layer);

        c = Case("Level spot", 0, 1, out layer);
        Spot("Spot level with the floor, towards +x", c + new Vector3(-2f, 1f, 0f), Quaternion.Euler(0f, 90f, 0f), 90f, 8f, 1f, layer);
    }

    // Equal point lights 0.5 above one floor with a pixel-light budget of 2: two, four, eight;
    // then four of falling intensities.
    static void Budget()
    {
        int layer;
        Vector3 c = Case("Two lights", 0, 0, out layer);
        Point("Two: left", c + new Vector3(-2f, 0.5f, 0f), 2f, 0.5f, layer);
        Point("Two: right", c + new Vector3(2f, 0.5f, 0f), 2f, 0.5f, layer);

        c = Case("Four lights", 1, 0, out layer);
        for (int i = 0; i < 4; ++i)
            Point("Four: " + i, c + new Vector3(-3f + 2f * i, 0.5f, 0f), 2f, 0.5f, layer);

        c = Case("Eight lights", 2, 0, out layer);
        for (int i = 0; i < 8; ++i)
            Point("Eight: " + i, c + new Vector3(-3f + 2f * (i % 4), 0.5f, i < 4 ? -2f : 2f), 2f, 0.5f, layer);

        c = Case("Four falling", 0, 1, out layer);
        for (int i = 0; i < 4; ++i)
            Point("Falling: " + i, c + new Vector3(-3f + 2f * i, 0.5f, 0f), 2f, 0.5f - 0.1f * i, layer);
    }

    // Squares tilted by 0, 30, 45, 60 and 80 degrees under a light straight down: a row under a
    // not important directional light, a row under an automatic one.
    static void Tilts()
    {
        float[] tilts = { 0f, 30f, 45f, 60f, 80f };
        Quaternion down = Quaternion.Euler(90f, 0f, 0f);
        int notImportant = NextLayer();
        int automatic = NextLayer();
        for (int i = 0; i < tilts.Length; ++i)
        {
            Quaternion tilt = Quaternion.Euler(0f, 0f, tilts[i]);
            Floor("Not important, tilted " + tilts[i], new Vector3(-14f + 7f * i, 0f, 20f), notImportant, 4f, tilt);
            Floor("Automatic, tilted " + tilts[i], new Vector3(-14f + 7f * i, 0f, 5f), automatic, 4f, tilt);
        }
        MakeLight("Not important sun", LightType.Directional, new Vector3(0f, 10f, 0f), down, 10f, 0.25f, notImportant)
            .renderMode = LightRenderMode.ForceVertex;
        MakeLight("Automatic sun", LightType.Directional, new Vector3(0f, 10f, 0f), down, 10f, 0.25f, automatic);
    }

    static Texture2D Cookie(string name, int size, FilterMode filter, TextureWrapMode wrap, System.Func<int, int, bool> lit)
    {
        Texture2D cookie = new Texture2D(size, size, TextureFormat.ARGB32, false);
        cookie.name = name;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                cookie.SetPixel(x, y, lit(x, y) ? Color.white : new Color(1f, 1f, 1f, 0f));
        cookie.filterMode = filter;
        cookie.wrapMode = wrap;
        cookie.Apply();
        return cookie;
    }

    // Cookies: a spot's of two lit quarters (of a 40-degree cone), a point light's cube dark on -y
    // and +x, a directional light's checker of 5-unit cells (a directional cookie spans 10 units).
    static void Cookies()
    {
        Quaternion down = Quaternion.Euler(90f, 0f, 0f);
        int layer;
        Vector3 c = Case("Spot cookie", 0, 0, out layer);
        Light spot = Spot("Spot with quarters", c + new Vector3(0f, 10f, 0f), down, 40f, 20f, 2f, layer);
        // An empty border: clamped, a cookie's border is what the light gives outside its cone.
        spot.cookie = Cookie("Quarters", 16, FilterMode.Point, TextureWrapMode.Clamp,
            (x, y) => x > 0 && y > 0 && x < 15 && y < 15 && (x < 8) == (y < 8));

        c = Case("Cube cookie", 1, 0, out layer);
        Cubemap cube = new Cubemap(16, TextureFormat.ARGB32, false);
        cube.name = "Dark below and on +x";
        for (int face = 0; face < 6; ++face)
        {
            bool dark = face == (int)CubemapFace.NegativeY || face == (int)CubemapFace.PositiveX;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    cube.SetPixel((CubemapFace)face, x, y, dark ? new Color(1f, 1f, 1f, 0f) : Color.white);
        }
        cube.Apply();
        Point("Point with a cube", c + new Vector3(0f, 2f, 0f), 10f, 0.5f, layer).cookie = cube;

        c = Case("Directional cookie", 2, 0, out layer);
        Light sun = MakeLight("Sun with a checker", LightType.Directional, c + new Vector3(0f, 10f, 0f), down, 10f, 0.25f, layer);
        sun.cookie = Cookie("Checker", 2, FilterMode.Point, TextureWrapMode.Repeat, (x, y) => x == y);
    }

    // Linear grey fog from 0 to 60 units seen through a perspective camera 20 up: a directional
    // light and three points on one floor, each point's add pass adding no fog colour of its own.
    // Beyond it, a square of a mesh without normals.
    static void Fogged(Camera camera)
    {
        RenderSettings.fog = true;
        RenderSettings.fogMode = FogMode.Linear;
        RenderSettings.fogColor = new Color(0.5f, 0.5f, 0.5f, 1f);
        RenderSettings.fogStartDistance = 0f;
        RenderSettings.fogEndDistance = 60f;
        camera.orthographic = false;
        camera.fieldOfView = 50f;
        camera.transform.position = new Vector3(0f, 20f, 0f);
        int layer = NextLayer();
        Floor("Fogged floor", Vector3.zero, layer, 10f, Quaternion.identity);
        MakeLight("Fogged sun", LightType.Directional, new Vector3(0f, 10f, 0f), Quaternion.Euler(90f, 0f, 0f), 10f, 0.1f, layer);
        for (int i = 0; i < 3; ++i)
            Point("Fogged point " + i, new Vector3(-3f + 3f * i, 1f, 0f), 3f, 1f, layer);

        // Beyond the floor a square of a mesh without normals: no light, its fog alone.
        Mesh flat = new Mesh();
        flat.name = "Square without normals";
        flat.vertices = new Vector3[] { new Vector3(-1f, 0f, -1f), new Vector3(-1f, 0f, 1f), new Vector3(1f, 0f, 1f), new Vector3(1f, 0f, -1f) };
        flat.uv = new Vector2[] { Vector2.zero, Vector2.up, Vector2.one, Vector2.right };
        flat.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        GameObject square = new GameObject("Without normals");
        square.layer = NextLayer();
        square.transform.position = new Vector3(0f, 0f, 7f);
        square.AddComponent<MeshFilter>().sharedMesh = flat;
        square.AddComponent<MeshRenderer>().sharedMaterial = s_Material;
    }
}
