using KestoEngine;

// Builds a textured quad in Start through the mesh, texture, shader, material, mesh filter and
// renderer calls only, in the main camera's left column above its middle, and logs each frame
// the screen's size, the graphics device and the shaders stored under "sample/shaders". One
// "media" line a check.
public class SampleMediaBindings : MonoBehaviour
{
    void Start()
    {
        Time.captureFramerate = 50;

        var mesh = new Mesh();
        mesh.vertices = new Vector3[] {
            new Vector3(-3.6f, 1.05f, 0), new Vector3(-2.6f, 1.05f, 0), new Vector3(-3.6f, 1.75f, 0), new Vector3(-2.6f, 1.75f, 0) };
        mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
        mesh.triangles = new int[] { 0, 2, 1, 2, 3, 1 };

        // Two texels a row, bottom row first: red and blue below, yellow and cyan above.
        var texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        texture.filterMode = FilterMode.Point;
        texture.wrapMode = TextureWrapMode.Clamp;
        texture.SetPixels32(new Color32[] {
            new Color32(200, 40, 40, 255), new Color32(40, 40, 200, 255),
            new Color32(240, 220, 40, 255), new Color32(40, 200, 200, 255) });
        // Uploaded and let go of: its pixels live on the graphics device alone.
        texture.Apply(false, true);

        Shader shader = Shader.Find("Sample/Unlit Texture");
        var material = new Material(shader);
        material.SetTexture("_MainTex", texture);

        var quad = new GameObject("Sample Media Quad");
        quad.AddComponent<MeshRenderer>();
        var filter = quad.AddComponent<MeshFilter>();
        filter.sharedMesh = mesh;
        quad.renderer.sharedMaterial = material;

        Debug.Log("media quad: " + mesh.vertexCount + " vertices, " + mesh.triangles.Length + " indices, texture " + texture.width +
            "x" + texture.height + " " + texture.format + ", shader " + shader.name + ", renderer material " +
            (quad.renderer.sharedMaterial == material));
    }

    void Update()
    {
        Debug.Log("media frame: screen " + Screen.width + "x" + Screen.height + ", device " + SystemInfo.graphicsDeviceName +
            ", " + Resources.LoadAll("sample/shaders").Length + " shaders under sample/shaders");
    }
}
