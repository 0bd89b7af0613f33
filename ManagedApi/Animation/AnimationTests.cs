using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class AnimationTests
    {
        const BindingFlags kMembers = BindingFlags.NonPublic | BindingFlags.Instance;

        // An object with an Animation holding a clip "move" that takes x from 0 to 4 over 2 s.
        static Animation Mover(out GameObject go)
        {
            go = new GameObject("Mover");
            var animation = go.AddComponent<Animation>();
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0, 0, 2, 4));
            animation.AddClip(clip, "move");
            return animation;
        }

        static AnimationState StateAt(Animation animation, int index)
        {
            try
            {
                return (AnimationState)typeof(Animation).GetMethod("GetStateAtIndex", kMembers).Invoke(animation, new object[] { index });
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static void TestStatesHaveOneWrapperEachAndAreFoundByNameAndIndex()
        {
            GameObject go;
            Animation animation = Mover(out go);
            Check.True(go.animation == animation, "the game object's animation");
            Check.Equal(1, animation.GetClipCount(), "one clip");
            AnimationState move = animation["move"];
            Check.True(move != null, "found by name");
            Check.True(ReferenceEquals(move, animation["move"]), "one wrapper per state");
            Check.True(ReferenceEquals(move, StateAt(animation, 0)), "the same by index");
            Check.True(animation["Move"] == null, "names match exactly");
            int count = 0;
            foreach (AnimationState state in animation)
            {
                Check.True(ReferenceEquals(move, state), "enumerated");
                ++count;
            }
            Check.Equal(1, count, "one state");
            foreach (int index in new[] { -1, 1 })
                Check.Equal("Animation State out of bounds!", Check.Throws<KestoException>(() => StateAt(animation, index), "index " + index).Message, "message");
            Check.Equal("move", move.name, "name");
            Check.True(move.clip != null && move.clip.length == 2.0f, "the state's clip");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestPlayingAndSamplingMoveTheTransformAtTheStatesTime()
        {
            GameObject go;
            Animation animation = Mover(out go);
            AnimationState move = animation["move"];
            Check.False(animation.isPlaying, "nothing plays yet");
            Check.True(animation.Play("move"), "played");
            Check.True(animation.isPlaying && animation.IsPlaying("move") && move.enabled, "playing");
            Check.Equal(1.0f, move.weight, "full weight");
            move.time = 0.5f;
            animation.Sample();
            Check.Near(1.0, go.transform.localPosition.x, 1e-4, "x at 0.5 s");
            Check.Equal(2.0f, move.length, "length");
            Check.Near(0.25, move.normalizedTime, 1e-6, "normalized time");
            move.normalizedTime = 0.75f;
            Check.Near(1.5, move.time, 1e-6, "time from the normalized time");
            animation.Sample();
            Check.Near(3.0, go.transform.localPosition.x, 1e-4, "x at 1.5 s");
            move.speed = 2;
            Check.Equal(2.0f, move.speed, "speed");
            Check.Near(1.0, move.normalizedSpeed, 1e-6, "normalized speed");
            move.normalizedSpeed = -0.5f;
            Check.Near(-1.0, move.speed, 1e-6, "speed from the normalized speed");
            animation.Rewind("move");
            Check.Equal(0.0f, move.time, "rewound");
            animation.Stop();
            Check.False(animation.isPlaying, "stopped");
            Check.False(move.enabled, "the state too");
            move.enabled = true;
            Check.True(animation.IsPlaying("move"), "enabled by script");
            animation.Stop("move");
            Check.False(move.enabled, "stopped by name");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestTheStatesFieldsReadBackAndMissingStatesAreLogged()
        {
            GameObject go;
            Animation animation = Mover(out go);
            AnimationState move = animation["move"];
            move.weight = 0.25f;
            move.layer = 3;
            move.blendMode = AnimationBlendMode.Additive;
            move.wrapMode = WrapMode.Loop;
            Check.Equal(0.25f, move.weight, "weight");
            Check.Equal(3, move.layer, "layer");
            Check.Equal(AnimationBlendMode.Additive, move.blendMode, "blend mode");
            Check.Equal(WrapMode.Loop, move.wrapMode, "wrap mode");
            move.name = "renamed";
            Check.True(ReferenceEquals(move, animation["renamed"]), "renamed");
            move.name = "move";

            LogProbe.Clear();
            Check.True(animation.Play("missing"), "Play answers true without a state");
            Check.True(animation.PlayQueued("missing") == null, "nothing queued");
            Check.Equal(2, LogProbe.Count("The animation state missing could not be played because it couldn't be found!"), "logged each time");
            AnimationState queued = animation.CrossFadeQueued("move", 0.1f, QueueMode.PlayNow);
            Check.True(queued != null && queued.name == "move - Queued Clone", "a queued copy");
            Check.True(animation.IsPlaying("move"), "its copy plays under the name");
            animation.SyncLayer(3);
            animation.SyncLayer(3);
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestTheComponentsSettingsAndCulling()
        {
            GameObject go;
            Animation animation = Mover(out go);
            Check.True(animation.clip == null, "no default clip");
            AnimationClip clip = animation["move"].clip;
            animation.clip = clip;
            Check.True(animation.clip == clip, "default clip");
            animation.playAutomatically = false;
            Check.False(animation.playAutomatically, "play automatically");
            animation.wrapMode = WrapMode.PingPong;
            Check.Equal(WrapMode.PingPong, animation.wrapMode, "wrap mode");
            Check.Equal(WrapMode.PingPong, animation["move"].wrapMode, "given to the states");
            animation.animatePhysics = true;
            Check.True(animation.animatePhysics, "animate physics");
            animation.animatePhysics = false;

            Check.Equal(AnimationCullingType.AlwaysAnimate, animation.cullingType, "default culling");
            animation.localBounds = new Bounds(new Vector3(1, 2, 3), new Vector3(1, 1, 1));
            Check.Equal(AnimationCullingType.BasedOnUserBounds, animation.cullingType, "bounds switch to user bounds");
            Check.Equal(new Vector3(1, 2, 3), animation.localBounds.center, "user bounds");
            animation.animateOnlyIfVisible = false;
            Check.Equal(AnimationCullingType.AlwaysAnimate, animation.cullingType, "off is always animate");
            Check.Equal(Vector3.zero, animation.localBounds.center, "zero bounds");
            Check.Equal(Vector3.zero, animation.localBounds.extents, "zero extents");
            animation.animateOnlyIfVisible = true;
            Check.Equal(AnimationCullingType.BasedOnRenderers, animation.cullingType, "by renderers");
            Check.True(animation.animateOnlyIfVisible, "reads back");
            Check.Equal(Vector3.zero, animation.localBounds.extents, "zero bounds by renderers");
            animation.cullingType = AnimationCullingType.AlwaysAnimate;
            KestoEngine.Object.DestroyImmediate(go);
        }

        static bool HasState(Animation animation, string name)
        {
            foreach (AnimationState state in animation)
                if (state.name == name)
                    return true;
            return false;
        }

        public static void TestGetClipAnswersTheStatesClipOrNull()
        {
            GameObject go;
            Animation animation = Mover(out go);
            AnimationClip clip = animation["move"].clip;
            Check.True(clip != null && ReferenceEquals(clip, animation.GetClip("move")), "the state's clip");
            LogProbe.Clear();
            Check.True(animation.GetClip("missing") == null, "no state, no clip");
            Check.True(animation.GetClip(null) == null, "no name");
            Check.Equal(0, LogProbe.Count("missing"), "nothing logged");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => animation.GetClip("move"), "a destroyed component");
        }

        // The plain-value play mode goes through unchanged: 0 plays at once, 1 queues.
        public static void TestPlayWithModePassesTheModeThrough()
        {
            object[][] cases =
            {
                // by name, mode, whether a queued copy appears
                new object[] { true, AnimationPlayMode.Stop, false },
                new object[] { true, AnimationPlayMode.Queue, true },
                new object[] { false, AnimationPlayMode.Stop, false },
                new object[] { false, AnimationPlayMode.Queue, true },
            };
            foreach (object[] c in cases)
            {
                GameObject go;
                Animation animation = Mover(out go);
                animation.clip = animation["move"].clip;
                animation.Play("move");
                bool byName = (bool)c[0];
                AnimationPlayMode mode = (AnimationPlayMode)c[1];
                string what = (byName ? "by name " : "default ") + mode;
                Check.True(byName ? animation.PlayWithMode("move", mode) : animation.PlayWithMode(mode), what + " answers true");
                Check.Equal((bool)c[2], HasState(animation, "move - Queued Clone"), what + " queues");
                Check.True(animation.IsPlaying("move"), what + " plays");
                KestoEngine.Object.DestroyImmediate(go);
            }
            Check.Equal(1, (int)AnimationPlayMode.Queue, "the queued value");
        }

        // The enumerator asks for the count before it steps: a failed step leaves it in place.
        public static void TestTheEnumeratorReadsTheCountBeforeItSteps()
        {
            GameObject go;
            Animation animation = Mover(out go);
            System.Collections.IEnumerator walk = animation.GetEnumerator();
            FieldInfo index = walk.GetType().GetField("m_CurrentIndex", kMembers);
            Check.True(walk.MoveNext() && !walk.MoveNext(), "one state");
            walk.Reset();
            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => walk.MoveNext(), "a destroyed component");
            Check.Equal(-1, (int)index.GetValue(walk), "the index did not move");
        }

        public static void TestRequiredArgumentsAndGoneStatesRaise()
        {
            GameObject go;
            Animation animation = Mover(out go);
            AnimationState move = animation["move"];
            Action[] nulls = {
                () => animation.AddClip(null, "none"),
                () => animation.RemoveClip((AnimationClip)null),
                () => move.AddMixingTransform(null),
                () => move.RemoveMixingTransform(null),
            };
            foreach (Action a in nulls)
                Check.Equal("", Check.Throws<NullReferenceException>(a, "required argument").Message, "empty message");
            Check.Equal(1, animation.GetClipCount(), "nothing added");

            var child = new GameObject("Child");
            LogProbe.Clear();
            move.RemoveMixingTransform(child.transform);
            Check.Equal(1, LogProbe.Count("RemoveMixingTransform couldn't find transform 'Child' in a list of mixing transforms."), "logged");
            move.AddMixingTransform(child.transform, false);
            LogProbe.Clear();
            move.RemoveMixingTransform(child.transform);
            Check.Equal(0, LogProbe.Count("RemoveMixingTransform"), "removed");

            // Removing the clip frees its state: the wrapper kept by the script is empty now.
            animation.RemoveClip("move");
            Check.Equal(0, animation.GetClipCount(), "removed");
            Check.True(move == null, "the gone state's wrapper equals null");
            Check.Equal("", Check.Throws<NullReferenceException>(() => { var t = move.time; }, "gone state").Message, "empty message");
            Check.Throws<NullReferenceException>(() => move.speed = 1, "gone state");

            KestoEngine.Object.DestroyImmediate(go);
            KestoEngine.Object.DestroyImmediate(child);
            Check.Equal("", Check.Throws<NullReferenceException>(() => animation.Play("move"), "destroyed component").Message, "empty message");
        }
    }
}
