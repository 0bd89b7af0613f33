using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class AvatarBuilderTests
    {
        // The fifteen required bones in a T-pose, 1.6 units tall: bone, parent bone, global position.
        static readonly string[] kBones = { "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
            "RightFoot", "Spine", "Head", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand", "RightHand" };
        static readonly int[] kParents = { -1, 0, 0, 1, 2, 3, 4, 0, 7, 7, 7, 9, 10, 11, 12 };
        static readonly float[] kPositions = { 0, 1, 0, -0.1f, 0.95f, 0, 0.1f, 0.95f, 0, -0.1f, 0.5f, 0.01f, 0.1f, 0.5f, 0.01f,
            -0.1f, 0.08f, 0, 0.1f, 0.08f, 0, 0, 1.1f, 0, 0, 1.6f, 0, -0.2f, 1.45f, 0, 0.2f, 1.45f, 0, -0.45f, 1.45f, -0.01f,
            0.45f, 1.45f, -0.01f, -0.7f, 1.45f, 0, 0.7f, 1.45f, 0 };

        const BindingFlags kInternal = BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;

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

        // A character object with the bones below it (transform names "T" + bone) and the
        // description that maps them.
        static GameObject Humanoid(string name, out HumanDescription description)
        {
            GameObject root = new GameObject(name);
            Transform[] made = new Transform[kBones.Length];
            HumanBone[] human = new HumanBone[kBones.Length];
            SkeletonBone[] skeleton = new SkeletonBone[kBones.Length + 1];
            skeleton[0] = Bone(name, Vector3.zero);
            for (int i = 0; i < kBones.Length; ++i)
            {
                GameObject go = new GameObject("T" + kBones[i]);
                Vector3 local = Position(i) - (kParents[i] >= 0 ? Position(kParents[i]) : Vector3.zero);
                go.transform.parent = kParents[i] >= 0 ? made[kParents[i]] : root.transform;
                go.transform.localPosition = local;
                made[i] = go.transform;
                human[i].boneName = go.name;
                human[i].humanName = kBones[i];
                human[i].limit.useDefaultLimits = true;
                skeleton[i + 1] = Bone(go.name, local);
            }
            description = new HumanDescription();
            description.human = human;
            description.skeleton = skeleton;
            return root;
        }

        // For the native marshalling test: element 0 keeps the default limits, element 1 does not
        // (its flag 0), element 2 has the flag 7; the skeleton's second bone has the modified
        // value 2 and a null name.
        public static object MakeMarshallingDescription()
        {
            HumanDescription description = new HumanDescription();
            HumanBone[] human = new HumanBone[3];
            for (int i = 0; i < 3; ++i)
            {
                human[i].boneName = "bone" + i;
                human[i].humanName = kBones[i];
                human[i].limit.min = new Vector3(-i, -2 * i, -3 * i);
                human[i].limit.max = new Vector3(i, 2 * i, 3 * i);
                human[i].limit.thirdVector = new Vector3(0.5f, 0.25f, i);
                human[i].limit.length = 0.1f * i;
            }
            human[0].limit.useDefaultLimits = true;
            object boxed = human[2].limit;
            typeof(HumanLimit).GetField("m_UseDefaultValues", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, 7);
            human[2].limit = (HumanLimit)boxed;
            description.human = human;
            SkeletonBone[] skeleton = { Bone("Root\u00e9", new Vector3(1, 2, 3)), Bone(null, new Vector3(4, 5, 6)) };
            skeleton[0].rotation = new Quaternion(0, 0.6f, 0, 0.8f);
            skeleton[1].scale = new Vector3(2, 3, 4);
            skeleton[1].transformModified = 2;
            description.skeleton = skeleton;
            description.armTwist = 0.1f;
            description.foreArmTwist = 0.2f;
            description.upperLegTwist = 0.3f;
            description.legTwist = 0.4f;
            description.armStretch = 0.5f;
            description.legStretch = 0.6f;
            description.feetSpacing = 0.7f;
            return description;
        }

        public static void TestAGenericAvatarIsValidAndAMissingRootMotionTransformIsLogged()
        {
            GameObject root = new GameObject("Gen");
            GameObject child = new GameObject("Child");
            child.transform.parent = root.transform;
            Avatar avatar = AvatarBuilder.BuildGenericAvatar(root, "");
            Check.True(avatar != null, "an avatar");
            Check.True(avatar.isValid, "valid");
            Check.False(avatar.isHuman, "not human");
            Check.True(AvatarBuilder.BuildGenericAvatar(root, "Child").isValid, "with its root motion transform");
            Check.True(AvatarBuilder.BuildGenericAvatar(root, "Child\0ignored").isValid, "the name ends at its first zero");

            LogProbe.Clear();
            Avatar failed = AvatarBuilder.BuildGenericAvatar(root, "Nope");
            Check.True(failed != null, "returned anyway");
            Check.False(failed.isValid, "not valid");
            Check.Equal(1, LogProbe.Count("AvatarBuilder 'Gen': Cannot find root motion transform 'Nope'"), "logged once");
            Check.Throws<NullReferenceException>(() => AvatarBuilder.BuildGenericAvatar(null, ""), "a game object is required");
            KestoEngine.Object.DestroyImmediate(root);
        }

        public static void TestAHumanAvatarIsHumanAndAnUnfitDescriptionIsLogged()
        {
            HumanDescription description;
            GameObject root = Humanoid("Walker", out description);
            LogProbe.Clear();
            Avatar avatar = AvatarBuilder.BuildHumanAvatar(root, description);
            Check.Equal(0, LogProbe.Count("AvatarBuilder"), "nothing logged");
            Check.True(avatar.isValid && avatar.isHuman, "human");
            MethodInfo hasCollider = typeof(HumanTrait).GetMethod("HasCollider", kInternal);
            Check.True((bool)hasCollider.Invoke(null, new object[] { avatar, 0 }), "the hips have a collider");
            Check.False((bool)hasCollider.Invoke(null, new object[] { avatar, 24 }), "no finger has one");
            typeof(Avatar).GetMethod("SetParameter", kInternal).Invoke(avatar, new object[] { 6, 0.2f });
            typeof(Avatar).GetMethod("SetMuscleMinMax", kInternal).Invoke(avatar, new object[] { 2, -30.0f, 30.0f });

            description.human[8].humanName = "Spine";
            Avatar twice = AvatarBuilder.BuildHumanAvatar(root, description);
            Check.False(twice.isValid, "not valid");
            Check.Equal(1, LogProbe.Count("AvatarBuilder"), "one line");
            Check.Equal(1, LogProbe.Count("AvatarBuilder 'Walker': Required human bone 'Head' not found"), "the first problem");

            LogProbe.Clear();
            HumanDescription empty = new HumanDescription();
            Check.False(AvatarBuilder.BuildHumanAvatar(root, empty).isValid, "null arrays build nothing");
            Check.Equal(1, LogProbe.Count("AvatarBuilder 'Walker': Required human bone 'Hips' not found"), "and say why");
            Check.Throws<NullReferenceException>(() => AvatarBuilder.BuildHumanAvatar(null, description), "a game object is required");

            KestoEngine.Object.DestroyImmediate(avatar);
            Check.Throws<NullReferenceException>(() => { bool valid = avatar.isValid; }, "a destroyed avatar");
            Check.Throws<TargetInvocationException>(() => hasCollider.Invoke(null, new object[] { null, 0 }), "HasCollider needs an avatar");
            KestoEngine.Object.DestroyImmediate(root);
        }

        // Poses the object from a clip at one time, wrapped by the clip's own mode.
        public static void TestSampleAnimationPosesTheHierarchyAtTheWrappedTime()
        {
            GameObject go = new GameObject("Posed");
            GameObject arm = new GameObject("Arm");
            arm.transform.parent = go.transform;
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("Arm", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0, 0, 2, 2));
            clip.SetCurve("Arm", typeof(Transform), "localPosition.y", AnimationCurve.CreateLinear(0, 1, 2, 1));
            go.SampleAnimation(clip, 0.5f);
            Check.Near(0.5, arm.transform.localPosition.x, 1e-5, "x at 0.5");
            Check.Near(1.0, arm.transform.localPosition.y, 1e-5, "y");
            clip.wrapMode = WrapMode.Loop;
            go.SampleAnimation(clip, 5);
            Check.Near(1.0, arm.transform.localPosition.x, 1e-5, "looped to 1");
            clip.wrapMode = WrapMode.PingPong;
            go.SampleAnimation(clip, 3);
            Check.Near(1.0, arm.transform.localPosition.x, 1e-5, "back to 1");
            Check.Throws<NullReferenceException>(() => go.SampleAnimation(null, 0), "a clip is required");
            LogProbe.Clear();
            go.PlayAnimation(clip);
            Check.Equal(1, LogProbe.Count("gameObject.PlayAnimation(); is not supported anymore."), "the retired call logs");
            KestoEngine.Object.DestroyImmediate(clip);
            Check.Throws<NullReferenceException>(() => go.SampleAnimation(clip, 0), "a destroyed clip");
            KestoEngine.Object.DestroyImmediate(go);
            AnimationClip other = new AnimationClip();
            Check.Throws<NullReferenceException>(() => go.SampleAnimation(other, 0), "a destroyed game object");
            KestoEngine.Object.DestroyImmediate(other);
        }
    }
}
