using System.Collections;
using KestoEngine;

// Per-frame approach operations: a value moved speed × frame time of the way toward its target
// each call; the fade steps; and priming an object for tweening.
public partial class MotionTween
{
    public static float ApproachFloat(float current, float target, float speed)
    {
        double difference = (double)target - current;
        return (float)(current + difference * speed * Time.deltaTime);
    }

    public static Vector2 ApproachVector2(Vector2 current, Vector2 target, float speed)
    {
        return (target - current) * speed * Time.deltaTime + current;
    }

    public static Vector3 ApproachVector3(Vector3 current, Vector3 target, float speed)
    {
        return (target - current) * speed * Time.deltaTime + current;
    }

    public static Rect ApproachRect(Rect current, Rect target, float speed)
    {
        return new Rect(ApproachFloat(current.x, target.x, speed), ApproachFloat(current.y, target.y, speed),
            ApproachFloat(current.width, target.width, speed), ApproachFloat(current.height, target.height, speed));
    }

    // Writes `opacity` under `alphapart` in the caller's table (null without one) and takes a
    // colour step.
    public static void FadeStep(GameObject target, Hashtable args)
    {
        if (!HasTarget("FadeStep", target, args))
            return;
        args["alphapart"] = args["opacity"];
        TintStep(target, args);
    }

    public static void FadeStep(GameObject target, float opacity, float duration)
    {
        FadeStep(target, MakeArgs("opacity", opacity, "duration", duration));
    }

    // A move by nothing over no time: the object gets its tween component once, up front.
    public static void Prime(GameObject target)
    {
        TravelRelative(target, Vector3.zero, 0f);
    }
}
