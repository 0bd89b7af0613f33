using System.Collections;
using System.Globalization;
using KestoEngine;

// The UI sample's tweens, launched in Start through MotionTween.Launch at 50 frames a second: a
// linear move of a cube of its own from (-1.5, -2, 0) to (1.5, -2, 0) over 0.1 s that reports
// its arrival here, a linear relative scale of the same cube from 0.5 to 1 over 0.1 s, and a
// linear move of a kinematic box from (-1.5, -3.5, 0) to (0, -3.5, 0) over 0.1 s, in fixed steps
// through its rigidbody. Each frame up to the twelfth logs where they are; all settle before
// frame 10. In the main camera's view (ten units ahead, 83.14 pixels a unit) the cube ends
// around (445, 646) in (1, 0.6, 0.2), the box around (320, 771) in (0.2, 0.8, 0.4).
public class SampleTweens : MonoBehaviour
{
    public static readonly Vector3 CubeStart = new Vector3(-1.5f, -2f, 0f);
    public static readonly Vector3 CubeEnd = new Vector3(1.5f, -2f, 0f);
    public static readonly Vector3 BoxStart = new Vector3(-1.5f, -3.5f, 0f);
    public static readonly Vector3 BoxEnd = new Vector3(0f, -3.5f, 0f);

    GameObject mCube;
    GameObject mBox;
    int mFrame;

    void Start()
    {
        Time.captureFramerate = 50;
        mCube = MakeCube("Sample Tween Cube", new Color(1f, 0.6f, 0.2f, 1f), CubeStart);
        mCube.transform.localScale = new Vector3(0.5f, 0.5f, 0.5f);
        mBox = MakeCube("Sample Tween Box", new Color(0.2f, 0.8f, 0.4f, 1f), BoxStart);
        mBox.AddComponent<BoxCollider>();
        mBox.AddComponent<Rigidbody>().isKinematic = true;

        MotionTween.Launch(mCube, Args("kind", "travel", "mode", "toward", "place", CubeEnd, "duration", 0.1f, "easing", "linear",
            "donemessage", "OnCubeArrived", "donemessagehost", gameObject, "donemessagearg", "cube"));
        MotionTween.Launch(mCube, Args("kind", "size", "mode", "relative", "extent", new Vector3(2f, 2f, 2f), "duration", 0.1f,
            "easing", "linear"));
        MotionTween.Launch(mBox, Args("kind", "travel", "mode", "toward", "place", BoxEnd, "duration", 0.1f, "easing", "linear",
            "donemessage", "OnCubeArrived", "donemessagehost", gameObject, "donemessagearg", "box"));
    }

    static Hashtable Args(params object[] items)
    {
        return MotionTween.CleanArgs(MotionTween.MakeArgs(items));
    }

    void LateUpdate()
    {
        if (++mFrame > 12)
            return;
        Debug.Log("tween frame=" + mFrame + " cube=" + Format(mCube.transform.position) + " scale=" + Format(mCube.transform.localScale.x)
            + " box=" + Format(mBox.transform.position) + " running=" + MotionTween.runningTweens.Count);
    }

    void OnCubeArrived(object which)
    {
        GameObject moved = (string)which == "box" ? mBox : mCube;
        Debug.Log("tween done " + which + "=" + Format(moved.transform.position) + " frame=" + (mFrame + 1));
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
