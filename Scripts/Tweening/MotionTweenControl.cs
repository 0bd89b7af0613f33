using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// Stopping, freezing, thawing and counting running tweens, on one object (with its children on
// request) or over every registered tween. A type is a prefix of a tween's kind followed by its
// mode, compared ignoring case; a label is compared exactly.
public partial class MotionTween
{
    public static void Stop(GameObject target)
    {
        Visit(target, "", false, DisposeOne);
    }

    public static void Stop(GameObject target, bool withChildren)
    {
        Visit(target, "", withChildren, DisposeOne);
    }

    public static void Stop(GameObject target, string type)
    {
        Visit(target, type, false, DisposeOne);
    }

    public static void Stop(GameObject target, string type, bool withChildren)
    {
        Visit(target, type, withChildren, DisposeOne);
    }

    public static void StopLabeled(GameObject target, string label)
    {
        StopLabeled(target, label, false);
    }

    public static void StopLabeled(GameObject target, string label, bool withChildren)
    {
        if (!target)
            return;
        foreach (MotionTween tween in target.GetComponents<MotionTween>())
            if (tween != null && tween.label == label)
                tween.DisposeTween();
        if (withChildren)
            foreach (GameObject child in Children(target))
                StopLabeled(child, label, true);
    }

    // Every live tween; the registry is left empty.
    public static void Stop()
    {
        foreach (GameObject host in Hosts())
            Stop(host);
        runningTweens.Clear();
    }

    public static void Stop(string type)
    {
        foreach (GameObject host in Hosts())
            Stop(host, type);
    }

    public static void StopLabeled(string label)
    {
        foreach (GameObject host in Hosts())
            StopLabeled(host, label);
    }

    public static void Freeze(GameObject target)
    {
        Visit(target, "", false, FreezeOne);
    }

    public static void Freeze(GameObject target, bool withChildren)
    {
        Visit(target, "", withChildren, FreezeOne);
    }

    public static void Freeze(GameObject target, string type)
    {
        Visit(target, type, false, FreezeOne);
    }

    public static void Freeze(GameObject target, string type, bool withChildren)
    {
        Visit(target, type, withChildren, FreezeOne);
    }

    // An object is visited once per tween it has; each tween is frozen only once.
    public static void Freeze()
    {
        foreach (GameObject host in Hosts())
            Freeze(host);
    }

    public static void Freeze(string type)
    {
        foreach (GameObject host in Hosts())
            Freeze(host, type);
    }

    public static void Thaw(GameObject target)
    {
        Visit(target, "", false, ThawOne);
    }

    public static void Thaw(GameObject target, bool withChildren)
    {
        Visit(target, "", withChildren, ThawOne);
    }

    public static void Thaw(GameObject target, string type)
    {
        Visit(target, type, false, ThawOne);
    }

    public static void Thaw(GameObject target, string type, bool withChildren)
    {
        Visit(target, type, withChildren, ThawOne);
    }

    public static void Thaw()
    {
        foreach (GameObject host in Hosts())
            Thaw(host);
    }

    public static void Thaw(string type)
    {
        foreach (GameObject host in Hosts())
            Thaw(host, type);
    }

    // Registered tweens, also those still waiting for their delay.
    public static int CountRunning()
    {
        return runningTweens.Count;
    }

    public static int CountRunning(string type)
    {
        int count = 0;
        foreach (Hashtable table in runningTweens)
            if (table != null && TypeMatches(table["kind"] as string, table["mode"] as string, type))
                ++count;
        return count;
    }

    public static int CountRunning(GameObject target)
    {
        return CountRunning(target, "");
    }

    public static int CountRunning(GameObject target, string type)
    {
        if (!target)
            return 0;
        int count = 0;
        foreach (MotionTween tween in target.GetComponents<MotionTween>())
            if (tween != null && TypeMatches(tween.kind, tween.mode, type))
                ++count;
        return count;
    }

    // Whether kind followed by mode begins with type, ignoring case; no text is built for it.
    internal static bool TypeMatches(string kind, string mode, string type)
    {
        if (type == null)
            return false;
        kind = kind ?? "";
        mode = mode ?? "";
        if (type.Length > kind.Length + mode.Length)
            return false;
        for (int i = 0; i < type.Length; ++i)
        {
            char own = i < kind.Length ? kind[i] : mode[i - kind.Length];
            if (own != type[i] && char.ToLowerInvariant(own) != char.ToLowerInvariant(type[i]))
                return false;
        }
        return true;
    }

    static void DisposeOne(MotionTween tween)
    {
        tween.DisposeTween();
    }

    // The waited part of a pending delay is taken off once per pause: a tween already frozen is
    // left as it is, and one whose delay has not begun keeps all of it.
    static void FreezeOne(MotionTween tween)
    {
        if (tween.paused)
            return;
        if (tween.startDelay > 0f && tween.delayBegan)
        {
            tween.startDelay -= Time.time - tween.delayBeganAt;
            tween.StopCoroutine("WaitDelay");
        }
        tween.paused = true;
        tween.enabled = false;
    }

    // The engine sends OnEnable, which waits for what is left of the delay.
    static void ThawOne(MotionTween tween)
    {
        tween.enabled = true;
    }

    // The tweens of the object whose type matches (every one for the empty type, none for a null
    // one), then its children's, depth first.
    static void Visit(GameObject target, string type, bool withChildren, Action<MotionTween> action)
    {
        if (!target)
            return;
        foreach (MotionTween tween in target.GetComponents<MotionTween>())
            if (tween != null && TypeMatches(tween.kind, tween.mode, type))
                action(tween);
        if (withChildren)
            foreach (GameObject child in Children(target))
                Visit(child, type, true, action);
    }

    static List<GameObject> Children(GameObject target)
    {
        var children = new List<GameObject>();
        foreach (Transform child in target.transform)
            children.Add(child.gameObject);
        return children;
    }

    // The host of every registry table, newest first, once per table.
    static List<GameObject> Hosts()
    {
        var hosts = new List<GameObject>(runningTweens.Count);
        foreach (Hashtable table in runningTweens)
        {
            GameObject host = table != null ? table["host"] as GameObject : null;
            if (host)
                hosts.Add(host);
        }
        return hosts;
    }
}
