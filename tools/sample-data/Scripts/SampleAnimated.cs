using KestoEngine;
using static SampleBones;

// On the sample generic animator: logs, every frame after the animators have written, the time
// and the frame's delta time (what the animator advanced by) and the local rotation of the bone
// its clip bends.
public class SampleAnimated : MonoBehaviour
{
    Transform bone;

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
