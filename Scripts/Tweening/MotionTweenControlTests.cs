using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenControlTests
    {
        static MotionTween Move(GameObject go, float endX, float duration, params object[] more)
        {
            var items = new System.Collections.Generic.List<object> { "place", new Vector3(endX, 0f, 0f), "duration", duration, "easing", "linear" };
            items.AddRange(more);
            MotionTween.TravelToward(go, MotionTween.MakeArgs(items.ToArray()));
            MotionTween[] tweens = go.GetComponents<MotionTween>();
            return tweens[tweens.Length - 1];
        }

        // Frozen in its delay and thawed later, a tween waits only what was left of the delay.
        public static void TestAThawedTweenWaitsTheRestOfItsDelay()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                TweenMessageProbe probe = go.AddComponent<TweenMessageProbe>();
                MotionTween tween = Move(go, 1f, 0.04f, "startdelay", 0.1f, "beginmessage", "OnBegin");
                TweenFrames.Run(3);
                MotionTween.Freeze(go);
                Check.True(tween.paused && !tween.enabled);
                Check.Near(0.06, tween.startDelay, 1e-4, "the rest of the delay");
                TweenFrames.Run(20);
                Check.Equal(0, probe.Count("begin"), "frozen");
                MotionTween.Thaw(go);
                Check.False(tween.paused);
                TweenFrames.Run(2);
                Check.Equal(0, probe.Count("begin"), "still waiting the rest");
                TweenFrames.Run(3);
                Check.Equal(1, probe.Count("begin"), "begun after the rest, not the whole delay");
                TweenFrames.Run(4);
                Check.Same(1f, go.transform.position.x);
            }
        }

        // Frozen in the frame it was launched, before its delay began, a tween waits its whole
        // delay once thawed, and begins once.
        public static void TestATweenFrozenBeforeItsDelayBeganWaitsAllOfIt()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                TweenMessageProbe probe = go.AddComponent<TweenMessageProbe>();
                MotionTween tween = Move(go, 1f, 0.04f, "startdelay", 0.1f, "beginmessage", "OnBegin");
                MotionTween.Freeze(go);
                Check.Near(0.1, tween.startDelay, 1e-6, "nothing waited yet");
                TweenFrames.Run(10);
                MotionTween.Thaw(go);
                TweenFrames.Run(3);
                Check.Equal(0, probe.Count("begin"), "the whole delay");
                TweenFrames.Run(10);
                Check.Equal(1, probe.Count("begin"), "begun once");
                Check.Same(1f, go.transform.position.x);
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // A running tween holds its value while frozen and goes on from there.
        public static void TestAFrozenTweenHoldsItsValue()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                Move(go, 10f, 0.1f);
                TweenFrames.Run(3);
                float held = go.transform.position.x;
                Check.Near(4f, held, 1e-4);
                MotionTween.Freeze(go, "travel");
                TweenFrames.Run(5);
                Check.Same(held, go.transform.position.x, "held");
                Check.Equal(1, MotionTween.CountRunning(go), "still counted");
                MotionTween.Thaw(go, "travel");
                TweenFrames.Run(1);
                Check.Near(6f, go.transform.position.x, 1e-4, "goes on from there");
                TweenFrames.Run(4);
                Check.Same(10f, go.transform.position.x);
            }
        }

        // Freeze() visits an object once per tween it has; its tweens lose the waited time once.
        public static void TestFreezingEverythingSubtractsTheWaitOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Thing");
                MotionTween travel = Move(go, 1f, 0.04f, "startdelay", 0.1f);
                MotionTween.SizeToward(go, MotionTween.MakeArgs("size", Vector3.zero, "startdelay", 0.1f));
                MotionTween.TurnToward(go, MotionTween.MakeArgs("orientation", Vector3.one, "startdelay", 0.1f));
                TweenFrames.Run(3);
                MotionTween.Freeze();
                foreach (MotionTween tween in go.GetComponents<MotionTween>())
                    Check.Near(0.06, tween.startDelay, 1e-4, tween.kind + ": one subtraction");
                MotionTween.Freeze(go);
                Check.Near(0.06, travel.startDelay, 1e-4, "a second freeze subtracts nothing");
                MotionTween.Thaw();
                foreach (MotionTween tween in go.GetComponents<MotionTween>())
                    Check.True(tween.enabled && !tween.paused, tween.kind + " thawed");
            }
        }

        public static void TestStoppingEverythingEmptiesTheRegistry()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject[] objects = { scene.Make("A"), scene.Make("B"), scene.Make("C") };
                foreach (GameObject go in objects)
                    Move(go, 1f, 1f, "startdelay", 0.5f);
                Check.Equal(3, MotionTween.CountRunning(), "waiting tweens count");
                MotionTween.Stop();
                Check.Equal(0, MotionTween.CountRunning());
                TweenFrames.Step(0.02);
                foreach (GameObject go in objects)
                    Check.Equal(0, TweenTestScene.LiveTweens(go), go.name + " stopped");
            }
        }

        // A type is a prefix of kind and mode, in any letter case; labels match exactly.
        public static void TestTypesSelectByPrefixAndLabelsExactly()
        {
            var cases = new object[][] {
                // type, tweens of the four it selects: travel toward, travel plus, size toward, turn relative
                new object[] { "", 4 },
                new object[] { "travel", 2 },
                new object[] { "TRAVEL", 2 },
                new object[] { "travelPlus", 1 },
                new object[] { "s", 1 },
                new object[] { "turnrelative", 1 },
                new object[] { "turnrelativex", 0 },
                new object[] { "toward", 0 },
                new object[] { null, 0 },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    string type = (string)c[0];
                    MotionTween.runningTweens.Clear();
                    GameObject go = scene.Make("Thing");
                    Move(go, 1f, 1f, "label", "Walk");
                    MotionTween.TravelPlus(go, Vector3.one, 1f);
                    MotionTween.SizeToward(go, Vector3.one, 1f);
                    MotionTween.TurnRelative(go, Vector3.one, 1f);
                    Check.Equal((int)c[1], MotionTween.CountRunning(type), "registry count of '" + type + "'");
                    Check.Equal((int)c[1], MotionTween.CountRunning(go, type), "object count of '" + type + "'");
                    MotionTween.Stop(go, type);
                    Check.Equal(4 - (int)c[1], MotionTween.CountRunning(), "left after stopping '" + type + "'");
                    MotionTween.Stop(go);
                }

                MotionTween.runningTweens.Clear();
                GameObject labelled = scene.Make("Labelled");
                Move(labelled, 1f, 1f, "label", "Walk");
                MotionTween.SizeToward(labelled, Vector3.one, 1f);
                MotionTween.TurnToward(labelled, Vector3.one, 1f);
                MotionTween.StopLabeled(labelled, "walk");
                Check.Equal(3, MotionTween.CountRunning(), "labels compare case-sensitively");
                MotionTween.StopLabeled("Walk");
                Check.Equal(2, MotionTween.CountRunning());
                MotionTween.StopLabeled(labelled, null);
                Check.Equal(0, MotionTween.CountRunning(), "two null labels match");
            }
        }

        // With children the whole hierarchy is covered, depth first.
        public static void TestWithChildrenCoversTheHierarchy()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject root = scene.Make("Root"), child = scene.Make("Child"), grandchild = scene.Make("Grandchild");
                child.transform.parent = root.transform;
                grandchild.transform.parent = child.transform;
                MotionTween[] tweens = { Move(root, 1f, 1f), Move(child, 1f, 1f), Move(grandchild, 1f, 1f) };
                MotionTween.Freeze(root);
                Check.True(tweens[0].paused && !tweens[1].paused, "the object alone");
                MotionTween.Freeze(root, true);
                foreach (MotionTween tween in tweens)
                    Check.True(tween.paused, tween.name + " frozen");
                MotionTween.Thaw(child, "travel", true);
                Check.True(tweens[0].paused && !tweens[1].paused && !tweens[2].paused, "from the child down");
                MotionTween.Stop(root, "TRAVEL", true);
                Check.Equal(0, MotionTween.CountRunning());
                MotionTween.Stop(root, true);
                TweenFrames.Step(0.02);
                Check.Equal(0, TweenTestScene.LiveTweens(grandchild));
            }
        }
    }
}
