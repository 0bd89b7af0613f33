using System.Collections;
using KestoEngine;

// Per-frame damping steps: one smoothing step toward a target each call, starting from rest.
public partial class MotionTween
{
    public static void FaceStep(GameObject target, Vector3 facetarget, float duration)
    {
        FaceStep(target, MakeArgs("facetarget", facetarget, "duration", duration));
    }

    // Turns the object a step toward looking at facetarget (a point or a transform).
    public static void FaceStep(GameObject target, Hashtable args)
    {
        if (target == null || args == null)
            return;
        CleanArgs(args);
        float time;
        if (args.Contains("faceduration"))
            time = (float)args["faceduration"] * TweenDefaults.smoothingFactor;
        else if (args.Contains("duration"))
            time = (float)args["duration"] * 0.15f * TweenDefaults.smoothingFactor;
        else
            time = TweenDefaults.defaultSmoothingTime;
        var slots = new Vector3[5];
        Transform transform = target.transform;
        slots[0] = transform.eulerAngles;
        if (!args.Contains("facetarget"))
        {
            Debug.LogError("MotionTween.FaceStep on '" + target.name + "' has no 'facetarget' to look at");
            return;
        }
        Vector3 up = args.Contains("updirection") ? (Vector3)args["updirection"] : TweenDefaults.upDirection;
        object look = args["facetarget"];
        if (look is Transform)
            transform.LookAt((Transform)look, up);
        else if (look is Vector3)
            transform.LookAt((Vector3)look, up);
        slots[1] = transform.eulerAngles;
        transform.eulerAngles = slots[0];
        slots[3].x = Mathf.DampTowardsAngle(slots[0].x, slots[1].x, ref slots[2].x, time);
        slots[3].y = Mathf.DampTowardsAngle(slots[0].y, slots[1].y, ref slots[2].y, time);
        slots[3].z = Mathf.DampTowardsAngle(slots[0].z, slots[1].z, ref slots[2].z, time);
        transform.eulerAngles = slots[3];
        if (args.Contains("onlyaxis"))
        {
            slots[4] = transform.eulerAngles;
            switch (args["onlyaxis"] as string)
            {
            case "xaxis":
                slots[4].y = slots[0].y;
                slots[4].z = slots[0].z;
                break;
            case "yaxis":
                slots[4].x = slots[0].x;
                slots[4].z = slots[0].z;
                break;
            case "zaxis":
                slots[4].x = slots[0].x;
                slots[4].y = slots[0].y;
                break;
            }
            transform.eulerAngles = slots[4];
        }
    }
}
