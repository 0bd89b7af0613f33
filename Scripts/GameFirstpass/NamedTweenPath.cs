using System.Collections.Generic;
using KestoEngine;

// A named list of points that tweens can follow; every enabled instance registers itself by its
// lower-cased name (a later enable under the same name takes the entry over).
public class NamedTweenPath : MonoBehaviour
{
    public const string PathNotFoundFormat = "No tween path named '{0}'";

    public string pathName = string.Empty;
    public List<Vector3> nodes = new List<Vector3> { Vector3.zero, Vector3.zero };
    public string initialName = string.Empty;
    public Color pathColor = Color.cyan;
    public int nodeCount;
    public bool pathVisible;

    public static Dictionary<string, NamedTweenPath> paths;

    static NamedTweenPath()
    {
        paths = new Dictionary<string, NamedTweenPath>();
    }

    void OnEnable()
    {
        paths[pathName.ToLowerInvariant()] = this;
    }

    void OnDrawGizmosSelected()
    {
        if (enabled && nodes.Count > 0)
            MotionTween.PreviewPathWithGizmos(nodes.ToArray(), pathColor);
    }

    public static Vector3[] GetPath(string name)
    {
        string key = name.ToLowerInvariant();
        NamedTweenPath path;
        if (paths.TryGetValue(key, out path))
            return path.nodes.ToArray();
        Debug.Log(string.Format(PathNotFoundFormat, name));
        return null;
    }
}
