using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenLauncherTests
    {
        static Hashtable Newest()
        {
            return MotionTween.runningTweens.Count > 0 ? MotionTween.runningTweens[0] : null;
        }

        // The short overloads: the table each launches, with its kind, mode and values.
        public static void TestEveryShortOverloadLaunchesItsKindModeAndValues()
        {
            Vector3 v = new Vector3(1f, 2f, 3f);
            Color red = new Color(1f, 0f, 0f, 1f);
            var cases = new object[][] {
                // launch, kind, mode, key, value
                new object[] { (Action<GameObject>)(go => MotionTween.TravelToward(go, v, 2f)), "travel", "toward", "place", v },
                new object[] { (Action<GameObject>)(go => MotionTween.TravelPlus(go, v, 2f)), "travel", "plus", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.TravelRelative(go, v, 2f)), "travel", "relative", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.SizeToward(go, v, 2f)), "size", "toward", "size", v },
                new object[] { (Action<GameObject>)(go => MotionTween.SizePlus(go, v, 2f)), "size", "plus", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.LaunchScaleTween(go, v, 2f)), "size", "relative", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.TurnToward(go, v, 2f)), "turn", "toward", "orientation", v },
                new object[] { (Action<GameObject>)(go => MotionTween.TurnPlus(go, v, 2f)), "turn", "plus", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.TurnRelative(go, v, 2f)), "turn", "relative", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.FaceToward(go, v, 2f)), "face", "toward", "facetarget", v },
                new object[] { (Action<GameObject>)(go => MotionTween.JitterPlace(go, v, 2f)), "jitter", "place", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.JitterSize(go, v, 2f)), "jitter", "size", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.JitterOrientation(go, v, 2f)), "jitter", "orientation", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.KickPlace(go, v, 2f)), "kick", "place", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.KickOrientation(go, v, 2f)), "kick", "orientation", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.KickSize(go, v, 2f)), "kick", "size", "extent", v },
                new object[] { (Action<GameObject>)(go => MotionTween.TintToward(go, red, 2f)), "tint", "toward", "tint", red },
                new object[] { (Action<GameObject>)(go => MotionTween.OpacityToward(go, 0.25f, 2f)), "tint", "toward", "opacity", 0.25f },
                new object[] { (Action<GameObject>)(go => MotionTween.SoundToward(go, 0.5f, 1.5f, 2f)), "sound", "toward", "pitchlevel", 1.5f },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    string what = c[1] + " " + c[2];
                    MotionTween.runningTweens.Clear();
                    GameObject go = scene.Make("Target");
                    ((Action<GameObject>)c[0])(go);
                    Hashtable args = Newest();
                    Check.True(args != null, what + " launched");
                    Check.Equal(1, MotionTween.runningTweens.Count, what);
                    Check.Equal((string)c[1], args["kind"] as string, what);
                    Check.Equal((string)c[2], args["mode"] as string, what);
                    Check.Equal(c[4], args[(string)c[3]], what + " " + c[3]);
                    Check.Equal((object)2f, args["duration"], what + " duration");
                    Check.True(args["host"] as GameObject == go, what + " host");
                    object easing = args["easing"];
                    if ((string)c[1] == "kick")
                        Check.Equal((object)MotionTween.EaseType.Punch, easing, what);
                    else if ((string)c[1] == "tint" || (string)c[1] == "sound")
                        Check.Equal((object)MotionTween.EaseType.Linear, easing, what);
                    else
                        Check.True(easing == null, what + " keeps the default easing");
                    Check.Equal(1, go.GetComponents<MotionTween>().Length, what + " one component");
                }
                GameObject sound = scene.Make("Sound");
                MotionTween.OneShotSound(sound, null, 0.5f);
                Check.Equal("oneshot", Newest()["kind"] as string);
                Check.False(Newest().Contains("mode"), "the one-shot sound writes no mode");
                Check.Equal((object)0.5f, Newest()["startdelay"]);
                Check.True(Newest().Contains("soundclip"));
                MotionTween.Stop();
            }
        }

        // The table versions work on a normalised copy: kind and mode are replaced, kicks get the
        // punch curve whatever the caller said, the caller's keys stay as spelled.
        public static void TestTheTableVersionsLaunchANormalisedCopy()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Target");
                var caller = new Hashtable { { "Kind", "wobble" }, { "MODE", "sideways" }, { "Place", Vector3.one }, { "duration", 2 } };
                MotionTween.TravelToward(go, caller);
                Hashtable args = Newest();
                Check.False(object.ReferenceEquals(caller, args), "a copy is launched");
                Check.Equal("travel", args["kind"] as string);
                Check.Equal("toward", args["mode"] as string);
                Check.Equal((object)Vector3.one, args["place"]);
                Check.False(args.Contains("Kind"), "lower-cased");
                Check.True(caller.Contains("Kind") && caller.Contains("MODE"), "the caller's keys stay");
                Check.Equal((object)2f, caller["duration"], "the caller's integer became a float");

                var kick = new Hashtable { { "extent", Vector3.one }, { "easing", MotionTween.EaseType.QuadraticIn }, { "mode", "size" } };
                MotionTween.KickPlace(go, kick);
                Check.Equal((object)MotionTween.EaseType.Punch, Newest()["easing"], "kicks always punch");
                Check.Equal("place", Newest()["mode"] as string);

                var tint = new Hashtable { { "tint", Color.red }, { "easing", MotionTween.EaseType.QuadraticIn } };
                MotionTween.TintToward(go, tint);
                Check.Equal((object)MotionTween.EaseType.QuadraticIn, Newest()["easing"], "a caller's easing stays");

                var oneShot = new Hashtable { { "mode", "loud" } };
                MotionTween.OneShotSound(go, oneShot);
                Check.Equal("loud", Newest()["mode"] as string, "the one-shot sound leaves the caller's mode");
                MotionTween.Stop();
            }
        }

        // A transform to aim at is copied at launch into all three target keys.
        public static void TestATransformTargetIsCopiedAtLaunch()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject aim = scene.Make("Aim", new Vector3(1f, 2f, 3f));
                aim.transform.eulerAngles = new Vector3(0f, 90f, 0f);
                aim.transform.localScale = new Vector3(2f, 3f, 4f);
                GameObject go = scene.Make("Mover");
                MotionTween.TravelToward(go, MotionTween.MakeArgs("place", aim.transform, "duration", 0.04f, "easing", "linear"));
                Hashtable args = Newest();
                Check.Equal(typeof(Vector3), args["place"].GetType());
                TweenCheck.Near(new Vector3(1f, 2f, 3f), (Vector3)args["place"], 1e-5, "place");
                TweenCheck.Near(aim.transform.eulerAngles, (Vector3)args["orientation"], 1e-4, "orientation");
                TweenCheck.Near(new Vector3(2f, 3f, 4f), (Vector3)args["size"], 1e-5, "size");
                aim.transform.position = new Vector3(9f, 9f, 9f);
                TweenFrames.Run(5);
                TweenCheck.Near(new Vector3(1f, 2f, 3f), go.transform.position, 1e-5, "the tween ends where the aim stood");

                MotionTween.SizeToward(go, MotionTween.MakeArgs("size", aim.transform));
                Check.True(Newest()["place"] is Vector3 && Newest()["orientation"] is Vector3, "the size launcher writes all three keys too");
                TweenCheck.Near(new Vector3(9f, 9f, 9f), (Vector3)Newest()["place"], 1e-5);

                MotionTween.FaceToward(go, MotionTween.MakeArgs("facetarget", aim.transform));
                Check.True(Newest()["facetarget"] is Transform, "the look target keeps the transform");
                TweenCheck.Near(new Vector3(9f, 9f, 9f), (Vector3)Newest()["place"], 1e-5, "and its place at launch");
                Check.False(Newest().Contains("size"), "the look snapshot writes place and orientation only");
                MotionTween.Stop();
            }
        }

        // Each child gets its own tween before its parent, deepest first; none with withchildren false.
        public static void TestTintTowardLaunchesOnChildrenFirst()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject root = scene.Make("Root");
                GameObject a = scene.Make("A");
                GameObject a1 = scene.Make("A1");
                GameObject b = scene.Make("B");
                a.transform.parent = root.transform;
                a1.transform.parent = a.transform;
                b.transform.parent = root.transform;
                MotionTween.TintToward(root, Color.red, 1f);
                Check.Equal(4, MotionTween.runningTweens.Count);
                GameObject[] newestFirst = { root, b, a, a1 };
                for (int i = 0; i < 4; ++i)
                {
                    Hashtable table = MotionTween.runningTweens[i];
                    Check.True(table["host"] as GameObject == newestFirst[i], "launch order, newest first: " + i);
                    Check.Equal(i != 0, table.Contains("childcopy"), "childcopy on " + newestFirst[i].name);
                    Check.Equal((object)Color.red, table["tint"]);
                    Check.Equal((object)MotionTween.EaseType.Linear, table["easing"]);
                }
                Check.False(object.ReferenceEquals(MotionTween.runningTweens[1], MotionTween.runningTweens[2]), "a table of its own each");
                MotionTween.Stop();

                MotionTween.TintToward(root, MotionTween.MakeArgs("tint", Color.red, "withchildren", false));
                Check.Equal(1, MotionTween.runningTweens.Count, "without children");
                MotionTween.Stop();
            }
        }

        // The value tween's mode follows the exact type of its start value; its keys are required.
        public static void TestNumericTweenChoosesItsModeOrReports()
        {
            var cases = new object[][] {
                new object[] { 3, "scalar", null },
                new object[] { 2.5, "scalar", null },
                new object[] { 1f, "scalar", null },
                new object[] { Vector2.one, "vec2", null },
                new object[] { Vector3.one, "vec3", null },
                new object[] { new Rect(0f, 0f, 1f, 1f), "rectangle", null },
                new object[] { Color.red, "tint", null },
                new object[] { Vector4.one, null, "NumericTween: 'startvalue' must be" },
                new object[] { "3", null, "NumericTween: 'startvalue' must be" },
            };
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Value");
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    MotionTween.runningTweens.Clear();
                    string what = c[0].GetType().Name;
                    MotionTween.NumericTween(go, MotionTween.MakeArgs("stepmessage", "OnValue", "startvalue", c[0], "toward", c[0]));
                    if (c[1] != null)
                    {
                        Check.Equal("numeric", Newest()["kind"] as string, what);
                        Check.Equal((string)c[1], Newest()["mode"] as string, what);
                        Check.Equal((object)MotionTween.EaseType.Linear, Newest()["easing"], what);
                    }
                    else
                    {
                        Check.Equal(0, MotionTween.runningTweens.Count, what + " launches nothing");
                        Check.Equal(1, LogProbe.Count((string)c[2]), what);
                    }
                }
                MotionTween.Stop();
                LogProbe.Clear();
                string[] keys = { "stepmessage", "startvalue", "toward" };
                foreach (string missing in keys)
                {
                    Hashtable args = MotionTween.MakeArgs("stepmessage", "OnValue", "startvalue", 1f, "toward", 2f);
                    args.Remove(missing);
                    MotionTween.NumericTween(go, args);
                }
                Check.Equal(3, LogProbe.Count("NumericTween needs 'stepmessage', 'startvalue' and 'toward'"));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        // A value of the wrong type under a key a launcher reads: one error naming the key, no launch.
        public static void TestAMistypedValueLaunchesNothing()
        {
            var cases = new object[][] {
                new object[] { (Action<GameObject>)(go => MotionTween.TravelToward(go, MotionTween.MakeArgs("place", null))), "'place' holds null" },
                new object[] { (Action<GameObject>)(go => MotionTween.TravelToward(go, MotionTween.MakeArgs("place", "here"))), "'place' holds a String" },
                new object[] { (Action<GameObject>)(go => MotionTween.SizeToward(go, MotionTween.MakeArgs("size", 2f))), "'size' holds a Single" },
                new object[] { (Action<GameObject>)(go => MotionTween.TurnToward(go, MotionTween.MakeArgs("orientation", Color.red))), "'orientation' holds a Color" },
                new object[] { (Action<GameObject>)(go => MotionTween.FaceToward(go, MotionTween.MakeArgs("facetarget", null))), "'facetarget' holds null" },
                new object[] { (Action<GameObject>)(go => MotionTween.TintToward(go, MotionTween.MakeArgs("withchildren", "yes"))), "'withchildren' holds a String" },
                new object[] { (Action<GameObject>)(go => MotionTween.TravelToward(go, MotionTween.MakeArgs("place", Gone()))), "'place' holds a destroyed Transform" },
                new object[] { (Action<GameObject>)(go => MotionTween.TravelToward(null, Vector3.one, 1f)), "TravelToward needs a live game object" },
                new object[] { (Action<GameObject>)(go => MotionTween.TintToward(go, null)), "TintToward needs a live game object and an argument table" },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    GameObject go = scene.Make("Target");
                    ((Action<GameObject>)c[0])(go);
                    Check.Equal(1, LogProbe.Count((string)c[1]), (string)c[1]);
                    Check.Equal(0, MotionTween.runningTweens.Count, (string)c[1]);
                    Check.Equal(0, go.GetComponents<MotionTween>().Length, (string)c[1]);
                }
            }
        }

        static Transform Gone()
        {
            Transform gone = new GameObject("Gone").transform;
            KestoEngine.Object.DestroyImmediate(gone.gameObject);
            return gone;
        }

        // The colour tween eases the colour holder's colour from where it is toward the tint.
        public static void TestTintTowardEasesTheColourToTheTint()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject lamp = scene.Make("Lamp");
                Light light = lamp.AddComponent<Light>();
                light.color = new Color(0f, 0f, 0f, 1f);
                MotionTween.TintToward(lamp, MotionTween.MakeArgs("tint", new Color(1f, 0.5f, 0f, 1f), "duration", 0.1f));
                var reds = new float[7];
                for (int i = 0; i < reds.Length; ++i)
                {
                    TweenFrames.Step(0.02);
                    reds[i] = light.color.r;
                }
                float[] expected = { 0f, 0.2f, 0.4f, 0.6f, 0.8f, 1f, 1f };
                for (int i = 0; i < reds.Length; ++i)
                    Check.Near(expected[i], reds[i], 1e-5, "red after frame " + (i + 1));
                Check.Same(0.5f, light.color.g, "exactly the tint at the end");
                Check.Equal(0, LogProbe.Count("MotionTween"));

                // A GUI texture comes before the light; opacity replaces the tint's alpha.
                var texture = (GUITexture)lamp.AddComponent("GUITexture");
                texture.color = new Color(1f, 1f, 1f, 1f);
                MotionTween.OpacityToward(lamp, MotionTween.MakeArgs("opacity", 0.25f, "duration", 0.02f));
                TweenFrames.Run(3);
                Check.Same(0.25f, texture.color.a);
                Check.Same(1f, light.color.a, "the light is left alone");
            }
        }
    }
}
