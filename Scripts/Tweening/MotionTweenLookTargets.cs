using KestoEngine;

// The look tween: the end rotation is found by aiming the transform at the target and reading
// the angles back; the object is left as it was until the tween turns it.
public partial class MotionTween
{
    static TargetRow[] LookTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("face", "toward", WaypointRule.Any, t => t.PrepareFaceTargets(), t => t.AdvanceFace()),
        };
    }

    public void PrepareFaceTargets()
    {
        vector3Values = new Vector3[3];
        Transform own = transform;
        vector3Values[0] = own.eulerAngles;
        Vector3 up = arguments.Contains("updirection") ? (Vector3)arguments["updirection"] : TweenDefaults.upDirection;
        if (!arguments.Contains("facetarget"))
        {
            Debug.LogError(string.Format(TweenErrors.MissingFaceTargetError, name));
            DisposeTween();
            return;
        }
        object target = arguments["facetarget"];
        if (target != null && target.GetType() == typeof(Transform))
        {
            Transform aim = (Transform)target;
            if (aim)
                own.LookAt(aim, up);
        }
        else if (target != null && target.GetType() == typeof(Vector3))
            own.LookAt((Vector3)target, up);
        Vector3 start = vector3Values[0];
        Vector3 end = own.eulerAngles;
        own.eulerAngles = start;
        if (arguments.Contains("onlyaxis"))
        {
            switch ((string)arguments["onlyaxis"])
            {
            case "xaxis": end.y = start.y; end.z = start.z; break;
            case "yaxis": end.x = start.x; end.z = start.z; break;
            case "zaxis": end.x = start.x; end.y = start.y; break;
            }
        }
        vector3Values[1] = new Vector3(AngleLerp(start.x, end.x, 1f), AngleLerp(start.y, end.y, 1f), AngleLerp(start.z, end.z, 1f));
        PaceOver(Mathf.Abs(Vector3.Distance(vector3Values[0], vector3Values[1])));
    }

    public void AdvanceFace()
    {
        EaseCurrent();
        WriteRotation(vector3Values[2]);
    }
}
