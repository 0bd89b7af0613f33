using System.Globalization;
using KestoEngine;

// Nothing it makes has a renderer (the frame does not change). At start it builds a generic
// avatar over a three-transform rig, a human avatar over a rig of the fifteen required bones
// and, with a root motion transform the rig lacks, a generic avatar that stays invalid (the
// builder logs why); it logs each avatar's isValid and isHuman. Then it poses a third object
// once with GameObject.SampleAnimation at 0.5 s of a clip that moves its child "Arm" from
// (0, 0, 0) to (2, 4, -2) over 2 s and turns it about z, and logs the sampled pose.
public class SampleAvatarBuilder : MonoBehaviour
{
    static readonly string[] kBones = { "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
        "RightFoot", "Spine", "Head", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand", "RightHand" };
    static readonly int[] kParents = { -1, 0, 0, 1, 2, 3, 4, 0, 7, 7, 7, 9, 10, 11, 12 };
    static readonly float[] kPositions = { 0, 1, 0, -0.1f, 0.95f, 0, 0.1f, 0.95f, 0, -0.1f, 0.5f, 0.01f, 0.1f, 0.5f, 0.01f,
        -0.1f, 0.08f, 0, 0.1f, 0.08f, 0, 0, 1.1f, 0, 0, 1.6f, 0, -0.2f, 1.45f, 0, 0.2f, 1.45f, 0, -0.45f, 1.45f, -0.01f,
        0.45f, 1.45f, -0.01f, -0.7f, 1.45f, 0, 0.7f, 1.45f, 0 };

    static string F(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    static Vector3 Position(int i)
    {
        return new Vector3(kPositions[3 * i], kPositions[3 * i + 1], kPositions[3 * i + 2]);
    }

    static SkeletonBone Bone(string name, Vector3 position)
    {
        SkeletonBone bone = new SkeletonBone();
        bone.name = name;
        bone.position = position;
        bone.rotation = Quaternion.identity;
        bone.scale = new Vector3(1, 1, 1);
        return bone;
    }

    static GameObject Child(string name, Transform parent, Vector3 local)
    {
        GameObject go = new GameObject(name);
        go.transform.parent = parent;
        go.transform.localPosition = local;
        return go;
    }

    static void Report(string what, Avatar avatar)
    {
        Debug.Log("avatarbuilder " + what + " isValid=" + avatar.isValid + " isHuman=" + avatar.isHuman);
    }

    void Start()
    {
        GameObject rig = new GameObject("Sample Generic Rig");
        GameObject body = Child("Body", rig.transform, new Vector3(0, 1, 0));
        Child("Tip", body.transform, new Vector3(0, 1, 0));
        Report("generic", AvatarBuilder.BuildGenericAvatar(rig, "Body"));
        Report("missing root motion", AvatarBuilder.BuildGenericAvatar(rig, "Missing"));

        GameObject humanoid = new GameObject("Sample Humanoid Rig");
        Transform[] made = new Transform[kBones.Length];
        HumanBone[] human = new HumanBone[kBones.Length];
        SkeletonBone[] skeleton = new SkeletonBone[kBones.Length + 1];
        skeleton[0] = Bone(humanoid.name, Vector3.zero);
        for (int i = 0; i < kBones.Length; ++i)
        {
            Vector3 local = Position(i) - (kParents[i] >= 0 ? Position(kParents[i]) : Vector3.zero);
            GameObject bone = Child("Rig" + kBones[i], kParents[i] >= 0 ? made[kParents[i]] : humanoid.transform, local);
            made[i] = bone.transform;
            human[i].boneName = bone.name;
            human[i].humanName = kBones[i];
            human[i].limit.useDefaultLimits = true;
            skeleton[i + 1] = Bone(bone.name, local);
        }
        HumanDescription description = new HumanDescription();
        description.human = human;
        description.skeleton = skeleton;
        description.armTwist = 0.5f;
        description.legTwist = 0.5f;
        Report("human", AvatarBuilder.BuildHumanAvatar(humanoid, description));

        GameObject posed = new GameObject("Sample Posed");
        GameObject arm = Child("Arm", posed.transform, Vector3.zero);
        AnimationClip clip = new AnimationClip();
        clip.SetCurve("Arm", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0, 0, 2, 2));
        clip.SetCurve("Arm", typeof(Transform), "localPosition.y", AnimationCurve.CreateLinear(0, 0, 2, 4));
        clip.SetCurve("Arm", typeof(Transform), "localPosition.z", AnimationCurve.CreateLinear(0, 0, 2, -2));
        float s = Mathf.Sqrt(0.5f);
        clip.SetCurve("Arm", typeof(Transform), "localRotation.z", AnimationCurve.CreateLinear(0, 0, 2, 2 * s));
        clip.SetCurve("Arm", typeof(Transform), "localRotation.w", AnimationCurve.CreateLinear(0, 1, 2, 2 * s));
        posed.SampleAnimation(clip, 0.5f);
        Vector3 p = arm.transform.localPosition;
        Quaternion q = arm.transform.localRotation;
        Debug.Log("avatarbuilder sampled x=" + F(p.x) + " y=" + F(p.y) + " z=" + F(p.z) + " qz=" + F(q.z) + " qw=" + F(q.w));
    }
}
