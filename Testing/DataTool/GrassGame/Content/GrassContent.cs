using KestoEngine;
// A meadow of billboard grass, waving grass and stones, with trees around it: near ones drawn as
// meshes, far ones as billboards. The camera looks north from the south; -option view=west looks
// east from the west, a quarter turn about the meadow. -option details=0 leaves the details out;
// -option fog=1 fogs it, -option splats=5 splits its soil in five; -option gles=1.1 asks for the
// OpenGL ES 1.1 device.
public static class GrassContent
{
    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Grass Game";
        if (content.Option("gles") == "1.1")
            content.Settings.targetGlesGraphics = 0;
        content.Scene("Main");

        // 100 x 100 units, flat, of one soil-coloured splat.
        TerrainData data = new TerrainData();
        data.name = "Meadow";
        data.heightmapResolution = 33;
        data.size = new Vector3(100f, 4f, 100f);
        SplatPrototype soil = new SplatPrototype();
        soil.texture = Flat("Soil", new Color(0.32f, 0.24f, 0.16f, 1f));
        soil.tileSize = new Vector2(10f, 10f);
        data.splatPrototypes = new SplatPrototype[] { soil };

        // The details: 128 x 128 cells (0.78 units a side), in patches of 8 x 8 cells.
        data.SetDetailResolution(128, 8);
        if (content.Option("details") != "0")
        {
            // Billboards: quads the shader turns to face the camera.
            DetailPrototype wheat = Blades("Wheat Blade", DetailRenderMode.GrassBillboard, new Color(0.95f, 0.8f, 0.15f, 1f), 1.2f);
            // Waving grass: quads standing at random turns, their tops swaying.
            DetailPrototype grass = Blades("Grass Blade", DetailRenderMode.Grass, new Color(0.55f, 0.9f, 0.2f, 1f), 1.0f);
            // Stones: a mesh of a prefab, lit per vertex; a mesh detail takes its texture from
            // its material's _MainTex.
            GameObject stone = GameObject.CreatePrimitive(PrimitiveType.Cube);
            stone.name = "Stone";
            Material rock = new Material(Shader.Find("Diffuse"));
            rock.mainTexture = Flat("Rock", Color.white);
            stone.GetComponent<Renderer>().sharedMaterial = rock;
            content.Prefab("Details/Stone", stone);
            DetailPrototype stones = new DetailPrototype();
            stones.usePrototypeMesh = true;
            stones.prototype = stone;
            stones.renderMode = DetailRenderMode.VertexLit;
            stones.healthyColor = stones.dryColor = new Color(0.45f, 0.2f, 0.18f, 1f);
            stones.minWidth = 0.5f; stones.maxWidth = 0.8f;
            stones.minHeight = 0.5f; stones.maxHeight = 0.8f;
            data.detailPrototypes = new DetailPrototype[] { wheat, grass, stones };
            // Each layer's instances a cell, over its own square of the meadow.
            Plant(data, 0, 35f, 35f, 8f, 4);
            Plant(data, 1, 25.5f, 43.5f, 4f, 4);
            Plant(data, 2, 43.5f, 25.5f, 4f, 1);
        }

        // One kind of tree: a trunk of bark under a cone of leaves, each on the built-in tree
        // shader of its kind, whose billboard picture the far trees are shown by.
        Material bark = new Material(Shader.Find("Nature/Soft Occlusion Bark"));
        bark.color = new Color(0.3f, 0.2f, 0.12f, 1f);
        Material leaves = new Material(Shader.Find("Nature/Soft Occlusion Leaves"));
        leaves.color = new Color(0.1f, 0.3f, 0.14f, 1f);
        GameObject pine = new GameObject("Pine");
        pine.AddComponent<MeshFilter>().sharedMesh = Pine(1.5f, 6f, 8);
        pine.AddComponent<MeshRenderer>().sharedMaterials = new Material[] { bark, leaves };
        content.Prefab("Trees/Pine", pine);
        TreePrototype pines = new TreePrototype();
        pines.prefab = pine;
        data.treePrototypes = new TreePrototype[] { pines };
        // A forest north and east of the meadow, every 9 units give or take 3, and two trees at
        // its edge.
        System.Collections.Generic.List<TreeInstance> trees = new System.Collections.Generic.List<TreeInstance>();
        for (int z = 0; z < 11; ++z)
            for (int x = 0; x < 11; ++x)
                if (x >= 6 || z >= 6)
                    trees.Add(Tree(5f + 9f * x + 3f * ((x * 7 + z * 5) % 3), 5f + 9f * z + 3f * ((z * 7 + x * 5) % 3)));
        trees.Add(Tree(44f, 32f));
        trees.Add(Tree(32f, 44f));
        data.treeInstances = trees.ToArray();

