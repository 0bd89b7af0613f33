using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Records the values a value tween reports with its step message.
    public class TweenValueProbe : MonoBehaviour
    {
        public readonly List<object> values = new List<object>();

        void OnValue(object value) { values.Add(value); }
    }

    public class TweenValueSoundTests
    {
        const string kColorShader = "Shader \"Test/Tween Colours\" { Properties { _Color (\"Color\", Color) = (1,1,1,1)" +
            " _TintColor (\"Tint\", Color) = (0.5,0.5,0.5,0.5) } SubShader { Pass { Color [_Color] } } }";

        // A tween of a long linear pass, prepared by its first frame.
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

        static AudioClip Clip(float seconds)
        {
            const int rate = 8000;
            return AudioClip.Create("Tween Test Clip", (int)(seconds * rate), 1, rate, false, false);
        }

        public static void TestTheValuePreparersFillTheirSlotsAndPace()
        {
            using (var scene = new TweenTestScene())
            {
                var r0 = new Rect(0f, 0f, 2f, 2f);
                var r1 = new Rect(4f, 4f, 6f, 6f);
                // mode, start, end, pace (null: none), expected duration
                object[][] cases = {
                    new object[] { "scalar", 10f, 4f, 2f, 3f },
                    new object[] { "scalar", 4f, 10f, 2f, 3f },
                    new object[] { "scalar", 4f, 10f, null, 100f },
                    new object[] { "scalar", 4f, 10f, 0f, float.PositiveInfinity },
                    new object[] { "vec2", Vector2.zero, new Vector2(3f, 4f), 5f, 1f },
                    new object[] { "vec3", Vector3.zero, new Vector3(0f, 6f, 8f), 2f, 5f },
                    new object[] { "tint", Color.red, Color.blue, 2f, 100f },
                    new object[] { "rectangle", r0, r1, 2f, 100f },
                };
                foreach (object[] c in cases)
                {
                    string mode = (string)c[0];
                    var items = new List<object> { "startvalue", c[1], "toward", c[2] };
                    if (c[3] != null)
                        items.AddRange(new object[] { "pace", c[3] });
                    MotionTween tween = Prepared(scene.Make(mode), "numeric", mode, items.ToArray());
                    string what = mode + " pace " + c[3];
                    Check.Same((float)c[4], tween.duration, what);
                    switch (mode)
                    {
                    case "scalar":
                        Check.Equal(3, tween.floatValues.Length, what);
                        Check.Same((float)c[1], tween.floatValues[0], what);
                        Check.Same((float)c[2], tween.floatValues[1], what);
                        break;
                    case "vec2":
                        Check.True(tween.vector2Values.Length == 3 && tween.vector2Values[1] == (Vector2)c[2], what);
                        break;
                    case "vec3":
                        Check.True(tween.vector3Values.Length == 3 && tween.vector3Values[1] == (Vector3)c[2], what);
                        break;
                    case "tint":
                        Check.True(tween.colorValues.GetLength(0) == 1 && tween.colorValues[0, 0] == Color.red && tween.colorValues[0, 1] == Color.blue, what);
                        break;
                    case "rectangle":
                        Check.True(tween.rectValues.Length == 3 && tween.rectValues[0] == r0 && tween.rectValues[1] == r1, what);
                        break;
                    }
                }
                // Slot 2 is the apply step's: zero until a frame runs (a tween that waits its delay).
                GameObject late = scene.Make("Late");
                MotionTween waiting = TweenTestScene.Launch(late, "numeric", "vec3", "startvalue", Vector3.one, "toward", Vector3.one * 2f, "duration", 1f);
                TweenFrames.Step(0.02);
                waiting.PrepareTargets();
                Check.True(waiting.vector3Values[2] == Vector3.zero, "slot 2 after preparation");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestTheValueStepsReportTheFrameAndTheEndValue()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTween f = Prepared(scene.Make("Float"), "numeric", "scalar", "startvalue", 0f, "toward", 10f);
                At(f, 0.25f);
                Check.Same(2.5f, (float)f.arguments["stepmessagearg"], "a quarter");
                At(f, 0.9999f);
                Check.Near(9.999, (float)f.arguments["stepmessagearg"], 1e-4, "0.9999 stays eased");
                Check.True((float)f.arguments["stepmessagearg"] != 10f, "not the end yet");

                MotionTween back = Prepared(scene.Make("Back"), "numeric", "scalar", "startvalue", 0f, "toward", 10f, "easing", "backout");
                At(back, 0.8f);
                Check.True((float)back.arguments["stepmessagearg"] > 10f, "the curve overshoots");
                At(back, 1f);
                Check.Same(10f, (float)back.arguments["stepmessagearg"], "exactly the end at 1");
                Check.Same(10f, back.floatValues[1]);

                MotionTween v2 = Prepared(scene.Make("V2"), "numeric", "vec2", "startvalue", Vector2.zero, "toward", new Vector2(2f, 4f));
                At(v2, 0.5f);
                Check.True((Vector2)v2.arguments["stepmessagearg"] == new Vector2(1f, 2f), "vec2 half way");
                MotionTween v3 = Prepared(scene.Make("V3"), "numeric", "vec3", "startvalue", Vector3.zero, "toward", new Vector3(2f, 4f, 6f));
                At(v3, 0.5f);
                TweenCheck.Near(new Vector3(1f, 2f, 3f), (Vector3)v3.arguments["stepmessagearg"], 1e-6, "vec3 half way");
                MotionTween col = Prepared(scene.Make("Colour"), "numeric", "tint", "startvalue", new Color(0f, 0f, 0f, 0f), "toward", new Color(1f, 0.5f, 0.25f, 1f));
                At(col, 0.5f);
                Color half = (Color)col.arguments["stepmessagearg"];
                Check.True(half == new Color(0.5f, 0.25f, 0.125f, 0.5f), "colour half way " + half);
                MotionTween rect = Prepared(scene.Make("Rect"), "numeric", "rectangle", "startvalue", new Rect(0f, 0f, 2f, 2f), "toward", new Rect(2f, 4f, 6f, 8f));
                At(rect, 0.5f);
                Check.True((Rect)rect.arguments["stepmessagearg"] == new Rect(1f, 2f, 4f, 5f), "rect half way");
                At(rect, 1f);
                Check.True((Rect)rect.arguments["stepmessagearg"] == new Rect(2f, 4f, 6f, 8f), "rect end");
            }
        }

        // Through the launcher: every frame's value, a fifth of the way per 0.02 s, then exactly 10.
        public static void TestANumericTweenReportsEachFrameToItsHandler()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject counter = scene.Make("Counter");
                TweenValueProbe probe = counter.AddComponent<TweenValueProbe>();
                MotionTween.NumericTween(counter, MotionTween.MakeArgs("startvalue", 0, "toward", 10, "duration", 0.1f,
                    "easing", "linear", "stepmessage", "OnValue"));
                TweenFrames.Run(10);
                Check.True(probe.values.Count >= 6, "values " + probe.values.Count);
                for (int i = 0; i < probe.values.Count - 1; ++i)
                    Check.Near(Math.Min(10.0, 2.0 * i), (float)probe.values[i], 1e-4, "frame " + i);
                Check.Same(10f, (float)probe.values[probe.values.Count - 1], "the last value");
                Check.Equal(0, MotionTween.runningTweens.Count);
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestTheColourTweenWritesEveryMaterialByItsSlot()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject drawn = scene.Make("Drawn");
                drawn.AddComponent<MeshFilter>();
                Renderer renderer = drawn.AddComponent<MeshRenderer>();
                Color[] starts = { Color.red, Color.green, new Color(0f, 0f, 0f, 1f) };
                var materials = new Material[3];
                for (int i = 0; i < 3; ++i)
                {
                    materials[i] = new Material(kColorShader);
                    materials[i].SetColor("_TintColor", starts[i]);
                }
                renderer.sharedMaterials = materials;
                MotionTween.TintToward(drawn, MotionTween.MakeArgs("tint", Color.white, "colorslot", "_TintColor", "duration", 100f));
                TweenFrames.Step(0.02);
                MotionTween tween = drawn.GetComponent<MotionTween>();
                Check.Equal(3, tween.colorValues.GetLength(0), "a row per material");
                At(tween, 0.5f);
                Material[] now = renderer.sharedMaterials;
                for (int i = 0; i < 3; ++i)
                {
                    Color expected = Color.Lerp(starts[i], Color.white, 0.5f);
                    Color got = now[i].GetColor("_TintColor");
                    Check.True(Mathf.Abs(got.r - expected.r) < 1e-5f && Mathf.Abs(got.g - expected.g) < 1e-5f && Mathf.Abs(got.b - expected.b) < 1e-5f,
                        "material " + i + " from its own start: " + got);
                    Check.True(now[i].GetColor("_Color") == Color.white, "the other property untouched " + i + ": " + now[i].GetColor("_Color"));
                }
                // A renderer that lost materials keeps being written where it still has them.
                renderer.sharedMaterials = new[] { now[0] };
                At(tween, 1f);
                Check.True(renderer.sharedMaterials[0].GetColor("_TintColor") == Color.white, "the remaining row at its end");
                Check.True(now[1].GetColor("_TintColor") != Color.white, "a material no longer on the renderer is left");

                // A GUI texture beside a renderer is the only thing coloured.
                GameObject both = scene.Make("Both");
                both.AddComponent<MeshFilter>();
                Renderer beside = both.AddComponent<MeshRenderer>();
                beside.sharedMaterial = new Material(kColorShader);
                var texture = (GUITexture)both.AddComponent("GUITexture");
                texture.color = Color.black;
                MotionTween.TintToward(both, Color.white, 100f);
                TweenFrames.Step(0.02);
                MotionTween gui = both.GetComponent<MotionTween>();
                Check.Equal(1, gui.colorValues.GetLength(0), "one row");
                At(gui, 1f);
                Check.True(texture.color == Color.white, "the texture reaches the end");
                Check.True(beside.sharedMaterial.GetColor("_Color") == Color.white && beside.sharedMaterial.GetColor("_TintColor") == new Color(0.5f, 0.5f, 0.5f, 0.5f),
                    "the renderer keeps its colours");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestTheSoundTweenFadesItsSource()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject mute = scene.Make("Mute");
                TweenTestScene.Launch(mute, "sound", "toward", "loudness", 0f, "duration", 1f);
                TweenFrames.Run(3);
                Check.Equal(1, LogProbe.Count("a sound tween needs an AudioSource"), "missing source");
                Check.Equal(0, TweenTestScene.LiveTweens(mute));
                Check.Equal(0, MotionTween.runningTweens.Count);

                GameObject speaker = scene.Make("Speaker");
                AudioSource source = speaker.AddComponent<AudioSource>();
                source.volume = 1f;
                source.pitch = 1.25f;
                MotionTween quiet = Prepared(speaker, "sound", "toward", "loudness", 0.5f);
                Check.True(quiet.vector2Values[1] == new Vector2(0.5f, 1.25f), "only loudness: the pitch stays");
                quiet.DisposeTween();
                KestoEngine.Object.DestroyImmediate(quiet);

                source.pitch = 1f;
                MotionTween both = Prepared(speaker, "sound", "toward", "loudness", 0f, "pitchlevel", 2f);
                Check.True(both.soundSource == source, "the object's own source");
                At(both, 0.5f);
                Check.Near(0.5, source.volume, 1e-6, "volume half way");
                Check.Near(1.5, source.pitch, 1e-6, "pitch half way");
                At(both, 1f);
                Check.Same(0f, source.volume);
                Check.Same(2f, source.pitch);

                // A source of another object, given by the table.
                GameObject remote = scene.Make("Remote");
                AudioSource far = remote.AddComponent<AudioSource>();
                far.volume = 0.25f;
                MotionTween given = Prepared(mute, "sound", "toward", "soundsource", far, "loudness", 1f);
                Check.True(given.soundSource == far && mute.GetComponent<AudioSource>() == null, "the given source, nothing added");
                At(given, 1f);
                Check.Same(1f, far.volume);
            }
        }

        public static void TestTheOneShotLastsItsClipOverItsPitch()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject bell = scene.Make("Bell");
                AudioClip clip = Clip(3f);
                MotionTween tween = TweenTestScene.Launch(bell, "oneshot", null, "soundclip", clip, "pitchlevel", 2f, "loudness", 0.5f, "duration", 9f);
                TweenFrames.Step(0.02);
                AudioSource added = bell.GetComponent<AudioSource>();
                Check.True(added != null, "a source added");
                Check.False(added.playOnAwake, "silent on awake");
                Check.True(added.clip == clip);
                Check.Same(2f, added.pitch);
                Check.Same(0.5f, added.volume);
                Check.Same(1.5f, tween.duration, "3 s at pitch 2");
                Check.True(tween.running);
                // Any mode prepares it.
                GameObject other = scene.Make("Other");
                MotionTween odd = TweenTestScene.Launch(other, "oneshot", "whatever", "soundclip", Clip(0.5f));
                TweenFrames.Step(0.02);
                Check.Same(0.5f, odd.duration, "0.5 s at pitch 1");
                TweenFrames.Run(80);
                Check.Equal(0, MotionTween.runningTweens.Count, "both ran out");
                Check.Equal(0, LogProbe.Count("MotionTween"));

                // Without a clip there is nothing to last: one error, the tween ends.
                object[][] bad = { new object[0], new object[] { "soundclip", null }, new object[] { "soundclip", "bell.wav" } };
                foreach (object[] items in bad)
                {
                    LogProbe.Clear();
                    GameObject silent = scene.Make("Silent");
                    TweenTestScene.Launch(silent, "oneshot", null, items);
                    TweenFrames.Run(3);
                    Check.Equal(1, LogProbe.Count("MotionTween"), "one error " + items.Length);
                    Check.Equal(0, TweenTestScene.LiveTweens(silent));
                    Check.Equal(0, MotionTween.runningTweens.Count);
                }
            }
        }
    }
}
