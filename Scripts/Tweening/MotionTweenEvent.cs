using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// One configured tween on a scene object: its kind, its stored parameters, a start delay and a
// name by which other scripts find, play and stop it.
public partial class MotionTweenEvent : MonoBehaviour
{
    public enum TweenType
    {
        SoundFrom, SoundToward, SoundStep, FadeCameraFrom, FadeCameraToward, TintFrom, TintToward, TintStep,
        OpacityFrom, OpacityToward, FadeStep, FaceFrom, FaceToward, FaceStep, TravelPlus, TravelRelative, TravelFrom,
        TravelToward, TravelStep, KickPlace, KickOrientation, KickSize, TurnPlus, TurnRelative, TurnFrom, TurnToward,
        TurnStep, SizePlus, SizeRelative, SizeFrom, SizeToward, SizeStep, JitterPlace, JitterOrientation, JitterSize,
        OneShotSound,
    }

    // {0}: the event name (or empty), {1}: a fresh GUID.
    public const string RunningNameFormat = "{0}#{1}";
    public const string EventNotFoundPrefix = "No tween event named '";
    public const string EventNotFoundMiddle = "' on game object '";
    public const string EventNotFoundSuffix = "'";
    public const string TweenTypeOutOfRangeMessage = "Tween type out of range: ";
    public const string TweenEventIconName = "MotionTweenEvent.png";

    // Stored with scenes in this order; the names of the fields and the kind tags never change.
    public string eventName = string.Empty;
    public string[] parameterNames;
    public int[] parameterSlots;
    public string[] parameterKindTags;
    public int[] intValues;
    public float[] floatValues;
    public bool[] boolValues;
    public string[] stringValues;
    public Vector3[] vector3Values;
    public Color[] colorValues;
    public Space[] spaceValues;
    public MotionTween.EaseType[] easeTypeValues;
    public MotionTween.LoopType[] loopTypeValues;
    public GameObject[] gameObjectValues;
    public Transform[] transformValues;
    public AudioClip[] audioClipValues;
    public AudioSource[] audioSourceValues;
    public ParameterIndexList[] vector3PathValues;
    public ParameterIndexList[] transformPathValues;

    // Insertion-ordered: the launch adds the entries in this order.
    [NonSerialized] public Dictionary<string, object> parameterCache;
    [NonSerialized] public string runningTweenName;
    public bool playOnStart = true;
    public float startDelay;
    public TweenType tweenType = TweenType.TravelToward;
    public bool drawIcon = true;
    [NonSerialized] public bool stopRequested;

    public static MotionTweenEvent FindEvent(GameObject obj, string name)
    {
        MotionTweenEvent[] events = obj.GetComponents<MotionTweenEvent>();
        if (events.Length > 0)
        {
            foreach (MotionTweenEvent candidate in events)
            {
                if (string.Equals(candidate.eventName, name, StringComparison.Ordinal))
                {
                    if (candidate)
                        return candidate;
                    break;
                }
            }
        }
        throw new ArgumentException(string.Concat(EventNotFoundPrefix, name, EventNotFoundMiddle, obj.name, EventNotFoundSuffix));
    }

    public void PlayEvent()
    {
        if (!string.IsNullOrEmpty(runningTweenName))
            StopEvent();
        stopRequested = false;
        StartCoroutine(LaunchAfterDelay());
    }

    public void StopEvent()
    {
        MotionTween.StopLabeled(gameObject, runningTweenName);
        runningTweenName = string.Empty;
        stopRequested = true;
    }

    public IEnumerator LaunchAfterDelay()
    {
        if (startDelay > 0f)
            yield return new WaitForSeconds(startDelay);
        if (stopRequested)
            yield break;
        var args = new Hashtable();
        foreach (KeyValuePair<string, object> entry in Parameters)
        {
            object value = entry.Value;
            if (entry.Key == "waypoints" && value != null && value.GetType() == typeof(string))
                value = NamedTweenPath.GetPath((string)value);
            args.Add(entry.Key, value);
        }
        runningTweenName = string.IsNullOrEmpty(eventName) ? string.Empty : eventName;
        runningTweenName = string.Format(CultureInfo.InvariantCulture, RunningNameFormat, runningTweenName, Guid.NewGuid().ToString());
        args["label"] = runningTweenName;
        LaunchTween(args);
    }

