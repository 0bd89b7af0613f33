using KestoEngine;

// A plane of 10 x 10 units whose mesh and material are made when it wakes (the data holds
// neither), as GeneratedCube makes its cube: lying in x and z facing up, or standing in x and y
// facing the camera; white vertex colours, uv over the whole plane, the given shader, colour and
// texture. Clones make their own.
public class GeneratedPlane : MonoBehaviour
{
    public const float Size = 10f;

    public Shader shader;
    public Color color = Color.white;
    public Texture texture;
    public bool standing;

    static Mesh s_Lying;
    static Mesh s_Standing;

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
            Debug.LogError("GeneratedPlane: " + name + " needs a shader");
            return;
        }
        if (standing)
            filter.sharedMesh = s_Standing != null ? s_Standing : (s_Standing = MakeMesh(true));
        else
            filter.sharedMesh = s_Lying != null ? s_Lying : (s_Lying = MakeMesh(false));
        var material = new Material(shader);
        material.name = name;
        material.color = color;
        if (texture != null)
            material.mainTexture = texture;
        meshRenderer.sharedMaterial = material;
    }

    public static Mesh MakeMesh(bool standing)
    {
        float h = Size / 2f;
        var vertices = new Vector3[4];
        for (int i = 0; i < 4; ++i)
        {
            float x = i == 1 || i == 2 ? h : -h;
            float other = i >= 2 ? h : -h;
            vertices[i] = standing ? new Vector3(x, other, 0f) : new Vector3(x, 0f, other);
        }
        var mesh = new Mesh();
        mesh.name = standing ? "GeneratedStandingPlane" : "GeneratedPlane";
        mesh.vertices = vertices;
        mesh.uv = new[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        mesh.colors = new[] { Color.white, Color.white, Color.white, Color.white };
        mesh.triangles = new[] { 0, 2, 1, 0, 3, 2 };
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        return mesh;
    }
}
