using System.Collections.Generic;
using KestoEngine;

// The viewer's models, one a creature of the table, made at build time from its picture's grid:
// each filled cell a block (an extruded pixel picture), coloured as in the picture. The top rows
// are the head and the rest the body, so the generated clips bob the head and squash the body.
public static class CreatureModels
{
    // Rows of the grid that make the head; the body is the rest.
    public const int HeadRows = 5;
    // A block's depth in cells.
    public const float Depth = 3f;
    // The foot's height below the model's origin.
    public const float Foot = -0.2f;
    // How far the body's top row reaches up under the head, in cells.
    public const float JoinOverlap = 0.25f;

    public static void Build(ContentBuilder content, Shader shader, int layer, float size)
    {
        var material = new Material(shader);
        material.name = "CreatureVoxels";
        material.color = Color.white;
        Dictionary<string, int> kinds = ScreenContent.ReadKinds(content);
        var ids = new List<string>(kinds.Keys);
        ids.Sort(string.CompareOrdinal);
        foreach (string id in ids)
            content.Prefab(CreatureViewerScreen.ModelPathPrefix + id, Model(id, new CreaturePictures(id, kinds[id]), material, layer, size));
    }

    static GameObject Model(string id, CreaturePictures look, Material material, int layer, float size)
    {
        var model = new GameObject(id);
        model.layer = layer;
        model.transform.localScale = new Vector3(size, size, size);
        float cell = 1f / CreaturePictures.GridSize;
        // The body stands from the model's foot up, on the viewer's platform; the head sits on it.
        Part(model, GeneratedClips.BodyName, look, HeadRows, CreaturePictures.GridSize, new Vector3(0f, Foot, 0f), material, layer);
        GeneratedClips clips = model.AddComponent<GeneratedClips>();
        clips.headHeight = Foot + (CreaturePictures.GridSize - HeadRows) * cell;
        Part(model, GeneratedClips.HeadName, look, 0, HeadRows, new Vector3(0f, clips.headHeight, 0f), material, layer);
        model.AddComponent<Animation>();
        return model;
    }

    static void Part(GameObject model, string name, CreaturePictures look, int firstRow, int endRow, Vector3 place, Material material, int layer)
    {
        var go = new GameObject(name);
        go.transform.parent = model.transform;
        go.layer = layer;
        go.transform.localPosition = place;
        go.transform.localScale = name == GeneratedClips.BodyName ? GeneratedClips.BodyScale : Vector3.one;
        go.transform.localRotation = Quaternion.identity;
        // The body's blocks are made deeper by its rest scale's inverse and reach a little into
        // the head: both parts' front faces then meet in one plane, with no gap between them.
        bool body = name == GeneratedClips.BodyName;
        go.AddComponent<MeshFilter>().sharedMesh = Blocks(look, firstRow, endRow, model.name + name,
            body ? 1f / GeneratedClips.BodyScale.z : 1f, body ? JoinOverlap : 0f);
        go.AddComponent<MeshRenderer>().sharedMaterial = material;
    }

    static bool Filled(CreaturePictures look, int gx, int gy, int firstRow, int endRow)
    {
        return gx >= 0 && gx < CreaturePictures.GridSize && gy >= firstRow && gy < endRow && look.Cell(gx, gy).a > 0f;
    }

    // The blocks of rows firstRow to endRow, the part's bottom at y 0, centred in x and z: the
    // faces toward the front and back always, a side only where no block meets it.
    static Mesh Blocks(CreaturePictures look, int firstRow, int endRow, string name, float depthScale, float topOverlap)
    {
        float c = 1f / CreaturePictures.GridSize, half = depthScale * Depth * c / 2f;
        var vertices = new List<Vector3>();
        var normals = new List<Vector3>();
        var colors = new List<Color>();
        var triangles = new List<int>();
        for (int gy = firstRow; gy < endRow; ++gy)
            for (int gx = 0; gx < CreaturePictures.GridSize; ++gx)
            {
                if (!Filled(look, gx, gy, firstRow, endRow))
                    continue;
                Color color = look.Cell(gx, gy);
                float x0 = (gx - CreaturePictures.GridSize / 2f) * c, x1 = x0 + c;
                float y0 = (endRow - 1 - gy) * c, y1 = y0 + c;
                // Only under a block of the head, which hides the overlap.
                if (gy == firstRow && firstRow > 0 && look.Cell(gx, gy - 1).a > 0f)
                    y1 += topOverlap * c;
                Quad(vertices, normals, colors, triangles, Vector3.back, color,
                    new Vector3(x0, y0, -half), new Vector3(x0, y1, -half), new Vector3(x1, y1, -half), new Vector3(x1, y0, -half));
                Quad(vertices, normals, colors, triangles, Vector3.forward, color,
                    new Vector3(x1, y0, half), new Vector3(x1, y1, half), new Vector3(x0, y1, half), new Vector3(x0, y0, half));
                if (!Filled(look, gx - 1, gy, firstRow, endRow))
                    Quad(vertices, normals, colors, triangles, Vector3.left, color,
                        new Vector3(x0, y0, half), new Vector3(x0, y1, half), new Vector3(x0, y1, -half), new Vector3(x0, y0, -half));
                if (!Filled(look, gx + 1, gy, firstRow, endRow))
                    Quad(vertices, normals, colors, triangles, Vector3.right, color,
                        new Vector3(x1, y0, -half), new Vector3(x1, y1, -half), new Vector3(x1, y1, half), new Vector3(x1, y0, half));
                if (!Filled(look, gx, gy - 1, firstRow, endRow))
                    Quad(vertices, normals, colors, triangles, Vector3.up, color,
                        new Vector3(x0, y1, -half), new Vector3(x0, y1, half), new Vector3(x1, y1, half), new Vector3(x1, y1, -half));
                if (!Filled(look, gx, gy + 1, firstRow, endRow))
                    Quad(vertices, normals, colors, triangles, Vector3.down, color,
                        new Vector3(x0, y0, half), new Vector3(x0, y0, -half), new Vector3(x1, y0, -half), new Vector3(x1, y0, half));
            }
        var mesh = new Mesh();
        mesh.name = name;
        mesh.vertices = vertices.ToArray();
        mesh.normals = normals.ToArray();
        mesh.colors = colors.ToArray();
        mesh.triangles = triangles.ToArray();
        mesh.RecalculateBounds();
        return mesh;
    }

    static void Quad(List<Vector3> vertices, List<Vector3> normals, List<Color> colors, List<int> triangles, Vector3 normal, Color color,
        Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        int first = vertices.Count;
        vertices.Add(a);
        vertices.Add(b);
        vertices.Add(c);
        vertices.Add(d);
        for (int i = 0; i < 4; ++i)
        {
            normals.Add(normal);
            colors.Add(color);
        }
        foreach (int i in new[] { 0, 1, 2, 0, 2, 3 })
            triangles.Add(first + i);
    }
}
