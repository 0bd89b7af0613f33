using System.Globalization;
using KestoEngine;

// Drives the render texture, GL, graphics, settings, geometry and text-mesh declarations and logs
// what they answered: one "graphics" line a check. What it shows lies in empty parts of the frame:
// a green temporary texture on a GUI texture in the gap below the middle, the word "Hi" in the top
// left, a two-point line right of the middle and (from the probe on the main camera) a red GL
// triangle above the word.
public class SampleGraphicsBindings : MonoBehaviour
{
    // Kept while the GUI texture shows it.
    RenderTexture shown;

    static string F(float value)
    {
        return value.ToString("0.00", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        Debug.Log("graphics quality level: " + QualitySettings.GetQualityLevel() + " of " + QualitySettings.names.Length
            + " (" + QualitySettings.names[QualitySettings.GetQualityLevel()] + ")");
        Debug.Log("graphics fog: " + RenderSettings.fog + ", queued frames in -1..10: "
            + (QualitySettings.maxQueuedFrames >= -1 && QualitySettings.maxQueuedFrames <= 10));
        // The scene's own fog written back as it was read: the frame keeps its fogged cube.
        bool fog = RenderSettings.fog;
        FogMode fogMode = RenderSettings.fogMode;
        Color fogColor = RenderSettings.fogColor;
        float fogStart = RenderSettings.fogStartDistance, fogEnd = RenderSettings.fogEndDistance;
        float fogDensity = RenderSettings.fogDensity;
        RenderSettings.fog = fog;
        RenderSettings.fogMode = fogMode;
        RenderSettings.fogColor = fogColor;
        RenderSettings.fogStartDistance = fogStart;
        RenderSettings.fogEndDistance = fogEnd;
        RenderSettings.fogDensity = fogDensity;
        Debug.Log("graphics fog settings: " + RenderSettings.fog + ", " + RenderSettings.fogMode + ", colour "
            + F(RenderSettings.fogColor.r) + ", " + F(RenderSettings.fogColor.g) + ", " + F(RenderSettings.fogColor.b)
            + ", from " + F(RenderSettings.fogStartDistance) + " to " + F(RenderSettings.fogEndDistance)
            + ", density " + F(RenderSettings.fogDensity));

        RenderTexture temporary = RenderTexture.GetTemporary(64, 32, 16);
        Debug.Log("graphics temporary: " + temporary.width + "x" + temporary.height + ", depth " + temporary.depth
            + ", " + temporary.name);
        RenderTexture.ReleaseTemporary(temporary);
        RenderTexture again = RenderTexture.GetTemporary(64, 32, 16);
        Debug.Log("graphics temporary reused: " + (again == temporary));
        RenderTexture.ReleaseTemporary(again);

        var own = new RenderTexture(32, 32, 24);
        Debug.Log("graphics render texture: created " + own.Create() + ", power of two " + own.isPowerOfTwo
            + ", is created " + own.IsCreated());
        Object.DestroyImmediate(own);

        Plane[] planes = GeometryUtility.CalculateFrustumPlanes(Camera.main);
        Debug.Log("graphics frustum planes: " + planes.Length + ", origin box visible "
            + GeometryUtility.TestPlanesAABB(planes, new Bounds(Vector3.zero, Vector3.one))
            + ", box behind visible " + GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0, 0, -100), Vector3.one)));

        var block = new MaterialPropertyBlock();
        block.AddFloat("_Glow", 0.5f);
        block.Clear();

        // "Hi" in yellow in the empty top left, at the sample text's size, centred at (-1, 4.2, 0) ten
        // units ahead of the main camera: about column 237 and row 131 of the 640 x 960 frame.
        var holder = new GameObject("Sample Text Holder", typeof(MeshRenderer), typeof(TextMesh));
        TextMesh text = holder.GetComponent<TextMesh>();
        if (text.font == null)
            text.font = (Font)Resources.GetBuiltinResource(typeof(Font), "Arial.ttf");
        holder.GetComponent<MeshRenderer>().sharedMaterial = text.font.material;
        GameObject sampleText = GameObject.Find("Sample Text");
        if (sampleText != null)
            text.characterSize = sampleText.GetComponent<TextMesh>().characterSize;
        text.text = "Hi";
        text.anchor = TextAnchor.MiddleCenter;
        text.color = new Color(1, 1, 0, 1);
        holder.transform.position = new Vector3(-1.0f, 4.2f, 0);
        Debug.Log("graphics text mesh: " + text.text + ", anchor " + text.anchor + ", font " + (text.font != null)
            + ", material " + holder.GetComponent<MeshRenderer>().sharedMaterial.name);

        // A temporary texture cleared to green while active, on a GUI texture sized by its inset alone:
        // columns 280-343 and rows 590-653 of the frame, in the gap right of the lower left cube.
        shown = RenderTexture.GetTemporary(64, 64);
        RenderTexture.active = shown;
        GL.Clear(false, true, Color.green);
        RenderTexture.active = null;
        var panel = new GameObject("Sample Cleared Texture", typeof(GUITexture));
        panel.transform.position = Vector3.zero;
        panel.transform.localScale = Vector3.zero;
        GUITexture gui = panel.GetComponent<GUITexture>();
        gui.color = new Color(0.5f, 0.5f, 0.5f, 1);
        gui.pixelInset = new Rect(280, 306, 64, 64);
        gui.texture = shown;
        Debug.Log("graphics cleared texture: " + shown.width + "x" + shown.height + ", shown " + (gui.texture == shown));

        // From magenta to cyan across the empty band right of the middle, 0.2 wide, ten units ahead:
        // columns 362-528 of row 515.
        var lineObject = new GameObject("Sample Script Line", typeof(LineRenderer));
        LineRenderer line = lineObject.GetComponent<LineRenderer>();
        line.sharedMaterial = new Material(Shader.Find("Sample/Vertex Color"));
        line.useWorldSpace = true;
        line.SetVertexCount(2);
        line.SetPosition(0, new Vector3(0.5f, -0.42f, 0));
        line.SetPosition(1, new Vector3(2.5f, -0.42f, 0));
        line.SetWidth(0.2f, 0.2f);
        line.SetColors(new Color(1, 0, 1, 1), new Color(0, 1, 1, 1));
        Debug.Log("graphics line: 2 points, material " + line.sharedMaterial.shader.name);

        Camera.main.gameObject.AddComponent<SampleGraphicsProbe>();
    }

    // A render texture's pixels go with a lost GL context (the player's -recreatecontext): it
    // reports itself not created, and is cleared again before the frame draws it.
    void Update()
    {
        if (shown == null || shown.IsCreated())
            return;
        RenderTexture.active = shown;
        GL.Clear(false, true, Color.green);
        RenderTexture.active = null;
        Debug.Log("lost context: the cleared texture was cleared again");
    }
}

