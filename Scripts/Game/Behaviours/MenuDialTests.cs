using System;
using KestoEngine;

namespace KestoEngineTests
{
    public static class MenuDialTests
    {
        sealed class Dial : IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly GameObject[] zones = new GameObject[8];
            public readonly Collider tracker;
            public readonly Collider stranger;

            public Dial(int itemCount, int cursor)
            {
                for (int i = 0; i < 8; ++i)
                {
                    zones[i] = scene.Make(GameNames.DialZonePrefix + i);
                    zones[i].AddComponent<MenuDialSegment>();
                }
                GameObject t = scene.Make("Tracker");
                t.tag = GameNames.DialTrackerTag;
                tracker = t.AddComponent<BoxCollider>();
                stranger = scene.Make("Stranger").AddComponent<BoxCollider>();
                MenuDial.tracking = false;
                MenuDial.segmentChanged = false;
                MenuDial.itemCount = itemCount;
                MenuDial.cursorIndex = cursor;
                MenuDial.lastCursorIndex = cursor;
            }

            public void Enter(int zone)
            {
                zones[zone].SendMessage("OnTriggerEnter", tracker);
            }

            public void Dispose()
            {
                MenuDial.itemCount = 10;
                MenuDial.tracking = false;
                scene.Dispose();
            }
        }

        // Slides through zones (the first anchors) and the cursor each ends at.
        public static void TestStepsWrapsJumpsAndAnchor()
        {
            var cases = new[] {
                // items, start cursor, zones entered, cursor, reported
                new { items = 10, start = 9, path = new[] { 1, 2 }, cursor = 0, moved = true },
                new { items = 10, start = 0, path = new[] { 2, 1 }, cursor = 9, moved = true },
                new { items = 10, start = 4, path = new[] { 7, 0 }, cursor = 5, moved = true },
                new { items = 10, start = 4, path = new[] { 0, 7 }, cursor = 3, moved = true },
                new { items = 10, start = 4, path = new[] { 3 }, cursor = 4, moved = false },
                new { items = 10, start = 4, path = new[] { 3, 3 }, cursor = 4, moved = false },
                new { items = 10, start = 4, path = new[] { 0, 1, 2, 1 }, cursor = 5, moved = true },
                new { items = 1, start = 0, path = new[] { 0, 1, 2, 3 }, cursor = 0, moved = false },
                new { items = 1, start = 0, path = new[] { 3, 2 }, cursor = 0, moved = false },
            };
            foreach (var c in cases)
            {
                string what = c.items + " items from " + c.start + " through " + string.Join(",", Array.ConvertAll(c.path, p => p.ToString()));
                using (var dial = new Dial(c.items, c.start))
                {
                    foreach (int zone in c.path)
                        dial.Enter(zone);
                    Check.Equal(c.cursor, MenuDial.cursorIndex, what);
                    Check.Equal(c.moved, MenuDial.CheckCursorMoved(), what + " reported");
                    Check.False(MenuDial.CheckCursorMoved(), what + " reported once");
                }
            }
        }

        // A jump over a zone moves nothing and drops a change not yet reported.
        public static void TestJumpDropsPendingReport()
        {
            using (var dial = new Dial(10, 4))
            {
                dial.Enter(1);
                dial.Enter(2);
                Check.Equal(5, MenuDial.cursorIndex);
                Check.Equal(2, MenuDial.currentSegment);
                Check.Equal(1, MenuDial.previousSegment);
                Check.True(MenuDial.segmentChanged);
                dial.Enter(4);
                Check.Equal(5, MenuDial.cursorIndex);
                Check.False(MenuDial.CheckCursorMoved(), "dropped");
                dial.Enter(5);
                Check.Equal(6, MenuDial.cursorIndex);
            }
        }

        public static void TestOnlyTheTrackerCounts()
        {
            using (var dial = new Dial(10, 4))
            {
                bool log = ScriptLog.enabled;
                ScriptLog.enabled = true;
                try
                {
                    LogProbe.Clear();
                    dial.zones[1].SendMessage("OnTriggerEnter", dial.stranger);
                    dial.zones[2].SendMessage("OnTriggerEnter", dial.stranger);
                    Check.False(MenuDial.tracking);
                    Check.Equal(0, LogProbe.Count(MenuDialSegment.LogText));
                    dial.Enter(1);
                    Check.True(MenuDial.tracking);
                    Check.Equal(1, LogProbe.Count("1" + MenuDialSegment.LogText));
                }
                finally
                {
                    ScriptLog.enabled = log;
                }
            }
        }

        // A move into another zone clicks (effect 0), a step or a jump; the anchor and a repeat do not.
        public static void TestAZoneChangeClicks()
        {
            using (var dial = new Dial(10, 4))
            {
                SoundManager.instance = null;
                SoundManager sound = dial.scene.Make("Sound").AddComponent<SoundManager>();
                try
                {
                    const int rate = 44100;
                    AudioClip click = AudioClip.Create("click", rate, 1, rate, false, false);
                    click.SetData(new float[rate], 0);
                    sound.effectClips = new AudioClip[] { click };
                    Func<int> playing = () => Array.FindAll(sound.effectSources, a => a.isPlaying).Length;
                    var steps = new[] { new { zone = 1, clicks = 0 }, new { zone = 1, clicks = 0 }, new { zone = 2, clicks = 1 }, new { zone = 5, clicks = 2 } };
                    foreach (var step in steps)
                    {
                        dial.Enter(step.zone);
                        Check.Equal(step.clicks, playing(), "after zone " + step.zone);
                    }
                    Check.True(sound.effectSources[0].clip == click);
                }
                finally
                {
                    SoundManager.instance = null;
                }
            }
        }

