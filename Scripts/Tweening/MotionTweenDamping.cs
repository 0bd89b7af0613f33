using System.Collections;
using KestoEngine;

// Per-frame damping steps: one smoothing step toward a target each call, starting from rest.
// They read the caller's own table (its numbers turned into floats, its keys as spelled) and keep
// nothing between calls. Each short overload builds a new table of its values in order.
public partial class MotionTween
{
    public static void TintStep(GameObject target, Color tint, float duration)
    {
        TintStep(target, MakeArgs("tint", tint, "duration", duration));
    }

    // Steps every child first, with the same table, unless `withchildren` is false.
    public static void TintStep(GameObject target, Hashtable args)
    {
        if (!StepArgs("TintStep", target, args) || !Holds("TintStep", args, "withchildren", kBoolType) ||
            !Holds("TintStep", args, "tint", kColorType) || !HoldsAll("TintStep", args, kFloatType, kChannelKeys))
            return;
        if (!(args.Contains("withchildren") && !(bool)args["withchildren"]))
            foreach (Transform child in target.transform)
                TintStep(child.gameObject, args);
        float time = SmoothingTime(args);
        var slots = new Color[4];
        bool held = TryGetHolderColor(target, out slots[0]);
        slots[1] = slots[0];
        if (args.Contains("tint"))
            slots[1] = (Color)args["tint"];
        else
        {
            if (args.Contains("redpart"))
                slots[1].r = (float)args["redpart"];
            if (args.Contains("greenpart"))
                slots[1].g = (float)args["greenpart"];
            if (args.Contains("bluepart"))
                slots[1].b = (float)args["bluepart"];
            if (args.Contains("alphapart"))
                slots[1].a = (float)args["alphapart"];
        }
        slots[3].r = Mathf.DampTowards(slots[0].r, slots[1].r, ref slots[2].r, time);
        slots[3].g = Mathf.DampTowards(slots[0].g, slots[1].g, ref slots[2].g, time);
        slots[3].b = Mathf.DampTowards(slots[0].b, slots[1].b, ref slots[2].b, time);
        slots[3].a = Mathf.DampTowards(slots[0].a, slots[1].a, ref slots[2].a, time);
        if (held)
            SetHolderColor(target, slots[3]);
    }

    public static void SoundStep(GameObject target, float loudness, float pitchlevel, float duration)
    {
        SoundStep(target, MakeArgs("loudness", loudness, "pitchlevel", pitchlevel, "duration", duration));
    }

    // Volume and pitch are damped with the angle form, as the rotations are.
    public static void SoundStep(GameObject target, Hashtable args)
    {
        if (!StepArgs("SoundStep", target, args) || !Holds("SoundStep", args, "soundsource", new[] { typeof(AudioSource) }) ||
            !HoldsAll("SoundStep", args, kFloatType, "loudness", "pitchlevel"))
            return;
        float time = SmoothingTime(args);
        AudioSource source = args.Contains("soundsource") ? (AudioSource)args["soundsource"] : OwnAudioSource(target);
        if (!source)
        {
            Debug.LogError(string.Format(TweenErrors.SoundStepMissingSourceError, target.name));
            return;
        }
        var slots = new Vector2[4];
        slots[0] = slots[1] = new Vector2(source.volume, source.pitch);
        if (args.Contains("loudness"))
            slots[1].x = (float)args["loudness"];
        if (args.Contains("pitchlevel"))
            slots[1].y = (float)args["pitchlevel"];
        slots[3].x = Mathf.DampTowardsAngle(slots[0].x, slots[1].x, ref slots[2].x, time);
        slots[3].y = Mathf.DampTowardsAngle(slots[0].y, slots[1].y, ref slots[2].y, time);
        source.volume = slots[3].x;
        source.pitch = slots[3].y;
    }

    public static void TurnStep(GameObject target, Vector3 orientation, float duration)
    {
        TurnStep(target, MakeArgs("orientation", orientation, "duration", duration));
    }

    // Without `orientation` the object turns toward (0, 0, 0). A rigidbody is asked to turn
    // instead of the transform.
    public static void TurnStep(GameObject target, Hashtable args)
    {
        if (!StepArgs("TurnStep", target, args) || !Holds("TurnStep", args, "uselocal", kBoolType) ||
            !Holds("TurnStep", args, "orientation", kPointTypes))
            return;
        Transform transform = target.transform;
        Vector3 pre = transform.eulerAngles;
        float time = SmoothingTime(args);
        bool local = args.Contains("uselocal") ? (bool)args["uselocal"] : TweenDefaults.useLocal;
        var slots = new Vector3[4];
        slots[0] = local ? transform.localEulerAngles : transform.eulerAngles;
        if (args.Contains("orientation"))
        {
            object value = args["orientation"];
            slots[1] = IsExactly<Transform>(value) ? ((Transform)value).eulerAngles : (Vector3)value;
        }
        slots[3].x = Mathf.DampTowardsAngle(slots[0].x, slots[1].x, ref slots[2].x, time);
        slots[3].y = Mathf.DampTowardsAngle(slots[0].y, slots[1].y, ref slots[2].y, time);
        slots[3].z = Mathf.DampTowardsAngle(slots[0].z, slots[1].z, ref slots[2].z, time);
        if (local)
            transform.localEulerAngles = slots[3];
        else
            transform.eulerAngles = slots[3];
        Rigidbody body = target.rigidbody;
        if (body != null)
        {
            Vector3 post = transform.eulerAngles;
            transform.eulerAngles = pre;
            body.MoveRotation(Quaternion.Euler(post));
        }
    }

