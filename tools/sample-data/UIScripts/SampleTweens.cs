using System.Collections;
using System.Globalization;
using KestoEngine;

// The UI sample's tweens, launched in Start through the tween API at 50 frames a second: a linear
// move of a cube of its own from (-1.5, -2, 0) to (1.5, -2, 0) over 0.1 s that reports its arrival
// here, a linear relative scale of the same cube from 0.5 to 1 and a linear tint of it from
// (1, 0.6, 0.2) to (0.4, 0.8, 1), both over 0.1 s, and a linear move of a kinematic box from
// (-1.5, -3.5, 0) to (0, -3.5, 0) over 0.1 s, in fixed steps through its rigidbody. The cube's
// tweens are frozen in frame 2 and thawed in frame 4, so they hold in frames 3 and 4. A camera fade
// is raised to alpha 0.6 at once and fades back to 0 over 0.1 s. Each frame up to the twelfth logs
// where they are; all settle before frame 10. In the main camera's view (ten units ahead, 83.14
// pixels a unit) the cube ends around (445, 646) in (0.4, 0.8, 1), the box around (320, 771) in
// (0.2, 0.8, 0.4).
public class SampleTweens : MonoBehaviour
{
    public static readonly Vector3 CubeStart = new Vector3(-1.5f, -2f, 0f);
    public static readonly Vector3 CubeEnd = new Vector3(1.5f, -2f, 0f);
    public static readonly Vector3 BoxStart = new Vector3(-1.5f, -3.5f, 0f);
    public static readonly Vector3 BoxEnd = new Vector3(0f, -3.5f, 0f);
    public static readonly Color CubeColor = new Color(1f, 0.6f, 0.2f, 1f);
    public static readonly Color CubeTint = new Color(0.4f, 0.8f, 1f, 1f);

    GameObject mCube;
    GameObject mBox;
    GUITexture mFade;
    int mFrame;

    void Start()
    {
        Time.captureFramerate = 50;
        mCube = MakeCube("Sample Tween Cube", Color.white, CubeStart);
        var tinted = new Material(Shader.Find("Sample/Unlit Color"));
        tinted.color = CubeColor;
        mCube.renderer.sharedMaterial = tinted;
        mCube.transform.localScale = new Vector3(0.5f, 0.5f, 0.5f);
        mBox = MakeCube("Sample Tween Box", new Color(0.2f, 0.8f, 0.4f, 1f), BoxStart);
        mBox.AddComponent<BoxCollider>();
        mBox.AddComponent<Rigidbody>().isKinematic = true;

        MotionTween.TravelToward(mCube, MotionTween.MakeArgs("place", CubeEnd, "duration", 0.1f, "easing", "linear",
            "donemessage", "OnCubeArrived", "donemessagehost", gameObject, "donemessagearg", "cube"));
        MotionTween.LaunchScaleTween(mCube, MotionTween.MakeArgs("extent", new Vector3(2f, 2f, 2f), "duration", 0.1f, "easing", "linear"));
        MotionTween.TintToward(mCube, CubeTint, 0.1f);
        MotionTween.TravelToward(mBox, MotionTween.MakeArgs("place", BoxEnd, "duration", 0.1f, "easing", "linear",
            "donemessage", "OnCubeArrived", "donemessagehost", gameObject, "donemessagearg", "box"));

        GameObject fade = MotionTween.CreateCameraFade();
        mFade = fade != null ? fade.guiTexture : null;
        MotionTween.FadeCameraFrom(0.6f, 0.1f);
    }

    void LateUpdate()
    {
        if (++mFrame > 12)
            return;
        if (mFrame == 2)
            MotionTween.Freeze(mCube);
        else if (mFrame == 4)
            MotionTween.Thaw(mCube);
        Debug.Log("tween frame=" + mFrame + " cube=" + Format(mCube.transform.position) + " scale=" + Format(mCube.transform.localScale.x)
            + " color=" + Format(mCube.renderer.material.color) + " fade=" + (mFade != null ? Format(mFade.color.a) : "none")
            + " count=" + MotionTween.CountRunning(mCube) + " box=" + Format(mBox.transform.position)
            + " running=" + MotionTween.CountRunning() + " ");
    }

    void OnCubeArrived(object which)
    {
        GameObject moved = (string)which == "box" ? mBox : mCube;
        Debug.Log("tween done " + which + "=" + Format(moved.transform.position) + " frame=" + (mFrame + 1));
    }

    static string Format(Color c)
    {
        return Format(c.r) + "," + Format(c.g) + "," + Format(c.b) + "," + Format(c.a);
    }

    static string Format(Vector3 v)
    {
        return Format(v.x) + "," + Format(v.y) + "," + Format(v.z);
    }

    static string Format(float value)
    {
        return value.ToString("0.0000", CultureInfo.InvariantCulture);
    }

    // A cube one unit across in one vertex colour, drawn by the main camera.
    static GameObject MakeCube(string name, Color color, Vector3 position)
    {
        const float h = 0.5f;
        var mesh = new Mesh();
        mesh.vertices = new Vector3[] {
            new Vector3(-h, -h, -h), new Vector3(h, -h, -h), new Vector3(h, h, -h), new Vector3(-h, h, -h),
            new Vector3(-h, -h, h), new Vector3(h, -h, h), new Vector3(h, h, h), new Vector3(-h, h, h) };
        mesh.colors = new Color[] { color, color, color, color, color, color, color, color };
        mesh.uv = new Vector2[8];
        mesh.triangles = new int[] {
            0, 2, 1, 0, 3, 2,
            5, 6, 7, 5, 7, 4,
            4, 7, 3, 4, 3, 0,
            1, 2, 6, 1, 6, 5,
            3, 7, 6, 3, 6, 2,
            4, 0, 1, 4, 1, 5 };
        var cube = new GameObject(name);
        cube.AddComponent<MeshFilter>().sharedMesh = mesh;
        cube.AddComponent<MeshRenderer>().sharedMaterial = new Material(Shader.Find("Kesto UI/Vertex Color"));
        cube.transform.position = position;
        return cube;
    }
}
