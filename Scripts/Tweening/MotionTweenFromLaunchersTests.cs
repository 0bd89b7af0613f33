using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenFromLauncherTests
    {
        static Hashtable Newest()
        {
            return MotionTween.runningTweens.Count > 0 ? MotionTween.runningTweens[0] : null;
        }

        static Light MakeLamp(TweenTestScene scene, Color color)
        {
            Light light = scene.Make("Lamp").AddComponent<Light>();
            light.color = color;
            return light;
        }

        // The start colour is set at once and the prior colour becomes the tween's end.
        public static void TestTintFromSetsTheStartAndTweensBack()
        {
            using (var scene = new TweenTestScene())
            {
                Light light = MakeLamp(scene, Color.white);
                MotionTween.TintFrom(light.gameObject, Color.red, 0.1f);
                Check.True(light.color == Color.red, "red at once");
                Check.Equal((object)Color.white, Newest()["tint"], "the end is the prior colour");
                Check.Equal("tint", Newest()["kind"] as string);
                Check.Equal("toward", Newest()["mode"] as string);
                Check.Equal((object)MotionTween.EaseType.Linear, Newest()["easing"]);
                TweenFrames.Run(8);
                Check.True(light.color == Color.white, "back to white");

                // `extent` wins over `opacity` and is the one taken out.
                light.color = new Color(0.5f, 0.5f, 0.5f, 1f);
                MotionTween.TintFrom(light.gameObject, MotionTween.MakeArgs("extent", 0.2f, "opacity", 0.8f));
                Check.Same(0.2f, light.color.a, "start alpha from extent");
                Check.False(Newest().Contains("extent"));
                Check.Equal((object)0.8f, Newest()["opacity"], "opacity stays: the end alpha");
                MotionTween.Stop();

                // Channels set single parts of the start; an object with no colour holder is
                // launched with a transparent end.
                light.color = new Color(0.5f, 0.5f, 0.5f, 1f);
                MotionTween.TintFrom(light.gameObject, MotionTween.MakeArgs("greenpart", 0f, "opacity", 0f));
                Check.True(light.color == new Color(0.5f, 0f, 0.5f, 0f), "green and alpha replaced: " + light.color);
                GameObject bare = scene.Make("Bare");
                MotionTween.TintFrom(bare, Color.red, 1f);
                Check.Equal((object)new Color(0f, 0f, 0f, 0f), Newest()["tint"]);
                MotionTween.Stop();
            }
        }

        // The colour holder order: GUI texture, GUI text, renderer, light; children first.
        public static void TestTintFromUsesTheFirstColourHolderAndChildren()
        {
            using (var scene = new TweenTestScene())
            {
                Light light = MakeLamp(scene, Color.white);
                var texture = (GUITexture)light.gameObject.AddComponent("GUITexture");
                texture.color = new Color(0.5f, 0.5f, 0.5f, 0.5f);
                Light child = MakeLamp(scene, Color.white);
                child.transform.parent = light.transform;
                MotionTween.OpacityFrom(light.gameObject, 0f, 1f);
                Check.Same(0f, texture.color.a, "the GUI texture holds the colour");
                Check.True(light.color == Color.white, "the light is not touched");
                Check.Same(0f, child.color.a, "the child's own start");
                Check.Equal(2, MotionTween.runningTweens.Count);
                Check.True(MotionTween.runningTweens[1]["host"] as GameObject == child.gameObject, "the child first");
                Check.True(MotionTween.runningTweens[1].Contains("childcopy"));
                Check.Equal((object)new Color(0.5f, 0.5f, 0.5f, 0.5f), Newest()["tint"]);
                MotionTween.Stop();
            }
        }

        public static void TestSoundFromSetsTheSourceAtOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject speaker = scene.Make("Speaker");
                AudioSource source = speaker.AddComponent<AudioSource>();
                source.volume = 1f;
                source.pitch = 1.25f;
                MotionTween.SoundFrom(speaker, MotionTween.MakeArgs("loudness", 0f));
                Check.Same(0f, source.volume, "silent at once");
                Check.Same(1.25f, source.pitch, "the pitch untouched");
                Check.Equal((object)1f, Newest()["loudness"]);
                Check.Equal((object)1.25f, Newest()["pitchlevel"]);
                Check.Equal("sound", Newest()["kind"] as string);
                MotionTween.Stop();

                LogProbe.Clear();
                GameObject mute = scene.Make("Mute");
                Hashtable args = MotionTween.MakeArgs("loudness", 0.5f);
                MotionTween.SoundFrom(mute, args);
                Check.Equal(1, LogProbe.Count("SoundFrom: 'Mute' has no AudioSource"));
                Check.Equal(0, MotionTween.runningTweens.Count);
                Check.Equal(1, args.Count, "the table is unchanged");
            }
        }

        // The look rotation is taken at once and turned back from with an ordinary rotate tween.
        public static void TestFaceFromSnapsToTheLookAndTurnsBack()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Looker");
                go.transform.eulerAngles = new Vector3(0f, 0f, 0f);
                MotionTween.FaceFrom(go, MotionTween.MakeArgs("facetarget", new Vector3(10f, 10f, 0f), "onlyaxis", "yaxis"));
                Vector3 angles = go.transform.eulerAngles;
                Check.Near(90f, angles.y, 1e-3, "turned toward the side");
                Check.Near(0f, angles.x, 1e-3, "the climb kept out");
                Check.Near(0f, angles.z, 1e-3);
                Check.Equal("turn", Newest()["kind"] as string, "launched as a turn");
                Check.Equal((object)Vector3.zero, Newest()["orientation"]);
                MotionTween.Stop();

                LogProbe.Clear();
                MotionTween.FaceFrom(go, MotionTween.MakeArgs("duration", 1f));
                Check.Equal(1, LogProbe.Count("FaceFrom on 'Looker' has no 'facetarget'"));
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        public static void TestTravelFromJumpsToTheStart()
        {
            Vector3 a = new Vector3(1f, 0f, 0f), b = new Vector3(2f, 0f, 0f), c = new Vector3(3f, 0f, 0f);
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover", c);
                var path = new Vector3[] { a, b };
                MotionTween.TravelFrom(go, MotionTween.MakeArgs("waypoints", path));
                Check.True(go.transform.position == a, "at the path's first point");
                Vector3[] launched = (Vector3[])Newest()["waypoints"];
                Check.Equal(3, launched.Length, "the place it stood is appended");
                Check.True(launched[2] == c);
                Check.Equal(2, path.Length, "the caller's path is not changed");
                MotionTween.Stop();

                go.transform.position = b;
                MotionTween.TravelFrom(go, MotionTween.MakeArgs("waypoints", new Transform[] { scene.Make("A", a).transform, scene.Make("B", b).transform }));
                Check.True(go.transform.position == a);
                Check.Equal(2, ((Vector3[])Newest()["waypoints"]).Length, "standing at the end already");
                MotionTween.Stop();

                // In local mode the test uses the world position and the local one is appended.
                GameObject parent = scene.Make("Parent", new Vector3(0f, 10f, 0f));
                go.transform.parent = parent.transform;
                go.transform.position = new Vector3(5f, 10f, 0f);
                MotionTween.TravelFrom(go, MotionTween.MakeArgs("waypoints", new Vector3[] { a, new Vector3(5f, 0f, 0f) }, "uselocal", true));
                launched = (Vector3[])Newest()["waypoints"];
                Check.Equal(3, launched.Length, "the world position differs from the last point");
                Check.True(launched[2] == new Vector3(5f, 0f, 0f), "the local position appended");
                Check.True(go.transform.localPosition == a, "moved in local space");
                MotionTween.Stop();

                go.transform.parent = null;
                go.transform.position = new Vector3(1f, 2f, 3f);
                MotionTween.TravelFrom(go, MotionTween.MakeArgs("yaxis", 5f));
                Check.True(go.transform.position == new Vector3(1f, 5f, 3f), "only y");
                Check.Equal((object)new Vector3(1f, 2f, 3f), Newest()["place"], "and back");
                MotionTween.TravelFrom(go, MotionTween.MakeArgs("yaxis", 7f, "place", new Vector3(0f, 0f, 0f)));
                Check.True(go.transform.position == Vector3.zero, "place wins over the axis keys");
                MotionTween.Stop();
            }
        }

        public static void TestSizeAndTurnFromSetTheirStart()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Thing");
                MotionTween.SizeFrom(go, new Vector3(2f, 2f, 2f), 1f);
                Check.True(go.transform.localScale == new Vector3(2f, 2f, 2f));
                Check.Equal((object)Vector3.one, Newest()["size"]);
                Check.Equal("size", Newest()["kind"] as string);

                GameObject parent = scene.Make("Parent");
                parent.transform.eulerAngles = new Vector3(0f, 30f, 0f);
                go.transform.parent = parent.transform;
                GameObject aim = scene.Make("Aim");
                aim.transform.eulerAngles = new Vector3(0f, 90f, 0f);
                MotionTween.TurnFrom(go, MotionTween.MakeArgs("orientation", aim.transform, "uselocal", true));
                Check.Near(90f, go.transform.localEulerAngles.y, 1e-3, "the aim's world angles, set locally");
                Check.Near(120f, go.transform.eulerAngles.y, 1e-3);
                Check.Equal("turn", Newest()["kind"] as string);
                MotionTween.Stop();
            }
        }

        // Values checked before anything changes: the object stays as it was.
        public static void TestAMistypedValueChangesNothing()
        {
            using (var scene = new TweenTestScene())
            {
                Light light = MakeLamp(scene, Color.white);
                GameObject go = light.gameObject;
                go.transform.position = Vector3.one;
                var cases = new object[][] {
                    new object[] { (Action)(() => MotionTween.TravelFrom(go, MotionTween.MakeArgs("uselocal", "yes", "place", Vector3.zero))), "'uselocal' holds a String" },
                    new object[] { (Action)(() => MotionTween.TravelFrom(go, MotionTween.MakeArgs("xaxis", "left"))), "'xaxis' holds a String" },
                    new object[] { (Action)(() => MotionTween.TravelFrom(go, MotionTween.MakeArgs("waypoints", new Vector3[0]))), "'waypoints' holds no points" },
                    new object[] { (Action)(() => MotionTween.TravelFrom(go, MotionTween.MakeArgs("waypoints", new Transform[] { null }))), "'waypoints' holds a missing transform" },
                    new object[] { (Action)(() => MotionTween.TintFrom(go, MotionTween.MakeArgs("tint", Color.red, "redpart", "x"))), "'redpart' holds a String" },
                    new object[] { (Action)(() => MotionTween.TintFrom(go, MotionTween.MakeArgs("tint", 3f))), "'tint' holds a Single" },
                    new object[] { (Action)(() => MotionTween.SizeFrom(go, MotionTween.MakeArgs("size", null))), "'size' holds null" },
                    new object[] { (Action)(() => MotionTween.TurnFrom(go, MotionTween.MakeArgs("orientation", Vector3.one, "uselocal", 1f))), "'uselocal' holds a Single" },
                    new object[] { (Action)(() => MotionTween.FaceFrom(go, MotionTween.MakeArgs("facetarget", Vector3.zero, "updirection", "up"))), "'updirection' holds a String" },
                    new object[] { (Action)(() => MotionTween.SoundFrom(go, MotionTween.MakeArgs("soundsource", light))), "'soundsource' holds a Light" },
                };
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    ((Action)c[0])();
                    string what = (string)c[1];
                    Check.Equal(1, LogProbe.Count(what), what);
                    Check.Equal(0, MotionTween.runningTweens.Count, what);
                    Check.True(go.transform.position == Vector3.one && go.transform.localScale == Vector3.one &&
                        go.transform.eulerAngles == Vector3.zero && light.color == Color.white, what + ": nothing changed");
                }
            }
        }
    }
}
