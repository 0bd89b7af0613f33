using KestoEngine;

// Paths outside a running tween: their length, the point at a fraction, placing an object on
// them and drawing them (or a polyline through their points) as gizmo lines.
public partial class MotionTween
{
    // The transforms' world positions now; null, with one error, when the array or an entry is
    // missing.
    static Vector3[] PositionsOf(Transform[] path, string operation)
    {
        if (path == null)
        {
            Debug.LogError("MotionTween." + operation + ": the path is null");
            return null;
        }
        var points = new Vector3[path.Length];
        for (int i = 0; i < path.Length; ++i)
        {
            if (!path[i])
            {
                Debug.LogError("MotionTween." + operation + ": point " + i + " of the path is not a live transform");
                return null;
            }
            points[i] = path[i].position;
        }
        return points;
    }

    // A path of fewer than two points reaches no section of the curve.
    static bool LongEnough(Vector3[] path, string operation)
    {
        if (path != null && path.Length >= 2)
            return true;
        Debug.LogError(string.Format(TweenErrors.PathTooShortError, operation));
        return false;
    }

    public static float MeasurePath(Vector3[] path)
    {
        if (!LongEnough(path, "MeasurePath"))
            return 0f;
        Vector3[] c = MakeSplinePoints(path);
        Vector3 previous = SplinePoint(c, 0f);
        float length = 0f;
        int m = path.Length * 20;
        for (int i = 1; i <= m; ++i)
        {
            float t = (float)i / m;
            Vector3 current = SplinePoint(c, t);
            length += Vector3.Distance(previous, current);
            previous = current;
        }
        return length;
    }

    public static float MeasurePath(Transform[] path)
    {
        Vector3[] points = PositionsOf(path, "MeasurePath");
        return points == null ? 0f : MeasurePath(points);
    }

    public static Vector3 SamplePath(Vector3[] path, float fraction)
    {
        if (!LongEnough(path, "SamplePath"))
            return path != null && path.Length == 1 ? path[0] : Vector3.zero;
        return SplinePoint(MakeSplinePoints(path), fraction);
    }

    public static Vector3 SamplePath(Transform[] path, float fraction)
    {
        Vector3[] points = PositionsOf(path, "SamplePath");
        return points == null ? Vector3.zero : SamplePath(points, fraction);
    }

    public static void PlaceOnPath(Transform target, Vector3[] path, float fraction)
    {
        if (!target)
        {
            Debug.LogError("MotionTween.PlaceOnPath needs a live transform to place");
            return;
        }
        if (!LongEnough(path, "PlaceOnPath"))
        {
            if (path != null && path.Length == 1)
                target.position = path[0];
            return;
        }
        target.position = SplinePoint(MakeSplinePoints(path), fraction);
    }

    public static void PlaceOnPath(GameObject target, Vector3[] path, float fraction)
    {
        PlaceOnPath(target ? target.transform : null, path, fraction);
    }

    public static void PlaceOnPath(Transform target, Transform[] path, float fraction)
    {
        Vector3[] points = PositionsOf(path, "PlaceOnPath");
        if (points != null)
            PlaceOnPath(target, points, fraction);
    }

    public static void PlaceOnPath(GameObject target, Transform[] path, float fraction)
    {
        PlaceOnPath(target ? target.transform : null, path, fraction);
    }

    // The drawers: an empty array draws nothing and logs nothing.
    static void DrawPoints(Vector3[] points, Color color, string method, bool spline, string operation)
    {
        if (points == null)
        {
            Debug.LogError("MotionTween." + operation + ": the points are null");
            return;
        }
        if (points.Length == 0)
            return;
        if (spline)
            DrawPathWith(points, color, method);
        else
            DrawLineWith(points, color, method);
    }

    static void DrawPoints(Transform[] points, Color color, string method, bool spline, string operation)
    {
        if (points != null && points.Length == 0)
            return;
        Vector3[] positions = PositionsOf(points, operation);
        if (positions != null)
            DrawPoints(positions, color, method, spline, operation);
    }

    public static void PreviewPath(Vector3[] path) { DrawPoints(path, TweenDefaults.drawColor, "gizmolines", true, "PreviewPath"); }
    public static void PreviewPath(Vector3[] path, Color color) { DrawPoints(path, color, "gizmolines", true, "PreviewPath"); }
    public static void PreviewPath(Transform[] path) { DrawPoints(path, TweenDefaults.drawColor, "gizmolines", true, "PreviewPath"); }
    public static void PreviewPath(Transform[] path, Color color) { DrawPoints(path, color, "gizmolines", true, "PreviewPath"); }

    public static void PreviewPathWithGizmos(Vector3[] path) { PreviewPath(path); }
    public static void PreviewPathWithGizmos(Vector3[] path, Color color) { PreviewPath(path, color); }
    public static void PreviewPathWithGizmos(Transform[] path) { PreviewPath(path); }
    public static void PreviewPathWithGizmos(Transform[] path, Color color) { PreviewPath(path, color); }

    public static void PreviewPathWithHandles(Vector3[] path) { DrawPoints(path, TweenDefaults.drawColor, "handlelines", true, "PreviewPathWithHandles"); }
    public static void PreviewPathWithHandles(Vector3[] path, Color color) { DrawPoints(path, color, "handlelines", true, "PreviewPathWithHandles"); }
    public static void PreviewPathWithHandles(Transform[] path) { DrawPoints(path, TweenDefaults.drawColor, "handlelines", true, "PreviewPathWithHandles"); }
    public static void PreviewPathWithHandles(Transform[] path, Color color) { DrawPoints(path, color, "handlelines", true, "PreviewPathWithHandles"); }

    public static void PreviewLine(Vector3[] line) { DrawPoints(line, TweenDefaults.drawColor, "gizmolines", false, "PreviewLine"); }
    public static void PreviewLine(Vector3[] line, Color color) { DrawPoints(line, color, "gizmolines", false, "PreviewLine"); }
    public static void PreviewLine(Transform[] line) { DrawPoints(line, TweenDefaults.drawColor, "gizmolines", false, "PreviewLine"); }
    public static void PreviewLine(Transform[] line, Color color) { DrawPoints(line, color, "gizmolines", false, "PreviewLine"); }

    public static void PreviewLineWithGizmos(Vector3[] line) { PreviewLine(line); }
    public static void PreviewLineWithGizmos(Vector3[] line, Color color) { PreviewLine(line, color); }
    public static void PreviewLineWithGizmos(Transform[] line) { PreviewLine(line); }
    public static void PreviewLineWithGizmos(Transform[] line, Color color) { PreviewLine(line, color); }

    public static void PreviewLineWithHandles(Vector3[] line) { DrawPoints(line, TweenDefaults.drawColor, "handlelines", false, "PreviewLineWithHandles"); }
    public static void PreviewLineWithHandles(Vector3[] line, Color color) { DrawPoints(line, color, "handlelines", false, "PreviewLineWithHandles"); }
    public static void PreviewLineWithHandles(Transform[] line) { DrawPoints(line, TweenDefaults.drawColor, "handlelines", false, "PreviewLineWithHandles"); }
    public static void PreviewLineWithHandles(Transform[] line, Color color) { DrawPoints(line, color, "handlelines", false, "PreviewLineWithHandles"); }
}
