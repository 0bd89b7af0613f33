using System.Collections.Generic;
using KestoEngine;

// The most recent debug lines, shown on screen while playing by an overlay object that survives
// level loads; outside play mode the text goes to the console.
public class UIDebugLog : MonoBehaviour
{
    const string kOverlayName = "UI Debug Log";
    const int kMaxLines = 21;

    static List<string> mRecentLines = new List<string>();
    static UIDebugLog mOverlay;

    public static void AddLine(string text)
    {
        if (!Application.isPlaying)
        {
            Debug.Log(text);
            return;
        }
        if (mRecentLines.Count >= kMaxLines)
            mRecentLines.RemoveAt(0);
        mRecentLines.Add(text);
        if (mOverlay == null)
        {
            GameObject go = new GameObject(kOverlayName);
            mOverlay = go.AddComponent<UIDebugLog>();
            DontDestroyOnLoad(go);
        }
    }

    // The collected lines, oldest first.
    public static string[] recentLines { get { return mRecentLines.ToArray(); } }

    internal static UIDebugLog overlay { get { return mOverlay; } }

    // The static state as the class starts with it (tests start from it too).
    internal static void ResetState()
    {
        mRecentLines = new List<string>();
        mOverlay = null;
    }

    // Each collected line as a label of the automatic layout, oldest first.
    void OnGUI()
    {
        for (int i = 0; i < mRecentLines.Count; ++i)
            GUILayout.Label(mRecentLines[i]);
    }

    public static void DrawBox(Bounds b)
    {
        Vector3[] edges = BoxEdges(b);
        for (int i = 0; i < edges.Length; i += 2)
            Debug.DrawLine(edges[i], edges[i + 1], Color.red);
    }

    // The four edges of the box's outline in the plane of its centre, as pairs of ends: bottom,
    // left, right, top.
    internal static Vector3[] BoxEdges(Bounds b)
    {
        Vector3 c = b.center;
        Vector3 min = b.center - b.extents;
        Vector3 max = b.center + b.extents;
        return new Vector3[] {
            new Vector3(min.x, min.y, c.z), new Vector3(max.x, min.y, c.z),
            new Vector3(min.x, min.y, c.z), new Vector3(min.x, max.y, c.z),
            new Vector3(max.x, min.y, c.z), new Vector3(max.x, max.y, c.z),
            new Vector3(min.x, max.y, c.z), new Vector3(max.x, max.y, c.z),
        };
    }
}
