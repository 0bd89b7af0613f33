using System.Globalization;
using KestoEngine;

// More of the UI sample's tweens, on objects of their own below the middle row of the frame, at 50 frames
// a second: a linear value tween from 0 to 10 over 0.1 s whose step handler logs each value; a punch
// of a pink cube's place by (0, 0.5, 0) and a shake of a white cube's size by 0.3 on every axis,
// both over 0.1 s and back at rest at their ends; a linear path move of a green cube around the
// closed path (2, -1.1, 0), (3, -1.6, 0), (2.5, -0.5, 0), (2, -1.1, 0) at a pace of 50 units a second,
// which lasts the measured length of its control points over the pace; and a one-shot sound at
// pitch 2 of a 0.2 s clip made here, which lasts 0.1 s. Each frame up to the twelfth logs where
// they are. In the main camera's view (83.14 pixels a unit about (320, 480)) the cubes, half a
// unit across, rest around (112, 571), (320, 571) and (486, 571).
public class SampleTweenFamilies : MonoBehaviour
{
    public static readonly Vector3 KickRest = new Vector3(-2.5f, -1.1f, 0f);
    public static readonly Vector3 JitterRest = new Vector3(0f, -1.1f, 0f);
    public static readonly Vector3[] Loop = {
        new Vector3(2f, -1.1f, 0f), new Vector3(3f, -1.6f, 0f), new Vector3(2.5f, -0.5f, 0f), new Vector3(2f, -1.1f, 0f) };
    public const float Pace = 50f;
    public const float ClipSeconds = 0.2f;
    const int kClipRate = 8000;

    GameObject mKicked;
    GameObject mJittered;
    GameObject mTraveller;
    GameObject mStab;
    int mFrame;

    void Start()
    {
        Time.captureFramerate = 50;
        mKicked = MakeCube("Sample Kick Cube", new Color(0.9f, 0.3f, 0.6f, 1f), KickRest);
        mJittered = MakeCube("Sample Jitter Cube", Color.white, JitterRest);
        mTraveller = MakeCube("Sample Path Cube", new Color(0.6f, 0.9f, 0.2f, 1f), Loop[0]);

        MotionTween.NumericTween(gameObject, MotionTween.MakeArgs("startvalue", 0f, "toward", 10f, "duration", 0.1f,
            "easing", "linear", "stepmessage", "OnValue", "donemessage", "OnValueDone"));
        MotionTween.KickPlace(mKicked, new Vector3(0f, 0.5f, 0f), 0.1f);
        MotionTween.JitterSize(mJittered, new Vector3(0.3f, 0.3f, 0.3f), 0.1f);
        MotionTween.TravelToward(mTraveller, MotionTween.MakeArgs("waypoints", Loop, "pace", Pace, "easing", "linear",
            "donemessage", "OnPathDone", "donemessagehost", gameObject));

        GameObject stab = mStab = new GameObject("Sample Tween Stab");
        AudioClip clip = AudioClip.Create("Sample Tween Stab Clip", (int)(ClipSeconds * kClipRate), 1, kClipRate, false, false);
        var tone = new float[clip.samples];
        for (int i = 0; i < tone.Length; ++i)
            tone[i] = 0.1f * Mathf.Sin(i * 0.3f);
        clip.SetData(tone, 0);
        MotionTween.OneShotSound(stab, MotionTween.MakeArgs("soundclip", clip, "pitchlevel", 2f, "donemessage", "OnStabDone",
            "donemessagehost", gameObject));
    }

    void LateUpdate()
    {
        if (++mFrame > 12)
            return;
        MotionTween path = mTraveller.GetComponent<MotionTween>();
        // The one-shot adds its silent source as it begins.
        AudioSource speaker = mStab.GetComponent<AudioSource>();
        Debug.Log("tween family frame=" + mFrame + " kick=" + Format(mKicked.transform.position)
            + " jitter=" + Format(mJittered.transform.localScale) + " path=" + Format(mTraveller.transform.position)
            + (path != null ? " pathduration=" + Format(path.duration) : "")
            + (speaker != null ? " stab=" + Format(speaker.pitch) + "," + (speaker.playOnAwake ? "awake" : "silent") : "")
            + " ");
    }

    void OnValue(object value)
    {
        Debug.Log("tween value=" + Format((float)value) + " frame=" + (mFrame + 1));
    }

    void OnValueDone()
    {
        Debug.Log("tween value done frame=" + (mFrame + 1));
    }

    void OnPathDone()
    {
        Debug.Log("tween path done=" + Format(mTraveller.transform.position) + " frame=" + (mFrame + 1));
    }

    void OnStabDone()
    {
        Debug.Log("tween stab done frame=" + (mFrame + 1));
    }

    static string Format(Vector3 v)
    {
        return Format(v.x) + "," + Format(v.y) + "," + Format(v.z);
    }

    static string Format(float value)
    {
        return value.ToString("0.0000", CultureInfo.InvariantCulture);
    }

    // A cube half a unit across in one vertex colour, drawn by the main camera.
    static GameObject MakeCube(string name, Color color, Vector3 position)
    {
        const float h = 0.25f;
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
