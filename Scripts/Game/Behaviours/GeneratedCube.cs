using KestoEngine;

// A unit cube whose mesh and material are made when it wakes (the data holds neither): flat
// colour through the given shader. Clones make their own.
public class GeneratedCube : MonoBehaviour
{
    public Shader shader;
    public Color color = Color.white;

    static Mesh s_Mesh;

    void Awake()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter == null)
            filter = gameObject.AddComponent<MeshFilter>();
        MeshRenderer meshRenderer = GetComponent<MeshRenderer>();
        if (meshRenderer == null)
            meshRenderer = gameObject.AddComponent<MeshRenderer>();
        if (shader == null)
        {
            Debug.LogError("GeneratedCube: " + name + " needs a shader");
            return;
        }
        if (s_Mesh == null)
            s_Mesh = MakeMesh();
        filter.sharedMesh = s_Mesh;
        var material = new Material(shader);
        material.name = name;
        material.color = color;
        meshRenderer.sharedMaterial = material;
    }

    // Four corners a face, counter-clockwise seen from outside.
    public static Mesh MakeMesh()
    {
        Vector3[] normals = { Vector3.right, Vector3.left, Vector3.up, Vector3.down, Vector3.forward, Vector3.back };
        var vertices = new Vector3[24];
        var triangles = new int[36];
        for (int f = 0; f < 6; ++f)
        {
            Vector3 n = normals[f];
            Vector3 u = f < 4 ? Vector3.forward : Vector3.up;
            if (f >= 2 && f < 4)
                u = Vector3.right;
            Vector3 v = Vector3.Cross(n, u);
            Vector3 c = n * 0.5f;
            vertices[f * 4 + 0] = c - u * 0.5f - v * 0.5f;
            vertices[f * 4 + 1] = c + u * 0.5f - v * 0.5f;
            vertices[f * 4 + 2] = c + u * 0.5f + v * 0.5f;
            vertices[f * 4 + 3] = c - u * 0.5f + v * 0.5f;
            int[] quad = { 0, 1, 2, 0, 2, 3 };
            for (int i = 0; i < 6; ++i)
                triangles[f * 6 + i] = f * 4 + quad[i];
        }
        var mesh = new Mesh();
        mesh.name = "GeneratedCube";
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        // Flat faces: a shader that shades by the normal sees each face in one tone.
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        return mesh;
    }
}
