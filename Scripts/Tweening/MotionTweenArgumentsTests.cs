using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenArgumentTests
    {
        public static void TestMakeArgsPairsKeysWithValuesAndRejectsAnOddCount()
        {
            Hashtable table = MotionTween.MakeArgs("duration", 2);
            Check.Equal(1, table.Count);
            Check.Equal<object>(2, table["duration"]);
            Check.True(MotionTween.MakeArgs("duration", 2, "place") == null, "three items");
            Check.Equal(1, LogProbe.Count("odd number of items (3)"));
            Check.True(MotionTween.MakeArgs("duration", 2, "duration", 3) == null, "a key twice");
            Check.Equal(1, LogProbe.Count("the key 'duration' is given twice"));
        }

        public static void TestCleanArgsTurnsNumbersIntoFloatsAndLowersTheKeys()
        {
            var args = new Hashtable { { "Duration", 2 }, { "startDelay", 0.5 }, { "EASING", "linear" }, { "place", new Vector3(1f, 2f, 3f) } };
            Hashtable clean = MotionTween.CleanArgs(args);
            Check.Equal<object>(2f, args["Duration"], "the caller's table holds the float");
            Check.Equal<object>(0.5f, args["startDelay"]);
            Check.Equal(4, clean.Count);
            Check.Equal<object>(2f, clean["duration"]);
            Check.Equal<object>(0.5f, clean["startdelay"]);
            Check.Equal<object>("linear", clean["easing"], "values keep their text");
            Check.True(clean.Contains("place") && !clean.Contains("Duration"));
            Check.True(args.Contains("Duration") && !args.Contains("duration"), "the caller keeps its own keys");
        }

        public static void TestKeysCollidingInLetterCaseLaunchNothing()
        {
            using (var scene = new TweenTestScene())
            {
                var args = new Hashtable { { "Duration", 1f }, { "duration", 2f } };
                Check.True(MotionTween.CleanArgs(args) == null);
                Check.Equal(1, LogProbe.Count("given twice in different letter cases"));
                GameObject cube = scene.Make("Cube");
                MotionTween.Launch(cube, null);
                Check.Equal(0, TweenTestScene.LiveTweens(cube));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        public static void TestTweenIdsAreFifteenCharactersOfTheAlphabet()
        {
            string first = MotionTween.NewTweenId();
            string second = MotionTween.NewTweenId();
            Check.Equal(15, first.Length);
            Check.NotEqual(first, second);
            foreach (char c in first + second)
                Check.True((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '8'), "character " + c);
        }

        public static void TestDefaults()
        {
            Check.Same(1f, TweenDefaults.duration);
            Check.Same(0f, TweenDefaults.startDelay);
            Check.Equal(MotionTween.EaseType.ExponentialOut, TweenDefaults.easing);
            Check.Equal(16, (int)TweenDefaults.easing);
            Check.Equal(Space.Self, TweenDefaults.coordFrame);
            Check.Equal("_Color", ((MotionTween.MaterialColorSlot)0).ToString());
            Check.Equal((MotionTween.MaterialColorSlot)0, TweenDefaults.colorSlot);
            Check.False(TweenDefaults.useLocal || TweenDefaults.unscaledTime);
            Check.Same(0.05f, TweenDefaults.smoothingFactor);
            Check.Same(0.05f, TweenDefaults.defaultSmoothingTime);
            Check.Same(0.05f, TweenDefaults.leadFraction);
            Check.Equal(999999, TweenDefaults.fadeDepth);
            Check.True(TweenDefaults.upDirection == new Vector3(0f, 1f, 0f));
            Check.Equal(Color.white, TweenDefaults.drawColor);
        }

        public static void TestLaunchRegistersTheTableAndTheComponentReadsIt()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                MotionTween tween = TweenTestScene.Launch(cube, "travel", "toward", "place", Vector3.one, "label", "mover",
                    "uselocal", true, "unscaledtime", true, "startdelay", 0.5f);
                Hashtable table = MotionTween.runningTweens[0];
                Check.Equal(1, MotionTween.runningTweens.Count);
                Check.True(table["host"] as GameObject == cube, "host");
                Check.True(tween.arguments == table, "the registry's own table");
                Check.Equal(table["tweenid"], tween.tweenId);
                Check.Equal("travel", tween.kind);
                Check.Equal("toward", tween.mode);
                Check.Equal("mover", tween.label);
                Check.Same(1f, tween.duration, "default duration");
                Check.Same(0.5f, tween.startDelay);
                Check.Equal(MotionTween.EaseType.ExponentialOut, tween.easing);
                Check.Equal(MotionTween.LoopType.Once, tween.repeatMode);
                Check.Equal(Space.Self, tween.coordFrame);
                Check.True(tween.useLocal && tween.unscaledTime);
                Check.False(tween.physicsDriven, "no rigidbody");
                Check.True(tween.easeFunction != null);
                Check.Same(Time.realtimeSinceStartup, tween.lastRealClock);
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // Enumeration keys: their own type, a member name in any case, or a warning and the fallback.
        public static void TestEnumerationKeys()
        {
            object[][] cases = {
                new object[] { "easing", "ElasticOut", "easing", 30 },
                new object[] { "easing", "elasticout", "easing", 30 },
                new object[] { "easing", MotionTween.EaseType.BounceIn, "easing", 23 },
                new object[] { "easing", 30f, "easing", 16 },
                new object[] { "easing", "30", "easing", 16 },
                new object[] { "easing", " Linear", "easing", 16 },
                new object[] { "easing", MotionTween.EaseType.Punch, "easing", 16 },
                new object[] { "easing", (MotionTween.EaseType)40, "easing", 16 },
                new object[] { "repeat", "backandforth", "repeat", 2 },
                new object[] { "repeat", "Sometimes", "repeat", 0 },
                new object[] { "coordframe", "world", "coordframe", 0 },
                new object[] { "coordframe", 3f, "coordframe", 1 },
                new object[] { "colorslot", "_tintcolor", "colorslot", 4 },
                new object[] { "colorslot", true, "colorslot", 0 },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    GameObject cube = scene.Make("Cube");
                    MotionTween tween = TweenTestScene.Launch(cube, "travel", "toward", (string)c[0], c[1]);
                    int value = 0;
                    switch ((string)c[2])
                    {
                    case "easing": value = (int)tween.easing; break;
                    case "repeat": value = (int)tween.repeatMode; break;
                    case "coordframe": value = (int)tween.coordFrame; break;
                    case "colorslot": value = (int)tween.colorSlot; break;
                    }
                    string what = c[0] + " = " + c[1];
                    Check.Equal((int)c[3], value, what);
                    bool accepted = c[1] is string ? !((string)c[1]).StartsWith(" ") && ((string)c[1]) != "30" && ((string)c[1]) != "Sometimes"
                        : c[1] is MotionTween.EaseType && (int)c[1] < 32;
                    Check.Equal(accepted ? 0 : 1, LogProbe.Count("'" + c[0] + "' names no"), "one warning: " + what);
                    Check.True(tween.easeFunction != null, "a curve: " + what);
                    KestoEngine.Object.DestroyImmediate(cube);
                    MotionTween.runningTweens.Clear();
                }
            }
        }

        public static void TestPunchNeedsNoCurveOnKicks()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTween tween = TweenTestScene.Launch(scene.Make("Cube"), "kick", "place", "easing", MotionTween.EaseType.Punch);
                Check.Equal(MotionTween.EaseType.Punch, tween.easing);
                Check.True(tween.easeFunction == null);
                Check.Equal(0, LogProbe.Count("'easing' names no"));
            }
        }

        public static void TestARigidbodyMakesTheTweenPhysicsDriven()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTween tween = TweenTestScene.Launch(scene.MakeBody("Box", Vector3.zero), "travel", "toward", "place", Vector3.one);
                Check.True(tween.physicsDriven);
            }
        }

        // A common key of the wrong type is reported once; the tween never runs.
        public static void TestAWrongTypedCommonKeyDisposesTheTween()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                var args = new Hashtable { { "kind", "travel" }, { "mode", "toward" }, { "place", Vector3.one }, { "duration", "long" } };
                MotionTween.Launch(cube, args);
                Check.Equal(0, MotionTween.runningTweens.Count, "its table left the registry");
                TweenFrames.Run(5);
                Check.Equal(1, LogProbe.Count("does not run: its arguments hold a value of the wrong type"));
                Check.Equal(0, TweenTestScene.LiveTweens(cube));
                Check.True(cube.transform.position == Vector3.zero, "never moved");
            }
        }

        // A component added other than by Launch removes itself and leaves the live tween alone.
        public static void TestAComponentWithoutATableOfItsOwnRemovesItself()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject lone = scene.Make("Lone");
                lone.AddComponent<MotionTween>();
                Check.Equal(1, LogProbe.Count("was not started by MotionTween.Launch"));
                GameObject cube = scene.Make("Cube");
                MotionTween running = TweenTestScene.Launch(cube, "travel", "toward", "place", new Vector3(1f, 0f, 0f), "duration", 0.1f);
                cube.AddComponent<MotionTween>();
                Check.Equal(1, LogProbe.Count("found the table of the running tween " + running.tweenId));
                TweenFrames.Run(10);
                Check.Equal(0, TweenTestScene.LiveTweens(lone));
                Check.Equal(0, TweenTestScene.LiveTweens(cube), "the launched one ran and finished");
                Check.True(cube.transform.position == new Vector3(1f, 0f, 0f));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }
    }
}
