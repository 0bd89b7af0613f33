using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenDampingTests
    {
        // Frames of 1/60 s on the manual clock.
        static void SixtiethFrame()
        {
            Time.captureFramerate = 60;
            TweenFrames.Step(1.0 / 60.0);
        }

        // Each call starts from rest: it keeps about 0.855 of the way left, every time.
        public static void TestTravelStepKeepsTheSameShareEachCall()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover", new Vector3(1f, 0f, 0f));
                SixtiethFrame();
                Check.Near(1.0 / 60.0, Time.deltaTime, 1e-6);
                MotionTween.TravelStep(go, Vector3.zero, 1f);
                Check.Near(0.855, go.transform.position.x, 1e-3, "after one call");
                float first = go.transform.position.x;
                MotionTween.TravelStep(go, Vector3.zero, 1f);
                Check.Near(first * first, go.transform.position.x, 1e-5, "the same share of what was left");
                Check.Equal(0, MotionTween.runningTweens.Count, "nothing is registered");
                Check.Equal(0, go.GetComponents<MotionTween>().Length);

                // Keys are the caller's own: `Duration` is not `duration`, so the default time is
                // used (0.05 s, as duration 1 gives); an integer duration becomes a float.
                go.transform.position = new Vector3(1f, 0f, 0f);
                var spelled = new Hashtable { { "place", Vector3.zero }, { "Duration", 40 } };
                MotionTween.TravelStep(go, spelled);
                Check.Near(first, go.transform.position.x, 1e-6, "the default smoothing time");
                Check.Equal((object)40f, spelled["Duration"]);
                Check.False(spelled.Contains("duration"), "not lower-cased");
            }
        }

        // The steps normalise the caller's table as CleanArgs does, whatever its keys: numbers
        // become floats, other values and the caller's keys stay, and keys colliding in letter
        // case are reported on every call.
        public static void TestStepsNormaliseTheCallersTableAsCleanArgsDoes()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Looker");
                SixtiethFrame();
                var target = new Vector3(10f, 0f, 10f);
                var clean = new Hashtable { { "facetarget", target }, { "faceduration", 0.5f } };
                MotionTween.FaceStep(go, clean);
                Check.Equal(2, clean.Count, "an already clean table keeps its entries");
                Check.Equal((object)target, clean["facetarget"]);
                Check.Equal((object)0.5f, clean["faceduration"]);
                Check.True(go.transform.eulerAngles.y > 1f, "turned: " + go.transform.eulerAngles);

                var numbers = new Hashtable { { "facetarget", target }, { "faceduration", 1 }, { "duration", 0.25 } };
                MotionTween.FaceStep(go, numbers);
                Check.Equal((object)1f, numbers["faceduration"], "an integer becomes a float");
                Check.Equal((object)0.25f, numbers["duration"], "a double becomes a float");

                var spelled = new Hashtable { { "facetarget", target }, { "FaceDuration", 2 }, { "\u00dcnits", 3.0 } };
                MotionTween.FaceStep(go, spelled);
                Check.Equal((object)2f, spelled["FaceDuration"], "upper-case keys are kept and their numbers converted");
                Check.Equal((object)3f, spelled["\u00dcnits"], "so are keys outside ASCII");
                Check.Equal(3, spelled.Count);
                Check.Equal(0, LogProbe.Count("given twice in different letter cases"));

                var twice = new Hashtable { { "facetarget", target }, { "Duration", 1f }, { "duration", 2f } };
                MotionTween.FaceStep(go, twice);
                MotionTween.FaceStep(go, twice);
                Check.Equal(2, LogProbe.Count("given twice in different letter cases"), "every call");
            }
        }

        // A running tween's look step turns its object toward the target after each frame's
        // move, and normalises the tween's table in place: a number a script writes there is a
        // float after the next frame.
        public static void TestARunningTweensLookStepTurnsItsObjectEveryFrame()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Walker");
                MotionTween tween = TweenTestScene.Launch(go, "travel", "toward", "place", new Vector3(1f, 0f, 0f), "duration", 10f,
                    "facetarget", new Vector3(10f, 0f, 10f), "faceduration", 0.2f);
                TweenFrames.Run(1);
                int entries = tween.arguments.Count;
                float first = go.transform.eulerAngles.y;
                TweenFrames.Run(1);
                Check.True(first > 0.5f && go.transform.eulerAngles.y > first, "turning: " + first + ", then " + go.transform.eulerAngles.y);
                TweenFrames.Run(20);
                Vector3 at = go.transform.position;
                Check.True(at.x > 0f, "it moves too");
                float toward = (float)(Math.Atan2(10.0 - at.x, 10.0 - at.z) * 180.0 / Math.PI);
                Check.Near(toward, go.transform.eulerAngles.y, 1.0, "looking at the target from where it is");
                Check.Equal(entries, tween.arguments.Count, "the table keeps its entries");
                tween.arguments["faceduration"] = 1;
                TweenFrames.Run(1);
                Check.Equal((object)1f, tween.arguments["faceduration"], "an integer written by a script");
                Check.True(tween.running);
            }
        }

        // With facealong the step writes where it goes as the look target; the target stays for
        // later calls.
        public static void TestTravelStepFacesAlongItsWay()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                SixtiethFrame();
                var args = new Hashtable { { "place", new Vector3(10f, 0f, 0f) }, { "facealong", true } };
                MotionTween.TravelStep(go, args);
                Check.True(args["facetarget"] is Vector3, "written into the caller's table");
                Check.True(go.transform.eulerAngles.y > 1f, "turning toward +x: " + go.transform.eulerAngles);
                float turned = go.transform.eulerAngles.y;
                args["facealong"] = false;
                go.transform.position = Vector3.zero;
                MotionTween.TravelStep(go, args);
                Check.True(go.transform.eulerAngles.y > turned, "still turning: the target stays");
            }
        }

        public static void TestSizeTurnAndFaceStepsDampTowardTheirTargets()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Thing");
                SixtiethFrame();
                float share = Share();
                MotionTween.SizeStep(go, new Vector3(0f, 1f, 2f), 1f);
                TweenCheck.Near(new Vector3(share, 1f, 2f - share), go.transform.localScale, 1e-5, "scale");

                go.transform.eulerAngles = new Vector3(0f, 10f, 0f);
                MotionTween.TurnStep(go, new Hashtable());
                Check.Near(10f * share, go.transform.eulerAngles.y, 1e-3, "toward (0, 0, 0)");

                go.transform.eulerAngles = new Vector3(0f, 0f, 0f);
                MotionTween.FaceStep(go, MotionTween.MakeArgs("facetarget", new Vector3(10f, 10f, 0f), "onlyaxis", "yaxis", "faceduration", 1f));
                Vector3 angles = go.transform.eulerAngles;
                Check.True(angles.y > 1f && angles.y < 90f, "y turns part way: " + angles);
                Check.Near(0f, angles.x, 1e-4, "only y");
                Check.Near(0f, angles.z, 1e-4);

                LogProbe.Clear();
                MotionTween.FaceStep(go, new Hashtable());
                MotionTween.FaceStep(go, new Hashtable());
                Check.Equal(2, LogProbe.Count("FaceStep on 'Thing' has no 'facetarget'"), "every call");
            }
        }

        // What one step from 1 toward 0 over the default smoothing time keeps.
        static float Share()
        {
            float velocity = 0f;
            return Mathf.DampTowards(1f, 0f, ref velocity, 0.05f);
        }

        // The colour step steps the children first with the same table; the sound step uses the
        // angle form, equal to the plain one below 180.
        public static void TestTintAndSoundSteps()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject root = scene.Make("Root");
                Light own = root.AddComponent<Light>();
                GameObject a = scene.Make("A"), b = scene.Make("B");
                a.transform.parent = root.transform;
                b.transform.parent = root.transform;
                Light la = a.AddComponent<Light>(), lb = b.AddComponent<Light>();
                own.color = la.color = lb.color = Color.white;
                SixtiethFrame();
                MotionTween.TintStep(root, new Color(0f, 1f, 1f, 1f), 1f);
                float share = Share();
                foreach (Light l in new[] { own, la, lb })
                {
                    Check.Near(share, l.color.r, 1e-5, l.name + " red");
                    Check.Same(1f, l.color.g, l.name + " green");
                }
                MotionTween.TintStep(root, MotionTween.MakeArgs("tint", Color.black, "withchildren", false));
                Check.Near(share, la.color.r, 1e-5, "the children are left out");
                Check.True(own.color.r < share, "the object itself steps");

                MotionTween.FadeStep(root, 0f, 1f);
                Check.Near(share, own.color.a, 1e-5, "fade: alpha toward 0");
                var fade = new Hashtable { { "opacity", 0.5f } };
                MotionTween.FadeStep(root, fade);
                Check.Equal((object)0.5f, fade["alphapart"], "opacity copied to alphapart");
                LogProbe.Clear();
                var noOpacity = new Hashtable();
                MotionTween.FadeStep(root, noOpacity);
                Check.True(noOpacity.Contains("alphapart") && noOpacity["alphapart"] == null);
                Check.Equal(1, LogProbe.Count("'alphapart' holds null"), "the colour step refuses it");

                GameObject speaker = scene.Make("Speaker");
                AudioSource source = speaker.AddComponent<AudioSource>();
                source.volume = 1f;
                source.pitch = 1f;
                MotionTween.SoundStep(speaker, 0.5f, 1f, 1f);
                float velocity = 0f;
                Check.Near(Mathf.DampTowards(1f, 0.5f, ref velocity, 0.05f), source.volume, 1e-6, "as the plain step");
                Check.Same(1f, source.pitch);

                LogProbe.Clear();
                MotionTween.SoundStep(root, 0.5f, 1f, 1f);
                MotionTween.SoundStep(root, 0.5f, 1f, 1f);
                Check.Equal(2, LogProbe.Count("SoundStep: 'Root' has no AudioSource"));
            }
        }

        // On a rigidbody the transform ends the call as it began and the body is asked to move.
        public static void TestStepsHandARigidbodyItsMove()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject body = scene.MakeBody("Body", new Vector3(1f, 0f, 0f));
                SixtiethFrame();
                MotionTween.TravelStep(body, Vector3.zero, 1f);
                Check.True(body.transform.position == new Vector3(1f, 0f, 0f), "the transform is unchanged");
                SixtiethFrame();
                SixtiethFrame();
                Check.True(body.transform.position.x < 0.9f, "the body moved: " + body.transform.position);
            }
        }

        public static void TestAMistypedStepValueChangesNothing()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Thing", Vector3.one);
                SixtiethFrame();
                var cases = new object[][] {
                    new object[] { (Action)(() => MotionTween.TravelStep(go, MotionTween.MakeArgs("place", "there"))), "'place' holds a String" },
                    new object[] { (Action)(() => MotionTween.TravelStep(go, MotionTween.MakeArgs("place", Vector3.zero, "duration", "1"))), "'duration' holds a String" },
                    new object[] { (Action)(() => MotionTween.SizeStep(go, MotionTween.MakeArgs("yaxis", true))), "'yaxis' holds a Boolean" },
                    new object[] { (Action)(() => MotionTween.TurnStep(go, MotionTween.MakeArgs("orientation", null))), "'orientation' holds null" },
                    new object[] { (Action)(() => MotionTween.TravelStep(go, MotionTween.MakeArgs("place", Vector3.zero, "facealong", 1f))), "'facealong' holds a Single" },
                    new object[] { (Action)(() => MotionTween.FaceStep(go, MotionTween.MakeArgs("facetarget", "that"))), "'facetarget' holds a String" },
                };
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    ((Action)c[0])();
                    Check.Equal(1, LogProbe.Count((string)c[1]), (string)c[1]);
                    Check.True(go.transform.position == Vector3.one && go.transform.localScale == Vector3.one &&
                        go.transform.eulerAngles == Vector3.zero, (string)c[1] + ": nothing changed");
                }
            }
        }

        public static void TestApproachMovesAShareOfTheWay()
        {
            using (var scene = new TweenTestScene())
            {
                Time.captureFramerate = 10;
                TweenFrames.Step(0.1);
                Check.Near(0.1, Time.deltaTime, 1e-6);
                Check.Same(2f, MotionTween.ApproachFloat(0f, 10f, 2f));
                Check.True(MotionTween.ApproachVector2(Vector2.zero, new Vector2(10f, -10f), 2f) == new Vector2(2f, -2f));
                Check.True(MotionTween.ApproachVector3(Vector3.one, new Vector3(11f, 1f, -9f), 2f) == new Vector3(3f, 1f, -1f));
                Check.Same(12f, MotionTween.ApproachFloat(0f, 10f, 12f), "past 1 it overshoots");
                Time.captureFramerate = 2;
                TweenFrames.Step(0.5);
                Rect r = MotionTween.ApproachRect(new Rect(0f, 0f, 10f, 10f), new Rect(10f, 10f, 20f, 20f), 1f);
                Check.True(r == new Rect(5f, 5f, 15f, 15f), "each member alone: " + r);

                // Priming gives the object a move by nothing over no time.
                GameObject go = scene.Make("Primed", new Vector3(1f, 2f, 3f));
                MotionTween.Prime(go);
                Hashtable args = MotionTween.runningTweens[0];
                Check.Equal("travel", args["kind"] as string);
                Check.Equal("relative", args["mode"] as string);
                Check.Equal((object)Vector3.zero, args["extent"]);
                Check.Equal((object)0f, args["duration"]);
                TweenFrames.Run(3);
                Check.True(go.transform.position == new Vector3(1f, 2f, 3f));
                Check.Equal(0, MotionTween.runningTweens.Count, "over at once");
            }
        }
    }
}