    void LaunchTween(Hashtable args)
    {
        GameObject go = gameObject;
        switch (tweenType)
        {
        case TweenType.SoundFrom: MotionTween.SoundFrom(go, args); break;
        case TweenType.SoundToward: MotionTween.SoundToward(go, args); break;
        case TweenType.SoundStep: MotionTween.SoundStep(go, args); break;
        case TweenType.FadeCameraFrom: MotionTween.FadeCameraFrom(args); break;
        case TweenType.FadeCameraToward: MotionTween.FadeCameraToward(args); break;
        case TweenType.TintFrom: MotionTween.TintFrom(go, args); break;
        case TweenType.TintToward: MotionTween.TintToward(go, args); break;
        case TweenType.TintStep: MotionTween.TintStep(go, args); break;
        case TweenType.OpacityFrom: MotionTween.OpacityFrom(go, args); break;
        case TweenType.OpacityToward: MotionTween.OpacityToward(go, args); break;
        case TweenType.FadeStep: MotionTween.FadeStep(go, args); break;
        case TweenType.FaceFrom: MotionTween.FaceFrom(go, args); break;
        case TweenType.FaceToward: MotionTween.FaceToward(go, args); break;
        case TweenType.FaceStep: MotionTween.FaceStep(go, args); break;
        case TweenType.TravelPlus: MotionTween.TravelPlus(go, args); break;
        case TweenType.TravelRelative: MotionTween.TravelRelative(go, args); break;
        case TweenType.TravelFrom: MotionTween.TravelFrom(go, args); break;
        case TweenType.TravelToward: MotionTween.TravelToward(go, args); break;
        case TweenType.TravelStep: MotionTween.TravelStep(go, args); break;
        case TweenType.KickPlace: MotionTween.KickPlace(go, args); break;
        case TweenType.KickOrientation: MotionTween.KickOrientation(go, args); break;
        case TweenType.KickSize: MotionTween.KickSize(go, args); break;
        case TweenType.TurnPlus: MotionTween.TurnPlus(go, args); break;
        case TweenType.TurnRelative: MotionTween.TurnRelative(go, args); break;
        case TweenType.TurnFrom: MotionTween.TurnFrom(go, args); break;
        case TweenType.TurnToward: MotionTween.TurnToward(go, args); break;
        case TweenType.TurnStep: MotionTween.TurnStep(go, args); break;
        case TweenType.SizePlus: MotionTween.SizePlus(go, args); break;
        case TweenType.SizeRelative: MotionTween.LaunchScaleTween(go, args); break;
        case TweenType.SizeFrom: MotionTween.SizeFrom(go, args); break;
        case TweenType.SizeToward: MotionTween.SizeToward(go, args); break;
        case TweenType.SizeStep: MotionTween.SizeStep(go, args); break;
        case TweenType.JitterPlace: MotionTween.JitterPlace(go, args); break;
        case TweenType.JitterOrientation: MotionTween.JitterOrientation(go, args); break;
        case TweenType.JitterSize: MotionTween.JitterSize(go, args); break;
        case TweenType.OneShotSound: MotionTween.OneShotSound(go, args); break;
        default:
            throw new ArgumentException(TweenTypeOutOfRangeMessage + ((int)tweenType).ToString(CultureInfo.InvariantCulture));
        }
    }

    // Runs once, after the stored configuration was loaded.
    void Start()
    {
        if (playOnStart)
            PlayEvent();
    }

    void OnDrawGizmos()
    {
        if (drawIcon)
            Gizmos.DrawIcon(transform.position, TweenEventIconName);
    }
}
