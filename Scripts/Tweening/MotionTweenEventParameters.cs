using System;
using System.Collections.Generic;
using KestoEngine;

// The positions of one stored path's nodes in vector3Values or transformValues.
[Serializable]
public class ParameterIndexList
{
    public int[] indexes;
}

// The stored form of a tween event's parameters: names, slots and kind tags, and one array per
// value kind. The field names and the three tags are stored with scenes: never change them.
public partial class MotionTweenEvent
{
    public const string Vector3KindTag = "v";
    public const string TransformKindTag = "t";
    public const string PathNameKindTag = "p";

    public Dictionary<string, object> Parameters
    {
        get
        {
            if (parameterCache == null)
                LoadParameters();
            return parameterCache;
        }
        set
        {
            parameterCache = value;
            StoreParameters();
        }
    }

    public void AppendParameter<T>(List<string> names, List<int> slots, List<T> values, List<string> tags, KeyValuePair<string, object> entry)
    {
        AppendParameter(names, slots, values, tags, entry.Key, entry.Value);
    }

    public void AppendParameter<T>(List<string> names, List<int> slots, List<T> values, List<string> tags, KeyValuePair<string, object> entry,
        string tag)
    {
        AppendParameter(names, slots, values, tags, entry.Key, entry.Value, tag);
    }

    public void AppendParameter<T>(List<string> names, List<int> slots, List<T> values, List<string> tags, string name, object value)
    {
        AppendParameter(names, slots, values, tags, name, value, null);
    }

    public void AppendParameter<T>(List<string> names, List<int> slots, List<T> values, List<string> tags, string name, object value,
        string tag)
    {
        names.Add(name);
        values.Add(StoredValue<T>(name, value));
        slots.Add(values.Count - 1);
        tags.Add(tag);
    }

    // A value kind takes only its own boxed kind (the int-like kinds also any 32-bit enum); a
    // reference kind takes null or an object of its class.
    static T StoredValue<T>(string name, object value)
    {
        Type kind = typeof(T);
        if (!kind.IsValueType)
        {
            if (value == null)
                return default(T);
            if (value is T)
                return (T)value;
            throw new InvalidCastException(string.Format("Parameter '{0}' is a {1}, not a {2}", name, value.GetType().Name, kind.Name));
        }
        if (value == null)
            throw new NullReferenceException(string.Format("Parameter '{0}' has no {1} value", name, kind.Name));
        Type given = value.GetType();
        if (given == kind)
            return (T)value;
        if ((kind == typeof(int) || kind.IsEnum) && (given == typeof(int) || (given.IsEnum && Enum.GetUnderlyingType(given) == typeof(int))))
        {
            int raw = Convert.ToInt32(value);
            return kind == typeof(int) ? (T)(object)raw : (T)Enum.ToObject(kind, raw);
        }
        throw new InvalidCastException(string.Format("Parameter '{0}' is a {1}, not a {2}", name, given.Name, kind.Name));
    }

