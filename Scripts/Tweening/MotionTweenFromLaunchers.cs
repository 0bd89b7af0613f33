using System.Collections;
using KestoEngine;

// The entry points that put an object into a start state at once and tween it back to where it
// was: the replaced value becomes the end value of an ordinary toward tween. Every value they read
// is checked before the object changes.
public partial class MotionTween
{
    static readonly string[] kChannelKeys = { "redpart", "greenpart", "bluepart", "alphapart" };
    static readonly string[] kAxisKeys = { "xaxis", "yaxis", "zaxis" };

    public static void TintFrom(GameObject target, Color tint, float duration)
    {
        TintFrom(target, MakeArgs("tint", tint, "duration", duration));
    }

    public static void TintFrom(GameObject target, Hashtable args)
    {
        args = Normalised("TintFrom", target, args);
        if (args == null || !Holds("TintFrom", args, "withchildren", kBoolType) || !Holds("TintFrom", args, "tint", kColorType) ||
            !HoldsAll("TintFrom", args, kFloatType, kChannelKeys) || !HoldsAll("TintFrom", args, kFloatType, "extent", "opacity"))
            return;
        TintChildren(target, args, TintFrom);
        AddLinearEasing(args);
        Color prior;
        TryGetHolderColor(target, out prior);
        Color start = prior;
        if (args.Contains("tint"))
            start = (Color)args["tint"];
        else
        {
            if (args.Contains("redpart"))
                start.r = (float)args["redpart"];
            if (args.Contains("greenpart"))
                start.g = (float)args["greenpart"];
            if (args.Contains("bluepart"))
                start.b = (float)args["bluepart"];
            if (args.Contains("alphapart"))
                start.a = (float)args["alphapart"];
        }
        // The start alpha is taken out, so that the colour tween does not make it the end alpha too.
        if (args.Contains("extent"))
        {
            start.a = (float)args["extent"];
            args.Remove("extent");
        }
        else if (args.Contains("opacity"))
        {
            start.a = (float)args["opacity"];
            args.Remove("opacity");
        }
        SetHolderColor(target, start);
        args["tint"] = prior;
        Finish(target, args, "tint", "toward");
    }

    public static void OpacityFrom(GameObject target, float opacity, float duration)
    {
        OpacityFrom(target, MakeArgs("opacity", opacity, "duration", duration));
    }

    public static void OpacityFrom(GameObject target, Hashtable args)
    {
        TintFrom(target, args);
    }

    public static void FadeCameraFrom(float extent, float duration)
    {
        if (!fadeObject)
        {
            Debug.LogError(TweenErrors.CameraFadeMissingError);
            return;
        }
        FadeCameraFrom(MakeArgs("extent", extent, "duration", duration));
    }

    public static void FadeCameraFrom(Hashtable args)
    {
        if (!fadeObject)
        {
            Debug.LogError(TweenErrors.CameraFadeMissingError);
            return;
        }
        TintFrom(fadeObject, args);
    }

    public static void SoundFrom(GameObject target, float loudness, float pitchlevel, float duration)
    {
        SoundFrom(target, MakeArgs("loudness", loudness, "pitchlevel", pitchlevel, "duration", duration));
    }

    public static void SoundFrom(GameObject target, Hashtable args)
    {
        args = Normalised("SoundFrom", target, args);
        if (args == null || !Holds("SoundFrom", args, "soundsource", new[] { typeof(AudioSource) }) ||
            !HoldsAll("SoundFrom", args, kFloatType, "loudness", "pitchlevel"))
            return;
        AudioSource source = args.Contains("soundsource") ? (AudioSource)args["soundsource"] : OwnAudioSource(target);
        if (!source)
        {
            Debug.LogError(string.Format(TweenErrors.SoundFromMissingSourceError, target.name));
            return;
        }
        float priorVolume = source.volume;
        float priorPitch = source.pitch;
        source.volume = args.Contains("loudness") ? (float)args["loudness"] : priorVolume;
        source.pitch = args.Contains("pitchlevel") ? (float)args["pitchlevel"] : priorPitch;
        args["loudness"] = priorVolume;
        args["pitchlevel"] = priorPitch;
        AddLinearEasing(args);
        Finish(target, args, "sound", "toward");
    }

    public static void FaceFrom(GameObject target, Vector3 facetarget, float duration)
    {
        FaceFrom(target, MakeArgs("facetarget", facetarget, "duration", duration));
    }

    // Snaps to the look rotation and turns back with an ordinary rotate tween.
    public static void FaceFrom(GameObject target, Hashtable args)
    {
        args = Normalised("FaceFrom", target, args);
        if (args == null)
            return;
        if (!args.Contains("facetarget"))
        {
            Debug.LogError(string.Format(TweenErrors.FaceFromMissingTargetError, target.name));
            return;
        }
        if (!Holds("FaceFrom", args, "facetarget", kPointTypes) || !Holds("FaceFrom", args, "updirection", kVectorType))
            return;
        Transform transform = target.transform;
        Vector3 prior = transform.eulerAngles;
        Vector3 up = args.Contains("updirection") ? (Vector3)args["updirection"] : TweenDefaults.upDirection;
        LookAtTarget(transform, args["facetarget"], up);
        if (args.Contains("onlyaxis"))
            transform.eulerAngles = KeepOneAxis(transform.eulerAngles, prior, args["onlyaxis"] as string);
        args["orientation"] = prior;
        Finish(target, args, "turn", "toward");
    }

    public static void TravelFrom(GameObject target, Vector3 place, float duration)
    {
        TravelFrom(target, MakeArgs("place", place, "duration", duration));
    }

