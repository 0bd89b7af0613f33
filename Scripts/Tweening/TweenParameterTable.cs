using System;
using System.Collections.Generic;
using KestoEngine;

// Declared type of a parameter that is either a Vector3 or a Transform.
public class Vector3OrTransformParameter
{
    public const string Vector3KindLabel = "Vector3";
    public const string TransformKindLabel = "Transform";

    public static string[] kindLabels;
    public static int vector3Kind;
    public static int transformKind;

    static Vector3OrTransformParameter()
    {
        kindLabels = new string[] { Vector3KindLabel, TransformKindLabel };
        vector3Kind = 0;
        transformKind = 1;
    }
}

// Declared type of a path: Vector3 nodes, Transform nodes or the name of a stored path.
public class PathParameter
{
    public const string PathNameKindLabel = "Path name";

    public static string[] kindLabels;
    public static int vector3Kind;
    public static int transformKind;
    public static int pathNameKind;

    static PathParameter()
    {
        kindLabels = new string[] {
            Vector3OrTransformParameter.Vector3KindLabel, Vector3OrTransformParameter.TransformKindLabel, PathNameKindLabel };
        vector3Kind = 0;
        transformKind = 1;
        pathNameKind = 2;
    }
}

// The parameters each tween event kind accepts, with their declared types.
public static class TweenParameterTable
{
    public static Dictionary<MotionTweenEvent.TweenType, Dictionary<string, Type>> parametersByType;

    static readonly string[] CallbackGroup = {
        "beginmessage", "beginmessagehost", "beginmessagearg", "stepmessage", "stepmessagehost", "stepmessagearg",
        "donemessage", "donemessagehost", "donemessagearg" };
    const string Callbacks = "*callbacks";

    static TweenParameterTable()
    {
        BuildTweenParameterTable();
    }

    static void BuildTweenParameterTable()
    {
        parametersByType = new Dictionary<MotionTweenEvent.TweenType, Dictionary<string, Type>>();
        for (int value = 0; value <= 35; ++value)
        {
            var kind = (MotionTweenEvent.TweenType)value;
            var parameters = new Dictionary<string, Type>();
            parametersByType.Add(kind, parameters);
            foreach (string name in ParameterNames(kind))
            {
                if (name == Callbacks)
                {
                    foreach (string callback in CallbackGroup)
                        parameters.Add(callback, DeclaredType(kind, callback));
                }
                else
                    parameters.Add(name, DeclaredType(kind, name));
            }
        }
    }

    static Type DeclaredType(MotionTweenEvent.TweenType kind, string name)
    {
        switch (name)
        {
        case "duration": case "startdelay": case "pace": case "loudness": case "pitchlevel": case "opacity":
        case "redpart": case "greenpart": case "bluepart": case "alphapart": case "xaxis": case "yaxis": case "zaxis":
        case "faceduration": case "leadfraction":
            return typeof(float);
        case "extent":
            return kind == MotionTweenEvent.TweenType.FadeCameraFrom || kind == MotionTweenEvent.TweenType.FadeCameraToward ||
                kind == MotionTweenEvent.TweenType.OpacityFrom || kind == MotionTweenEvent.TweenType.OpacityToward
                ? typeof(float) : typeof(Vector3);
        case "unscaledtime": case "withchildren": case "facealong": case "fromcurrent": case "uselocal":
            return typeof(bool);
        case "beginmessage": case "beginmessagearg": case "stepmessage": case "stepmessagearg": case "donemessage":
        case "donemessagearg": case "colorslot": case "onlyaxis":
            return typeof(string);
        case "beginmessagehost": case "stepmessagehost": case "donemessagehost":
            return typeof(GameObject);
        case "easing": return typeof(MotionTween.EaseType);
        case "repeat": return typeof(MotionTween.LoopType);
        case "coordframe": return typeof(Space);
        case "tint": return typeof(Color);
        case "soundsource": return typeof(AudioSource);
        case "soundclip": return typeof(AudioClip);
        case "place": case "orientation": case "size": case "facetarget":
            return typeof(Vector3OrTransformParameter);
        case "waypoints": return typeof(PathParameter);
        }
        throw new InvalidOperationException("no declared type for " + name);
    }

