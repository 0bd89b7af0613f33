using KestoEngine;

// Value tweens: a plain value between `startvalue` and `toward`, reported under `stepmessagearg`
// each frame. Slots: 0 start, 1 end, 2 current.
public partial class MotionTween
{
    static TargetRow[] ValueTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("numeric", "scalar", WaypointRule.Any, t => t.PrepareFloatValueTargets(), t => t.AdvanceFloatValue()),
            new TargetRow("numeric", "vec2", WaypointRule.Any, t => t.PrepareVector2ValueTargets(), t => t.AdvanceVector2Value()),
            new TargetRow("numeric", "vec3", WaypointRule.Any, t => t.PrepareVector3ValueTargets(), t => t.AdvanceVector3Value()),
            new TargetRow("numeric", "tint", WaypointRule.Any, t => t.PrepareColorValueTargets(), t => t.AdvanceColorValue()),
            new TargetRow("numeric", "rectangle", WaypointRule.Any, t => t.PrepareRectValueTargets(), t => t.AdvanceRectValue()),
        };
    }

    // distance / pace in double, stored as a float; a pace of 0 gives an infinite duration.
    void PaceOver(double distance)
    {
        if (!arguments.Contains("pace"))
            return;
        float pace = (float)arguments["pace"];
        duration = (float)(distance / pace);
    }

    public void PrepareFloatValueTargets()
    {
        floatValues = new float[3];
        floatValues[0] = (float)arguments["startvalue"];
        floatValues[1] = (float)arguments["toward"];
        PaceOver(Mathf.Abs(floatValues[0] - floatValues[1]));
    }

    public void PrepareVector2ValueTargets()
    {
        vector2Values = new Vector2[3];
        vector2Values[0] = (Vector2)arguments["startvalue"];
        vector2Values[1] = (Vector2)arguments["toward"];
        Vector3 a = new Vector3(vector2Values[0].x, vector2Values[0].y, 0f);
        Vector3 b = new Vector3(vector2Values[1].x, vector2Values[1].y, 0f);
        PaceOver(Mathf.Abs(Vector3.Distance(a, b)));
    }

    public void PrepareVector3ValueTargets()
    {
        vector3Values = new Vector3[3];
        vector3Values[0] = (Vector3)arguments["startvalue"];
        vector3Values[1] = (Vector3)arguments["toward"];
        PaceOver(Mathf.Abs(Vector3.Distance(vector3Values[0], vector3Values[1])));
    }

    public void PrepareColorValueTargets()
    {
        colorValues = new Color[1, 3];
        colorValues[0, 0] = (Color)arguments["startvalue"];
        colorValues[0, 1] = (Color)arguments["toward"];
    }

    public void PrepareRectValueTargets()
    {
        rectValues = new Rect[3];
        rectValues[0] = (Rect)arguments["startvalue"];
        rectValues[1] = (Rect)arguments["toward"];
    }

    float Ease(float start, float end)
    {
        return easeFunction(start, end, progress);
    }

    // The value of the frame, or at exactly 1 the end value itself.
    void Report(object current, object end)
    {
        arguments["stepmessagearg"] = progress == 1f ? end : current;
    }

    public void AdvanceFloatValue()
    {
        floatValues[2] = Ease(floatValues[0], floatValues[1]);
        Report(floatValues[2], floatValues[1]);
    }

    public void AdvanceVector2Value()
    {
        Vector2 a = vector2Values[0], b = vector2Values[1];
        vector2Values[2] = new Vector2(Ease(a.x, b.x), Ease(a.y, b.y));
        Report(vector2Values[2], vector2Values[1]);
    }

    public void AdvanceVector3Value()
    {
        Vector3 a = vector3Values[0], b = vector3Values[1];
        vector3Values[2] = new Vector3(Ease(a.x, b.x), Ease(a.y, b.y), Ease(a.z, b.z));
        Report(vector3Values[2], vector3Values[1]);
    }

    public void AdvanceColorValue()
    {
        Color a = colorValues[0, 0], b = colorValues[0, 1];
        colorValues[0, 2] = new Color(Ease(a.r, b.r), Ease(a.g, b.g), Ease(a.b, b.b), Ease(a.a, b.a));
        Report(colorValues[0, 2], colorValues[0, 1]);
    }

    public void AdvanceRectValue()
    {
        Rect a = rectValues[0], b = rectValues[1];
        rectValues[2] = new Rect(Ease(a.x, b.x), Ease(a.y, b.y), Ease(a.width, b.width), Ease(a.height, b.height));
        Report(rectValues[2], rectValues[1]);
    }
}
