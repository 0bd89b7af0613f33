using KestoEngine;
using static SampleBones;

// On the sample humanoid animator: logs, every frame after the animators have written, the
// time, the local rotation of the arm its clip swings and where root motion has taken the
// object; and each inverse-kinematics pass the animator runs for its layer.
public class SampleHumanoid : MonoBehaviour
{
    Transform bone;

    void Start()
    {
        bone = FindBelow(transform, "LeftUpperArm");
    }

    void OnAnimatorIK(int layerIndex)
    {
        Debug.Log("animator humanoid ik layer=" + layerIndex + " time=" + F(Time.time));
    }

    void LateUpdate()
    {
        if (bone == null)
            return;
        Quaternion q = bone.localRotation;
        Vector3 p = transform.position;
        Debug.Log("animator humanoid time=" + F(Time.time) + " dt=" + F(Time.deltaTime) + " bone=" + F(q.x) + "," + F(q.y) + "," + F(q.z) + "," + F(q.w) +
                  " position=" + F(p.x) + "," + F(p.y) + "," + F(p.z));
    }
}
