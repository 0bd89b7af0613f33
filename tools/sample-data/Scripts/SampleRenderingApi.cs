using KestoEngine;

// Builds three quads in Start through the texture, material, mesh, renderer, render-texture and
// camera calls, in the empty band right of the media quad (rows 334-385, columns 128-312 of the
// 640 x 960 frame, ten units ahead of the main camera), and logs what the settings, screen,
// cubemap, mesh and bone-weight calls answer: one "rendering" line a check.
//
// The first two quads are one mesh combined from two copies of a 0.6 x 0.6 quad, drawn with a
// 64 x 64 two-by-two checker tiled twice over each (four by four cells). The third shows what a
// disabled camera far to the side rendered into a 64 x 64 render texture: its clear colour
// around a quad of another colour covering the middle half, read back with ReadPixels.
public class SampleRenderingApi : MonoBehaviour
{
    static readonly Color kCellA = new Color(0.8f, 0.4f, 0.6f, 1);
    static readonly Color kCellB = new Color(0.2f, 0.4f, 0.2f, 1);
    static readonly Color kClear = new Color(0.6f, 0.2f, 0.8f, 1);
    static readonly Color kMiddle = new Color(1.0f, 0.6f, 0.0f, 1);
    // Far to the side of every other camera's view.
    static readonly Vector3 kOffStage = new Vector3(1000, 0, 0);

    void Start()
    {
        Texture2D checker = MakeChecker();
        var tiled = new Material(Shader.Find("Sample/Unlit Texture"));
        tiled.mainTexture = checker;
        tiled.mainTextureScale = new Vector2(2, 2);

        Mesh quad = Quad();
        var combine = new CombineInstance[2];
        combine[0].mesh = quad;
        combine[0].transform = Matrix4x4.TRS(new Vector3(-2.3f, 1.15f, 0), Quaternion.identity, Vector3.one);
        combine[1].mesh = quad;
        combine[1].transform = Matrix4x4.TRS(new Vector3(-1.5f, 1.15f, 0), Quaternion.identity, Vector3.one);
        var combined = new Mesh();
        combined.CombineMeshes(combine);
        Show("Sample Rendering Checkers", combined, tiled);
        Debug.Log("rendering checkers: texture " + checker.width + "x" + checker.height + " " + checker.format + " levels "
            + checker.mipmapCount + ", shader " + tiled.shader.name + ", scale " + tiled.mainTextureScale + ", mesh "
            + combined.vertexCount + " vertices in " + combined.subMeshCount + " sub-mesh");

        Camera offStage = MakeOffStageCamera();
        Texture2D copy = RenderAndCopy(offStage);
        var copied = new Material(Shader.Find("Sample/Unlit Texture"));
        copied.mainTexture = copy;
        Mesh third = Quad();
        third.vertices = Moved(third.vertices, new Vector3(-0.7f, 1.15f, 0));
        Show("Sample Rendering Copy", third, copied);
        Debug.Log("rendering copy: middle " + copy.GetPixel(32, 32) + ", corner " + copy.GetPixel(0, 0));

        int level = QualitySettings.GetQualityLevel();
        QualitySettings.SetQualityLevel(1);
        int switched = QualitySettings.GetQualityLevel();
        QualitySettings.SetQualityLevel(level);
        Debug.Log("rendering quality level after SetQualityLevel(1): " + switched + ", restored to " + QualitySettings.GetQualityLevel());

        Resolution current = Screen.currentResolution;
        Debug.Log("rendering current resolution: " + current.width + "x" + current.height + " at " + current.refreshRate + " Hz");

        var cube = new Cubemap(16, TextureFormat.ARGB32, false);
        bool rendered = offStage.RenderToCubemap(cube);
        // OpenGL ES 1.1 renders into no cube texture.
        Debug.Log("rendering RenderToCubemap: " + rendered + ", the face away from the quad "
            + (rendered ? cube.GetPixel(CubemapFace.NegativeZ, 8, 8).ToString() : "not rendered"));

        var second = new Vector2[combined.vertexCount];
        for (int i = 0; i < second.Length; ++i)
            second[i] = new Vector2(i * 0.125f, 1 - i * 0.125f);
        combined.secondaryUv = second;
        Vector2[] uv2 = combined.uv2;
        bool same = uv2.Length == second.Length;
        for (int i = 0; same && i < uv2.Length; ++i)
            same = uv2[i] == second[i];
        Debug.Log("rendering secondaryUv: " + combined.secondaryUv.Length + " read back through uv2 " + same);

        var weight = new BoneWeight();
        weight.weight2 = -0.0f;
        var near = new BoneWeight();
        near.weight0 = 1e-7f;
        Debug.Log("rendering bone weight hash with weight2 -0.0: " + weight.GetHashCode() + ", 1e-7 apart == " + (near == new BoneWeight())
            + ", Equals " + near.Equals(new BoneWeight()));
    }

