using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The tween event sample, at 50 frames a second. A named path of three nodes; an inactive
// template holding a TravelToward event (played on start, 0.1 s, linear) that follows the path by
// its name, filled through its stored parameters; its copy, activated, loads them in its start and
// moves its cube to the path's end. A second template with the test panel's two events (the first
// a 1 s linear path given as nodes, the second a scale) is copied too, and a test panel points at
// that copy; the input session taps the panel's play and stop buttons of the first event, then
// those of the second. Each frame up to the sixtieth logs the cubes' places, the target's scale
// and the running names' event parts. In the camera's view (83.14 pixels a unit about (320, 480)) the copy's path ends at (-2, -3, 0), pixel
// (154, 729).
public class SampleTweenEvents : MonoBehaviour
{
    public const string PathName = "Sample Event Path";
    public static readonly Vector3[] PathNodes = { new Vector3(-2f, -0.5f, 0f), new Vector3(-1f, -1.5f, 0f), new Vector3(-2f, -3f, 0f) };
    public static readonly Vector3 TargetStart = new Vector3(1.5f, -0.5f, 0f);
    public static readonly Vector3[] TargetNodes = { new Vector3(1.5f, -0.5f, 0f), new Vector3(2.5f, -1.5f, 0f), new Vector3(1.5f, -3f, 0f) };

    GameObject mCopy;
    GameObject mTarget;
    int mFrame;

    void Start()
    {
        Time.captureFramerate = 50;
        var pathHolder = new GameObject("Sample Event Path Holder");
        pathHolder.SetActive(false);
        NamedTweenPath path = pathHolder.AddComponent<NamedTweenPath>();
        path.pathName = PathName;
        path.nodes = new List<Vector3>(PathNodes);
        pathHolder.SetActive(true);

        // The template is inactive before its event is added: it never starts itself.
        GameObject template = MakeCube("Sample Event Template", new Color(1f, 0.6f, 0.2f, 1f), new Vector3(-2f, 0f, 0f));
        template.SetActive(false);
        MotionTweenEvent moving = template.AddComponent<MotionTweenEvent>();
        moving.eventName = "Sample Move";
        moving.tweenType = MotionTweenEvent.TweenType.TravelToward;
        moving.playOnStart = true;
        moving.Parameters = new Dictionary<string, object> {
            { "waypoints", PathName.ToUpperInvariant() }, { "duration", 0.1f }, { "easing", MotionTween.EaseType.Linear } };
        mCopy = (GameObject)Object.Instantiate(template);
        mCopy.name = "Sample Event Copy";
        MotionTweenEvent copied = mCopy.GetComponent<MotionTweenEvent>();
        Debug.Log("tweenevent copy names=" + string.Join(",", copied.parameterNames) + " tags=" + string.Join(",", copied.parameterKindTags)
            + " cached=" + (copied.parameterCache != null ? "yes" : "no"));
        mCopy.SetActive(true);

        GameObject targetTemplate = MakeCube("Sample Event Target Template", new Color(0.3f, 0.9f, 0.9f, 1f), TargetStart);
        targetTemplate.SetActive(false);
        MotionTweenEvent first = targetTemplate.AddComponent<MotionTweenEvent>();
        first.eventName = TweenEventTestPanel.FirstTestEventName;
        first.playOnStart = false;
        first.tweenType = MotionTweenEvent.TweenType.TravelToward;
        first.Parameters = new Dictionary<string, object> {
            { "waypoints", TargetNodes }, { "duration", 1f }, { "easing", MotionTween.EaseType.Linear } };
        MotionTweenEvent second = targetTemplate.AddComponent<MotionTweenEvent>();
        second.eventName = TweenEventTestPanel.SecondTestEventName;
        second.playOnStart = false;
        second.tweenType = MotionTweenEvent.TweenType.SizeToward;
        second.Parameters = new Dictionary<string, object> { { "size", new Vector3(2f, 2f, 2f) }, { "duration", 0.5f } };
        mTarget = (GameObject)Object.Instantiate(targetTemplate);
        mTarget.name = "Sample Event Target";
        mTarget.SetActive(true);
        MotionTweenEvent stored = MotionTweenEvent.FindEvent(mTarget, TweenEventTestPanel.FirstTestEventName);
        var nodes = (Vector3[])stored.Parameters["waypoints"];
        Debug.Log("tweenevent target nodes=" + nodes.Length + " last=" + Format(nodes[nodes.Length - 1])
            + " indexes=" + string.Join(",", System.Array.ConvertAll(stored.vector3PathValues[0].indexes, i => i.ToString())));

        var panel = new GameObject("Sample Tween Event Panel");
        panel.AddComponent<TweenEventTestPanel>().target = mTarget;
    }

    void LateUpdate()
    {
        if (++mFrame > 60)
            return;
        Debug.Log("tweenevent frame=" + mFrame + " copy=" + Format(mCopy.transform.position) + " copyname="
            + EventPart(mCopy.GetComponent<MotionTweenEvent>()) + " target=" + Format(mTarget.transform.position) + " first="
            + EventPart(MotionTweenEvent.FindEvent(mTarget, TweenEventTestPanel.FirstTestEventName)) + " second="
            + EventPart(MotionTweenEvent.FindEvent(mTarget, TweenEventTestPanel.SecondTestEventName)) + " scale="
            + mTarget.transform.localScale.x.ToString("F4", CultureInfo.InvariantCulture) + " running="
            + MotionTween.CountRunning(mTarget) + "," + MotionTween.CountRunning(mCopy));
    }

    // The event part of the running name, with the length of the GUID part after it.
    static string EventPart(MotionTweenEvent ev)
    {
        string name = ev.runningTweenName;
        if (string.IsNullOrEmpty(name))
            return "-";
        int mark = name.LastIndexOf('#');
        return mark < 0 ? name : name.Substring(0, mark).Replace(' ', '_') + "/" + (name.Length - mark - 1);
    }

    static string Format(Vector3 v)
    {
        return v.x.ToString("F4", CultureInfo.InvariantCulture) + "," + v.y.ToString("F4", CultureInfo.InvariantCulture) + ","
            + v.z.ToString("F4", CultureInfo.InvariantCulture);
    }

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
