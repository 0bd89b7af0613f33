using KestoEngine;
// An island of a grey heightmap image, sand on its shore and grass up its hill, blended between,
// and a crate that a script keeps standing on the ground.
public static class TerrainContent
{
    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Terrain Game";
        content.Scene("Main");

        // 33 x 33 heights over 40 x 8 x 40 units, from the image's grey (read in the content, so
        // imported readable): pixel (x, z), z counted from the image's bottom row, the near edge.
        Texture2D image = content.Texture("Terrain/Heightmap.png", new TextureImport { readable = true });
        TerrainData data = new TerrainData();
        data.name = "Island";
        data.heightmapResolution = 33;
        data.size = new Vector3(40f, 8f, 40f);
        float[,] heights = new float[33, 33];
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                heights[z, x] = image.GetPixel(x, z).r;
        data.SetHeights(0, 0, heights);

        // Two splats of the default import, each repeating every 8 units.
        SplatPrototype sand = new SplatPrototype();
        sand.texture = content.Texture("Terrain/Sand.png");
        sand.tileSize = new Vector2(8f, 8f);
        SplatPrototype grass = new SplatPrototype();
        grass.texture = content.Texture("Terrain/Grass.png");
        grass.tileSize = new Vector2(8f, 8f);
        data.splatPrototypes = new SplatPrototype[] { sand, grass };
        // Their weights at 16 x 16 points, [z, x, splat]: sand on the left, grass on the right,
        // blended over the five columns between.
        data.alphamapResolution = 16;
        float[,,] weights = new float[16, 16, 2];
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
            {
                float g = Mathf.Clamp01((x - 5) / 5f);
                weights[z, x, 0] = 1f - g;
                weights[z, x, 1] = g;
            }
        data.SetAlphamaps(0, 0, weights);

        // The terrain object (a Terrain and its TerrainCollider), its corner at (-20, -2, 0).
        GameObject island = Terrain.CreateTerrainObject(data);
        island.name = "Island";
        island.transform.position = new Vector3(-20f, -2f, 0f);
        Terrain terrain = island.GetComponent<Terrain>();
        // Beyond this distance the terrain is drawn from its base map, one texture of the splats
        // blended; -option basemap=0 draws it all that way.
        if (content.Option("basemap") != null)
            terrain.baseMapDistance = float.Parse(content.Option("basemap"));

        GameObject eye = new GameObject("Main Camera");
        eye.AddComponent<Camera>().backgroundColor = new Color(0.2f, 0.4f, 0.8f, 1f);
        eye.transform.position = new Vector3(0f, 9f, -12f);
        eye.transform.LookAt(new Vector3(0f, 1f, 22f));
        Light sun = new GameObject("Sun").AddComponent<Light>();
        sun.type = LightType.Directional;
        sun.transform.rotation = Quaternion.Euler(50f, -30f, 0f);

        GameObject crate = GameObject.CreatePrimitive(PrimitiveType.Cube);
        crate.name = "Crate";
        crate.transform.position = new Vector3(7.5f, 0f, 25f);
        crate.transform.localScale = new Vector3(3f, 3f, 3f);
        Material wood = new Material(Shader.Find("Diffuse"));
        wood.color = new Color(0.8f, 0.5f, 0.25f, 1f);
        crate.GetComponent<Renderer>().sharedMaterial = wood;
        crate.AddComponent<StandOnTerrain>().terrain = terrain;
    }
}
