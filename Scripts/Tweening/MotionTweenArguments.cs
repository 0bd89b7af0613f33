using System;
using System.Collections;
using System.Globalization;
using System.Text;
using KestoEngine;

// The argument table: building it, normalising it, and reading the keys every tween shares.
public partial class MotionTween
{
    // Material colour properties a colour tween can drive; the member's name is the property.
    public enum MaterialColorSlot
    {
        _Color = 0,
        _SpecColor = 1,
        _Emission = 2,
        _ReflectColor = 3,
        _TintColor = 4,
    }

    const string kIdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";

    public static Hashtable MakeArgs(params object[] items)
    {
        if (items == null)
        {
            Debug.LogError("MotionTween.MakeArgs needs a list of keys and values");
            return null;
        }
        var table = new Hashtable(items.Length / 2);
        if (items.Length % 2 != 0)
        {
            Debug.LogError("MotionTween.MakeArgs needs keys and values in pairs: it got an odd number of items (" + items.Length + ")");
            return null;
        }
        for (int i = 0; i < items.Length - 1; i += 2)
        {
            object key = items[i];
            if (key == null || table.Contains(key))
            {
                Debug.LogError("MotionTween.MakeArgs: " + (key == null ? "a key is null" : "the key '" + key + "' is given twice"));
                return null;
            }
            table.Add(key, items[i + 1]);
        }
        return table;
    }

    // Turns the caller's integers and doubles into floats (in the caller's table) and returns
    // a copy with lower-case keys; two keys that differ only in letter case fail it.
    public static Hashtable CleanArgs(Hashtable args)
    {
        if (args == null)
        {
            Debug.LogError("MotionTween: no argument table to normalise");
            return null;
        }
        var copy = new Hashtable(args.Count);
        foreach (DictionaryEntry entry in args)
            copy.Add(entry.Key, entry.Value);
        foreach (DictionaryEntry entry in copy)
        {
            if (entry.Value is int)
                args[entry.Key] = (float)(int)entry.Value;
            else if (entry.Value is double)
                args[entry.Key] = (float)(double)entry.Value;
        }
        var clean = new Hashtable(args.Count);
        foreach (DictionaryEntry entry in args)
        {
            string key = entry.Key.ToString().ToLower(CultureInfo.InvariantCulture);
            if (clean.Contains(key))
            {
                Debug.LogError("MotionTween: the argument key '" + entry.Key + "' is given twice in different letter cases");
                return null;
            }
            clean.Add(key, entry.Value);
        }
        return clean;
    }

    // CleanArgs for a caller that ignores the copy (the per-frame steps): a table whose keys are
    // all lower-case ASCII strings and that holds no integer or double comes out of CleanArgs
    // unchanged and with nothing logged, so it is left as it is; any other table takes CleanArgs.
    internal static void CleanArgsInPlace(Hashtable args)
    {
        if (args == null || !IsAlreadyClean(args))
            CleanArgs(args);
    }

    static bool IsAlreadyClean(Hashtable args)
    {
        IDictionaryEnumerator entry = args.GetEnumerator();
        while (entry.MoveNext())
        {
            object value = entry.Value;
            if (value is int || value is double)
                return false;
            string key = entry.Key as string;
            if (key == null)
                return false;
            for (int i = 0; i < key.Length; ++i)
            {
                char c = key[i];
                if (c > 127 || (c >= 'A' && c <= 'Z'))
                    return false;
            }
        }
        return true;
    }

    public static string NewTweenId()
    {
        var id = new StringBuilder(15);
        for (int i = 0; i < 15; ++i)
            id.Append(kIdAlphabet[KestoEngine.Random.Range(0, kIdAlphabet.Length)]);
        return id.ToString();
    }

    public void ReadArguments()
    {
        arguments = NewestTableOf(gameObject);
        if (arguments == null)
            return;
        tweenId = (string)arguments["tweenid"];
        kind = (string)arguments["kind"];
        label = (string)arguments["label"];
        mode = (string)arguments["mode"];
        duration = arguments.Contains("duration") ? (float)arguments["duration"] : TweenDefaults.duration;
        if (rigidbody != null)
            physicsDriven = true;
        startDelay = arguments.Contains("startdelay") ? (float)arguments["startdelay"] : TweenDefaults.startDelay;
        colorSlot = ReadEnumeration("colorslot", TweenDefaults.colorSlot, (MaterialColorSlot)0,
            "MotionTween: 'colorslot' names no material colour slot; using " + (MaterialColorSlot)0);
        repeatMode = ReadEnumeration("repeat", LoopType.Once, LoopType.Once,
            "MotionTween: 'repeat' names no repeat mode; the tween runs once");
        easing = ReadEnumeration("easing", TweenDefaults.easing, TweenDefaults.easing,
            "MotionTween: 'easing' names no ease curve; using " + TweenDefaults.easing);
        coordFrame = ReadEnumeration("coordframe", TweenDefaults.coordFrame, TweenDefaults.coordFrame,
            "MotionTween: 'coordframe' names no frame; using " + TweenDefaults.coordFrame);
        useLocal = arguments.Contains("uselocal") ? (bool)arguments["uselocal"] : TweenDefaults.useLocal;
        unscaledTime = arguments.Contains("unscaledtime") ? (bool)arguments["unscaledtime"] : TweenDefaults.unscaledTime;
        PickEaseFunction();
        // Every kind but the punch and shake ones needs a curve: an easing that gives none
        // falls back to the default one.
        if (easeFunction == null && kind != "kick" && kind != "jitter")
        {
            Debug.LogWarning("MotionTween: 'easing' names no ease curve; using " + TweenDefaults.easing);
            easing = TweenDefaults.easing;
            PickEaseFunction();
        }
    }

    // A value of the enumeration itself, or a member's name in any letter case.
    T ReadEnumeration<T>(string key, T absent, T fallback, string warning) where T : struct
    {
        if (!arguments.Contains(key))
            return absent;
        object value = arguments[key];
        if (value is T)
            return (T)value;
        T member;
        if (TryParseMemberName(value as string, out member))
            return member;
        Debug.LogWarning(warning);
        return fallback;
    }

    internal static bool TryParseMemberName<T>(string text, out T member) where T : struct
    {
        member = default(T);
        if (text == null)
            return false;
        foreach (string name in Enum.GetNames(typeof(T)))
        {
            if (string.Equals(name, text, StringComparison.OrdinalIgnoreCase))
            {
                member = (T)Enum.Parse(typeof(T), name);
                return true;
            }
        }
        return false;
    }
}
