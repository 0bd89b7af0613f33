using KestoEngine;

// Shakes (kind jitter) reset the object to its rest pose every frame and add a random offset
// whose range shrinks to nothing; punches (kind kick) swing the object away along the punch
// curve and back. Slot 1 is the strength per axis, slot 2 the offset of the frame.
public partial class MotionTween
{
    static TargetRow[] ShakeTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("jitter", "place", WaypointRule.Any, t => t.PrepareJitterPlaceTargets(), t => t.AdvanceJitterPlace()),
            new TargetRow("jitter", "size", WaypointRule.Any, t => t.PrepareJitterSizeTargets(), t => t.AdvanceJitterSize()),
            new TargetRow("jitter", "orientation", WaypointRule.Any, t => t.PrepareJitterOrientationTargets(), t => t.AdvanceJitterOrientation()),
            new TargetRow("kick", "place", WaypointRule.Any, t => t.PrepareKickPlaceTargets(), t => t.AdvanceKickPlace()),
            new TargetRow("kick", "orientation", WaypointRule.Any, t => t.PrepareKickOrientationTargets(), t => t.AdvanceKickOrientation()),
            new TargetRow("kick", "size", WaypointRule.Any, t => t.PrepareKickSizeTargets(), t => t.AdvanceKickSize()),
        };
    }

    // `extent` wins; otherwise each axis key present sets its component.
    Vector3 Strength()
    {
        if (arguments.Contains("extent"))
            return (Vector3)arguments["extent"];
        return SetAxes(Vector3.zero);
    }

    public void PrepareJitterPlaceTargets()
    {
        vector3Values = new Vector3[4];
        vector3Values[3] = transform.eulerAngles;
        // The rest position in the space the step resets in.
        vector3Values[0] = useLocal ? transform.localPosition : transform.position;
        vector3Values[1] = Strength();
    }

    public void PrepareJitterSizeTargets()
    {
        vector3Values = new Vector3[3];
        vector3Values[0] = transform.localScale;
        vector3Values[1] = Strength();
    }

    public void PrepareJitterOrientationTargets()
    {
        vector3Values = new Vector3[3];
        vector3Values[0] = transform.eulerAngles;
        vector3Values[1] = Strength();
    }

    public void PrepareKickPlaceTargets()
    {
        vector3Values = new Vector3[5];
        vector3Values[4] = transform.eulerAngles;
        vector3Values[0] = transform.position;
        vector3Values[1] = Strength();
    }

    public void PrepareKickOrientationTargets()
    {
        vector3Values = new Vector3[4];
        vector3Values[0] = transform.eulerAngles;
        vector3Values[1] = Strength();
    }

    public void PrepareKickSizeTargets()
    {
        vector3Values = new Vector3[3];
        vector3Values[0] = transform.localScale;
        vector3Values[1] = Strength();
    }

    static float ShakeAxis(float strength, double left)
    {
        float reach = (float)(strength * left);
        float back = (float)(-strength * left);
        return Random.Range(back, reach);
    }

    void ShakeOffset()
    {
        double left = 1.0 - progress;
        Vector3 s = vector3Values[1];
        float x = ShakeAxis(s.x, left);
        float y = ShakeAxis(s.y, left);
        float z = ShakeAxis(s.z, left);
        vector3Values[2] = new Vector3(x, y, z);
    }

    static float KickAxis(float strength, float fraction, float kept)
    {
        if (strength > 0f)
            return PunchCurve(strength, fraction);
        if (strength < 0f)
            return -PunchCurve(Mathf.Abs(strength), fraction);
        return kept;
    }

    void KickOffset()
    {
        Vector3 s = vector3Values[1];
        Vector3 kept = vector3Values[2];
        vector3Values[2] = new Vector3(KickAxis(s.x, progress, kept.x), KickAxis(s.y, progress, kept.y), KickAxis(s.z, progress, kept.z));
    }

    public void AdvanceJitterPlace()
    {
        // The hand-over restores through the world position, so that is what is kept.
        beforeStep = transform.position;
        Vector3 savedRotation = Vector3.zero;
        bool facing = arguments.Contains("facetarget");
        if (facing)
        {
            savedRotation = transform.eulerAngles;
            transform.eulerAngles = vector3Values[3];
        }
        WritePosition(vector3Values[0]);
        ShakeOffset();
        if (useLocal)
            transform.localPosition = transform.localPosition + vector3Values[2];
        else
            transform.position = transform.position + vector3Values[2];
        if (facing)
            transform.eulerAngles = savedRotation;
        afterStep = transform.position;
        HandOverPosition();
    }

    public void AdvanceJitterSize()
    {
        transform.localScale = vector3Values[0];
        ShakeOffset();
        transform.localScale = transform.localScale + vector3Values[2];
    }

    public void AdvanceJitterOrientation()
    {
        beforeStep = transform.eulerAngles;
        transform.eulerAngles = vector3Values[0];
        ShakeOffset();
        transform.Rotate(vector3Values[2], coordFrame);
        afterStep = transform.eulerAngles;
        HandOverRotation();
    }

    public void AdvanceKickPlace()
    {
        beforeStep = transform.position;
        Vector3 savedRotation = Vector3.zero;
        bool facing = arguments.Contains("facetarget");
        if (facing)
        {
            savedRotation = transform.eulerAngles;
            transform.eulerAngles = vector3Values[4];
        }
        KickOffset();
        transform.Translate(vector3Values[2] - vector3Values[3], coordFrame);
        vector3Values[3] = vector3Values[2];
        if (facing)
            transform.eulerAngles = savedRotation;
        afterStep = transform.position;
        HandOverPosition();
    }

    public void AdvanceKickOrientation()
    {
        beforeStep = transform.eulerAngles;
        KickOffset();
        transform.Rotate(vector3Values[2] - vector3Values[3], coordFrame);
        vector3Values[3] = vector3Values[2];
        afterStep = transform.eulerAngles;
        HandOverRotation();
    }

    public void AdvanceKickSize()
    {
        KickOffset();
        transform.localScale = vector3Values[0] + vector3Values[2];
    }
}
