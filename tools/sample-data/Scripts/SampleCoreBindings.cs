using System.Collections;
using System.Globalization;
using KestoEngine;

// Runs the core engine calls once through the player: a hierarchy built by script, transforms,
// delayed calls and coroutines, destruction, random numbers, time and the log. Logs one "core"
// line a check; its objects sit far to the right of the cameras and draw nothing.
public class SampleCoreBindings : MonoBehaviour
{
    int startFrame;
    int lastFrame;
    bool framesStepByOne = true;
    bool fixedStepChecked;
    int invokedIn = -1;
    GameObject doomed;
    int doomedID;

    static string F(float value)
    {
        // Rounded to 4 decimals, with no negative zero.
        double rounded = System.Math.Round(value, 4);
        if (rounded == 0.0)
            rounded = 0.0;
        return rounded.ToString("0.0000", CultureInfo.InvariantCulture);
    }

    static string V(Vector3 v)
    {
        return "(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")";
    }

    static string Q(Quaternion q)
    {
        return "(" + F(q.x) + ", " + F(q.y) + ", " + F(q.z) + ", " + F(q.w) + ")";
    }

    static void Check(string what, object value)
    {
        Debug.Log("core " + what + ": " + value);
    }

    void Start()
    {
        startFrame = Time.frameCount;
        lastFrame = startFrame;
        Hierarchy();
        Transforms();
        Random.seed = 0;
        Check("Random.value after seed 0", ((double)Random.value).ToString("0.00000000", CultureInfo.InvariantCulture));
        Quaternion.LookRotation(Vector3.zero);
        doomed = new GameObject("Core Doomed");
        doomedID = doomed.GetInstanceID();
        StartCoroutine(WaitThenLog());
    }

    void Hierarchy()
    {
        GameObject root = new GameObject("Root");
        root.transform.position = new Vector3(100.0f, 0.0f, 0.0f);
        Component box = root.AddComponent("BoxCollider");
        GameObject child = new GameObject("Child");
        Component sphere = child.AddComponent("KestoEngine.SphereCollider");
        child.transform.parent = root.transform;
        Check("AddComponent by name, with and without the prefix", box is BoxCollider && sphere is SphereCollider);
        Check("Find /Root/Child", GameObject.Find("/Root/Child") == child);
        Check("Find Ro", GameObject.Find("Ro") == null);
        Check("GetComponentInChildren takes the object itself first", root.GetComponentInChildren<Collider>() == box);
        try
        {
            root.tag = "No Such Tag";
            Check("undefined tag", "accepted");
        }
        catch (KestoException e)
        {
            Check("undefined tag", e.Message);
        }
    }

    void Transforms()
    {
        GameObject pivot = new GameObject("Core Pivot");
        pivot.transform.position = new Vector3(100.0f, 2.0f, 0.0f);
        pivot.transform.rotation = Quaternion.Euler(0.0f, 90.0f, 0.0f);
        pivot.transform.localScale = new Vector3(2.0f, 2.0f, 2.0f);
        GameObject mover = new GameObject("Core Mover");
        Transform t = mover.transform;
        t.position = new Vector3(101.0f, 3.0f, 4.0f);
        t.parent = pivot.transform;
        Check("world position kept through re-parenting", V(t.position) + " local " + V(t.localPosition));
        t.LookAt(new Vector3(102.0f, 3.0f, 5.0f));
        Check("LookAt", Q(t.rotation));
        t.Rotate(0.0f, 0.0f, 90.0f, Space.Self);
        Check("Rotate in its own space", Q(t.rotation));
        t.Rotate(90.0f, 0.0f, 0.0f, Space.World);
        Check("Rotate in world space", Q(t.rotation));
    }

    IEnumerator WaitThenLog()
    {
        int started = Time.frameCount;
        yield return new WaitForSeconds(0.05f);
        Check("a coroutine waiting for seconds resumes in a later frame", Time.frameCount > started);
    }

    void Delayed()
    {
        Check("Invoke with delay 0 runs in the same frame", Time.frameCount == invokedIn);
    }

    void FixedUpdate()
    {
        if (fixedStepChecked)
            return;
        fixedStepChecked = true;
        Check("deltaTime in FixedUpdate is fixedDeltaTime", Time.deltaTime == Time.fixedDeltaTime);
    }

    void Update()
    {
        int frame = Time.frameCount;
        if (frame != lastFrame + 1 && frame != startFrame)
            framesStepByOne = false;
        lastFrame = frame;
        if (frame == startFrame + 1)
        {
            invokedIn = frame;
            Invoke("Delayed", 0.0f);
            Destroy(doomed);
            Check("a destroyed object lives to the end of its frame", doomed != null);
        }
        else if (frame == startFrame + 2)
        {
            Check("a destroyed object equals null in the next frame", doomed == null);
            Check("and keeps its instance id", doomed.GetInstanceID() == doomedID);
        }
        else if (frame == startFrame + 5)
            Check("frameCount steps by 1 a frame", framesStepByOne);
    }
}