    public static void SizeStep(GameObject target, Vector3 size, float duration)
    {
        SizeStep(target, MakeArgs("size", size, "duration", duration));
    }

    public static void SizeStep(GameObject target, Hashtable args)
    {
        if (!StepArgs("SizeStep", target, args) || !Holds("SizeStep", args, "size", kPointTypes) ||
            !HoldsAll("SizeStep", args, kFloatType, kAxisKeys))
            return;
        Transform transform = target.transform;
        float time = SmoothingTime(args);
        var slots = new Vector3[4];
        slots[0] = transform.localScale;
        slots[1] = StartValue(args, "size", slots[0], TransformPart.Scale);
        DampVector(slots, time);
        transform.localScale = slots[3];
    }

    public static void TravelStep(GameObject target, Vector3 place, float duration)
    {
        TravelStep(target, MakeArgs("place", place, "duration", duration));
    }

    // With `facealong` the step writes where it goes under `facetarget` in the caller's table and
    // turns toward it. A rigidbody is asked to move instead of the transform.
    public static void TravelStep(GameObject target, Hashtable args)
    {
        if (!StepArgs("TravelStep", target, args) || !Holds("TravelStep", args, "uselocal", kBoolType) ||
            !Holds("TravelStep", args, "facealong", kBoolType) || !Holds("TravelStep", args, "place", kPointTypes) ||
            !HoldsAll("TravelStep", args, kFloatType, kAxisKeys) || !FaceArgsHold("TravelStep", args))
            return;
        Transform transform = target.transform;
        Vector3 pre = transform.position;
        float time = SmoothingTime(args);
        bool local = args.Contains("uselocal") ? (bool)args["uselocal"] : TweenDefaults.useLocal;
        var slots = new Vector3[4];
        slots[0] = local ? transform.localPosition : transform.position;
        slots[1] = StartValue(args, "place", slots[0], TransformPart.Position);
        DampVector(slots, time);
        if (args.Contains("facealong") && (bool)args["facealong"])
            args["facetarget"] = slots[3];
        if (args.Contains("facetarget"))
            DampFace(target, args);
        if (local)
            transform.localPosition = slots[3];
        else
            transform.position = slots[3];
        Rigidbody body = target.rigidbody;
        if (body != null)
        {
            Vector3 post = transform.position;
            transform.position = pre;
            body.MovePosition(post);
        }
    }

    public static void FaceStep(GameObject target, Vector3 facetarget, float duration)
    {
        FaceStep(target, MakeArgs("facetarget", facetarget, "duration", duration));
    }

    // Turns the object a step toward looking at facetarget (a point or a transform).
    public static void FaceStep(GameObject target, Hashtable args)
    {
        if (StepArgs("FaceStep", target, args) && FaceArgsHold("FaceStep", args))
            DampFace(target, args);
    }

    // The look step over a table already normalised; a running tween's look step reports what
    // this raises itself.
    internal static void DampFace(GameObject target, Hashtable args)
    {
        float time;
        if (args.Contains("faceduration"))
            time = (float)args["faceduration"] * TweenDefaults.smoothingFactor;
        else if (args.Contains("duration"))
            time = (float)args["duration"] * 0.15f * TweenDefaults.smoothingFactor;
        else
            time = TweenDefaults.defaultSmoothingTime;
        // Every frame: the angles in locals (no array), and the turn written once (the looked-at
        // angles are read after LookAtTarget and replaced by the damped ones).
        Transform transform = target.transform;
        Vector3 start = transform.eulerAngles;
        if (!args.Contains("facetarget"))
        {
            Debug.LogError(string.Format(TweenErrors.FaceStepMissingTargetError, target.name));
            return;
        }
        Vector3 up = args.Contains("updirection") ? (Vector3)args["updirection"] : TweenDefaults.upDirection;
        LookAtTarget(transform, args["facetarget"], up);
        Vector3 goal = transform.eulerAngles;
        Vector3 speed = Vector3.zero;
        float x = Mathf.DampTowardsAngle(start.x, goal.x, ref speed.x, time);
        float y = Mathf.DampTowardsAngle(start.y, goal.y, ref speed.y, time);
        float z = Mathf.DampTowardsAngle(start.z, goal.z, ref speed.z, time);
        transform.eulerAngles = new Vector3(x, y, z);
        if (args.Contains("onlyaxis"))
            transform.eulerAngles = KeepOneAxis(transform.eulerAngles, start, args["onlyaxis"] as string);
    }

    // Normalises the numbers of the caller's table in place; the lower-cased copy is not used.
    static bool StepArgs(string operation, GameObject target, Hashtable args)
    {
        if (!HasTarget(operation, target, args))
            return false;
        CleanArgsInPlace(args);
        return HoldsAll(operation, args, kFloatType, "duration");
    }

    static bool FaceArgsHold(string operation, Hashtable args)
    {
        return Holds(operation, args, "facetarget", kPointTypes) && Holds(operation, args, "updirection", kVectorType) &&
            HoldsAll(operation, args, kFloatType, "faceduration", "duration");
    }

    static float SmoothingTime(Hashtable args)
    {
        return args.Contains("duration") ? (float)args["duration"] * TweenDefaults.smoothingFactor : TweenDefaults.defaultSmoothingTime;
    }

    static void DampVector(Vector3[] slots, float time)
    {
        slots[3].x = Mathf.DampTowards(slots[0].x, slots[1].x, ref slots[2].x, time);
        slots[3].y = Mathf.DampTowards(slots[0].y, slots[1].y, ref slots[2].y, time);
        slots[3].z = Mathf.DampTowards(slots[0].z, slots[1].z, ref slots[2].z, time);
    }
}
