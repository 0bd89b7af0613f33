using System.Globalization;
using KestoEngine;

// On the sample generic animator: logs, every frame after the animators have written, the time
// and the frame's delta time (what the animator advanced by) and the local rotation of the bone
// its clip bends.
public class SampleAnimated : MonoBehaviour
{
    Transform bone;

    static string F(float value)
    {
        return value.ToString("0.000000", CultureInfo.InvariantCulture);
    }

    static Transform FindBelow(Transform parent, string name)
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

    void Start()
    {
        bone = FindBelow(transform, "Body");
    }

    void LateUpdate()
    {
        if (bone == null)
            return;
        Quaternion q = bone.localRotation;
        Debug.Log("animator generic time=" + F(Time.time) + " dt=" + F(Time.deltaTime) + " bone=" + F(q.x) + "," + F(q.y) + "," + F(q.z) + "," + F(q.w));
    }
}
