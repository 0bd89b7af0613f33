using System.Collections;
using KestoEngine;

// The entry points that launch a tween toward a value: each normalises the caller's table (the
// caller keeps its own), writes the kind and mode and launches. Each short overload builds a
// table of its values in order, the duration last.
public partial class MotionTween
{
    public static void TravelToward(GameObject target, Vector3 place, float duration)
    {
        TravelToward(target, MakeArgs("place", place, "duration", duration));
    }

    public static void TravelToward(GameObject target, Hashtable args)
    {
        LaunchToward("TravelToward", target, args, "place", "travel", "toward");
    }

    public static void TravelPlus(GameObject target, Vector3 extent, float duration)
    {
        TravelPlus(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void TravelPlus(GameObject target, Hashtable args)
    {
        LaunchAs("TravelPlus", target, args, "travel", "plus");
    }

    public static void TravelRelative(GameObject target, Vector3 extent, float duration)
    {
        TravelRelative(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void TravelRelative(GameObject target, Hashtable args)
    {
        LaunchAs("TravelRelative", target, args, "travel", "relative");
    }

    public static void SizeToward(GameObject target, Vector3 size, float duration)
    {
        SizeToward(target, MakeArgs("size", size, "duration", duration));
    }

    public static void SizeToward(GameObject target, Hashtable args)
    {
        LaunchToward("SizeToward", target, args, "size", "size", "toward");
    }

    public static void SizePlus(GameObject target, Vector3 extent, float duration)
    {
        SizePlus(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void SizePlus(GameObject target, Hashtable args)
    {
        LaunchAs("SizePlus", target, args, "size", "plus");
    }

    public static void LaunchScaleTween(GameObject target, Vector3 extent, float duration)
    {
        LaunchScaleTween(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void LaunchScaleTween(GameObject target, Hashtable args)
    {
        LaunchAs("LaunchScaleTween", target, args, "size", "relative");
    }

    public static void TurnToward(GameObject target, Vector3 orientation, float duration)
    {
        TurnToward(target, MakeArgs("orientation", orientation, "duration", duration));
    }

    public static void TurnToward(GameObject target, Hashtable args)
    {
        LaunchToward("TurnToward", target, args, "orientation", "turn", "toward");
    }

    public static void TurnPlus(GameObject target, Vector3 extent, float duration)
    {
        TurnPlus(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void TurnPlus(GameObject target, Hashtable args)
    {
        LaunchAs("TurnPlus", target, args, "turn", "plus");
    }

    public static void TurnRelative(GameObject target, Vector3 extent, float duration)
    {
        TurnRelative(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void TurnRelative(GameObject target, Hashtable args)
    {
        LaunchAs("TurnRelative", target, args, "turn", "relative");
    }

    public static void FaceToward(GameObject target, Vector3 facetarget, float duration)
    {
        FaceToward(target, MakeArgs("facetarget", facetarget, "duration", duration));
    }

    // A transform to look at is aimed at where it stands now; `facetarget` keeps the transform.
    public static void FaceToward(GameObject target, Hashtable args)
    {
        args = Normalised("FaceToward", target, args);
        if (args == null || !Holds("FaceToward", args, "facetarget", kPointTypes))
            return;
        if (IsExactly<Transform>(args["facetarget"]))
        {
            var look = (Transform)args["facetarget"];
            args["place"] = look.position;
            args["orientation"] = look.eulerAngles;
        }
        Finish(target, args, "face", "toward");
    }

    public static void JitterPlace(GameObject target, Vector3 extent, float duration)
    {
        JitterPlace(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void JitterPlace(GameObject target, Hashtable args)
    {
        LaunchAs("JitterPlace", target, args, "jitter", "place");
    }

    public static void JitterSize(GameObject target, Vector3 extent, float duration)
    {
        JitterSize(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void JitterSize(GameObject target, Hashtable args)
    {
        LaunchAs("JitterSize", target, args, "jitter", "size");
    }

    public static void JitterOrientation(GameObject target, Vector3 extent, float duration)
    {
        JitterOrientation(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void JitterOrientation(GameObject target, Hashtable args)
    {
        LaunchAs("JitterOrientation", target, args, "jitter", "orientation");
    }

    public static void KickPlace(GameObject target, Vector3 extent, float duration)
    {
        KickPlace(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void KickPlace(GameObject target, Hashtable args)
    {
        LaunchKick("KickPlace", target, args, "place");
    }

    public static void KickOrientation(GameObject target, Vector3 extent, float duration)
    {
        KickOrientation(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void KickOrientation(GameObject target, Hashtable args)
    {
        LaunchKick("KickOrientation", target, args, "orientation");
    }

    public static void KickSize(GameObject target, Vector3 extent, float duration)
    {
        KickSize(target, MakeArgs("extent", extent, "duration", duration));
    }

    public static void KickSize(GameObject target, Hashtable args)
    {
        LaunchKick("KickSize", target, args, "size");
    }

    public static void TintToward(GameObject target, Color tint, float duration)
    {
        TintToward(target, MakeArgs("tint", tint, "duration", duration));
    }

    // Every child object gets a tween of its own first (a copy of the table marked as a child's),
    // unless `withchildren` is false.
    public static void TintToward(GameObject target, Hashtable args)
    {
        args = Normalised("TintToward", target, args);
        if (args == null || !Holds("TintToward", args, "withchildren", kBoolType))
            return;
        TintChildren(target, args, TintToward);
        AddLinearEasing(args);
        Finish(target, args, "tint", "toward");
    }

    public static void OpacityToward(GameObject target, float opacity, float duration)
    {
        OpacityToward(target, MakeArgs("opacity", opacity, "duration", duration));
    }

    public static void OpacityToward(GameObject target, Hashtable args)
    {
        TintToward(target, args);
    }

    public static void FadeCameraToward(float extent, float duration)
    {
        if (!fadeObject)
        {
            Debug.LogError(TweenErrors.CameraFadeMissingError);
            return;
        }
        FadeCameraToward(MakeArgs("extent", extent, "duration", duration));
    }

    public static void FadeCameraToward(Hashtable args)
    {
        if (!fadeObject)
        {
            Debug.LogError(TweenErrors.CameraFadeMissingError);
            return;
        }
        TintToward(fadeObject, args);
    }

    public static void SoundToward(GameObject target, float loudness, float pitchlevel, float duration)
    {
        SoundToward(target, MakeArgs("loudness", loudness, "pitchlevel", pitchlevel, "duration", duration));
    }

    public static void SoundToward(GameObject target, Hashtable args)
    {
        args = Normalised("SoundToward", target, args);
        if (args == null)
            return;
        AddLinearEasing(args);
        Finish(target, args, "sound", "toward");
    }

    public static void OneShotSound(GameObject target, AudioClip soundclip, float startdelay)
    {
        OneShotSound(target, MakeArgs("soundclip", soundclip, "startdelay", startdelay));
    }

    // The one-shot sound writes no mode: a caller's stays.
    public static void OneShotSound(GameObject target, Hashtable args)
    {
        args = Normalised("OneShotSound", target, args);
        if (args == null)
            return;
        args["kind"] = "oneshot";
        Launch(target, args);
    }

    // A value tween reports its value through `stepmessage`; its mode follows the type of
    // `startvalue`.
    public static void NumericTween(GameObject target, Hashtable args)
    {
        args = Normalised("NumericTween", target, args);
        if (args == null)
            return;
        if (!args.Contains("stepmessage") || !args.Contains("startvalue") || !args.Contains("toward"))
        {
            Debug.LogError(TweenErrors.NumericArgsMissingError);
            return;
        }
        args["kind"] = "numeric";
        object start = args["startvalue"];
        string mode;
        if (IsExactly<Vector2>(start))
            mode = "vec2";
        else if (IsExactly<Vector3>(start))
            mode = "vec3";
        else if (IsExactly<Rect>(start))
            mode = "rectangle";
        else if (IsExactly<float>(start))
            mode = "scalar";
        else if (IsExactly<Color>(start))
            mode = "tint";
        else
        {
            Debug.LogError(TweenErrors.NumericTypeError);
            return;
        }
        args["mode"] = mode;
        AddLinearEasing(args);
        Launch(target, args);
    }

    // The normalised copy of the caller's table, or null (reported) when there is none to work on.
    static Hashtable Normalised(string operation, GameObject target, Hashtable args)
    {
        if (!HasTarget(operation, target, args))
            return null;
        return CleanArgs(args);
    }

    static void Finish(GameObject target, Hashtable args, string kind, string mode)
    {
        args["kind"] = kind;
        args["mode"] = mode;
        Launch(target, args);
    }

    static void LaunchAs(string operation, GameObject target, Hashtable args, string kind, string mode)
    {
        args = Normalised(operation, target, args);
        if (args != null)
            Finish(target, args, kind, mode);
    }

    // A transform under the launcher's own key is aimed at where it stands at launch: its place,
    // orientation and size, all three, as copies.
    static void LaunchToward(string operation, GameObject target, Hashtable args, string key, string kind, string mode)
    {
        args = Normalised(operation, target, args);
        if (args == null || !Holds(operation, args, key, kPointTypes))
            return;
        if (IsExactly<Transform>(args[key]))
        {
            var aim = (Transform)args[key];
            args["place"] = aim.position;
            args["orientation"] = aim.eulerAngles;
            args["size"] = aim.localScale;
        }
        Finish(target, args, kind, mode);
    }

    static void LaunchKick(string operation, GameObject target, Hashtable args, string mode)
    {
        args = Normalised(operation, target, args);
        if (args == null)
            return;
        args["kind"] = "kick";
        args["mode"] = mode;
        args["easing"] = EaseType.Punch;
        Launch(target, args);
    }

    static void AddLinearEasing(Hashtable args)
    {
        if (!args.Contains("easing"))
            args["easing"] = EaseType.Linear;
    }

    // Launches `launcher` on every direct child with a shallow copy of the table marked as a
    // child's, unless the table holds `withchildren` false.
    static void TintChildren(GameObject target, Hashtable args, System.Action<GameObject, Hashtable> launcher)
    {
        if (args.Contains("withchildren") && !(bool)args["withchildren"])
            return;
        foreach (Transform child in target.transform)
        {
            var copy = new Hashtable(args);
            copy["childcopy"] = true;
            launcher(child.gameObject, copy);
        }
    }
}
