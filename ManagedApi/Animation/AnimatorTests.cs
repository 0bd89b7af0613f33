using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The native side of the bound-animator tests: a prepared animator (see the C++ fixture) and
    // the look-at weights of its IK pose.
    public static class AnimatorProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Animator NewBound();

        // (body, head, eyes, clamp)
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Vector4 LookAtWeights(Animator animator);
    }

    public class AnimatorTests
    {
        internal static Animator NewAnimator(string name, out GameObject go)
        {
            go = new GameObject(name, typeof(Animator));
            return (Animator)go.GetComponent(typeof(Animator));
        }

        public static void TestStringToHashIsTheSignedCrc32OfTheUtf8Name()
        {
            // name, hash (the zlib CRC-32 of the UTF-8 bytes, as a signed value)
            object[][] cases =
            {
                new object[] { null, 0 },
                new object[] { "", 0 },
                new object[] { "123456789", unchecked((int)0xCBF43926) },
                new object[] { "Speed", -823668238 },
                new object[] { "Base Layer.Idle", 1432961145 },
                new object[] { new string('x', 100), 1577999759 },
                new object[] { "Gr\u00f6\u00dfe", -1804693483 },
                // ASCII names are hashed from every character; others up to the first zero byte.
                new object[] { "a\0b", 367556721 },
                new object[] { "\u00e9\0b", 235179326 },
            };
            foreach (object[] c in cases)
                Check.Equal((int)c[1], Animator.StringToHash((string)c[0]), "hash of " + (c[0] ?? "null"));
        }

        public static void TestTheRecordsNameTestsUseTheHash()
        {
            Check.True(new AnimatorStateInfo().IsName(""), "an empty record has the empty name");
            Check.False(new AnimatorStateInfo().IsName("Idle"), "and no other");
            Check.True(new AnimatorStateInfo().IsTag(null), "nor a tag");
            Check.False(new AnimatorStateInfo().loop, "nor a loop");
            Check.True(new AnimatorTransitionInfo().IsUserName(""), "transition user name");
            MatchTargetWeightMask mask = new MatchTargetWeightMask(new Vector3(1, 0, 1), 0.5f);
            Check.Equal(new Vector3(1, 0, 1), mask.positionXYZWeight, "position weights");
            Check.Equal(0.5f, mask.rotationWeight, "rotation weight");
        }

        // An animator without avatar and controller answers every query with its neutral value.
        public static void TestAnUnboundAnimatorAnswersNeutralValues()
        {
            GameObject go;
            Animator animator = NewAnimator("Unbound Animator", out go);
            Check.False(animator.isHuman, "not human");
            Check.Equal(1.0f, animator.humanScale, "human scale");
            Check.Equal(0.0f, animator.gravityWeight, "gravity weight");
            Check.Equal(Vector3.zero, animator.rootPosition, "root position");
            Check.Equal(Quaternion.identity, animator.rootRotation, "root rotation");
            Check.Equal(Vector3.zero, animator.bodyPosition, "body position");
            Check.Equal(Quaternion.identity, animator.bodyRotation, "body rotation");
            animator.rootPosition = new Vector3(1, 2, 3);
            Check.Equal(Vector3.zero, animator.rootPosition, "root position not stored");
            Check.Equal(0, animator.layerCount, "no layers");
            Check.Equal("", animator.GetLayerName(0), "no layer name");
            Check.Equal(1.0f, animator.GetLayerWeight(0), "layer 0 weighs 1");
            Check.Equal(0.0f, animator.GetLayerWeight(1), "other layers 0");
            AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(0);
            Check.Equal(0, state.nameHash, "state name");
            Check.Equal(0.0f, state.time, "state time");
            Check.Equal(0.0f, state.length, "state length");
            Check.Equal(0, animator.GetAnimatorTransitionInfo(0).nameHash, "no transition");
            Check.False(animator.IsInTransition(0), "not in transition");
            AnimationInfo[] clips = animator.GetNextAnimationClipState(0);
            Check.True(clips != null && clips.Length == 0, "an empty clip array");
            Check.True(animator.GetCurrentAnimationClipState(5).Length == 0, "empty for a bad layer");
            Check.False(animator.isMatchingTarget, "no match");
            Check.Equal(0.0f, animator.GetIKPositionWeight(AvatarIKGoal.LeftHand), "no IK weight");
            Check.Equal(Vector3.zero, animator.GetIKPosition(AvatarIKGoal.LeftHand), "no IK position");
            Check.Equal(Quaternion.identity, animator.GetIKRotation(AvatarIKGoal.RightFoot), "no IK rotation");
            Check.True(animator.GetBoneTransform(HumanBodyBones.Hips) == null, "no bone");
            Check.True(animator.avatar == null, "no avatar");
            Check.True(animator.runtimeAnimatorController == null, "no controller");
            animator.runtimeAnimatorController = null;
            animator.avatar = null;
            Check.True(animator.runtimeAnimatorController == null, "still none");
            Check.False(animator.IsControlled(go.transform), "nothing bound");

            animator.speed = -2.5f;
            Check.Equal(-2.5f, animator.speed, "any speed is stored");
            animator.applyRootMotion = true;
            Check.True(animator.applyRootMotion, "apply root motion");
            animator.cullingMode = AnimatorCullingMode.BasedOnRenderers;
            Check.Equal(AnimatorCullingMode.BasedOnRenderers, animator.cullingMode, "culling mode");
            animator.logWarnings = false;
            Check.False(animator.logWarnings, "log warnings");
            animator.recorderStartTime = 5;
            animator.recorderStopTime = 5;
            Check.True(animator.recorderStartTime != 5 && animator.recorderStopTime != 5, "the recorder's times are not set by scripts");
            KestoEngine.Object.DestroyImmediate(go);
        }

        // Parameter failures are warnings, and only with log warnings on; they never raise.
        public static void TestParameterFailuresWarnOnlyWithLogWarnings()
        {
            GameObject go;
            Animator animator = NewAnimator("Parameter Warnings", out go);
            animator.logWarnings = false;
            LogProbe.Clear();
            animator.SetFloat("Speed", 1.0f);
            animator.SetInteger(7, 1);
            Check.Equal(0.0f, animator.GetFloat("Speed"), "a failed get is 0");
            Check.Equal(0, LogProbe.Count("Animator has not been initialized."), "silent with log warnings off");

            animator.logWarnings = true;
            LogProbe.Clear();
            Action[] accesses =
            {
                () => animator.SetFloat("Speed", 1.0f),
                () => animator.SetFloat(7, 1.0f),
                () => animator.SetFloat("Speed", 1.0f, 0.5f, 0.1f),
                () => animator.SetFloat(7, 1.0f, 0.5f, 0.1f),
                () => animator.SetBool("Grounded", true),
                () => animator.SetBool(7, true),
                () => animator.SetInteger("Mode", 2),
                () => animator.SetInteger(7, 2),
                () => animator.SetVector("Aim", Vector3.one),
                () => animator.SetVector(7, Vector3.one),
                () => animator.SetQuaternion("Turn", Quaternion.identity),
                () => animator.SetQuaternion(7, Quaternion.identity),
                () => Check.Equal(0.0f, animator.GetFloat(7), "float"),
                () => Check.False(animator.GetBool("Grounded"), "bool"),
                () => Check.False(animator.GetBool(7), "bool by id"),
                () => Check.Equal(0, animator.GetInteger("Mode"), "integer"),
                () => Check.Equal(0, animator.GetInteger(7), "integer by id"),
                () => Check.Equal(Vector3.zero, animator.GetVector("Aim"), "vector cleared"),
                () => Check.Equal(Vector3.zero, animator.GetVector(7), "vector by id cleared"),
                () => Check.Equal(new Quaternion(0, 0, 0, 0), animator.GetQuaternion("Turn"), "quaternion"),
                () => Check.Equal(new Quaternion(0, 0, 0, 0), animator.GetQuaternion(7), "quaternion by id"),
                () => Check.False(animator.IsParameterControlledByCurve("Speed"), "curve"),
                () => Check.False(animator.IsParameterControlledByCurve(7), "curve by id"),
            };
            foreach (Action access in accesses)
                access();
            Check.Equal(accesses.Length, LogProbe.Count("Animator has not been initialized."), "one warning per failed access");
            KestoEngine.Object.DestroyImmediate(go);
        }

        // Out-of-range goals and targets are errors whatever the log-warnings flag says.
        public static void TestBadGoalsAndTargetsAreLoggedAndChangeNothing()
        {
            GameObject go;
            Animator animator = NewAnimator("Bad Indexes", out go);
            animator.logWarnings = false;
            AvatarIKGoal bad = (AvatarIKGoal)4;
            LogProbe.Clear();
            Check.Equal(Vector3.zero, animator.GetIKPosition(bad), "position");
            Check.Equal(Quaternion.identity, animator.GetIKRotation(bad), "rotation");
            Check.Equal(0.0f, animator.GetIKPositionWeight(bad), "position weight");
            Check.Equal(0.0f, animator.GetIKRotationWeight(bad), "rotation weight");
            animator.SetIKPosition(bad, Vector3.one);
            animator.SetIKRotation(bad, Quaternion.identity);
            animator.SetIKPositionWeight(bad, 1);
            animator.SetIKRotationWeight(bad, 1);
            Check.Equal(8, LogProbe.Count("Invalid Goal Index"), "each goal call");
            animator.MatchTarget(Vector3.one, Quaternion.identity, (AvatarTarget)6, new MatchTargetWeightMask(Vector3.one, 1), 0);
            animator.SetTarget((AvatarTarget)6, 0.5f);
            Check.Equal(2, LogProbe.Count("Invalid Target Index"), "each target call");
            Check.False(animator.isMatchingTarget, "no match started");
            KestoEngine.Object.DestroyImmediate(go);
        }

        // Every call but StringToHash raises NullReferenceException "" once the animator is gone.
        public static void TestAGoneAnimatorRaisesOnEveryKindOfCall()
        {
            GameObject go;
            Animator animator = NewAnimator("Gone Animator", out go);
            Transform transform = go.transform;
            KestoEngine.Object.DestroyImmediate(go);
            Action[] calls =
            {
                () => { var v = animator.isHuman; },
                () => { var v = animator.deltaPosition; },
                () => { var v = animator.rootRotation; },
                () => animator.bodyPosition = Vector3.one,
                () => animator.speed = 1,
                () => animator.Update(0.1f),
                () => animator.SetFloat("Speed", 1),
                () => animator.SetFloat(3, 1),
                () => animator.GetVector("Aim"),
                () => animator.SetQuaternion(3, Quaternion.identity),
                () => animator.SetLookAtWeight(1),
                () => animator.GetCurrentAnimatorStateInfo(0),
                () => animator.GetCurrentAnimationClipState(0),
                () => animator.MatchTarget(Vector3.zero, Quaternion.identity, AvatarTarget.Root, new MatchTargetWeightMask(Vector3.one, 0), 0),
                () => animator.IsControlled(transform),
                () => animator.StartRecording(3),
                () => { var v = animator.playbackTime; },
                () => animator.avatar = null,
            };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call, "gone animator").Message, "empty message");
            Check.Equal(-823668238, Animator.StringToHash("Speed"), "the static call needs no animator");
        }

        public static void TestIsControlledRequiresItsTransform()
        {
            GameObject go;
            Animator animator = NewAnimator("Required Transform", out go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => animator.IsControlled(null), "null transform").Message, "empty message");
            KestoEngine.Object.DestroyImmediate(go);
        }
    }

    // A prepared animator of two layers over a generic chain (the fixture's BoundAnimator).
    public class BoundAnimatorTests
    {
        static Animator Bound()
        {
            Animator animator = AnimatorProbe.NewBound();
            Check.True(animator != null, "the fixture's animator is prepared");
            return animator;
        }

        public static void TestParametersRoundTripByNameAndByHash()
        {
            Animator animator = Bound();
            int speed = Animator.StringToHash("Speed");
            animator.SetFloat("Speed", 0.25f);
            Check.Equal(0.25f, animator.GetFloat(speed), "name then hash");
            animator.SetFloat(speed, 0.4f);
            Check.Equal(0.4f, animator.GetFloat("Speed"), "hash then name");
            Check.True(animator.GetBool("Grounded"), "the bool's default");
            animator.SetBool("Grounded", false);
            Check.False(animator.GetBool(Animator.StringToHash("Grounded")), "bool");
            Check.Equal(2, animator.GetInteger("Mode"), "the int's default");
            animator.SetInteger(Animator.StringToHash("Mode"), 7);
            Check.Equal(7, animator.GetInteger("Mode"), "int");
            animator.SetVector("Aim", new Vector3(1, 2, 3));
            Check.Equal(new Vector3(1, 2, 3), animator.GetVector("Aim"), "vector");
            // Vectors and quaternions share one kind of parameter: a vector is stored with w = 0,
            // a quaternion as given, and the quaternion getter normalises.
            float n = (float)Math.Sqrt(14.0);
            Check.Near(2 / n, animator.GetQuaternion("Aim").y, 1e-6, "a vector read as a quaternion");
            Check.Equal(0.0f, animator.GetQuaternion("Aim").w, "w stored as 0");
            animator.SetQuaternion("Turn", new Quaternion(0, 0, 2, 0));
            Check.Equal(new Quaternion(0, 0, 1, 0), animator.GetQuaternion(Animator.StringToHash("Turn")), "normalised");
            Check.Equal(new Vector3(0, 0, 2), animator.GetVector("Turn"), "the stored values");
        }

        public static void TestFailedAccessesNameTheParameterOrItsHash()
        {
            Animator animator = Bound();
            animator.SetFloat("Speed", 0.5f);
            animator.logWarnings = false;
            LogProbe.Clear();
            animator.SetFloat("Missing", 1);
            Check.Equal(0, LogProbe.Count("does not exist"), "silent with log warnings off");

            animator.logWarnings = true;
            // access, the warning it logs
            object[][] cases =
            {
                new object[] { (Action)(() => animator.SetFloat("Missing", 1)), "Parameter 'Missing' does not exist." },
                new object[] { (Action)(() => animator.SetFloat(1234, 1)), "Parameter 'Hash 1234' does not exist." },
                new object[] { (Action)(() => animator.GetFloat(-5)), "Parameter 'Hash -5' does not exist." },
                new object[] { (Action)(() => animator.SetInteger("Speed", 3)), "Parameter type 'Speed' does not match." },
                new object[] { (Action)(() => Check.False(animator.GetBool(Animator.StringToHash("Speed")), "mismatch")),
                    "Parameter type 'Hash -823668238' does not match." },
                new object[] { (Action)(() => Check.Equal(Vector3.zero, animator.GetVector("Speed"), "mismatch")),
                    "Parameter type 'Speed' does not match." },
                new object[] { (Action)(() => Check.False(animator.IsParameterControlledByCurve("Gone"), "missing")),
                    "Parameter 'Gone' does not exist." },
                // A name is only ever an argument of the fixed text.
                new object[] { (Action)(() => animator.SetBool("100%s%d", true)), "Parameter '100%s%d' does not exist." },
            };
            foreach (object[] c in cases)
            {
                LogProbe.Clear();
                ((Action)c[0])();
                Check.Equal(1, LogProbe.Count((string)c[1]), (string)c[1]);
            }
            Check.Equal(0.5f, animator.GetFloat("Speed"), "a refused write changes nothing");
            LogProbe.Clear();
            Check.False(animator.IsParameterControlledByCurve("Speed"), "not driven by a curve");
            Check.Equal(0, LogProbe.Count("Parameter"), "and that is no failure");
        }

        public static void TestSetFloatDampMovesByTheStepOverTheDampTime()
        {
            Animator animator = Bound();
            animator.SetFloat("Speed", 0.0f);
            animator.SetFloat("Speed", 1.0f, 0.3f, 0.1f);
            Check.Near(0.25, animator.GetFloat("Speed"), 1e-6, "0 + 0.1 (1 - 0) / 0.4");
            animator.SetFloat(Animator.StringToHash("Speed"), 1.0f, 0.3f, -0.1f);
            Check.Near(0.4375, animator.GetFloat("Speed"), 1e-6, "a negative step damps as a positive one");
            animator.SetFloat("Speed", 0.1f, 0.0f, 0.1f);
            Check.Equal(0.1f, animator.GetFloat("Speed"), "no damp time sets at once");
        }

        public static void TestLookAtWeightsAreScaledByTheOverallWeightOnce()
        {
            Animator animator = Bound();
            animator.SetLookAtWeight(0.5f, 1.0f, 0.5f, 0.0f, 0.3f);
            Check.Equal(new Vector4(0.5f, 0.25f, 0.0f, 0.3f), AnimatorProbe.LookAtWeights(animator), "body, head, eyes, clamp");
            animator.SetLookAtWeight(0.8f);
            Check.Equal(new Vector4(0.0f, 0.8f, 0.0f, 0.5f), AnimatorProbe.LookAtWeights(animator), "the head alone");
        }

        public static void TestLayersStatesAndTheirClips()
        {
            Animator animator = Bound();
            Check.Equal(2, animator.layerCount, "two layers");
            Check.Equal("Base", animator.GetLayerName(0), "first layer");
            Check.Equal("Upper", animator.GetLayerName(1), "second layer");
            animator.Update(0.1f);
            AnimatorStateInfo idle = animator.GetCurrentAnimatorStateInfo(0);
            Check.True(idle.IsName("Idle"), "the default state");
            Check.Equal(1.0f, idle.length, "its length");
            Check.False(animator.IsInTransition(0), "not in transition");
            Check.Equal(0, animator.GetNextAnimatorStateInfo(0).nameHash, "no next state");
            AnimationInfo[] clips = animator.GetCurrentAnimationClipState(0);
            Check.Equal(1, clips.Length, "Idle plays one clip");
            Check.Equal("Idle", clips[0].clip.name, "its clip");
            Check.Equal(1.0f, clips[0].weight, "at full weight");
            Check.Equal(0, animator.GetNextAnimationClipState(0).Length, "no next clips");
            Check.Equal("Aim", animator.GetCurrentAnimationClipState(1)[0].clip.name, "the second layer's clip");

            animator.SetFloat("Speed", 1.0f);
            animator.Update(0.1f);
            Check.True(animator.IsInTransition(0), "Speed above 0.5 starts the transition");
            Check.True(animator.GetNextAnimatorStateInfo(0).IsName("Move"), "to Move");
            animator.Update(0.1f);
            Check.True(animator.IsInTransition(0), "a transition of 0.25 s");
            AnimatorTransitionInfo transition = animator.GetAnimatorTransitionInfo(0);
            Check.True(transition.time > 0 && transition.time < 1, "under way: " + transition.time + " " + transition.nameHash);
            AnimationInfo[] next = animator.GetNextAnimationClipState(0);
            Check.True(next.Length >= 1, "Move's clips");
            float total = 0;
            foreach (AnimationInfo info in next)
                total += info.weight;
            Check.Near(transition.time, total, 1e-4, "weighted by the progress");
            for (int i = 0; i < 10; ++i)
                animator.Update(0.1f);
            Check.False(animator.IsInTransition(0), "the transition ended");
            Check.True(animator.GetCurrentAnimatorStateInfo(0).IsName("Move"), "Move is current");
        }

        // A clip that no longer exists comes back as a null clip, its weight kept.
        public static void TestAClipThatIsGoneIsANullElement()
        {
            Animator animator = Bound();
            animator.Update(0.1f);
            AnimationInfo[] clips = animator.GetCurrentAnimationClipState(1);
            Check.Equal(1, clips.Length, "Aim plays one clip");
            KestoEngine.Object.DestroyImmediate(clips[0].clip);
            AnimationInfo[] again = animator.GetCurrentAnimationClipState(1);
            Check.Equal(1, again.Length, "the entry stays");
            Check.True(again[0].clip == null, "without its clip");
            Check.Equal(clips[0].weight, again[0].weight, "with its weight");
        }

        // Settings kept in the bound runtime objects read back once bound, and not before.
        public static void TestBoundSettingsAndLayerWeights()
        {
            GameObject go;
            Animator unbound = AnimatorTests.NewAnimator("Unbound Settings", out go);
            unbound.feetPivotActive = 0.5f;
            unbound.stabilizeFeet = true;
            Check.Equal(0.0f, unbound.feetPivotActive, "not stored unbound");
            Check.False(unbound.stabilizeFeet, "not stored unbound");
            KestoEngine.Object.DestroyImmediate(go);

            Animator animator = Bound();
            animator.feetPivotActive = 0.7f;
            Check.Equal(0.7f, animator.feetPivotActive, "the feet pivot weight, unclamped");
            animator.stabilizeFeet = true;
            Check.True(animator.stabilizeFeet, "stabilize feet");
            animator.SetLayerWeight(1, 0.25f);
            Check.Equal(0.25f, animator.GetLayerWeight(1), "layer weight");
            LogProbe.Clear();
            animator.SetLayerWeight(5, 0.5f);
            Check.Equal(0.0f, animator.GetLayerWeight(5), "an invalid layer weighs 0");
            Check.Equal("", animator.GetLayerName(5), "and has no name");
            Check.True(LogProbe.Count("Invalid Layer Index") >= 1, "and is an error");
        }

        public static void TestAMatchRunsUntilItIsInterrupted()
        {
            Animator animator = Bound();
            animator.Update(0.1f);
            Check.False(animator.isMatchingTarget, "no match yet");
            MatchTargetWeightMask mask = new MatchTargetWeightMask(Vector3.one, 0);
            animator.MatchTarget(new Vector3(0, 0, 1), Quaternion.identity, AvatarTarget.Root, mask, 0.0f, 0.9f);
            Check.True(animator.isMatchingTarget, "matching");
            LogProbe.Clear();
            animator.SetTarget(AvatarTarget.Body, 0.5f);
            Check.Equal(1, LogProbe.Count("Calling Animator::SetTarget while already Matching Target does not have any effect"), "refused");
            animator.InterruptMatchTarget(false);
            Check.False(animator.isMatchingTarget, "stopped at once");
            animator.MatchTarget(new Vector3(0, 0, 1), Quaternion.identity, AvatarTarget.Root, mask, 0.0f);
            Check.True(animator.isMatchingTarget, "the five-argument form matches too");
            animator.InterruptMatchTarget(false);
        }

        public static void TestTheControllerAndAvatarSetters()
        {
            Animator animator = Bound();
            RuntimeAnimatorController controller = animator.runtimeAnimatorController;
            Check.True(controller != null, "a controller");
            animator.runtimeAnimatorController = null;
            Check.True(animator.runtimeAnimatorController == controller, "null keeps the controller");
            Check.True(animator.avatar != null, "an avatar");
            Check.True(animator.IsControlled(animator.transform.Find("Body/Tip")), "the chain's tip is bound");
            animator.avatar = null;
            Check.True(animator.avatar == null, "null removes the avatar");
            Check.Equal(0, animator.layerCount, "and the binding");
        }
    }
}