    public static void TravelFrom(GameObject target, Hashtable args)
    {
        args = Normalised("TravelFrom", target, args);
        if (args == null || !Holds("TravelFrom", args, "uselocal", kBoolType))
            return;
        bool local = args.Contains("uselocal") ? (bool)args["uselocal"] : TweenDefaults.useLocal;
        Transform transform = target.transform;
        if (args.Contains("waypoints"))
        {
            if (!Holds("TravelFrom", args, "waypoints", new[] { typeof(Vector3[]), typeof(Transform[]) }))
                return;
            Vector3[] supplied = PathPoints(args["waypoints"]);
            if (supplied == null || supplied.Length == 0)
            {
                Debug.LogError(string.Format(TweenErrors.WrongValueError, "TravelFrom", "waypoints",
                    supplied == null ? "a missing transform" : "no points", "one point or more"));
                return;
            }
            Vector3[] path = supplied;
            if (supplied[supplied.Length - 1] != transform.position)
            {
                path = new Vector3[supplied.Length + 1];
                supplied.CopyTo(path, 0);
                path[supplied.Length] = local ? transform.localPosition : transform.position;
            }
            if (local)
                transform.localPosition = path[0];
            else
                transform.position = path[0];
            args["waypoints"] = path;
        }
        else
        {
            if (!Holds("TravelFrom", args, "place", kPointTypes) || !HoldsAll("TravelFrom", args, kFloatType, kAxisKeys))
                return;
            Vector3 prior = local ? transform.localPosition : transform.position;
            Vector3 start = StartValue(args, "place", prior, TransformPart.Position);
            if (local)
                transform.localPosition = start;
            else
                transform.position = start;
            args["place"] = prior;
        }
        Finish(target, args, "travel", "toward");
    }

    public static void SizeFrom(GameObject target, Vector3 size, float duration)
    {
        SizeFrom(target, MakeArgs("size", size, "duration", duration));
    }

    public static void SizeFrom(GameObject target, Hashtable args)
    {
        args = Normalised("SizeFrom", target, args);
        if (args == null || !Holds("SizeFrom", args, "size", kPointTypes) || !HoldsAll("SizeFrom", args, kFloatType, kAxisKeys))
            return;
        Transform transform = target.transform;
        Vector3 prior = transform.localScale;
        transform.localScale = StartValue(args, "size", prior, TransformPart.Scale);
        args["size"] = prior;
        Finish(target, args, "size", "toward");
    }

    public static void TurnFrom(GameObject target, Vector3 orientation, float duration)
    {
        TurnFrom(target, MakeArgs("orientation", orientation, "duration", duration));
    }

    public static void TurnFrom(GameObject target, Hashtable args)
    {
        args = Normalised("TurnFrom", target, args);
        if (args == null || !Holds("TurnFrom", args, "uselocal", kBoolType) || !Holds("TurnFrom", args, "orientation", kPointTypes) ||
            !HoldsAll("TurnFrom", args, kFloatType, kAxisKeys))
            return;
        bool local = args.Contains("uselocal") ? (bool)args["uselocal"] : TweenDefaults.useLocal;
        Transform transform = target.transform;
        Vector3 prior = local ? transform.localEulerAngles : transform.eulerAngles;
        Vector3 start = StartValue(args, "orientation", prior, TransformPart.Rotation);
        if (local)
            transform.localEulerAngles = start;
        else
            transform.eulerAngles = start;
        args["orientation"] = prior;
        Finish(target, args, "turn", "toward");
    }

    // The value under `key` (a transform's world position, world Euler angles or local scale, or a
    // vector), else the axis keys over `prior`.
    static Vector3 StartValue(Hashtable args, string key, Vector3 prior, TransformPart part)
    {
        if (args.Contains(key))
        {
            object value = args[key];
            if (IsExactly<Vector3>(value))
                return (Vector3)value;
            var from = (Transform)value;
            return part == TransformPart.Position ? from.position : part == TransformPart.Rotation ? from.eulerAngles : from.localScale;
        }
        Vector3 start = prior;
        if (args.Contains("xaxis"))
            start.x = (float)args["xaxis"];
        if (args.Contains("yaxis"))
            start.y = (float)args["yaxis"];
        if (args.Contains("zaxis"))
            start.z = (float)args["zaxis"];
        return start;
    }

    static Vector3[] PathPoints(object waypoints)
    {
        if (IsExactly<Vector3[]>(waypoints))
            return (Vector3[])((Vector3[])waypoints).Clone();
        var nodes = (Transform[])waypoints;
        var points = new Vector3[nodes.Length];
        for (int i = 0; i < nodes.Length; ++i)
        {
            if (!nodes[i])
                return null;
            points[i] = nodes[i].position;
        }
        return points;
    }

    static AudioSource OwnAudioSource(GameObject target)
    {
        return target.GetComponent<AudioSource>() ? target.audio : null;
    }

    static void LookAtTarget(Transform transform, object look, Vector3 up)
    {
        if (IsExactly<Transform>(look))
            transform.LookAt((Transform)look, up);
        else if (IsExactly<Vector3>(look))
            transform.LookAt((Vector3)look, up);
    }

    // The look angles with all but the named axis set back to `prior`'s.
    static Vector3 KeepOneAxis(Vector3 look, Vector3 prior, string axis)
    {
        switch (axis)
        {
        case "xaxis":
            look.y = prior.y;
            look.z = prior.z;
            break;
        case "yaxis":
            look.x = prior.x;
            look.z = prior.z;
            break;
        case "zaxis":
            look.x = prior.x;
            look.y = prior.y;
            break;
        }
        return look;
    }
}
