using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public static class ScreenHelperTests
    {
        static UISpriteAtlas.Sprite Cell(string name)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = name;
            s.outerRect = new Rect(0, 0, 16, 16);
            s.innerRect = s.outerRect;
            return s;
        }

        static UISpriteAtlas MakeAtlas(UIKitTestScene scene, string name, params string[] sprites)
        {
            UISpriteAtlas atlas = scene.Make(name).AddComponent<UISpriteAtlas>();
            atlas.material = UIKitTestScene.MakeTexturedMaterial(name, 64, 64);
            foreach (string s in sprites)
                atlas.spriteList.Add(Cell(s));
            return atlas;
        }

        static ScreenHelper MakeHelper(UIKitTestScene scene)
        {
            GameObject go = scene.Make("Helper");
            go.SetActive(false);
            ScreenHelper helper = go.AddComponent<ScreenHelper>();
            return helper;
        }

        public static void TestAtlasBoundaries()
        {
            var cases = new[] {
                new { name = "mk0001", atlas = "CreatureAtlas1" }, new { name = "mk0016", atlas = "CreatureAtlas1" },
                new { name = "mk0017", atlas = "CreatureAtlas2" }, new { name = "mk0032", atlas = "CreatureAtlas2" },
                new { name = "mk0048", atlas = "CreatureAtlas3" }, new { name = "mk0049", atlas = "CreatureAtlas4" },
                new { name = "mk0065", atlas = "CreatureAtlas5" }, new { name = "mk0075", atlas = "CreatureAtlas5" },
                new { name = "mk0076", atlas = "" },
            };
            foreach (var c in cases)
                Check.Equal(c.atlas, ScreenHelper.AtlasFor(c.name), c.name);
            // The boundaries are the picker's 16th, 32nd, 48th and 64th names.
            for (int i = 0; i < 4; ++i)
                Check.Equal(CreaturePicker.NameAt(16 * (i + 1) - 1), ScreenHelper.AtlasBounds[i]);
        }

        public static void TestCreatureImageIconsAndSprites()
        {
            using (var scene = new UIKitTestScene())
            {
                ScreenHelper helper = MakeHelper(scene);
                UISpriteAtlas first = MakeAtlas(scene, "CreatureAtlas1", "mk0016_pic");
                UISpriteAtlas second = MakeAtlas(scene, "CreatureAtlas2", "mk0017_pic");
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISpriteWidget holder = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                helper.ShowCreatureImage(holder.gameObject, "mk0016");
                Check.True(holder.atlas == first);
                Check.Equal("mk0016_pic", holder.spriteName);
                Check.True(first.transform.parent == helper.transform, "kept under the helper");
                helper.ShowCreatureImage(holder.gameObject, "mk0017");
                Check.True(holder.atlas == second);
                Check.Equal("mk0017_pic", holder.spriteName);

                UISpriteAtlas icons = MakeAtlas(scene, "Icons", "mk0003_ico", "mk0003_sic", "mk0003_spr", "frame_0", "frame_1", "frame_2", "sframe_2");
                GameObject frameTemplate = scene.Make("FrameTemplate");
                UISpriteWidget frameSprite = frameTemplate.AddComponent<UISpriteWidget>();
                frameSprite.atlas = icons;
                frameSprite.spriteName = "frame_0";
                helper.iconFramePrefab = frameTemplate;
                helper.smallIconFramePrefab = frameTemplate;
                var kinds = new[] { new { kind = 1, sprite = "frame_1" }, new { kind = 3, sprite = "" }, new { kind = -1, sprite = "" } };
                foreach (var k in kinds)
                {
                    UISpriteWidget slot = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                    slot.atlas = icons;
                    slot.name = "Slot" + k.kind;
                    slot.depth = 4;
                    slot.transform.localPosition = new Vector3(30f, 40f, 0f);
                    helper.ShowCreatureIcon(slot.gameObject, "mk0003", k.kind);
                    Check.Equal("mk0003_ico", slot.spriteName);
                    Transform frame = panel.transform.Find(slot.name + ScreenHelper.FrameSuffix);
                    Check.True(frame != null, "frame " + k.kind);
                    UISpriteWidget fs = frame.GetComponent<UISpriteWidget>();
                    // An unknown kind names no frame sprite; the kit then shows the atlas's first.
                    if (k.sprite == "")
                        Check.True(Array.IndexOf(ScreenHelper.FrameSprites, fs.spriteName) < 0, "kind " + k.kind);
                    else
                        Check.Equal(k.sprite, fs.spriteName, "kind " + k.kind);
                    Check.Equal(5, fs.depth, "over the icon");
                    Check.Near(30f, frame.localPosition.x, 1e-4);
                    Check.Near(40f, frame.localPosition.y, 1e-4);
                }
                UISpriteWidget small = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                small.atlas = icons;
                helper.ShowCreatureIconSmall(small.gameObject, "mk0003", 2);
                Check.Equal("mk0003_sic", small.spriteName);
                helper.ShowCreatureSprite(small.gameObject, "mk0003");
                Check.Equal("mk0003_spr", small.spriteName);

                // Without a frame prefab the icon is named, then the clone fails.
                helper.iconFramePrefab = null;
                UISpriteWidget bare = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                bare.atlas = icons;
                Check.Throws<Exception>(() => helper.ShowCreatureIcon(bare.gameObject, "mk0003", 0));
                Check.Equal("mk0003_ico", bare.spriteName);
            }
        }

        static readonly System.Collections.Generic.List<string> s_Warnings = new System.Collections.Generic.List<string>();

        static void RecordWarning(string text, string stack, LogType type)
        {
            if (type == LogType.Warning)
                s_Warnings.Add(text);
        }

        // A creature the atlases have no picture of (a save's stray name, or one past the last
        // atlas) shows the unknown stand-in, warned once per name; known ones keep their own.
        public static void TestCreatureWithoutPictureShowsStandInWarnedOnce()
        {
            using (var scene = new UIKitTestScene())
            {
                ScreenHelper helper = MakeHelper(scene);
                UISpriteAtlas first = MakeAtlas(scene, "CreatureAtlas1", "mk0001_pic", "unknown_pic");
                UISpriteAtlas icons = MakeAtlas(scene, "Icons", "mk0001_ico", "unknown_ico", "unknown_sic", "unknown_spr", "frame_0");
                GameObject frameTemplate = scene.Make("FrameTemplate");
                frameTemplate.AddComponent<UISpriteWidget>().atlas = icons;
                helper.iconFramePrefab = frameTemplate;
                helper.smallIconFramePrefab = frameTemplate;
                UIWidgetPanel panel = scene.MakePanel("Panel");
                s_Warnings.Clear();
                Application.RegisterLogCallback(RecordWarning);
                try
                {
                    var cases = new[] {
                        new { name = "mk0001", picture = "mk0001_pic", icon = "mk0001_ico" },
                        new { name = "mk0002", picture = "unknown_pic", icon = "unknown_ico" },
                        new { name = "mk0002", picture = "unknown_pic", icon = "unknown_ico" },
                        new { name = "zz9999", picture = "unknown_pic", icon = "unknown_ico" },
                    };
                    foreach (var c in cases)
                    {
                        UISpriteWidget holder = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                        helper.ShowCreatureImage(holder.gameObject, c.name);
                        Check.True(holder.atlas == first, c.name);
                        Check.Equal(c.picture, holder.spriteName, c.name);
                        // The test's helper is inactive: back at the root, the atlas stays found.
                        first.transform.parent = null;
                        UISpriteWidget slot = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                        slot.atlas = icons;
                        helper.ShowCreatureIcon(slot.gameObject, c.name, 0);
                        Check.Equal(c.icon, slot.spriteName, c.name);
                    }
                    UISpriteWidget small = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                    small.atlas = icons;
                    helper.ShowCreatureIconSmall(small.gameObject, "mk0002", 1);
                    Check.Equal("unknown_sic", small.spriteName);
                    helper.ShowCreatureSprite(small.gameObject, "mk0002");
                    Check.Equal("unknown_spr", small.spriteName);
                }
                finally
                {
                    Application.RegisterLogCallback(null);
                }
                int mk2 = s_Warnings.FindAll(w => w == ScreenHelper.NoPictureText + "mk0002" + ScreenHelper.NoPictureSuffix).Count;
                int zz = s_Warnings.FindAll(w => w == ScreenHelper.NoPictureText + "zz9999" + ScreenHelper.NoPictureSuffix).Count;
                Check.Equal(1, mk2, "one warning for a name met many times");
                Check.Equal(1, zz);
                Check.Equal(0, s_Warnings.FindAll(w => w.Contains("mk0001")).Count);
            }
        }

        static Hashtable Launch(ScreenHelper helper, GameObject model, string clip)
        {
            MotionTween.runningTweens.Clear();
            helper.PlayModelAnimation(model, clip);
            Check.Equal(1, MotionTween.runningTweens.Count, clip);
            return MotionTween.runningTweens[0];
        }

        public static void TestPicturesPulseInPlaceOfClips()
        {
            using (var scene = new UIKitTestScene())
            {
                ScreenHelper helper = MakeHelper(scene);
                GameObject picture = scene.Make(GameNames.PicturePrefix + "mk0003");
                Check.True(helper.IsPicture(picture));
                Check.False(helper.IsPicture(scene.Make("P")));
                Check.False(helper.IsPicture(scene.Make("Pmk_")));
                Check.False(helper.IsPlayingAnimation(picture, "idle"));
                picture.transform.localPosition = new Vector3(5f, 5f, 5f);

                Hashtable loop = Launch(helper, picture, ScreenHelper.LoopingClip);
                Check.Equal("size", loop["kind"] as string);
                Check.Equal((object)0.95f, loop["xaxis"]);
                Check.Equal((object)0.95f, loop["yaxis"]);
                Check.Equal(22, Convert.ToInt32(loop["easing"]));
                Check.Equal(2, Convert.ToInt32(loop["repeat"]));
                Check.Near(200.0, Convert.ToDouble(loop["pace"]), 1e-6);
                Check.False(loop.Contains("duration"));
                Check.Near(640f, picture.transform.localScale.x, 1e-4);
                Check.Near(0f, picture.transform.localPosition.x, 1e-4);

                foreach (string clip in new[] { ScreenHelper.AttackClip, ScreenHelper.SkillClip })
                {
                    Hashtable once = Launch(helper, picture, clip);
                    Check.Equal((object)1.5f, once["xaxis"], clip);
                    Check.Near(1000.0, Convert.ToDouble(once["pace"]), 1e-6, clip);
                    Check.False(once.Contains("repeat"), clip);
                }

                picture.AddComponent<NamedValueHolder>().SetFromColumns(new[] { "mk0003", "0", "3", "5" });
                Hashtable down = Launch(helper, picture, ScreenHelper.DownClip);
                Check.Equal("kick", down["kind"] as string);
                Check.Equal("size", down["mode"] as string);
                Check.Equal((object)640.2f, down["xaxis"]);
                Check.False(down.Contains("yaxis"));
                Check.Equal(2, Convert.ToInt32(down["repeat"]));
                Check.Equal((object)true, down["uselocal"]);
                Check.Equal((object)0.3f, down["duration"]);
                picture.GetComponent<NamedValueHolder>().Record.baseValue = 12;
                Hashtable hit = Launch(helper, picture, ScreenHelper.HitClip);
                Check.Equal((object)640.2f, hit["yaxis"]);
                Check.False(hit.Contains("repeat"));

                MotionTween.runningTweens.Clear();
                helper.PlayModelAnimation(picture, "walk");
                Check.Equal(0, MotionTween.runningTweens.Count);
                // Without a battle enemy the third effect fails.
                GameObject plain = scene.Make(GameNames.PicturePrefix + "x");
                Check.Throws<Exception>(() => helper.PlayModelAnimation(plain, ScreenHelper.HitClip));
            }
        }

        public static void TestBindOverlayAndDimmer()
        {
            try
            {
                ScreenMetrics.Compute((int)DeviceGeneration.iPhone4, 640, 960, 326f);
                using (var scene = new UIKitTestScene())
                {
                    ScreenHelper helper = MakeHelper(scene);
                    helper.uiCamera = scene.Make("UICamera").AddComponent<Camera>();
                    GameObject screen = scene.Make("Screen");
                    UIScreenAnchor top = screen.AddComponent<UIScreenAnchor>();
                    GameObject inner = scene.Make("Inner");
                    inner.transform.parent = screen.transform;
                    UIScreenAnchor nested = inner.AddComponent<UIScreenAnchor>();
                    helper.BindScreen(screen);
                    Check.True(top.referenceCamera == helper.uiCamera);
                    Check.True(nested.referenceCamera == helper.uiCamera);

                    UIWidgetPanel panel = scene.MakePanel("Panel");
                    UISpriteWidget overlay = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                    overlay.gameObject.AddComponent<ScreenCover>();
                    helper.overlay = overlay.gameObject;
                    helper.SendCloseMessage();
                    Check.Near(650f, overlay.transform.localScale.x, 1e-4);
                    Check.Near(970f, overlay.transform.localScale.y, 1e-4);
                    UIColorTween tween = overlay.GetComponent<UIColorTween>();
                    Check.True(tween != null, "colour tween started");
                    Check.Equal(new Color(0f, 0f, 0f, 1f), tween.endValue);
                    helper.SendFadeMessage();
                    Check.Equal(new Color(1f, 1f, 1f, 1f), tween.endValue);
                    Check.Equal(new Color(1f, 1f, 1f, 0f), tween.startValue);
                    helper.SendOpenMessage();
                    Check.Equal(new Color(0f, 0f, 0f, 0f), tween.endValue);

                    UISpriteWidget dimmer = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                    dimmer.gameObject.AddComponent<ScreenCover>();
                    helper.dimmer = dimmer.gameObject;
                    helper.inputBlocker = scene.Make("Blocker");
                    helper.inputBlocker.SetActive(false);
                    Color dim = new Color(0f, 0f, 0f, 0.5f);
                    helper.ShowDimmer(dim);
                    Check.True(helper.inputBlocker.activeSelf);
                    Check.Near(-0.1f, dimmer.transform.localPosition.z, 1e-5);
                    Check.Near(650f, dimmer.transform.localScale.x, 1e-4);
                    Check.Near(970f, dimmer.transform.localScale.y, 1e-4);
                    Check.Equal(dim, dimmer.GetComponent<UIColorTween>().endValue);
                    helper.HideDimmer();
                    Check.False(helper.inputBlocker.activeSelf);
                    Check.Equal(new Color(0f, 0f, 0f, 0f), dimmer.GetComponent<UIColorTween>().endValue);
                }
            }
            finally
            {
                ScreenMetrics.Compute((int)iPhone.generation, Screen.width, Screen.height, Screen.dpi);
            }
        }

        public static void TestScreenCoverZoomAndHide()
        {
            try
            {
                ScreenMetrics.Compute(7, 768, 1024, 326f);
                using (var scene = new UIKitTestScene())
                {
                    UIWidgetPanel panel = scene.MakePanel("Panel");
                    UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
                    ScreenCover cover = sprite.gameObject.AddComponent<ScreenCover>();
                    MotionTween.runningTweens.Clear();
                    cover.ZoomInBlack();
                    Check.Equal(new Color(0f, 0f, 0f, 1f), sprite.color);
                    Check.Near(0f, sprite.transform.localScale.x, 1e-5);
                    Check.Near(1f, sprite.transform.localScale.z, 1e-5);
                    Hashtable args = MotionTween.runningTweens[0];
                    Check.Equal("size", args["kind"] as string);
                    Check.Equal("toward", args["mode"] as string);
                    Check.Near(768.0, Convert.ToDouble(args["xaxis"]), 1e-4);
                    Check.Near(1024.0, Convert.ToDouble(args["yaxis"]), 1e-4);
                    Check.Equal(22, Convert.ToInt32(args["easing"]));
                    cover.FadeToWhite();
                    Check.Near(778f, sprite.transform.localScale.x, 1e-4);
                    Check.Near(1034f, sprite.transform.localScale.y, 1e-4);
                    cover.Hide();
                    Check.Equal(new Color(0f, 0f, 0f, 0f), sprite.color);
                    Check.Near(0f, sprite.transform.localScale.y, 1e-5);
                }
            }
            finally
            {
                ScreenMetrics.Compute((int)iPhone.generation, Screen.width, Screen.height, Screen.dpi);
            }
        }
    }
}