    // Two by two cells of 32 texels, the lower left one kCellA; rows bottom first.
    static Texture2D MakeChecker()
    {
        var texture = new Texture2D(64, 64);
        var colors = new Color[64 * 64];
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                colors[y * 64 + x] = ((x / 32 + y / 32) % 2 == 0) ? kCellA : kCellB;
        texture.SetPixels(colors);
        texture.Apply();
        return texture;
    }

    // 0.6 x 0.6 from its lower left corner at the origin, facing the main camera.
    static Mesh Quad()
    {
        var mesh = new Mesh();
        mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(0.6f, 0, 0), new Vector3(0, 0.6f, 0), new Vector3(0.6f, 0.6f, 0) };
        mesh.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
        mesh.triangles = new[] { 0, 2, 1, 2, 3, 1 };
        return mesh;
    }

    static Vector3[] Moved(Vector3[] vertices, Vector3 by)
    {
        for (int i = 0; i < vertices.Length; ++i)
            vertices[i] += by;
        return vertices;
    }

    static void Show(string name, Mesh mesh, Material material)
    {
        var shown = new GameObject(name, typeof(MeshFilter), typeof(MeshRenderer));
        shown.GetComponent<MeshFilter>().sharedMesh = mesh;
        shown.renderer.sharedMaterial = material;
    }

    // Orthographic, two units high, five in front of a unit quad in kMiddle: the quad fills the
    // middle half of a square target.
    static Camera MakeOffStageCamera()
    {
        var middle = new Material(Shader.Find("Sample/Unlit Color"));
        middle.color = kMiddle;
        Mesh quad = Quad();
        quad.vertices = Moved(quad.vertices, new Vector3(-0.3f, -0.3f, 0));
        var target = new GameObject("Sample Rendering Off Stage Quad", typeof(MeshFilter), typeof(MeshRenderer));
        target.transform.position = kOffStage;
        target.transform.localScale = new Vector3(1 / 0.6f, 1 / 0.6f, 1);
        target.GetComponent<MeshFilter>().sharedMesh = quad;
        target.renderer.sharedMaterial = middle;

        var holder = new GameObject("Sample Rendering Camera", typeof(Camera));
        Camera camera = holder.GetComponent<Camera>();
        camera.enabled = false;
        camera.transform.position = kOffStage + new Vector3(0, 0, -5);
        camera.orthographic = true;
        camera.orthographicSize = 1;
        camera.nearClipPlane = 0.5f;
        camera.farClipPlane = 20;
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = kClear;
        return camera;
    }

    static Texture2D RenderAndCopy(Camera camera)
    {
        var target = new RenderTexture(64, 64, 16);
        camera.targetTexture = target;
        camera.Render();
        RenderTexture previous = RenderTexture.active;
        RenderTexture.active = target;
        var copy = new Texture2D(64, 64, TextureFormat.ARGB32, false);
        copy.ReadPixels(new Rect(0, 0, 64, 64), 0, 0);
        copy.Apply();
        RenderTexture.active = previous;
        camera.targetTexture = null;
        return copy;
    }
}