    public void StoreParameters()
    {
        var names = new List<string>();
        var slots = new List<int>();
        var tags = new List<string>();
        var ints = new List<int>();
        var floats = new List<float>();
        var bools = new List<bool>();
        var strings = new List<string>();
        var vector3s = new List<Vector3>();
        var colors = new List<Color>();
        var spaces = new List<Space>();
        var easeTypes = new List<MotionTween.EaseType>();
        var loopTypes = new List<MotionTween.LoopType>();
        var gameObjects = new List<GameObject>();
        var transforms = new List<Transform>();
        var audioClips = new List<AudioClip>();
        var audioSources = new List<AudioSource>();
        var vector3Paths = new List<ParameterIndexList>();
        var transformPaths = new List<ParameterIndexList>();

        Dictionary<string, Type> declared = TweenParameterTable.parametersByType[tweenType];
        using (Dictionary<string, object>.Enumerator entries = parameterCache.GetEnumerator())
        {
            while (entries.MoveNext())
            {
                KeyValuePair<string, object> entry = entries.Current;
                Type type = declared[entry.Key];
                if (type == typeof(int)) AppendParameter(names, slots, ints, tags, entry);
                else if (type == typeof(float)) AppendParameter(names, slots, floats, tags, entry);
                else if (type == typeof(bool)) AppendParameter(names, slots, bools, tags, entry);
                else if (type == typeof(string)) AppendParameter(names, slots, strings, tags, entry);
                else if (type == typeof(Vector3)) AppendParameter(names, slots, vector3s, tags, entry);
                else if (type == typeof(Color)) AppendParameter(names, slots, colors, tags, entry);
                else if (type == typeof(Space)) AppendParameter(names, slots, spaces, tags, entry);
                else if (type == typeof(MotionTween.EaseType)) AppendParameter(names, slots, easeTypes, tags, entry);
                else if (type == typeof(MotionTween.LoopType)) AppendParameter(names, slots, loopTypes, tags, entry);
                else if (type == typeof(GameObject)) AppendParameter(names, slots, gameObjects, tags, entry);
                else if (type == typeof(Transform)) AppendParameter(names, slots, transforms, tags, entry);
                else if (type == typeof(AudioClip)) AppendParameter(names, slots, audioClips, tags, entry);
                else if (type == typeof(AudioSource)) AppendParameter(names, slots, audioSources, tags, entry);
                else if (type == typeof(Vector3OrTransformParameter))
                {
                    if (entry.Value == null || entry.Value.GetType() == typeof(Transform))
                        AppendParameter(names, slots, transforms, tags, entry, TransformKindTag);
                    else
                        AppendParameter(names, slots, vector3s, tags, entry, Vector3KindTag);
                }
                else if (type == typeof(PathParameter))
                {
                    // A null path fits none of the three shapes: not stored, as any other shape.
                    Type shape = entry.Value != null ? entry.Value.GetType() : null;
                    if (shape == typeof(Vector3[]))
                    {
                        var nodes = (Vector3[])entry.Value;
                        var list = new ParameterIndexList { indexes = new int[nodes.Length] };
                        for (int j = 0; j < nodes.Length; ++j)
                        {
                            vector3s.Add(nodes[j]);
                            list.indexes[j] = vector3s.Count - 1;
                        }
                        AppendParameter(names, slots, vector3Paths, tags, entry.Key, list, Vector3KindTag);
                    }
                    else if (shape == typeof(Transform[]))
                    {
                        var nodes = (Transform[])entry.Value;
                        var list = new ParameterIndexList { indexes = new int[nodes.Length] };
                        for (int j = 0; j < nodes.Length; ++j)
                        {
                            transforms.Add(nodes[j]);
                            list.indexes[j] = transforms.Count - 1;
                        }
                        AppendParameter(names, slots, transformPaths, tags, entry.Key, list, TransformKindTag);
                    }
                    else if (shape == typeof(string))
                        AppendParameter(names, slots, strings, tags, entry, PathNameKindTag);
                }
            }
        }

        parameterNames = names.ToArray();
        parameterSlots = slots.ToArray();
        parameterKindTags = tags.ToArray();
        intValues = ints.ToArray();
        floatValues = floats.ToArray();
        boolValues = bools.ToArray();
        stringValues = strings.ToArray();
        vector3Values = vector3s.ToArray();
        colorValues = colors.ToArray();
        spaceValues = spaces.ToArray();
        easeTypeValues = easeTypes.ToArray();
        loopTypeValues = loopTypes.ToArray();
        gameObjectValues = gameObjects.ToArray();
        transformValues = transforms.ToArray();
        audioClipValues = audioClips.ToArray();
        audioSourceValues = audioSources.ToArray();
        vector3PathValues = vector3Paths.ToArray();
        transformPathValues = transformPaths.ToArray();
    }

    public void LoadParameters()
    {
        var map = new Dictionary<string, object>();
        parameterCache = map;
        if (parameterNames == null)
            return;
        Dictionary<string, Type> declared = TweenParameterTable.parametersByType[tweenType];
        for (int i = 0; i < parameterNames.Length; ++i)
        {
            string name = parameterNames[i];
            int slot = parameterSlots[i];
            Type type = declared[name];
            if (type == typeof(int)) map.Add(name, intValues[slot]);
            else if (type == typeof(float)) map.Add(name, floatValues[slot]);
            else if (type == typeof(bool)) map.Add(name, boolValues[slot]);
            else if (type == typeof(string)) map.Add(name, stringValues[slot]);
            else if (type == typeof(Vector3)) map.Add(name, vector3Values[slot]);
            else if (type == typeof(Color)) map.Add(name, colorValues[slot]);
            else if (type == typeof(Space)) map.Add(name, spaceValues[slot]);
            else if (type == typeof(MotionTween.EaseType)) map.Add(name, easeTypeValues[slot]);
            else if (type == typeof(MotionTween.LoopType)) map.Add(name, loopTypeValues[slot]);
            else if (type == typeof(GameObject)) map.Add(name, gameObjectValues[slot]);
            else if (type == typeof(Transform)) map.Add(name, transformValues[slot]);
            else if (type == typeof(AudioClip)) map.Add(name, audioClipValues[slot]);
            else if (type == typeof(AudioSource)) map.Add(name, audioSourceValues[slot]);
            else if (type == typeof(Vector3OrTransformParameter))
            {
                string tag = parameterKindTags[i];
                if (tag == Vector3KindTag)
                    map.Add(name, vector3Values[slot]);
                else if (tag == TransformKindTag)
                    map.Add(name, transformValues[slot]);
            }
            else if (type == typeof(PathParameter))
            {
                string tag = parameterKindTags[i];
                if (tag == Vector3KindTag)
                {
                    int[] indexes = vector3PathValues[slot].indexes;
                    var nodes = new Vector3[indexes.Length];
                    for (int j = 0; j < indexes.Length; ++j)
                        nodes[j] = vector3Values[indexes[j]];
                    map.Add(name, nodes);
                }
                else if (tag == TransformKindTag)
                {
                    int[] indexes = transformPathValues[slot].indexes;
                    var nodes = new Transform[indexes.Length];
                    for (int j = 0; j < indexes.Length; ++j)
                        nodes[j] = transformValues[indexes[j]];
                    map.Add(name, nodes);
                }
                else if (tag == PathNameKindTag)
                    map.Add(name, stringValues[slot]);
            }
        }
    }
}
