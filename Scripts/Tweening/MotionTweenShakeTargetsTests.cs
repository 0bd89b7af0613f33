using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenLookShakeTests
    {
        static MotionTween Prepared(GameObject target, string kind, string mode, params object[] items)
        {
            var all = new List<object>(items);
            if (!all.Contains("duration"))
                all.AddRange(new object[] { "duration", 100f });
            if (!all.Contains("easing"))
                all.AddRange(new object[] { "easing", "linear" });
            MotionTween tween = TweenTestScene.Launch(target, kind, mode, all.ToArray());
            TweenFrames.Step(0.02);
            return tween;
        }

        static void At(MotionTween tween, float progress)
        {
            tween.progress = progress;
            tween.applyStep();
        }

        static float Angle(float degrees)
        {
            return Mathf.Repeat(degrees + 180f, 360f) - 180f;
        }

        public static void TestTheLookAimsReadsBackAndRestores()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject eye = scene.Make("Eye");
                MotionTween look = Prepared(eye, "face", "toward", "facetarget", new Vector3(5f, 0f, 0f));
                TweenCheck.Near(new Vector3(0f, 90f, 0f), look.vector3Values[1], 1e-3, "aimed to the right");
                Check.Near(0.0, Angle(eye.transform.eulerAngles.y), 1e-3, "preparing leaves the object as it was");
                At(look, 0.5f);
                Check.Near(45.0, eye.transform.eulerAngles.y, 1e-3, "half way");
                look.DisposeTween();
                KestoEngine.Object.DestroyImmediate(look);

                GameObject only = scene.Make("Only");
                MotionTween yaw = Prepared(only, "face", "toward", "facetarget", new Vector3(5f, 5f, 5f), "onlyaxis", "yaxis");
                TweenCheck.Near(new Vector3(0f, 45f, 0f), yaw.vector3Values[1], 1e-3, "only y turns");

                // From 10 the aim at 350 is reached the short way, through 0.
                GameObject turned = scene.Make("Turned");
                turned.transform.eulerAngles = new Vector3(0f, 10f, 0f);
                float a = (float)(-10.0 * Math.PI / 180.0);
                MotionTween back = Prepared(turned, "face", "toward", "facetarget", new Vector3(5f * Mathf.Sin(a), 0f, 5f * Mathf.Cos(a)));
                Check.Near(-10.0, back.vector3Values[1].y, 1e-3, "350 from 10 is -10");

                GameObject blind = scene.Make("Blind");
                TweenTestScene.Launch(blind, "face", "toward", "duration", 1f);
                TweenFrames.Run(3);
                Check.Equal(1, LogProbe.Count("a look tween needs a 'facetarget'"));
                Check.Equal(0, TweenTestScene.LiveTweens(blind));
            }
        }

        // The launcher looks at where a transform stands when the tween begins.
        public static void TestALookAtAMovingTargetReadsItOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject eye = scene.Make("Eye");
                GameObject target = scene.Make("Target", new Vector3(0f, 0f, -5f));
                MotionTween.FaceToward(eye, MotionTween.MakeArgs("facetarget", target.transform, "duration", 0.1f, "easing", "linear"));
                TweenFrames.Run(2);
                target.transform.position = new Vector3(5f, 0f, 0f);
                TweenFrames.Run(8);
                Check.Equal(0, MotionTween.runningTweens.Count);
                Check.Near(180.0, eye.transform.eulerAngles.y, 1e-3, "still facing where the target stood");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestShakesStayWithinTheShrinkingStrengthAndEndAtRest()
        {
            using (var scene = new TweenTestScene())
            {
                KestoEngine.Random.seed = 120;
                GameObject place = scene.Make("Place", new Vector3(1f, 2f, 3f));
                MotionTween p = Prepared(place, "jitter", "place", "extent", new Vector3(1f, 0f, 0f));
                GameObject size = scene.Make("Size");
                size.transform.localScale = new Vector3(2f, 2f, 2f);
                MotionTween s = Prepared(size, "jitter", "size", "xaxis", 2f, "extent", new Vector3(0f, 1f, 0f));
                TweenCheck.Near(new Vector3(0f, 1f, 0f), s.vector3Values[1], 0.0, "extent wins over xaxis");
                GameObject yOnly = scene.Make("Y");
                MotionTween y = Prepared(yOnly, "jitter", "orientation", "yaxis", 2f);
                TweenCheck.Near(new Vector3(0f, 2f, 0f), y.vector3Values[1], 0.0, "only yaxis");
                bool moved = false;
                for (int i = 0; i < 40; ++i)
                {
                    At(p, 0.75f);
                    Vector3 at = place.transform.position;
                    Check.True(Mathf.Abs(at.x - 1f) <= 0.25f + 1e-6f && at.y == 2f && at.z == 3f, "within a quarter on x: " + at);
                    moved |= at.x != 1f;
                    At(s, 0.5f);
                    Vector3 sc = size.transform.localScale;
                    Check.True(sc.x == 2f && sc.z == 2f && Mathf.Abs(sc.y - 2f) <= 0.5f + 1e-6f, "scale within half on y: " + sc);
                    At(y, 0.5f);
                    Vector3 e = yOnly.transform.eulerAngles;
                    Check.True(Mathf.Abs(Angle(e.y)) <= 1f + 1e-4f && Mathf.Abs(Angle(e.x)) < 1e-4f && Mathf.Abs(Angle(e.z)) < 1e-4f, "turn within 1 on y: " + e);
                }
                Check.True(moved, "the shake moves");
                At(p, 1f);
                At(s, 1f);
                At(y, 1f);
                Check.True(place.transform.position == new Vector3(1f, 2f, 3f), "position at rest at 1");
                Check.True(size.transform.localScale == new Vector3(2f, 2f, 2f), "scale at rest at 1");
                Check.True(yOnly.transform.eulerAngles == Vector3.zero, "rotation at rest at 1");
            }
        }

        // In local mode the rest position is the local one, so a child of a moved parent stays put.
        public static void TestALocalShakeRestsWhereTheChildStood()
        {
            using (var scene = new TweenTestScene())
            {
                KestoEngine.Random.seed = 5;
                GameObject parent = scene.Make("Parent", new Vector3(10f, 0f, 0f));
                GameObject child = scene.Make("Child");
                child.transform.parent = parent.transform;
                child.transform.localPosition = new Vector3(1f, 0f, 0f);
                MotionTween tween = Prepared(child, "jitter", "place", "extent", new Vector3(0f, 1f, 0f), "uselocal", true);
                TweenCheck.Near(new Vector3(1f, 0f, 0f), tween.vector3Values[0], 1e-6, "the local rest position");
                At(tween, 0.5f);
                Check.Near(1.0, child.transform.localPosition.x, 1e-5, "no jump by the parent's offset");
                Check.True(Mathf.Abs(child.transform.localPosition.y) <= 0.5f + 1e-6f);
                TweenCheck.Near(child.transform.position, tween.afterStep, 1e-5, "the step records the world position");
                At(tween, 1f);
                TweenCheck.Near(new Vector3(11f, 0f, 0f), child.transform.position, 1e-5, "at rest in the world");
            }
        }

        public static void TestAPunchSwingsBackToWhereItBegan()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject kicked = scene.Make("Kicked", new Vector3(1f, 1f, 1f));
                MotionTween.KickPlace(kicked, new Vector3(0f, -2f, 0f), 0.5f);
                var ys = new List<float>();
                for (int i = 0; i < 30; ++i)
                {
                    TweenFrames.Step(0.02);
                    ys.Add(kicked.transform.position.y);
                }
                Check.True(ys[2] < 1f, "first toward negative y: " + ys[2]);
                bool above = false;
                foreach (float v in ys)
                    above |= v > 1f + 1e-4f;
                Check.True(above, "it swings back past the start");
                Check.Equal(0, MotionTween.runningTweens.Count);
                TweenCheck.Near(new Vector3(1f, 1f, 1f), kicked.transform.position, 1e-5, "back at the start");
                Check.True(kicked.transform.position.x == 1f && kicked.transform.position.z == 1f, "a strength of 0 leaves its axis");

                GameObject sized = scene.Make("Sized");
                MotionTween s = Prepared(sized, "kick", "size", "extent", new Vector3(1f, 1f, 0f));
                At(s, 0f);
                Check.True(sized.transform.localScale == Vector3.one, "rest scale at 0");
                At(s, 0.1f);
                Vector3 mid = sized.transform.localScale;
                Check.Near(1.0 + MotionTween.PunchCurve(1f, 0.1f), mid.x, 1e-6, "the punch curve on x");
                Check.True(mid.z == 1f, "z untouched");
                At(s, 1f);
                Check.True(sized.transform.localScale == Vector3.one, "rest scale at 1");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // The punch moves by the change of its offset, so another turn during it is kept.
        public static void TestAPunchKeepsAnotherScriptsRotation()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject spun = scene.Make("Spun");
                MotionTween.KickOrientation(spun, new Vector3(0f, 30f, 0f), 0.3f);
                for (int i = 0; i < 25; ++i)
                {
                    TweenFrames.Step(0.02);
                    spun.transform.Rotate(new Vector3(0f, 2f, 0f), Space.World);
                }
                Check.Equal(0, MotionTween.runningTweens.Count);
                Check.Near(50.0, spun.transform.eulerAngles.y, 1e-3, "only the other script's 25 turns of 2 remain");
            }
        }

        // With a look target the translation of a self-frame punch uses the prepared rotation,
        // and the object's own rotation is left as it was.
        public static void TestAPunchWithALookTargetTranslatesInThePreparedFrame()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject kicked = scene.Make("Kicked");
                MotionTween tween = Prepared(kicked, "kick", "place", "xaxis", 1f, "facetarget", new Vector3(0f, 0f, 10f),
                    "coordframe", "self", "easing", "punch");
                kicked.transform.eulerAngles = new Vector3(0f, 90f, 0f);
                Vector3 before = kicked.transform.position;
                At(tween, 0.1f);
                Vector3 moved = kicked.transform.position - before;
                Check.True(Mathf.Abs(moved.z) < 1e-5f && Mathf.Abs(moved.x) > 1e-3f, "along the prepared x, not the turned one: " + moved);
                Check.Near(90.0, kicked.transform.eulerAngles.y, 1e-3, "the rotation is restored");
                Vector3 shake = kicked.transform.position;
                GameObject shaken = scene.Make("Shaken");
                MotionTween jitter = Prepared(shaken, "jitter", "place", "xaxis", 1f, "facetarget", new Vector3(0f, 0f, 10f));
                shaken.transform.eulerAngles = new Vector3(0f, 45f, 0f);
                At(jitter, 0.5f);
                Check.Near(45.0, shaken.transform.eulerAngles.y, 1e-3, "the shake restores the rotation too");
            }
        }
            // On a body the steps run in the fixed steps and hand each pose to it; punches and shakes
        // still end where the body began.
        public static void TestPunchesAndShakesHandOverToABody()
        {
            using (var scene = new TweenTestScene())
            {
                KestoEngine.Random.seed = 9;
                Time.fixedDeltaTime = 0.01f;
                GameObject kicked = scene.MakeBody("Kicked", new Vector3(1f, 0f, 0f));
                MotionTween kick = TweenTestScene.Launch(kicked, "kick", "place", "extent", new Vector3(0f, 1f, 0f), "duration", 0.1f, "easing", "punch");
                GameObject shaken = scene.MakeBody("Shaken", new Vector3(-1f, 0f, 0f));
                MotionTween shake = TweenTestScene.Launch(shaken, "jitter", "orientation", "zaxis", 10f, "duration", 0.1f);
                Check.True(kick.physicsDriven && shake.physicsDriven);
                TweenFrames.Run(3);
                TweenCheck.Near(kick.afterStep, kicked.rigidbody.position, 1e-5, "the body went where the punch asked");
                Check.True(kick.afterStep != kick.beforeStep, "the punch moved it");
                Check.Near(shake.afterStep.z, shaken.rigidbody.rotation.eulerAngles.z, 1e-3, "the body turned where the shake asked");
                TweenFrames.Run(6);
                Check.Equal(0, MotionTween.runningTweens.Count);
                TweenCheck.Near(new Vector3(1f, 0f, 0f), kicked.rigidbody.position, 1e-5, "the punch is back");
                Check.Near(0.0, Angle(shaken.rigidbody.rotation.eulerAngles.z), 1e-3, "the shake is at rest");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // A preparer that meets a value of the wrong type ends its tween once, and nothing moves.
        public static void TestAMistypedValueEndsTheTweenOnce()
        {
            object[][] cases = {
                new object[] { "numeric", "scalar", "startvalue", "zero", "toward", 1f },
                new object[] { "numeric", "vec3", "startvalue", Vector3.zero, "toward", 1f },
                new object[] { "numeric", "scalar", "startvalue", 0f, "toward", 1f, "pace", "fast" },
                new object[] { "face", "toward", "facetarget", Vector3.one, "updirection", "up" },
                new object[] { "face", "toward", "facetarget", Vector3.one, "onlyaxis", 3f },
                new object[] { "jitter", "place", "extent", "wide" },
                new object[] { "jitter", "size", "yaxis", "tall" },
                new object[] { "kick", "orientation", "extent", 2f },
                new object[] { "travel", "toward", "waypoints", new[] { Vector3.zero, Vector3.one }, "fromcurrent", "yes" },
                new object[] { "sound", "toward", "soundsource", "speaker" },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    GameObject target = scene.Make("Target", new Vector3(3f, 0f, 0f));
                    var items = new object[c.Length - 2 + 2];
                    Array.Copy(c, 2, items, 0, c.Length - 2);
                    items[c.Length - 2] = "duration";
                    items[c.Length - 1] = 1f;
                    TweenTestScene.Launch(target, (string)c[0], (string)c[1], items);
                    TweenFrames.Run(4);
                    string what = c[0] + " " + c[1] + " " + c[2];
                    Check.Equal(1, LogProbe.Count("MotionTween"), what);
                    Check.Equal(1, LogProbe.Count("wrong type"), what);
                    Check.Equal(0, TweenTestScene.LiveTweens(target), what);
                    Check.Equal(0, MotionTween.runningTweens.Count, what);
                    Check.True(target.transform.position == new Vector3(3f, 0f, 0f) && target.transform.eulerAngles == Vector3.zero, what);
                }
            }
        }
    }
}