        static UISpriteAtlas.Sprite Frame(int i)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = GameNames.DialIndicatorPrefix + i.ToString(GameNames.DialIndicatorFormat);
            s.outerRect = new Rect(16 * i, 0, 16, 16);
            s.innerRect = s.outerRect;
            return s;
        }

        // The indicator steps its frame with the zone move, turns by its step, and every 30th
        // turn clears the change.
        public static void TestIndicatorFramesAndTurns()
        {
            using (var dial = new Dial(10, 0))
            {
                UISpriteAtlas atlas = dial.scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 16);
                for (int i = 0; i < 3; ++i)
                    atlas.spriteList.Add(Frame(i));
                UIWidgetPanel panel = dial.scene.MakePanel("Panel");
                UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                sprite.atlas = atlas;
                sprite.spriteName = Frame(2).name;
                MenuDial md = dial.scene.Make("Dial").AddComponent<MenuDial>();
                md.indicator = sprite.gameObject;
                var steps = new[] {
                    new { from = 6, to = 7, frame = 0 },
                    new { from = 7, to = 0, frame = 1 },
                    new { from = 0, to = 7, frame = 0 },
                    new { from = 0, to = 7, frame = 2 },
                    new { from = 2, to = 4, frame = 2 },
                };
                foreach (var s in steps)
                {
                    MenuDial.previousSegment = s.from;
                    MenuDial.currentSegment = s.to;
                    MenuDial.segmentChanged = true;
                    md.StepIndicatorFrame();
                    Check.Equal(Frame(s.frame).name, sprite.spriteName, s.from + " to " + s.to);
                    Check.False(MenuDial.segmentChanged);
                }
                md.turnCount = 1;
                md.TurnIndicator(1f);
                md.TurnIndicator(1f);
                md.TurnIndicator(-1f);
                md.TurnIndicator(0f);
                Check.Equal(2, md.turnAngle);
                Check.Near(2f, sprite.transform.rotation.eulerAngles.z, 1e-3);
                MenuDial.segmentChanged = true;
                md.turnCount = 30;
                md.TurnIndicator(0f);
                Check.False(MenuDial.segmentChanged);
                Check.Equal(1, md.turnCount);
            }
        }
    

        // The indicator shows only while a held finger turns the dial: not for a still page, a
        // touch that only anchors on its first zone, or once the finger has lifted.
        public static void TestIndicatorShowsOnlyWhileTurning()
        {
            var cases = new[] {
                new { held = false, path = new int[0], shown = false },
                new { held = true, path = new[] { 3 }, shown = false },
                new { held = true, path = new[] { 3, 4 }, shown = true },
                new { held = true, path = new[] { 3, 5 }, shown = true },
                new { held = false, path = new[] { 3, 4 }, shown = false },
            };
            foreach (var c in cases)
                using (var dial = new Dial(10, 0))
                {
                    MenuDial.dragging = c.held;
                    foreach (int zone in c.path)
                        dial.Enter(zone);
                    string what = "held=" + c.held + " path=" + string.Join(",", Array.ConvertAll(c.path, z => z.ToString()));
                    Check.Equal(c.shown, DialIndicatorShow.Turning(), what);
                    MenuDial.dragging = false;
                }
        }

        // The ring: eight zones under the dial, named by number at their offsets, and a tracker
        // made from its template that leaves the zones on release.
        public static void TestBuildSegmentsAndRelease()
        {
            using (var dial = new Dial(10, 0))
            {
                GameObject zone = dial.scene.Make("ZoneTemplate");
                zone.transform.localScale = new Vector3(0.3f, 0.3f, 1f);
                zone.AddComponent<MenuDialSegment>();
                GameObject template = dial.scene.Make("TrackerTemplate");
                GameObject ring = dial.scene.Make("Dial");
                ring.transform.position = new Vector3(10f, 0f, 0f);
                MenuDial md = ring.AddComponent<MenuDial>();
                md.segmentPrefab = zone;
                md.tracker = template;
                md.BuildSegments();
                try
                {
                    Check.True(md.tracker != template, "an instance of the template");
                    Check.Equal(8, ring.transform.childCount);
                    float[] xs = { -0.33f, 0f, 0.33f, 0.33f, 0.33f, 0f, -0.33f, -0.33f };
                    float[] ys = { 0.33f, 0.33f, 0.33f, 0f, -0.33f, -0.33f, -0.33f, 0f };
                    for (int i = 0; i < 8; ++i)
                    {
                        GameObject z = md.segments[i];
                        Check.Equal(GameNames.DialZonePrefix + i, z.name);
                        Check.True(z.transform.parent == ring.transform);
                        Check.Near(xs[i], z.transform.localPosition.x, 1e-5, z.name);
                        Check.Near(ys[i], z.transform.localPosition.y, 1e-5, z.name);
                        Check.Near(0.3f, z.transform.localScale.x, 1e-5, z.name);
                        Check.True(z.GetComponent<MenuDialSegment>() != null);
                    }
                }
                finally
                {
                    foreach (GameObject z in md.segments)
                        DestroyMade(z);
                    DestroyMade(md.tracker);
                }
            }
        }

        static void DestroyMade(GameObject go)
        {
            if (go != null)
                KestoEngine.Object.DestroyImmediate(go);
        }
    }
}