        GameObject meadow = Terrain.CreateTerrainObject(data);
        meadow.name = "Meadow";
        Terrain terrain = meadow.GetComponent<Terrain>();
        // Trees within 28 units are meshes, beyond 32 billboards (between, meshes squashed flat).
        terrain.treeBillboardStart = 28f;
        terrain.treeCrossFadeWidth = 4f;

        bool west = content.Option("view") == "west";
        GameObject eye = new GameObject("Main Camera");
        eye.tag = "MainCamera";
        Camera camera = eye.AddComponent<Camera>();
        camera.backgroundColor = new Color(0.55f, 0.75f, 0.95f, 1f);
        camera.fieldOfView = 70f;
        eye.transform.position = west ? new Vector3(6f, 7f, 40f) : new Vector3(40f, 7f, 6f);
        eye.transform.LookAt(new Vector3(40f, 0f, 40f));
        // -option fog=1: the meadow in a linear fog the sky's colour, from 20 to 60 units away.
        if (content.Option("fog") == "1")
        {
            RenderSettings.fog = true;
            RenderSettings.fogMode = FogMode.Linear;
            RenderSettings.fogColor = camera.backgroundColor;
            RenderSettings.fogStartDistance = 20f;
            RenderSettings.fogEndDistance = 60f;
        }
        // -option splats=5: the soil five splats of a fifth each, the fifth drawn by the terrain's
        // second pass, added to the first.
        if (content.Option("splats") == "5")
        {
            data.splatPrototypes = new SplatPrototype[] { soil, soil, soil, soil, soil };
            float[,,] fifths = new float[data.alphamapResolution, data.alphamapResolution, 5];
            for (int z = 0; z < data.alphamapResolution; ++z)
                for (int x = 0; x < data.alphamapResolution; ++x)
                    for (int splat = 0; splat < 5; ++splat)
                        fifths[z, x, splat] = 0.2f;
            data.SetAlphamaps(0, 0, fifths);
        }
        Light sun = new GameObject("Sun").AddComponent<Light>();
        sun.type = LightType.Directional;
        sun.transform.rotation = Quaternion.Euler(50f, 45f, 0f);