    // The kind's parameters in entry order; Callbacks stands for the nine callback parameters.
    static string[] ParameterNames(MotionTweenEvent.TweenType kind)
    {
        switch (kind)
        {
        case MotionTweenEvent.TweenType.SoundFrom:
        case MotionTweenEvent.TweenType.SoundToward:
            return new[] { "soundsource", "loudness", "pitchlevel", "duration", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.SoundStep:
            return new[] { "soundsource", "loudness", "pitchlevel", "duration" };
        case MotionTweenEvent.TweenType.FadeCameraFrom:
        case MotionTweenEvent.TweenType.FadeCameraToward:
            return new[] { "extent", "duration", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TintFrom:
        case MotionTweenEvent.TweenType.TintToward:
            return new[] { "tint", "redpart", "greenpart", "bluepart", "alphapart", "colorslot", "withchildren", "duration", "startdelay",
                "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TintStep:
            return new[] { "tint", "redpart", "greenpart", "bluepart", "alphapart", "colorslot", "withchildren", "duration" };
        case MotionTweenEvent.TweenType.OpacityFrom:
        case MotionTweenEvent.TweenType.OpacityToward:
            return new[] { "opacity", "extent", "withchildren", "duration", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.FadeStep:
            return new[] { "opacity", "withchildren", "duration" };
        case MotionTweenEvent.TweenType.FaceFrom:
        case MotionTweenEvent.TweenType.FaceToward:
            return new[] { "facetarget", "onlyaxis", "duration", "pace", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.FaceStep:
            return new[] { "facetarget", "onlyaxis", "duration" };
        case MotionTweenEvent.TweenType.TravelPlus:
            return new[] { "extent", "xaxis", "yaxis", "zaxis", "facealong", "facetarget", "faceduration", "onlyaxis", "coordframe",
                "duration", "pace", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TravelRelative:
            return new[] { "duration", "pace", "startdelay", "extent", "xaxis", "yaxis", "zaxis", "facealong", "facetarget",
                "faceduration", "onlyaxis", "coordframe", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TravelFrom:
        case MotionTweenEvent.TweenType.TravelToward:
            return new[] { "place", "waypoints", "fromcurrent", "xaxis", "yaxis", "zaxis", "facealong", "facetarget", "faceduration",
                "leadfraction", "onlyaxis", "uselocal", "duration", "pace", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TravelStep:
            return new[] { "place", "xaxis", "yaxis", "zaxis", "facealong", "facetarget", "faceduration", "onlyaxis", "uselocal", "duration" };
        case MotionTweenEvent.TweenType.KickPlace:
            return new[] { "place", "extent", "xaxis", "yaxis", "zaxis", "coordframe", "facetarget", "faceduration", "onlyaxis",
                "duration", "startdelay", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.KickOrientation:
            return new[] { "place", "extent", "xaxis", "yaxis", "zaxis", "coordframe", "duration", "startdelay", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.KickSize:
            return new[] { "place", "extent", "xaxis", "yaxis", "zaxis", "duration", "startdelay", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TurnPlus:
        case MotionTweenEvent.TweenType.TurnRelative:
            return new[] { "extent", "xaxis", "yaxis", "zaxis", "coordframe", "duration", "pace", "startdelay", "easing", "repeat",
                Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TurnFrom:
        case MotionTweenEvent.TweenType.TurnToward:
            return new[] { "orientation", "xaxis", "yaxis", "zaxis", "uselocal", "duration", "pace", "startdelay", "easing", "repeat",
                Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.TurnStep:
            return new[] { "orientation", "xaxis", "yaxis", "zaxis", "uselocal", "duration" };
        case MotionTweenEvent.TweenType.SizePlus:
        case MotionTweenEvent.TweenType.SizeRelative:
            return new[] { "extent", "xaxis", "yaxis", "zaxis", "duration", "pace", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.SizeFrom:
        case MotionTweenEvent.TweenType.SizeToward:
            return new[] { "size", "xaxis", "yaxis", "zaxis", "duration", "pace", "startdelay", "easing", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.SizeStep:
            return new[] { "size", "xaxis", "yaxis", "zaxis", "duration" };
        case MotionTweenEvent.TweenType.JitterPlace:
            return new[] { "extent", "xaxis", "yaxis", "zaxis", "coordframe", "facealong", "facetarget", "faceduration", "onlyaxis",
                "duration", "startdelay", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.JitterOrientation:
            return new[] { "extent", "xaxis", "yaxis", "zaxis", "coordframe", "duration", "startdelay", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.JitterSize:
            return new[] { "extent", "xaxis", "yaxis", "zaxis", "duration", "startdelay", "repeat", Callbacks, "unscaledtime" };
        case MotionTweenEvent.TweenType.OneShotSound:
            return new[] { "soundclip", "soundsource", "loudness", "pitchlevel", "startdelay", Callbacks };
        }
        return new string[0];
    }
}
