using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class ActiveAnimationTests
    {
        // An object whose Animation holds "move": x from 0 to 1 over 0.5 s.
        static Animation Mover(UIControlScene scene, string name)
        {
            GameObject go = scene.Make(name);
            var anim = go.AddComponent<Animation>();
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, 0.5f, 1f));
            anim.AddClip(clip, "move");
            return anim;
        }

        public static void TestItEndsInItsRealLengthWhileTheClockIsStopped()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                float scale = Time.timeScale;
                Time.timeScale = 0f;
                try
                {
                    ActiveAnimation playback = ActiveAnimation.Play(anim, "move", PlayDirection.Forward);
                    Check.True(playback != null && playback.enabled, "playing");
                    Check.False(anim.enabled, "the engine no longer advances the animation");
                    UIKitFrames.Steps(4, 0.1);
                    Check.Near(0.8, anim.transform.localPosition.x, 1e-4, "0.4 s of real time");
                    Check.True(playback.isPlaying && playback.enabled, "still playing");
                    UIKitFrames.Step(0.1);
                    Check.False(playback.enabled, "ended at 0.5 s");
                    Check.Same(0.5f, anim["move"].time, "clamped at the length");
                    Check.Near(1.0, anim.transform.localPosition.x, 1e-4, "the end pose");
                }
                finally
                {
                    Time.timeScale = scale;
                }
            }
        }

        public static void TestAStateOfSpeedZeroNeverFinishes()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                anim.Play("move");
                anim["move"].speed = 0f;
                ActiveAnimation playback = ActiveAnimation.Play(anim, "move", PlayDirection.Forward);
                UIKitFrames.Steps(20, 0.1);
                Check.True(playback.enabled && playback.isPlaying, "still running after 2 s");
            }
        }

        public static void TestTheEndIsReportedOnceByCallbackThenMessageThenDeactivation()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                TestUiListener receiver = scene.Make("Receiver").AddComponent<TestUiListener>();
                ActiveAnimation playback = ActiveAnimation.Play(anim, "move", PlayDirection.Forward,
                    ActivationRule.LeaveInactive, DeactivationRule.DeactivateAfterForward);
                playback.finishedCallback = p => receiver.heard.Add("callback active=" + p.gameObject.activeSelf);
                playback.finishReceiver = receiver.gameObject;
                playback.finishMessage = "OnAnimationDone";
                UIKitFrames.Steps(8, 0.1);
                Check.Equal("callback active=True OnAnimationDone:Mover", receiver.Joined(), "once, in order");
                Check.False(anim.gameObject.activeSelf, "deactivated after the report");

                // A new play clears the receiver: the next end reports nothing by message.
                playback = ActiveAnimation.Play(anim, "move", PlayDirection.Backward, ActivationRule.ActivateThenPlay, DeactivationRule.KeepActive);
                Check.True(playback != null && anim.gameObject.activeInHierarchy, "activated to play");
                UIKitFrames.Steps(8, 0.1);
                Check.Equal(2, receiver.heard.Count, "nothing more");
                Check.True(anim.gameObject.activeSelf, "kept active");
                Check.Same(0f, anim["move"].time, "ran back to the start");
            }
        }

        public static void TestTheDeactivationRuleActsOnlyInItsDirection()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                ActiveAnimation.Play(anim, "move", PlayDirection.Forward, ActivationRule.LeaveInactive, DeactivationRule.DeactivateAfterBackward);
                UIKitFrames.Steps(8, 0.1);
                Check.True(anim.gameObject.activeSelf, "a forward end keeps it");
                ActiveAnimation.Play(anim, "move", PlayDirection.Backward, ActivationRule.LeaveInactive, DeactivationRule.DeactivateAfterBackward);
                UIKitFrames.Steps(8, 0.1);
                Check.False(anim.gameObject.activeSelf, "a backward end deactivates it");
            }
        }

        public static void TestEachPlayStartsWhereItsDirectionSays()
        {
            // start time, start speed, direction (none: a fresh component toggled) → time after the
            // play, speed after the play.
            object[][] cases = {
                new object[] { 0.5f, 1f, PlayDirection.Forward, 0f, 1f },
                new object[] { 0f, 1f, PlayDirection.Backward, 0.5f, -1f },
                new object[] { 0.2f, -2f, PlayDirection.Forward, 0.2f, 2f },
                new object[] { 0.2f, 2f, PlayDirection.Backward, 0.2f, -2f },
                new object[] { 0f, 1f, PlayDirection.Toggle, 0f, 1f },
            };
            foreach (object[] c in cases)
            {
                using (var scene = new UIControlScene())
                {
                    Animation anim = Mover(scene, "Mover");
                    anim.Play("move");
                    AnimationState state = anim["move"];
                    state.time = (float)c[0];
                    state.speed = (float)c[1];
                    ActiveAnimation.Play(anim, "move", (PlayDirection)c[2]);
                    string label = c[2] + " from " + c[0];
                    Check.Same((float)c[3], state.time, label + ": time");
                    Check.Same((float)c[4], state.speed, label + ": speed");
                }
            }
        }

        public static void TestToggleReversesTheLastDirection()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                ActiveAnimation.Play(anim, "move", PlayDirection.Forward);
                UIKitFrames.Steps(2, 0.1);
                ActiveAnimation playback = ActiveAnimation.Play(anim, "move", PlayDirection.Toggle);
                Check.True(anim["move"].speed < 0f, "backward after forward");
                Check.Near(0.2, anim["move"].time, 1e-5, "turned round where it was");
                UIKitFrames.Steps(3, 0.1);
                Check.False(playback.enabled, "back at the start");
            }
        }

        public static void TestAnInactiveObjectLeftInactivePlaysNothing()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                anim.gameObject.SetActive(false);
                Check.True(ActiveAnimation.Play(anim, "move", PlayDirection.Forward) == null, "null");
                Check.True(anim.GetComponent<ActiveAnimation>() == null, "no component added");
                Check.False(anim.gameObject.activeSelf, "still inactive");
                Check.True(ActiveAnimation.Play(null, PlayDirection.Forward) == null, "no animation");
            }
        }

        public static void TestADestroyedAnimationOnlyStopsTheComponent()
        {
            using (var scene = new UIControlScene())
            {
                Animation anim = Mover(scene, "Mover");
                ActiveAnimation playback = ActiveAnimation.Play(anim, "move", PlayDirection.Forward);
                KestoEngine.Object.DestroyImmediate(anim);
                Check.False(playback.isPlaying, "nothing plays");
                playback.Reset();
                UIKitFrames.Step(0.1);
                Check.False(playback.enabled, "disabled itself");
            }
        }
    }
}
