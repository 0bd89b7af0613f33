using KestoEngine;

// The path move: the waypoints, perhaps led by the object's own position, padded with one
// control point at each end (continuing the loop of a closed path) for the spline AdvancePath
// samples.
public partial class MotionTween
{
    static TargetRow[] PathTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("travel", "toward", WaypointRule.With, t => t.PreparePathTargets(), t => t.AdvancePath()),
        };
    }

    // The waypoints as points, read now; null when there are fewer than two or one is missing.
    static Vector3[] WaypointsOf(object value)
    {
        if (value != null && value.GetType() == typeof(Vector3[]))
        {
            var given = (Vector3[])value;
            return given.Length < 2 ? null : (Vector3[])given.Clone();
        }
        var transforms = (Transform[])value;
        if (transforms == null || transforms.Length < 2)
            return null;
        var points = new Vector3[transforms.Length];
        for (int i = 0; i < transforms.Length; ++i)
        {
            if (!transforms[i])
                return null;
            points[i] = transforms[i].position;
        }
        return points;
    }

    public void PreparePathTargets()
    {
        Vector3[] points = WaypointsOf(arguments["waypoints"]);
        if (points == null)
        {
            Debug.LogError(string.Format(TweenErrors.SinglePointPathError, name));
            DisposeTween();
            return;
        }
        Vector3 here = transform.position;
        bool plotStart = false;
        if (here != points[0])
            plotStart = !arguments.Contains("fromcurrent") || (bool)arguments["fromcurrent"];

        int first = plotStart ? 2 : 1;
        var c = new Vector3[points.Length + first + 1];
        int n = c.Length;
        if (plotStart)
            c[1] = here;
        points.CopyTo(c, first);
        c[0] = c[1] + (c[1] - c[2]);
        c[n - 1] = c[n - 2] + (c[n - 2] - c[n - 3]);
        if (c[1] == c[n - 2])
        {
            c[0] = c[n - 3];
            c[n - 1] = c[2];
        }
        vector3Values = c;
        pathSpline = new PathSpline(vector3Values);
        if (arguments.Contains("pace"))
            duration = (float)((double)MeasurePath(vector3Values) / (float)arguments["pace"]);
    }
}
