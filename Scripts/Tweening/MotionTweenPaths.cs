using System;
using KestoEngine;

// Control points and points of path splines, and the debug drawers of paths and polylines.
public partial class MotionTween
{
    // Where the drawers put their lines; tests replace it to see them.
    internal static Action<Vector3, Vector3> LineSink = Gizmos.DrawLine;

    // The waypoints with one control point mirrored before the first and after the last; a
    // closed path continues through its joint. Fewer than two waypoints are kept as they are.
    public static Vector3[] MakeSplinePoints(Vector3[] path)
    {
        if (path == null || path.Length == 0)
            return new Vector3[0];
        int n = path.Length;
        var c = new Vector3[n + 2];
        Array.Copy(path, 0, c, 1, n);
        if (n < 2)
        {
            c[0] = c[2] = path[0];
            return c;
        }
        c[0] = c[1] + (c[1] - c[2]);
        c[n + 1] = c[n] + (c[n] - c[n - 1]);
        if (c[1] == c[n])
        {
            c[0] = c[n - 1];
            c[n + 1] = c[2];
        }
        return c;
    }

    // The point at fraction t; the section index is kept inside the curve, so fractions below
    // 0 extend the first section as fractions above 1 extend the last.
    public static Vector3 SplinePoint(Vector3[] controlPoints, float t)
    {
        if (controlPoints == null || controlPoints.Length == 0)
            return Vector3.zero;
        int sections = controlPoints.Length - 3;
        if (sections < 1)
            return controlPoints[Math.Min(1, controlPoints.Length - 1)];
        int i = Mathf.Min(Mathf.FloorToInt(t * sections), sections - 1);
        if (i < 0)
            i = 0;
        float u = t * sections - i;
        Vector3 a = controlPoints[i];
        Vector3 b = controlPoints[i + 1];
        Vector3 c = controlPoints[i + 2];
        Vector3 d = controlPoints[i + 3];
        return 0.5f * ((-a + 3f * b - 3f * c + d) * (u * u * u) + (2f * a - 5f * b + 4f * c - d) * (u * u) + (-a + c) * u + 2f * b);
    }

    public static void DrawLineWith(Vector3[] points, Color color, string method)
    {
        // One point draws no line, but there is nothing to draw at all without one.
        if (points == null || points.Length == 0)
        {
            Debug.LogError("MotionTween.DrawLineWith needs at least two points");
            return;
        }
        Gizmos.color = color;
        for (int i = 0; i < points.Length - 1; ++i)
        {
            if (method == "gizmolines")
                LineSink(points[i], points[i + 1]);
            else if (method == "handlelines")
                Debug.LogError("MotionTween.DrawLineWith: editor handles are not available in the player");
        }
    }

    public static void DrawPathWith(Vector3[] path, Color color, string method)
    {
        if (path == null || path.Length < 2)
        {
            Debug.LogError("MotionTween.DrawPathWith needs at least two waypoints");
            return;
        }
        Vector3[] c = MakeSplinePoints(path);
        Vector3 previous = SplinePoint(c, 0f);
        Gizmos.color = color;
        int m = path.Length * 20;
        for (int k = 1; k <= m; ++k)
        {
            Vector3 current = SplinePoint(c, (float)k / m);
            if (method == "gizmolines")
                LineSink(current, previous);
            else if (method == "handlelines")
                Debug.LogError("MotionTween.DrawPathWith: editor handles are not available in the player");
            previous = current;
        }
    }
}
