using KestoEngine;

// Start and end values of the move, scale and rotate tweens, read from the transform and the
// argument table into vector3Values: slot 0 start, 1 end, 2 current, 3 the previous eased value
// of relative tweens, 4 the start rotation of move by.
public partial class MotionTween
{
    static TargetRow[] TransformTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("travel", "toward", WaypointRule.Without, t => t.PrepareTravelTowardTargets(), t => t.AdvanceTravelToward()),
            new TargetRow("travel", "relative", WaypointRule.Any, t => t.PrepareTravelOffsetTargets(), t => t.AdvanceTravelOffset()),
            new TargetRow("travel", "plus", WaypointRule.Any, t => t.PrepareTravelOffsetTargets(), t => t.AdvanceTravelOffset()),
            new TargetRow("size", "toward", WaypointRule.Any, t => t.PrepareSizeTowardTargets(), t => t.AdvanceSize()),
            new TargetRow("size", "relative", WaypointRule.Any, t => t.PrepareSizeRelativeTargets(), t => t.AdvanceSize()),
            new TargetRow("size", "plus", WaypointRule.Any, t => t.PrepareSizePlusTargets(), t => t.AdvanceSize()),
            new TargetRow("turn", "toward", WaypointRule.Any, t => t.PrepareTurnTowardTargets(), t => t.AdvanceTurnToward()),
            new TargetRow("turn", "plus", WaypointRule.Any, t => t.PrepareTurnPlusTargets(), t => t.AdvanceTurnOffset()),
            new TargetRow("turn", "relative", WaypointRule.Any, t => t.PrepareTurnRelativeTargets(), t => t.AdvanceTurnOffset()),
        };
    }

    public void PrepareTravelTowardTargets()
    {
        vector3Values = new Vector3[3];
        Vector3 start = useLocal ? transform.localPosition : transform.position;
        vector3Values[0] = vector3Values[1] = start;
        if (arguments.Contains("place"))
            vector3Values[1] = TargetOrStart(arguments["place"], start, TransformPart.Position);
        else
            vector3Values[1] = SetAxes(vector3Values[1]);
        MarkFaceAlong();
        ApplyPace();
    }

    public void PrepareTravelOffsetTargets()
    {
        vector3Values = new Vector3[6];
        Vector3 start = transform.position;
        vector3Values[0] = vector3Values[1] = vector3Values[3] = start;
        vector3Values[4] = transform.eulerAngles;
        vector3Values[1] = arguments.Contains("extent") ? start + (Vector3)arguments["extent"] : AddAxes(start, 1f);
        MarkFaceAlong();
        ApplyPace();
    }

    public void PrepareSizeTowardTargets()
    {
        vector3Values = new Vector3[3];
        Vector3 start = transform.localScale;
        vector3Values[0] = vector3Values[1] = start;
        if (arguments.Contains("size"))
            vector3Values[1] = TargetOrStart(arguments["size"], start, TransformPart.Scale);
        else
            vector3Values[1] = SetAxes(vector3Values[1]);
        ApplyPace();
    }

    public void PrepareSizeRelativeTargets()
    {
        vector3Values = new Vector3[3];
        Vector3 start = transform.localScale;
        vector3Values[0] = vector3Values[1] = start;
        if (arguments.Contains("extent"))
            vector3Values[1] = Vector3.Scale(start, (Vector3)arguments["extent"]);
        else
        {
            Vector3 end = start;
            if (arguments.Contains("xaxis"))
                end.x *= (float)arguments["xaxis"];
            if (arguments.Contains("yaxis"))
                end.y *= (float)arguments["yaxis"];
            if (arguments.Contains("zaxis"))
                end.z *= (float)arguments["zaxis"];
            vector3Values[1] = end;
        }
        ApplyPace();
    }

    public void PrepareSizePlusTargets()
    {
        vector3Values = new Vector3[3];
        Vector3 start = transform.localScale;
        vector3Values[0] = vector3Values[1] = start;
        vector3Values[1] = arguments.Contains("extent") ? start + (Vector3)arguments["extent"] : AddAxes(start, 1f);
        ApplyPace();
    }

    public void PrepareTurnTowardTargets()
    {
        vector3Values = new Vector3[3];
        Vector3 start = useLocal ? transform.localEulerAngles : transform.eulerAngles;
        vector3Values[0] = vector3Values[1] = start;
        Vector3 end;
        if (arguments.Contains("orientation"))
            end = TargetOrStart(arguments["orientation"], start, TransformPart.Rotation);
        else
            end = SetAxes(start);
        // The shorter way round on every axis.
        vector3Values[1] = new Vector3(AngleLerp(start.x, end.x, 1f), AngleLerp(start.y, end.y, 1f), AngleLerp(start.z, end.z, 1f));
        ApplyPace();
    }

    public void PrepareTurnPlusTargets()
    {
        vector3Values = new Vector3[5];
        Vector3 start = transform.eulerAngles;
        vector3Values[0] = vector3Values[1] = vector3Values[3] = start;
        vector3Values[1] = arguments.Contains("extent") ? start + (Vector3)arguments["extent"] : AddAxes(start, 1f);
        ApplyPace();
    }

    public void PrepareTurnRelativeTargets()
    {
        vector3Values = new Vector3[4];
        Vector3 start = transform.eulerAngles;
        vector3Values[0] = vector3Values[1] = vector3Values[3] = start;
        vector3Values[1] = arguments.Contains("extent")
            ? start + Vector3.Scale((Vector3)arguments["extent"], new Vector3(360f, 360f, 360f))
            : AddAxes(start, 360f);
        ApplyPace();
    }

    enum TransformPart
    {
        Position,
        Scale,
        Rotation,
    }

    // A transform gives its world position, local scale or world angles; a Vector3 itself;
    // anything else leaves the start.
    static Vector3 TargetOrStart(object value, Vector3 start, TransformPart part)
    {
        if (value != null && value.GetType() == typeof(Transform))
        {
            Transform target = (Transform)value;
            if (target == null)
                return start;
            switch (part)
            {
            case TransformPart.Position: return target.position;
            case TransformPart.Scale: return target.localScale;
            default: return target.eulerAngles;
            }
        }
        if (value != null && value.GetType() == typeof(Vector3))
            return (Vector3)value;
        return start;
    }

    // The per-axis keys set single components.
    Vector3 SetAxes(Vector3 value)
    {
        if (arguments.Contains("xaxis"))
            value.x = (float)arguments["xaxis"];
        if (arguments.Contains("yaxis"))
            value.y = (float)arguments["yaxis"];
        if (arguments.Contains("zaxis"))
            value.z = (float)arguments["zaxis"];
        return value;
    }

    // The per-axis keys, times a factor, are added to their components.
    Vector3 AddAxes(Vector3 value, float factor)
    {
        if (arguments.Contains("xaxis"))
            value.x += (float)arguments["xaxis"] * factor;
        if (arguments.Contains("yaxis"))
            value.y += (float)arguments["yaxis"] * factor;
        if (arguments.Contains("zaxis"))
            value.z += (float)arguments["zaxis"] * factor;
        return value;
    }

    void MarkFaceAlong()
    {
        if (arguments.Contains("facealong") && (bool)arguments["facealong"])
            arguments["facetarget"] = vector3Values[1];
    }

    // A pace replaces the duration by distance / pace.
    void ApplyPace()
    {
        PaceOver(Mathf.Abs(Vector3.Distance(vector3Values[0], vector3Values[1])));
    }
}
