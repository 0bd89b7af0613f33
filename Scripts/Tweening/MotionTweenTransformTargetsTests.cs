using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenTransformTests
    {
        struct TargetCase
        {
            public string what, kind, mode;
            public Action<Transform> setUp;
            public object[] items;
            public Vector3 end;
            public float duration;

            public TargetCase(string what, string kind, string mode, Action<Transform> setUp, Vector3 end, params object[] items)
            {
                this.what = what;
                this.kind = kind;
                this.mode = mode;
                this.setUp = setUp;
                this.end = end;
                this.items = items;
                duration = 100f;
            }
        }

        static Action<Transform> At(Vector3 position) { return t => t.position = position; }
        static Action<Transform> Scaled(Vector3 scale) { return t => t.localScale = scale; }
        static Action<Transform> Turned(Vector3 angles) { return t => t.eulerAngles = angles; }

        // The end each preparer computes (slot 1), after one frame of a long tween.
        public static void TestTheEndsThePreparersCompute()
        {
            var cases = new[] {
                new TargetCase("move by", "travel", "relative", At(new Vector3(2f, 2f, 2f)), new Vector3(3f, 2f, 2f), "extent", new Vector3(1f, 0f, 0f)),
                new TargetCase("move add by axis", "travel", "plus", At(new Vector3(2f, 2f, 2f)), new Vector3(2f, 5f, 2f), "yaxis", 3f),
                new TargetCase("move to an axis", "travel", "toward", At(new Vector3(1f, 2f, 3f)), new Vector3(7f, 2f, 3f), "xaxis", 7f),
                new TargetCase("move to a Vector2", "travel", "toward", At(new Vector3(1f, 2f, 3f)), new Vector3(1f, 2f, 3f), "place", new Vector2(5f, 5f)),
                new TargetCase("move to a string", "travel", "toward", At(new Vector3(1f, 2f, 3f)), new Vector3(1f, 2f, 3f), "place", "there"),
                new TargetCase("place wins over xaxis", "travel", "toward", At(Vector3.zero), new Vector3(5f, 5f, 5f), "place", new Vector3(5f, 5f, 5f), "xaxis", 1f),
                new TargetCase("scale by an axis", "size", "relative", Scaled(new Vector3(1f, 3f, 1f)), new Vector3(2f, 3f, 1f), "xaxis", 2f),
                new TargetCase("scale by", "size", "relative", Scaled(new Vector3(1f, 3f, 1f)), new Vector3(2f, 6f, 0.5f), "extent", new Vector3(2f, 2f, 0.5f)),
                new TargetCase("scale add", "size", "plus", Scaled(Vector3.one), new Vector3(2f, 2f, 2f), "extent", Vector3.one),
                new TargetCase("scale to", "size", "toward", Scaled(Vector3.one), new Vector3(3f, 1f, 1f), "xaxis", 3f),
                new TargetCase("rotate by half a turn", "turn", "relative", Turned(new Vector3(0f, 90f, 0f)), new Vector3(0f, 270f, 0f), "yaxis", 0.5f),
                new TargetCase("rotate add", "turn", "plus", Turned(new Vector3(0f, 90f, 0f)), new Vector3(0f, 135f, 0f), "extent", new Vector3(0f, 45f, 0f)),
                new TargetCase("rotate to across 0", "turn", "toward", Turned(new Vector3(0f, 350f, 0f)), new Vector3(0f, 370f, 0f), "yaxis", 10f),
                new TargetCase("rotate to back across 0", "turn", "toward", Turned(new Vector3(0f, 10f, 0f)), new Vector3(0f, -10f, 0f), "yaxis", 350f),
                new TargetCase("rotate half a turn", "turn", "toward", Turned(Vector3.zero), new Vector3(0f, 180f, 0f), "orientation", new Vector3(0f, 180f, 0f)),
            };
            using (var scene = new TweenTestScene())
            {
                foreach (TargetCase c in cases)
                {
                    GameObject cube = scene.Make(c.what);
                    c.setUp(cube.transform);
                    object[] items = new object[c.items.Length + 2];
                    c.items.CopyTo(items, 0);
                    items[c.items.Length] = "duration";
                    items[c.items.Length + 1] = c.duration;
                    MotionTween tween = TweenTestScene.Launch(cube, c.kind, c.mode, items);
                    TweenFrames.Step(0.02);
                    Check.True(tween.running, c.what);
                    TweenCheck.Near(c.end, tween.vector3Values[1], 2e-3, c.what);
                    KestoEngine.Object.DestroyImmediate(cube);
                }
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestAPaceReplacesTheDuration()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTween tween = TweenTestScene.Launch(scene.Make("Cube"), "travel", "toward", "place", new Vector3(0f, 6f, 8f),
                    "pace", 2f, "duration", 1f);
                TweenFrames.Step(0.02);
                Check.Same(5f, tween.duration);
            }
        }

        public static void TestALocalMoveToATransformEndsOnItsWorldPosition()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject parent = scene.Make("Parent", new Vector3(10f, 0f, 0f));
                GameObject child = scene.Make("Child");
                child.transform.parent = parent.transform;
                child.transform.localPosition = new Vector3(1f, 0f, 0f);
                GameObject target = scene.Make("Target", new Vector3(3f, 3f, 3f));
                MotionTween tween = TweenTestScene.Launch(child, "travel", "toward", "place", target.transform, "uselocal", true,
                    "duration", 0.04f, "easing", "linear");
                TweenFrames.Step(0.02);
                TweenCheck.Near(new Vector3(1f, 0f, 0f), tween.vector3Values[0], 1e-5, "start: the local position");
                TweenCheck.Near(new Vector3(3f, 3f, 3f), tween.vector3Values[1], 1e-5, "end: the target's world position");
                TweenFrames.Step(0.02);
                TweenCheck.Near(new Vector3(2f, 1.5f, 1.5f), child.transform.localPosition, 1e-5, "half way, locally");
                TweenCheck.Near(new Vector3(12f, 1.5f, 1.5f), tween.afterStep, 1e-5, "the step records the world position");
                TweenFrames.Run(2);
                TweenCheck.Near(new Vector3(3f, 3f, 3f), child.transform.localPosition, 1e-6);
            }
        }

        public static void TestFaceAlongMarksTheEndAsTheLookTarget()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTween along = TweenTestScene.Launch(scene.Make("Along"), "travel", "toward", "place", new Vector3(4f, 0f, 0f), "facealong", true);
                MotionTween not = TweenTestScene.Launch(scene.Make("Not"), "travel", "toward", "place", new Vector3(4f, 0f, 0f), "facealong", false);
                TweenFrames.Step(0.02);
                Check.True(along.arguments["facetarget"] is Vector3 && (Vector3)along.arguments["facetarget"] == new Vector3(4f, 0f, 0f));
                Check.False(not.arguments.Contains("facetarget"));
            }
        }

        public static void TestScaleAndTurnLandExactlyOnTheirEnds()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                TweenTestScene.Launch(cube, "size", "relative", "extent", new Vector3(2f, 2f, 2f), "duration", 0.06f, "easing", "linear");
                var scales = new float[3];
                for (int i = 0; i < 3; ++i)
                {
                    TweenFrames.Step(0.02);
                    scales[i] = cube.transform.localScale.x;
                }
                Check.Near(1.0, scales[0], 1e-5);
                Check.Near(4.0 / 3.0, scales[1], 1e-5);
                Check.Near(5.0 / 3.0, scales[2], 1e-5);
                TweenFrames.Run(2);
                Vector3 scale = cube.transform.localScale;
                Check.Same(2f, scale.x);
                Check.Same(2f, scale.y);
                Check.Same(2f, scale.z);

                GameObject turner = scene.Make("Turner");
                TweenTestScene.Launch(turner, "turn", "relative", "yaxis", 0.25f, "duration", 0.04f, "easing", "linear",
                    "coordframe", Space.World);
                TweenFrames.Run(4);
                Check.Near(90.0, turner.transform.eulerAngles.y, 1e-3);
            }
        }
    }
}