        // Points the check reads the frame at.
        Mark("wheat", 39f, 0.8f, 39f);
        Mark("grass", 27.5f, 0.6f, 45.5f);
        Mark("stones", 45.5f, 0.2f, 27.5f);
        Mark("south tree", 44f, 2.5f, 32f);
        Mark("west tree", 32f, 2.5f, 44f);
        Mark("north forest tree", 41f, 2.5f, 68f);
        Mark("east forest tree", 68f, 2.5f, 41f);
    }

    static Texture2D Flat(string name, Color colour)
    {
        Texture2D texture = new Texture2D(8, 8);
        texture.name = name;
        Color[] pixels = new Color[64];
        for (int i = 0; i < 64; ++i)
            pixels[i] = colour;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    // Quads of blades in one colour, 0.8 to 1.2 units wide, from the given height to 0.4 more.
    static DetailPrototype Blades(string name, DetailRenderMode mode, Color colour, float height)
    {
        DetailPrototype blades = new DetailPrototype();
        blades.prototypeTexture = Blade(name);
        blades.renderMode = mode;
        blades.healthyColor = blades.dryColor = colour;
        blades.minWidth = 0.8f;
        blades.maxWidth = 1.2f;
        blades.minHeight = height;
        blades.maxHeight = height + 0.4f;
        return blades;
    }

    // Three white blades narrowing to their tips, clear around them: the detail's colour tints
    // them, and the clear pixels are cut.
    static Texture2D Blade(string name)
    {
        Texture2D texture = new Texture2D(32, 64);
        texture.name = name;
        Color[] pixels = new Color[32 * 64];
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
            {
                float half = 5f * (1f - y / 64f);
                bool blade = Mathf.Abs(x + 0.5f - 16f) < half || (y < 48 && (Mathf.Abs(x + 0.5f - 6f) < half || Mathf.Abs(x + 0.5f - 26f) < half));
                pixels[y * 32 + x] = blade ? Color.white : new Color(1f, 1f, 1f, 0f);
            }
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    // count instances in every cell of the square of side units from (x, z).
    static void Plant(TerrainData data, int layer, float x, float z, float side, int count)
    {
        float cell = data.size.x / data.detailResolution;
        int cells = (int)(side / cell);
        int[,] map = new int[cells, cells];
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
                map[i, j] = count;
        data.SetDetailLayer((int)(x / cell), (int)(z / cell), layer, map);
    }

    // A tree at (x, z) in world units, at its prototype's size and in its own colours.
    static TreeInstance Tree(float x, float z)
    {
        TreeInstance tree = new TreeInstance();
        tree.position = new Vector3(x / 100f, 0f, z / 100f);
        tree.widthScale = 1f;
        tree.heightScale = 1f;
        tree.color = Color.white;
        tree.lightmapColor = Color.white;
        tree.index = 0;
        return tree;
    }

    // A pine standing on its pivot, each face with its own normal: a square trunk (sub-mesh 0, the
    // bark's) to a fifth of its height, and a cone of leaves (sub-mesh 1) from a sixth up.
    static Mesh Pine(float radius, float height, int sides)
    {
        System.Collections.Generic.List<Vector3> vertices = new System.Collections.Generic.List<Vector3>();
        int[] trunk = new int[4 * 6];
        for (int i = 0; i < 4; ++i)
        {
            float a = i * 1.5707963f + 0.785398f, b = a + 1.5707963f, r = radius * 0.15f, top = height * 0.2f;
            Vector3 p = new Vector3(Mathf.Cos(a) * r, 0f, Mathf.Sin(a) * r), q = new Vector3(Mathf.Cos(b) * r, 0f, Mathf.Sin(b) * r);
            int v = vertices.Count;
            vertices.AddRange(new Vector3[] { p, p + Vector3.up * top, q + Vector3.up * top, q });
            int[] quad = { v, v + 1, v + 2, v, v + 2, v + 3 };
            quad.CopyTo(trunk, i * 6);
        }
        int[] crown = new int[sides * 3];
        for (int i = 0; i < sides; ++i)
        {
            float a = i * 6.2831853f / sides, b = (i + 1) * 6.2831853f / sides, y = height / 6f;
            int v = vertices.Count;
            vertices.Add(new Vector3(Mathf.Cos(a) * radius, y, Mathf.Sin(a) * radius));
            vertices.Add(new Vector3(0f, height, 0f));
            vertices.Add(new Vector3(Mathf.Cos(b) * radius, y, Mathf.Sin(b) * radius));
            crown[i * 3] = v;
            crown[i * 3 + 1] = v + 1;
            crown[i * 3 + 2] = v + 2;
        }
        Mesh mesh = new Mesh();
        mesh.name = "Pine";
        mesh.vertices = vertices.ToArray();
        mesh.subMeshCount = 2;
        mesh.SetTriangles(trunk, 0);
        mesh.SetTriangles(crown, 1);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        return mesh;
    }

    static void Mark(string name, float x, float y, float z)
    {
        GameObject mark = new GameObject(name);
        mark.transform.position = new Vector3(x, y, z);
        mark.AddComponent<ScreenMark>();
    }
}
