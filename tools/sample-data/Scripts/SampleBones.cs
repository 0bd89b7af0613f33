using System.Globalization;
using KestoEngine;

// What the sample animators' scripts share: finding a bone below the animated object by name,
// and the fixed format of their logged numbers.
public static class SampleBones
{
    public static string F(float value)
    {
        return value.ToString("0.000000", CultureInfo.InvariantCulture);
    }

    public static Transform FindBelow(Transform parent, string name)
    {
        for (int i = 0; i < parent.childCount; ++i)
        {
            Transform child = parent.GetChild(i);
            if (child.name == name)
                return child;
            Transform found = FindBelow(child, name);
            if (found != null)
                return found;
        }
        return null;
    }
}