// On the main camera: draws a red triangle with GL after the camera rendered, every frame, and
// checks the GL matrix stack and the camera-sized temporary texture once, leaving the device's
// matrices as they were.
public class SampleGraphicsProbe : MonoBehaviour
{
    bool logged;
    Material flat;

    void OnPostRender()
    {
        DrawTriangle();
        if (logged)
            return;
        logged = true;
        Matrix4x4 before = GL.modelview;
        GL.PushMatrix();
        GL.LoadOrtho();
        bool identity = GL.modelview == Matrix4x4.identity;
        GL.MultMatrix(Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, Vector3.one));
        Vector4 moved = GL.modelview.GetColumn(3);
        GL.PopMatrix();
        Debug.Log("graphics GL ortho view identity: " + identity + ", moved to " + moved.x.ToString(CultureInfo.InvariantCulture)
            + ", " + moved.y.ToString(CultureInfo.InvariantCulture) + ", " + moved.z.ToString(CultureInfo.InvariantCulture)
            + ", restored " + (GL.modelview == before));
        Matrix4x4 projection = GetComponent<Camera>().projectionMatrix;
        Debug.Log("graphics GPU projection unchanged: " + (GL.GetGPUProjectionMatrix(projection, false) == projection)
            + ", into a texture " + (GL.GetGPUProjectionMatrix(projection, true) == projection));
        RenderTexture cameraSized = RenderTexture.GetTemporary(-1, -1);
        Debug.Log("graphics camera-sized temporary: " + cameraSized.width + "x" + cameraSized.height);
        RenderTexture.ReleaseTemporary(cameraSized);
    }

    // In pixels from the lower left of the main camera's 640 x 960 view: columns 235-305 and rows
    // 10-70 of the frame, above the word, unlit in the vertex colour.
    void DrawTriangle()
    {
        if (flat == null)
            flat = new Material(Shader.Find("Sample/Vertex Color"));
        GL.PushMatrix();
        GL.LoadPixelMatrix();
        flat.SetPass(0);
        GL.Begin(GL.TRIANGLES);
        GL.Color(Color.red);
        GL.Vertex3(235, 890, 0);
        GL.Vertex3(305, 890, 0);
        GL.Vertex3(270, 950, 0);
        GL.End();
        GL.PopMatrix();
    }
}
