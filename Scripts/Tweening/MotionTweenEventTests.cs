using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenEventTests
    {
        static MotionTweenEvent MakeEvent(GameObject go, string name, MotionTweenEvent.TweenType type, params object[] items)
        {
            MotionTweenEvent ev = go.AddComponent<MotionTweenEvent>();
            ev.playOnStart = false;
            ev.eventName = name;
            ev.tweenType = type;
            var map = new Dictionary<string, object>();
            for (int i = 0; i + 1 < items.Length; i += 2)
                map.Add((string)items[i], items[i + 1]);
            ev.Parameters = map;
            return ev;
        }

        static MotionTween[] Tweens(GameObject go)
        {
            var live = new List<MotionTween>();
            foreach (MotionTween tween in go.GetComponents<MotionTween>())
                if (tween != null)
                    live.Add(tween);
            return live.ToArray();
        }

        // Each of the 36 kinds has a parameter map of its own: its parameter count and each parameter's declared type.
        public static void TestTheTableListsEachKindsParameters()
        {
            int[] counts = { 17, 17, 4, 15, 15, 21, 21, 8, 17, 17, 3, 17, 17, 3, 24, 24, 27, 27, 10, 22, 19, 18, 20, 20, 20, 20, 6, 19,
                19, 19, 19, 5, 22, 18, 17, 14 };
            Dictionary<MotionTweenEvent.TweenType, Dictionary<string, Type>> table = TweenParameterTable.parametersByType;
            Check.Equal(36, table.Count);
            int total = 0;
            var seen = new List<Dictionary<string, Type>>();
            for (int value = 0; value < 36; ++value)
            {
                var kind = (MotionTweenEvent.TweenType)value;
                Dictionary<string, Type> row = table[kind];
                Check.Equal(counts[value], row.Count, kind.ToString());
                Check.False(seen.Contains(row), "a map of its own: " + kind);
                seen.Add(row);
                total += row.Count;
                Check.False(row.ContainsKey("label"), "no label in " + kind);
                Check.Equal(typeof(string), row.ContainsKey("colorslot") ? row["colorslot"] : typeof(string));
                bool fadeOrOpacity = kind == MotionTweenEvent.TweenType.FadeCameraFrom || kind == MotionTweenEvent.TweenType.FadeCameraToward ||
                    kind == MotionTweenEvent.TweenType.OpacityFrom || kind == MotionTweenEvent.TweenType.OpacityToward;
                if (row.ContainsKey("extent"))
                    Check.Equal(fadeOrOpacity ? typeof(float) : typeof(Vector3), row["extent"], "extent of " + kind);
                bool perFrame = kind.ToString().EndsWith("Step");
                Check.Equal(!perFrame, row.ContainsKey("startdelay"), "startdelay in " + kind);
                if (!perFrame)
                    Check.Equal(typeof(float), row["startdelay"]);
                Check.Equal(kind == MotionTweenEvent.TweenType.OneShotSound, row.ContainsKey("soundclip"), "soundclip in " + kind);
                Check.Equal(kind != MotionTweenEvent.TweenType.OneShotSound, row.ContainsKey("duration"), "duration in " + kind);
                if (kind.ToString().StartsWith("Kick") || kind.ToString().StartsWith("Jitter") || perFrame)
                    Check.False(row.ContainsKey("easing"), "no easing in " + kind);
            }
            Check.Equal(601, total);
            Dictionary<string, Type> travel = table[MotionTweenEvent.TweenType.TravelToward];
            Check.Equal(typeof(PathParameter), travel["waypoints"]);
            Check.Equal(typeof(Vector3OrTransformParameter), travel["place"]);
            Check.Equal(typeof(MotionTween.EaseType), travel["easing"]);
            Check.Equal(typeof(MotionTween.LoopType), travel["repeat"]);
            Check.Equal(typeof(GameObject), travel["donemessagehost"]);
            Check.Equal(typeof(Space), table[MotionTweenEvent.TweenType.TravelPlus]["coordframe"]);
            Check.Equal(typeof(Color), table[MotionTweenEvent.TweenType.TintToward]["tint"]);
            Check.Equal(typeof(AudioSource), table[MotionTweenEvent.TweenType.SoundStep]["soundsource"]);
            Check.Throws<KeyNotFoundException>(() => { Type t = table[MotionTweenEvent.TweenType.KickSize]["easing"]; });
            Check.Equal(MotionTweenEvent.TweenType.TravelToward, (MotionTweenEvent.TweenType)17);
            Check.Equal(2, Vector3OrTransformParameter.kindLabels.Length);
            Check.Equal(1, Vector3OrTransformParameter.transformKind);
            Check.Equal(3, PathParameter.kindLabels.Length);
            Check.Equal(2, PathParameter.pathNameKind);
            Check.Equal(PathParameter.PathNameKindLabel, PathParameter.kindLabels[PathParameter.pathNameKind]);
            string[] tags = { MotionTweenEvent.Vector3KindTag, MotionTweenEvent.TransformKindTag, MotionTweenEvent.PathNameKindTag };
            foreach (string tag in tags)
                Check.Equal(1, tag.Length);
            Check.True(tags[0] != tags[1] && tags[1] != tags[2] && tags[0] != tags[2], "three distinct tags");
        }

        // The stored fields, in the order scenes hold them; the run-time state is not stored.
        public static void TestTheStoredFieldsKeepTheirNamesAndOrder()
        {
            var stored = new List<string>();
            foreach (System.Reflection.FieldInfo field in typeof(MotionTweenEvent).GetFields(
                         System.Reflection.BindingFlags.Public | System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.DeclaredOnly))
                if (!field.IsNotSerialized)
                    stored.Add(field.Name);
            Check.Equal("eventName,parameterNames,parameterSlots,parameterKindTags,intValues,floatValues,boolValues,stringValues," +
                "vector3Values,colorValues,spaceValues,easeTypeValues,loopTypeValues,gameObjectValues,transformValues,audioClipValues," +
                "audioSourceValues,vector3PathValues,transformPathValues,playOnStart,startDelay,tweenType,drawIcon", string.Join(",", stored.ToArray()));
            Check.Equal("v,t,p", MotionTweenEvent.Vector3KindTag + "," + MotionTweenEvent.TransformKindTag + "," + MotionTweenEvent.PathNameKindTag);
        }

        // What each element kind of the append accepts.
        public static void TestAppendTakesOnlyItsOwnKind()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTweenEvent ev = scene.Make("Event").AddComponent<MotionTweenEvent>();
                var names = new List<string>();
                var slots = new List<int>();
                var tags = new List<string>();
                var ints = new List<int>();
                ev.AppendParameter(names, slots, ints, tags, "a", 7);
                ev.AppendParameter(names, slots, ints, tags, "b", MotionTween.EaseType.Linear);
                Check.Equal((int)MotionTween.EaseType.Linear, ints[1]);
                var spaces = new List<Space>();
                ev.AppendParameter(names, slots, spaces, tags, "c", 1);
                ev.AppendParameter(names, slots, spaces, tags, new KeyValuePair<string, object>("d", MotionTween.LoopType.Restart), "x");
                Check.Equal(Space.Self, spaces[0]);
                Check.Equal((Space)(int)MotionTween.LoopType.Restart, spaces[1]);
                Check.Equal("0,1,0,1", string.Join(",", Array.ConvertAll(slots.ToArray(), s => s.ToString())), "each append takes the next slot");
                Check.Equal("x", tags[3]);
                Check.Equal(null, tags[0]);
                var floats = new List<float>();
                Check.Throws<InvalidCastException>(() => ev.AppendParameter(names, slots, floats, tags, "e", 1));
                Check.Throws<InvalidCastException>(() => ev.AppendParameter(names, slots, floats, tags, "e", 1.0));
                Check.Throws<NullReferenceException>(() => ev.AppendParameter(names, slots, floats, tags, "e", null));
                Check.Throws<InvalidCastException>(() => ev.AppendParameter(names, slots, ints, tags, "e", 2L));
                Check.Throws<InvalidCastException>(() => ev.AppendParameter(names, slots, new List<Vector3>(), tags, "e", Vector2.one));
                var transforms = new List<Transform>();
                ev.AppendParameter(names, slots, transforms, tags, "f", null);
                ev.AppendParameter(names, slots, transforms, tags, "g", ev.transform);
                Check.Equal(2, transforms.Count);
                Check.Throws<InvalidCastException>(() => ev.AppendParameter(names, slots, transforms, tags, "h", ev.gameObject));
            }
        }

        // Floats, a Vector3 alternative and a three-node path: the slots, indexes and tags.
        public static void TestStoringPlacesEachValueInItsArray()
        {
            using (var scene = new TweenTestScene())
            {
                var nodes = new[] { new Vector3(1, 0, 0), new Vector3(2, 0, 0), new Vector3(3, 0, 0) };
                MotionTweenEvent ev = MakeEvent(scene.Make("Event"), "e", MotionTweenEvent.TweenType.TravelToward,
                    "duration", 2f, "place", new Vector3(9, 9, 9), "waypoints", nodes);
                Check.Equal(3, ev.parameterNames.Length);
                Check.Equal("duration,place,waypoints", string.Join(",", ev.parameterNames));
                Check.Equal(0, ev.parameterSlots[0]);
                Check.Equal(0, ev.parameterSlots[1]);
                Check.Equal(0, ev.parameterSlots[2]);
                Check.Equal(null, ev.parameterKindTags[0]);
                Check.Equal(MotionTweenEvent.Vector3KindTag, ev.parameterKindTags[1]);
                Check.Equal(MotionTweenEvent.Vector3KindTag, ev.parameterKindTags[2]);
                Check.Equal(4, ev.vector3Values.Length);
                Check.Equal(new Vector3(9, 9, 9), ev.vector3Values[0]);
                Check.Equal(1, ev.vector3PathValues.Length);
                Check.Equal("1,2,3", string.Join(",", Array.ConvertAll(ev.vector3PathValues[0].indexes, i => i.ToString())));
                Check.Equal(new Vector3(3, 0, 0), ev.vector3Values[3]);
                Check.Equal(0, ev.intValues.Length, "kinds without entries get empty arrays");
                Check.Equal(0, ev.transformPathValues.Length);
            }
        }

        static void CheckSameMap(Dictionary<string, object> expected, Dictionary<string, object> actual, string kind)
        {
            Check.Equal(string.Join(",", new List<string>(expected.Keys).ToArray()), string.Join(",", new List<string>(actual.Keys).ToArray()),
                "names in order: " + kind);
            foreach (KeyValuePair<string, object> entry in expected)
            {
                object back = actual[entry.Key];
                if (entry.Value == null)
                {
                    Check.True(back is Transform || back == null, entry.Key + " comes back as a Transform");
                    Check.True(back == null || !(Transform)back, entry.Key + " comes back null");
                    continue;
                }
                Check.Equal(entry.Value.GetType(), back.GetType(), "type of " + entry.Key);
                var array = entry.Value as Array;
                if (array != null)
                {
                    var backArray = (Array)back;
                    Check.False(ReferenceEquals(array, backArray), "a new array for " + entry.Key);
                    Check.Equal(array.Length, backArray.Length);
                    for (int i = 0; i < array.Length; ++i)
                        Check.Equal(array.GetValue(i), backArray.GetValue(i), entry.Key + " node " + i);
                }
                else
                    Check.Equal(entry.Value, back, entry.Key + " in " + kind);
            }
        }

        // Every declared type stored and loaded back with the cache cleared.
        public static void TestEveryDeclaredTypeRoundTrips()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Event");
                GameObject other = scene.Make("Other");
                GameObject a = scene.Make("A"), b = scene.Make("B");
                AudioSource source = go.AddComponent<AudioSource>();
                AudioClip clip = AudioClip.Create("clip", 100, 1, 1000, false, false);
                object[][] cases = {
                    new object[] { MotionTweenEvent.TweenType.TravelToward, "place", other.transform, "waypoints",
                        new[] { Vector3.one, Vector3.zero, Vector3.up }, "fromcurrent", true, "xaxis", 0.5f, "onlyaxis", "y",
                        "easing", MotionTween.EaseType.Linear, "repeat", MotionTween.LoopType.BackAndForth,
                        "beginmessagehost", other, "facetarget", new Vector3(1, 2, 3) },
                    new object[] { MotionTweenEvent.TweenType.TravelFrom, "waypoints", new[] { a.transform, b.transform }, "place", null },
                    new object[] { MotionTweenEvent.TweenType.TravelToward, "waypoints", "Some Path", "duration", 1f },
                    new object[] { MotionTweenEvent.TweenType.TravelPlus, "extent", new Vector3(0, 1, 0), "coordframe", Space.Self },
                    new object[] { MotionTweenEvent.TweenType.TintToward, "tint", new Color(0.1f, 0.2f, 0.3f, 0.4f), "colorslot", "_Color" },
                    new object[] { MotionTweenEvent.TweenType.SoundToward, "soundsource", source, "loudness", 0.25f },
                    new object[] { MotionTweenEvent.TweenType.OneShotSound, "soundclip", clip, "soundsource", null },
                    new object[] { MotionTweenEvent.TweenType.OpacityToward, "extent", 0.5f, "withchildren", false },
                };
                foreach (object[] entry in cases)
                {
                    var items = new object[entry.Length - 1];
                    Array.Copy(entry, 1, items, 0, items.Length);
                    var kind = (MotionTweenEvent.TweenType)entry[0];
                    MotionTweenEvent ev = MakeEvent(go, "e", kind, items);
                    Dictionary<string, object> stored = ev.Parameters;
                    ev.parameterCache = null;
                    Dictionary<string, object> loaded = ev.Parameters;
                    Check.False(ReferenceEquals(stored, loaded), "rebuilt");
                    CheckSameMap(stored, loaded, kind.ToString());
                    Check.True(ReferenceEquals(loaded, ev.Parameters), "cached after the first read");
                    KestoEngine.Object.DestroyImmediate(ev);
                }
            }
        }

        // Empty and broken stored forms, shapes that are not stored, failures that keep the arrays.
        public static void TestStoredFormEdges()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTweenEvent ev = scene.Make("Event").AddComponent<MotionTweenEvent>();
                ev.playOnStart = false;
                Check.Equal(0, ev.Parameters.Count, "no names: an empty map");
                // A null path and a path of another shape are not stored.
                var map = new Dictionary<string, object> { { "duration", 1f }, { "waypoints", null } };
                ev.Parameters = map;
                Check.Equal(1, ev.parameterNames.Length);
                ev.Parameters = new Dictionary<string, object> { { "waypoints", new List<Vector3>() }, { "duration", 1f } };
                Check.Equal("duration", string.Join(",", ev.parameterNames));
                // An unknown tag loads nothing; the other entries load.
                ev.Parameters = new Dictionary<string, object> { { "place", Vector3.one }, { "duration", 2f } };
                ev.parameterKindTags[0] = "?";
                ev.parameterCache = null;
                Check.Equal("duration", string.Join(",", new List<string>(ev.Parameters.Keys).ToArray()));
                // A name outside the kind's table and a mistyped value fail before the arrays change.
                string[] before = ev.parameterNames;
                var unknown = new Dictionary<string, object> { { "duration", 3f }, { "label", "x" } };
                Check.Throws<KeyNotFoundException>(() => ev.Parameters = unknown);
                Check.True(ReferenceEquals(before, ev.parameterNames), "arrays unchanged");
                Check.True(ReferenceEquals(unknown, ev.parameterCache), "the new map cached");
                Check.Throws<InvalidCastException>(() => ev.Parameters = new Dictionary<string, object> { { "duration", 3 } });
                Check.True(ReferenceEquals(before, ev.parameterNames), "arrays unchanged");
                // A null map: the next read rebuilds from the arrays.
                Check.Throws<NullReferenceException>(() => ev.Parameters = null);
                Check.Equal(2f, (float)ev.Parameters["duration"]);
                // The cache is not refreshed by later changes of the arrays.
                ev.floatValues[0] = 5f;
                Check.Equal(2f, (float)ev.Parameters["duration"]);
                // A slot outside its array raises; the cache keeps what was added before.
                ev.parameterSlots[1] = 9;
                ev.parameterCache = null;
                Check.Throws<IndexOutOfRangeException>(() => { object p = ev.Parameters; });
                Check.Equal(0, ev.parameterCache.Count);
            }
        }

        // Played with no delay the tween is launched within the call under a fresh name; played
        // again, the first is stopped and a second name replaces it.
        public static void TestPlayLaunchesUnderAFreshNameEachTime()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                MotionTweenEvent ev = MakeEvent(go, "slide", MotionTweenEvent.TweenType.TravelToward,
                    "place", new Vector3(1, 0, 0), "duration", 0.1f, "easing", MotionTween.EaseType.Linear);
                ev.PlayEvent();
                string first = ev.runningTweenName;
                Check.True(first != null && first.StartsWith("slide#"), first);
                Check.Equal("slide".Length + 1 + 36, first.Length, "the event name and a GUID text");
                Guid parsed = new Guid(first.Substring(6));
                Check.NotEqual(Guid.Empty, parsed);
                MotionTween[] tweens = Tweens(go);
                Check.Equal(1, tweens.Length);
                Check.Equal(first, tweens[0].label);
                Check.Equal(typeof(MotionTween.EaseType), ev.Parameters["easing"].GetType(), "the stored map is not changed");
                Check.False(ev.Parameters.ContainsKey("label"));
                TweenFrames.Run(2);
                ev.PlayEvent();
                string second = ev.runningTweenName;
                Check.NotEqual(first, second);
                TweenFrames.Run(1);
                tweens = Tweens(go);
                Check.Equal(1, tweens.Length, "the first was stopped");
                Check.Equal(second, tweens[0].label);
                TweenFrames.Run(10);
                Check.Same(1f, go.transform.position.x);
                // An empty name formats from the empty string.
                ev.eventName = string.Empty;
                ev.PlayEvent();
                Check.Equal(37, ev.runningTweenName.Length);
                Check.True(ev.runningTweenName.StartsWith("#"));
            }
        }

        // A delay: nothing for its time, then the launch; a stop in the delay launches nothing.
        public static void TestTheDelayAndAStopInIt()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                MotionTweenEvent ev = MakeEvent(go, "later", MotionTweenEvent.TweenType.TravelToward,
                    "place", new Vector3(1, 0, 0), "duration", 0.04f);
                ev.startDelay = 0.1f;
                ev.PlayEvent();
                Check.Equal(null, ev.runningTweenName, "nothing launched in the call");
                TweenFrames.Run(4);
                Check.Equal(0, Tweens(go).Length, "still waiting");
                TweenFrames.Run(2);
                Check.Equal(1, Tweens(go).Length, "launched after the delay");
                Check.True(ev.runningTweenName.StartsWith("later#"));
                ev.StopEvent();
                Check.Equal(string.Empty, ev.runningTweenName);
                Check.True(ev.stopRequested);
                TweenFrames.Run(1);
                Check.Equal(0, Tweens(go).Length, "stopped by name");

                GameObject waiting = scene.Make("Waiting");
                MotionTweenEvent pending = MakeEvent(waiting, "pending", MotionTweenEvent.TweenType.TravelToward,
                    "place", new Vector3(1, 0, 0), "duration", 0.04f);
                pending.startDelay = 0.06f;
                pending.PlayEvent();
                TweenFrames.Run(1);
                pending.StopEvent();
                TweenFrames.Run(10);
                Check.Equal(0, Tweens(waiting).Length, "a stop in the delay: no launch");
                Check.Same(0f, waiting.transform.position.x);
            }
        }

        // Two plays while the first still waits: both launch, each under a name of its own, the
        // later name replacing the earlier (the tween library's conflict rule then keeps the
        // later tween), and a stop ends the later one.
        public static void TestTwoPendingPlaysBothLaunch()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                MotionTweenEvent ev = MakeEvent(go, "twice", MotionTweenEvent.TweenType.SizeToward, "size", Vector3.one * 3f, "duration", 1f);
                ev.startDelay = 0.04f;
                ev.PlayEvent();
                TweenFrames.Run(1);
                ev.PlayEvent();
                var names = new List<string>();
                for (int i = 0; i < 5; ++i)
                {
                    TweenFrames.Run(1);
                    if (!string.IsNullOrEmpty(ev.runningTweenName) && !names.Contains(ev.runningTweenName))
                        names.Add(ev.runningTweenName);
                }
                Check.Equal(2, names.Count, "two launches, two names");
                MotionTween[] tweens = Tweens(go);
                Check.Equal(1, tweens.Length);
                Check.Equal(names[1], tweens[0].label, "the later one runs");
                ev.StopEvent();
                TweenFrames.Run(1);
                Check.Equal(0, Tweens(go).Length);
            }
        }

        // Stopping before any launch stops only the object's unnamed tweens; other labels and
        // other objects keep running. An inactive object launches nothing but still stops.
        public static void TestStopBeforeALaunchAndAnInactiveObject()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Mover");
                MotionTweenEvent ev = MakeEvent(go, "e", MotionTweenEvent.TweenType.TravelToward, "place", Vector3.one, "duration", 1f);
                MotionTween.TravelToward(go, MotionTween.MakeArgs("place", Vector3.one, "duration", 1f));
                MotionTween.SizeToward(go, MotionTween.MakeArgs("size", Vector3.one * 2f, "duration", 1f, "label", "kept"));
                ev.StopEvent();
                TweenFrames.Run(1);
                MotionTween[] left = Tweens(go);
                Check.Equal(1, left.Length, "the unnamed tween stopped");
                Check.Equal("kept", left[0].label);

                ev.PlayEvent();
                string name = ev.runningTweenName;
                TweenFrames.Run(1);
                go.SetActive(false);
                LogProbe.Clear();
                ev.PlayEvent();
                Check.False(ev.stopRequested, "cleared");
                Check.Equal(string.Empty, ev.runningTweenName, "the running tween was stopped first");
                go.SetActive(true);
                TweenFrames.Run(1);
                foreach (MotionTween tween in Tweens(go))
                    Check.NotEqual(name, tween.label);
                Check.Equal(1, Tweens(go).Length, "nothing new launched");
            }
        }

        // Finding by name: the first of two, a null name, and the message naming both names.
        public static void TestFindEvent()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Holder");
                MotionTweenEvent first = MakeEvent(go, "twin", MotionTweenEvent.TweenType.TravelToward);
                MakeEvent(go, "twin", MotionTweenEvent.TweenType.TravelToward);
                MotionTweenEvent unnamed = MakeEvent(go, null, MotionTweenEvent.TweenType.TravelToward);
                Check.True(ReferenceEquals(first, MotionTweenEvent.FindEvent(go, "twin")));
                Check.True(ReferenceEquals(unnamed, MotionTweenEvent.FindEvent(go, null)));
                ArgumentException error = Check.Throws<ArgumentException>(() => MotionTweenEvent.FindEvent(go, "Twin {0}"));
                Check.True(error.Message.Contains("'Twin {0}'") && error.Message.Contains("'Holder'"), error.Message);
            }
        }

        // A kind outside 0-35 raises after the name was set; the fades launch on the fade object.
        public static void TestEntryPoints()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject go = scene.Make("Holder");
                MotionTweenEvent ev = MakeEvent(go, "bad", MotionTweenEvent.TweenType.TravelToward, "duration", 1f);
                ev.tweenType = (MotionTweenEvent.TweenType)36;
                IEnumerator launch = ev.LaunchAfterDelay();
                ArgumentException error = Check.Throws<ArgumentException>(() => launch.MoveNext());
                Check.Equal(MotionTweenEvent.TweenTypeOutOfRangeMessage + "36", error.Message);
                Check.True(ev.runningTweenName.StartsWith("bad#"), "named before the error");
                Check.Throws<NotSupportedException>(() => ev.LaunchAfterDelay().Reset());

                GameObject fade = MotionTween.CreateCameraFade();
                MotionTweenEvent fader = MakeEvent(go, "fade", MotionTweenEvent.TweenType.FadeCameraToward, "extent", 0.5f, "duration", 0.1f);
                fader.PlayEvent();
                Check.Equal(0, Tweens(go).Length, "not on the event's object");
                Check.Equal(1, Tweens(fade).Length);
                Check.Equal(fader.runningTweenName, Tweens(fade)[0].label);
                KestoEngine.Object.DestroyImmediate(fade);
                MotionTween.fadeObject = null;

                MotionTweenEvent scaler = MakeEvent(go, "scale", MotionTweenEvent.TweenType.SizeRelative, "extent", Vector3.one, "duration", 0.1f);
                scaler.PlayEvent();
                MotionTween[] tweens = Tweens(go);
                Check.Equal(1, tweens.Length);
                Check.Equal("size", tweens[0].kind);
                Check.Equal("relative", tweens[0].mode);
            }
        }

        // A path given by name reaches the tween as the registered nodes (any case); an unknown
        // name is logged and gives no path. Nodes given as an array reach it unchanged.
        public static void TestWaypointsByNameAndAsNodes()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject holder = scene.Make("Path");
                NamedTweenPath path = holder.AddComponent<NamedTweenPath>();
                path.enabled = false;
                path.pathName = "Event Test Path";
                path.nodes = new List<Vector3> { Vector3.zero, new Vector3(1, 1, 0), new Vector3(2, 0, 0) };
                path.enabled = true;
                Vector3[] got = NamedTweenPath.GetPath("EVENT test PATH");
                Check.Equal(3, got.Length);
                Check.False(ReferenceEquals(got, NamedTweenPath.GetPath("event test path")), "a new array each time");

                GameObject go = scene.Make("Mover");
                MotionTweenEvent ev = MakeEvent(go, "path", MotionTweenEvent.TweenType.TravelToward,
                    "waypoints", "event TEST path", "duration", 0.1f, "easing", MotionTween.EaseType.Linear);
                ev.PlayEvent();
                MotionTween tween = Tweens(go)[0];
                var nodes = tween.arguments["waypoints"] as Vector3[];
                Check.True(nodes != null && nodes.Length == 3 && nodes[1] == new Vector3(1, 1, 0), "the registered nodes");
                Check.Equal("event TEST path", (string)ev.Parameters["waypoints"], "the stored name is kept");
                TweenFrames.Run(8);
                Check.Equal(0, Tweens(go).Length, "done");
                Check.Near(2, go.transform.position.x, 1e-5, "at the path's end");
                Check.Near(0, go.transform.position.y, 1e-5);

                var own = new[] { Vector3.zero, Vector3.one };
                MotionTweenEvent given = MakeEvent(scene.Make("Other"), "nodes", MotionTweenEvent.TweenType.TravelToward,
                    "waypoints", own, "duration", 0.1f);
                given.PlayEvent();
                var passed = (Vector3[])Tweens(given.gameObject)[0].arguments["waypoints"];
                Check.Equal(Vector3.one, passed[1]);

                LogProbe.Clear();
                Check.Equal(null, NamedTweenPath.GetPath("no such path"));
                Check.Equal(1, LogProbe.Count("No tween path named 'no such path'"));
                Check.Throws<NullReferenceException>(() => NamedTweenPath.GetPath(null));
                path.pathName = "event test path";
                KestoEngine.Object.DestroyImmediate(holder);
            }
        }

        // Copied through the engine's script-field transfer, an event keeps its arrays and tags,
        // not its cache, and loads the same parameters; its start plays it once.
        public static void TestAnInstantiatedEventKeepsItsStoredForm()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject template = scene.Make("Template");
                GameObject aim = scene.Make("Aim", new Vector3(0, 3, 0));
                MotionTweenEvent ev = MakeEvent(template, "copy me", MotionTweenEvent.TweenType.TravelToward,
                    "place", aim.transform, "waypoints", "Some Path", "duration", 0.1f,
                    "easing", MotionTween.EaseType.Linear, "repeat", MotionTween.LoopType.Once, "uselocal", false,
                    "onlyaxis", "x", "beginmessagehost", aim);
                ev.startDelay = 0.5f;
                ev.playOnStart = true;
                template.SetActive(false);
                var copy = (GameObject)KestoEngine.Object.Instantiate(template);
                MotionTweenEvent copied = copy.GetComponent<MotionTweenEvent>();
                Check.True(copied != null && !ReferenceEquals(copied, ev));
                Check.Equal(null, copied.parameterCache, "the cache is not stored");
                Check.Equal(string.Join(",", ev.parameterNames), string.Join(",", copied.parameterNames));
                Check.Equal(ev.parameterKindTags.Length, copied.parameterKindTags.Length);
                for (int i = 0; i < ev.parameterKindTags.Length; ++i)
                {
                    // The stored form has no null strings: a missing tag comes back empty.
                    Check.Equal(ev.parameterKindTags[i] ?? string.Empty, copied.parameterKindTags[i], "tag " + i);
                    Check.Equal(ev.parameterSlots[i], copied.parameterSlots[i], "slot " + i);
                }
                // The nested index lists of node paths are copied only where the library is one of
                // the scripting manager's assemblies (the player's sample copies one); not here.
                Check.Equal("Some Path", copied.stringValues[copied.parameterSlots[1]]);
                Check.Equal(MotionTween.EaseType.Linear, copied.easeTypeValues[0]);
                Check.Equal(0.5f, copied.startDelay);
                Check.Equal("copy me", copied.eventName);
                CheckSameMap(ev.Parameters, copied.Parameters, "copy");
                Check.True(ReferenceEquals(aim.transform, (Transform)copied.Parameters["place"]), "scene references kept");
                KestoEngine.Object.DestroyImmediate(copy);
            }
        }

        // A copy made active runs its start once: the stored parameters move it.
        public static void TestStartPlaysOnceAfterLoading()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject template = scene.Make("Template");
                MotionTweenEvent ev = MakeEvent(template, "auto", MotionTweenEvent.TweenType.TravelToward,
                    "place", new Vector3(2, 0, 0), "duration", 0.1f, "easing", MotionTween.EaseType.Linear);
                ev.playOnStart = true;
                template.SetActive(false);
                var copy = (GameObject)KestoEngine.Object.Instantiate(template);
                copy.SetActive(true);
                TweenFrames.Run(1);
                Check.Equal(1, Tweens(copy).Length, "played at start");
                TweenFrames.Run(8);
                Check.Same(2f, copy.transform.position.x);
                Check.Equal(0, Tweens(copy).Length, "once");
                Check.Same(0f, template.transform.position.x);
                KestoEngine.Object.DestroyImmediate(copy);
            }
        }
    }
}
