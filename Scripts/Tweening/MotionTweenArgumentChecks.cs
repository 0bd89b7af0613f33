using System;
using System.Collections;
using System.Text;
using KestoEngine;

// Checks of the values the launchers and steps read themselves, made before anything changes:
// a null or a value of another type is reported once, naming the key, and the call does nothing.
public partial class MotionTween
{
    internal static readonly Type[] kPointTypes = { typeof(Vector3), typeof(Transform) };
    internal static readonly Type[] kFloatType = { typeof(float) };
    internal static readonly Type[] kBoolType = { typeof(bool) };
    internal static readonly Type[] kVectorType = { typeof(Vector3) };
    internal static readonly Type[] kColorType = { typeof(Color) };
    internal static readonly Type[] kStringType = { typeof(string) };

    // True when the key is absent or holds a value of exactly one of the types.
    internal static bool Holds(string operation, Hashtable args, string key, Type[] types)
    {
        if (!args.Contains(key))
            return true;
        object value = args[key];
        var engineObject = value as KestoEngine.Object;
        bool destroyed = (object)engineObject != null && !engineObject;
        if (value != null && !destroyed)
        {
            Type type = value.GetType();
            foreach (Type allowed in types)
                if (type == allowed)
                    return true;
            // Engine objects of a derived class (an audio source of a subclass) count as the class.
            foreach (Type allowed in types)
                if (typeof(KestoEngine.Object).IsAssignableFrom(allowed) && allowed.IsInstanceOfType(value))
                    return true;
        }
        var needed = new StringBuilder();
        for (int i = 0; i < types.Length; ++i)
            needed.Append(i == 0 ? "" : i == types.Length - 1 ? " or " : ", ").Append(types[i].Name);
        Debug.LogError(string.Format(TweenErrors.WrongValueError, operation, key,
            value == null ? "null" : (destroyed ? "a destroyed " : "a ") + value.GetType().Name, needed));
        return false;
    }

    internal static bool HoldsAll(string operation, Hashtable args, Type[] types, params string[] keys)
    {
        foreach (string key in keys)
            if (!Holds(operation, args, key, types))
                return false;
        return true;
    }

    internal static bool HasTarget(string operation, GameObject target, Hashtable args)
    {
        if (target != null && args != null)
            return true;
        Debug.LogError(string.Format(TweenErrors.NoTargetError, operation));
        return false;
    }

    internal static bool IsExactly<T>(object value)
    {
        return value != null && value.GetType() == typeof(T);
    }
}
