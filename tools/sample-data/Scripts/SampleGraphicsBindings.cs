using System.Globalization;
using KestoEngine;

// Drives the render texture, GL, graphics, settings, geometry and text-mesh declarations without
// drawing anything in the frame, and logs what they answered: one "graphics" line a check.
public class SampleGraphicsBindings : MonoBehaviour
{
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

        // A text mesh without a renderer: nothing of it is drawn.
        var holder = new GameObject("Sample Text Holder", typeof(TextMesh));
        TextMesh text = holder.GetComponent<TextMesh>();
        text.text = "Kesto";
        text.anchor = TextAnchor.MiddleCenter;
        Debug.Log("graphics text mesh: " + text.text + ", anchor " + text.anchor + ", font " + (text.font != null));
        Object.DestroyImmediate(holder);

        Camera.main.gameObject.AddComponent<SampleGraphicsProbe>();
    }
}

// On the main camera: checks the GL matrix stack and the camera-sized temporary texture once,
// after the camera rendered, and leaves the device's matrices as they were.
public class SampleGraphicsProbe : MonoBehaviour
{
    bool logged;

    void OnPostRender()
    {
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
}
