using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class SceneBehavioursTests
    {
        static StageEnemyData Enemy(string name, int strength, int attack, int defence, int turnTime)
        {
            return new StageEnemyData(new[] { name, strength.ToString(), attack.ToString(), defence.ToString(), turnTime.ToString(), "t1" });
        }

        // A clipping panel moved by its list's spring keeps its window in place on screen: the
        // clip area shifts back by the move (in the panel's own units), its size unchanged.
        public static void TestClipWindowHoldsItsPlace()
        {
            var cases = new[] {
                new { scale = 1f, move = new Vector3(0f, 130f, 0f), centre = new Vector2(0f, -5f) },
                new { scale = 1f, move = new Vector3(-40f, -260f, 0f), centre = new Vector2(40f, 385f) },
                new { scale = 2f, move = new Vector3(0f, 100f, 0f), centre = new Vector2(0f, 75f) },
                new { scale = 1f, move = Vector3.zero, centre = new Vector2(0f, 125f) },
            };
            foreach (var c in cases)
                using (var scene = new UIKitTestScene())
                {
                    UIWidgetPanel panel = scene.MakePanel("List");
                    panel.transform.localPosition = new Vector3(10f, 20f, 0f);
                    panel.transform.localScale = new Vector3(c.scale, c.scale, 1f);
                    panel.clipping = UIClipMode.Hard;
                    panel.clipArea = new Vector4(0f, 125f, 640f, 660f);
                    ClipWindowHold hold = panel.gameObject.AddComponent<ClipWindowHold>();
                    hold.TakeRest();
                    panel.transform.localPosition += c.move;
                    hold.HoldWindow();
                    string what = "scale " + c.scale + " move " + c.move;
                    Check.Near(c.centre.x, panel.clipArea.x, 1e-4, what);
                    Check.Near(c.centre.y, panel.clipArea.y, 1e-4, what);
                    Check.Near(640f, panel.clipArea.z, 1e-4, what);
                    Check.Near(660f, panel.clipArea.w, 1e-4, what);
                }
        }

        public static void TestNamedValueRecords()
        {
            var r = new NamedValueRecord(Enemy("mk0003", 120, 15, 8, 3));
            Check.Equal("mk0003", r.name);
            Check.Equal(120, r.value);
            Check.Equal(120, r.baseValue);
            Check.Equal(15, r.extraA);
            Check.Equal(8, r.extraB);
            Check.Equal(0, r.extraC);
            Check.Same(3f, r.floatValue);
            Check.Same(3f, r.baseFloat);

            // Columns read the same under a culture with a decimal comma.
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("de-DE");
            try
            {
                var c = new NamedValueRecord(new[] { "mk0005", "40", "1,250.5", "7" });
                Check.Equal(40, c.baseValue);
                Check.Same(1250.5f, c.floatValue);
                Check.Equal(7, c.extraA);
            }
            finally
            {
                TestCulture.Reset();
            }
            Check.Throws<FormatException>(() => new NamedValueRecord(new[] { "x", "ten", "1", "1" }));
            Check.Throws<IndexOutOfRangeException>(() => new NamedValueRecord(new[] { "x", "1" }));

            using (var scene = new UIKitTestScene())
            {
                GameObject enemy = scene.Make("Enemy");
                enemy.AddComponent("NamedValueHolder");
                var holder = enemy.GetComponent<NamedValueHolder>();
                // The kind is kept on a holder not filled yet.
                enemy.SendMessage("SetExtraC", 4);
                Check.Equal(4, holder.Record.extraC);
                enemy.SendMessage("SetFromCreature", Enemy("mk0010", 50, 5, 2, 4));
                Check.Equal(0, holder.Record.extraC, "a new record");
                Check.Equal(50, holder.Record.value);
                enemy.SendMessage("SetExtraC", 2);
                Check.Equal(2, holder.Record.extraC);
                holder.Record.baseValue -= 20;
                Check.Equal(30, holder.record.baseValue);
                holder.SetFromColumns(new[] { "mk0011", "9", "2.5", "1" });
                Check.Equal("mk0011", holder.Record.name);
            }
        }

        static FigureCounter MakeCounter(UIKitTestScene scene, int slots, out List<UISpriteWidget> sprites)
        {
            UIWidgetPanel panel = scene.MakePanel("Panel");
            GameObject counter = scene.Make("Counter");
            counter.transform.parent = panel.transform;
            counter.transform.localPosition = new Vector3(100f, 0f, 0f);
            var fc = counter.AddComponent<FigureCounter>();
            sprites = new List<UISpriteWidget>();
            for (int i = 0; i < slots; ++i)
            {
                UISpriteWidget s = UITools.CreateWidget<UISpriteWidget>(counter);
                sprites.Add(s);
                fc.figureSlots.Add(s.gameObject);
            }
            return fc;
        }

        public static void TestFigureCounterAlignsRightAndPunches()
        {
            var cases = new[] {
                new { value = 12345, alt = false, shown = new[] { "1", "2", "3", "4", "5" }, shift = 0f },
                new { value = 7, alt = true, shown = new[] { null, null, null, null, "7" }, shift = -200f },
                new { value = 1234567, alt = false, shown = new[] { "1", "2", "3", "4", "5" }, shift = 0f },
                new { value = 0, alt = false, shown = new[] { null, null, null, null, "0" }, shift = -200f },
            };
            foreach (var c in cases)
            {
                using (var scene = new UIKitTestScene())
                {
                    List<UISpriteWidget> sprites;
                    FigureCounter fc = MakeCounter(scene, 5, out sprites);
                    MotionTween.runningTweens.Clear();
                    fc.ShowNumber(c.value, c.alt);
                    string prefix = c.alt ? FigureCounter.AltFigurePrefix : FigureCounter.FigurePrefix;
                    int shown = 0;
                    for (int i = 0; i < 5; ++i)
                    {
                        string what = c.value + " slot " + i;
                        Check.Equal(c.shown[i] != null, sprites[i].gameObject.activeSelf, what + " shown");
                        if (c.shown[i] == null)
                            continue;
                        ++shown;
                        Check.Equal(prefix + c.shown[i], sprites[i].spriteName, what);
                    }
                    Check.Near(100f + c.shift, fc.transform.localPosition.x, 1e-4, c.value + " shift");
                    Check.Equal(shown, MotionTween.runningTweens.Count, c.value + " punches");
                    Hashtable args = MotionTween.runningTweens[0];
                    Check.Equal("kick", args["kind"] as string);
                    Check.Equal("place", args["mode"] as string);
                    Check.Equal((object)0.3f, args["yaxis"]);
                    Check.Equal((object)true, args["uselocal"]);
                    Check.Equal((object)0.5f, args["duration"]);
                }
            }
        }

        public static void TestRootScalerSettings()
        {
            var cases = new[] {
                new { lw = 640, lh = 1136, sw = 640, sh = 1136, height = 1136 },
                new { lw = 640, lh = 960, sw = 640, sh = 960, height = 960 },
                new { lw = 768, lh = 1024, sw = 2048, sh = 1536, height = 1024 },
                new { lw = 768, lh = 1024, sw = 640, sh = 1136, height = 1363 },
            };
            foreach (var c in cases)
            {
                using (var scene = new UIKitTestScene())
                {
                    GameObject go = scene.Make("Root");
                    UIScreenRoot root = go.AddComponent<UIScreenRoot>();
                    root.scalingStyle = UIScreenRoot.ScalingStyle.Adaptive;
                    UIRootScaler scaler = go.AddComponent<UIRootScaler>();
                    Check.True(scaler.screenRoot == root, "found at wake");
                    scaler.layoutWidth = c.lw;
                    scaler.layoutHeight = c.lh;
                    scaler.Apply(c.sw, c.sh);
                    string what = c.sw + "x" + c.sh;
                    Check.Equal(UIScreenRoot.ScalingStyle.Fixed, root.scalingStyle, what);
                    Check.Equal(c.height, root.fixedHeight, what);
                    Check.Equal(1, root.lowestHeight, what);
                    Check.Equal(int.MaxValue, root.highestHeight, what);
                }
            }
            using (var scene = new UIKitTestScene())
            {
                UIRootScaler bare = scene.Make("Bare").AddComponent<UIRootScaler>();
                bare.Apply(640, 960);
                Check.Same(1f, bare.pixelRatio);
            }
        }

        public static void TestPersistentObjectIsKeptOnLoad()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Kept");
                PersistentObject kept = go.AddComponent<PersistentObject>();
                Check.True(UIKitFrame.IsKeptOnLoad(kept));
            }
        }

        // The path registered under a name is the one enabled last; the lookup ignores case in
        // any culture (a Turkish lower-casing would not find "INTRO").
        public static void TestTheLastEnabledPathOfANameIsFound()
        {
            using (var scene = new UIKitTestScene())
            {
                NamedTweenPath first = MakePath(scene, "Intro", new Vector3(1, 0, 0));
                NamedTweenPath second = MakePath(scene, "INTRO", new Vector3(2, 0, 0));
                try
                {
                    Check.Equal(new Vector3(2, 0, 0), NamedTweenPath.GetPath("intro")[1], "the later enable replaces the entry");
                    first.enabled = false;
                    first.enabled = true;
                    Check.Equal(new Vector3(1, 0, 0), NamedTweenPath.GetPath("intro")[1], "enabled again, the first takes it back");
                    System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("tr-TR");
                    Check.Equal(new Vector3(1, 0, 0), NamedTweenPath.GetPath("INTRO")[1], "found under tr-TR");
                }
                finally
                {
                    TestCulture.Reset();
                    NamedTweenPath.paths.Remove("intro");
                }
            }
        }

        static NamedTweenPath MakePath(UIKitTestScene scene, string name, Vector3 end)
        {
            NamedTweenPath path = scene.Make(name).AddComponent<NamedTweenPath>();
            path.enabled = false;
            path.pathName = name;
            path.nodes = new List<Vector3> { Vector3.zero, end };
            path.enabled = true;
            return path;
        }
    }
}
