using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class LayoutUtilTests
    {
        static UISpriteAtlas.Sprite Cell(string name, float x)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = name;
            s.outerRect = new Rect(x, 0, 16, 16);
            s.innerRect = new Rect(x, 0, 16, 16);
            return s;
        }

        // An atlas with "btn", its selected "btn_on", and "plain" without a selected variant.
        static UISpriteAtlas MakeAtlas(UIKitTestScene scene)
        {
            UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
            atlas.spriteList.Add(Cell("btn", 0));
            atlas.spriteList.Add(Cell("btn" + GameNames.SelectedSpriteSuffix, 16));
            atlas.spriteList.Add(Cell("plain", 32));
            return atlas;
        }

        static UISpriteWidget AddSprite(GameObject parent, UISpriteAtlas atlas, string name)
        {
            UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(parent);
            sprite.atlas = atlas;
            sprite.spriteName = name;
            return sprite;
        }

        static void CheckVector(Vector3 expected, Vector3 actual, string what)
        {
            Check.Near(expected.x, actual.x, 1e-4, what + " x");
            Check.Near(expected.y, actual.y, 1e-4, what + " y");
            Check.Near(expected.z, actual.z, 1e-4, what + " z");
        }

        public static void TestAttachScaleAndMoves()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject oldParent = scene.Make("Old");
                oldParent.transform.localScale = new Vector3(2f, 2f, 2f);
                GameObject newParent = scene.Make("New");
                newParent.transform.position = new Vector3(10f, 0f, 0f);
                GameObject child = scene.Make("Child");
                child.transform.parent = oldParent.transform;
                child.transform.localPosition = new Vector3(1f, 2f, 3f);
                child.transform.localScale = new Vector3(3f, 3f, 3f);
                LayoutUtil.AttachChild(newParent, child);
                Check.True(child.transform.parent == newParent.transform);
                CheckVector(new Vector3(1f, 2f, 3f), child.transform.localPosition, "attached position");
                CheckVector(new Vector3(3f, 3f, 3f), child.transform.localScale, "attached scale");
                CheckVector(new Vector3(3f, 3f, 3f), child.transform.lossyScale, "world size halved");

                GameObject s = scene.Make("Scaled");
                s.transform.localScale = new Vector3(1f, 2f, 3f);
                LayoutUtil.ScaleBy(s, 2f, true);
                CheckVector(new Vector3(2f, 4f, 3f), s.transform.localScale, "keep depth");
                s.transform.localScale = new Vector3(1f, 2f, 3f);
                LayoutUtil.ScaleBy(s, 2f, false);
                CheckVector(new Vector3(2f, 4f, 6f), s.transform.localScale, "all three");

                // World moves follow the world axis under a rotated parent, local ones the parent's.
                GameObject turned = scene.Make("Turned");
                turned.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
                GameObject mover = scene.Make("Mover");
                mover.transform.parent = turned.transform;
                mover.transform.localPosition = Vector3.zero;
                LayoutUtil.MoveX(mover, 5f, false);
                CheckVector(new Vector3(5f, 0f, 0f), mover.transform.position, "world move");
                LayoutUtil.SetLocalPosition(mover, 0f, 0f, 0f);
                LayoutUtil.MoveX(mover, 5f, true);
                CheckVector(new Vector3(0f, 5f, 0f), mover.transform.position, "local move");
                LayoutUtil.MoveY(mover, 1f, true);
                LayoutUtil.MoveZ(mover, 2f, true);
                CheckVector(new Vector3(5f, 1f, 2f), mover.transform.localPosition, "local y and z");
                LayoutUtil.SetPosition(mover, 1f, 1f, 1f, false);
                CheckVector(new Vector3(1f, 1f, 1f), mover.transform.position, "set world");
                LayoutUtil.SetLocalScale(mover, 4f, 5f, 6f);
                CheckVector(new Vector3(4f, 5f, 6f), mover.transform.localScale, "set scale");
            }
        }

        static List<GameObject> MakeItems(UIKitTestScene scene, UISpriteAtlas atlas, out List<UISpriteWidget[]> sprites)
        {
            UIWidgetPanel panel = scene.MakePanel("Panel");
            var items = new List<GameObject>();
            sprites = new List<UISpriteWidget[]>();
            for (int i = 0; i < 3; ++i)
            {
                GameObject item = scene.Make("Item" + i);
                item.transform.parent = panel.transform;
                item.transform.localScale = new Vector3(2f, 2f, 1f);
                sprites.Add(new[] { AddSprite(item, atlas, "btn"), AddSprite(item, atlas, "plain") });
                items.Add(item);
            }
            return items;
        }

        // The selected entry takes the selected sprite only where the atlas has it and gets the
        // looping pulse; the others stop at scale 1 and lose the suffix.
        public static void TestHighlightItemSelectsOneAndResetsTheRest()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                List<UISpriteWidget[]> sprites;
                List<GameObject> items = MakeItems(scene, atlas, out sprites);
                sprites[2][0].spriteName = "btn" + GameNames.SelectedSpriteSuffix;
                MotionTween.runningTweens.Clear();
                LayoutUtil.HighlightItem(items, 1);
                Check.Equal("btn" + GameNames.SelectedSpriteSuffix, sprites[1][0].spriteName);
                Check.Equal("plain", sprites[1][1].spriteName);
                Check.Equal("btn", sprites[0][0].spriteName);
                Check.Equal("btn", sprites[2][0].spriteName, "suffix removed");
                CheckVector(Vector3.one, items[0].transform.localScale, "item 0");
                CheckVector(Vector3.one, items[2].transform.localScale, "item 2");
                Check.Equal(1, MotionTween.runningTweens.Count);
                Hashtable args = MotionTween.runningTweens[0];
                Check.True(args["host"] as GameObject == items[1]);
                Check.Equal("size", args["kind"] as string);
                Check.Equal((object)1.06f, args["xaxis"]);
                Check.Equal((object)1.06f, args["yaxis"]);
                Check.Equal(21, Convert.ToInt32(args["easing"]));
                Check.Equal(2, Convert.ToInt32(args["repeat"]));
                Check.Equal((object)0.35f, args["duration"]);

                // Selected again: the atlas has no doubled suffix, so the name stays.
                LayoutUtil.HighlightItem(items, 1);
                Check.Equal("btn" + GameNames.SelectedSpriteSuffix, sprites[1][0].spriteName);

                // An index outside the list resets every entry.
                LayoutUtil.HighlightItem(items, -1);
                Check.Equal("btn", sprites[1][0].spriteName);
                CheckVector(Vector3.one, items[1].transform.localScale, "item 1 reset");
                LayoutUtil.HighlightItem(items, 0);
                LayoutUtil.ClearHighlights(items);
                Check.Equal("btn", sprites[0][0].spriteName);
            }
        }

        // A null entry ends the operation; earlier entries keep their changes.
        public static void TestBadEntriesFailAndKeepEarlierChanges()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                List<UISpriteWidget[]> sprites;
                List<GameObject> items = MakeItems(scene, atlas, out sprites);
                items.Insert(1, null);
                Check.Throws<NullReferenceException>(() => LayoutUtil.HighlightItem(items, 0));
                Check.Equal("btn" + GameNames.SelectedSpriteSuffix, sprites[0][0].spriteName);
                CheckVector(new Vector3(2f, 2f, 1f), items[2].transform.localScale, "after the failure");

                GameObject orphan = scene.Make("Orphan");
                UISpriteWidget bare = orphan.AddComponent<UISpriteWidget>();
                Check.Throws<NullReferenceException>(() => LayoutUtil.HighlightItem(new List<GameObject> { orphan }, 0));
                Check.Throws<Exception>(() => LayoutUtil.FitClipPanel(scene.MakePanel("Childless").gameObject));
                Check.True(bare != null);
            }
        }

        static void Fit(int generation, int width, int height, float expectedHeight, float expectedShift)
        {
            string what = width + "x" + height;
            using (var scene = new UIKitTestScene())
            {
                ScreenMetrics.Compute(generation, width, height, 326f);
                UIWidgetPanel panel = scene.MakePanel("Clip");
                panel.clipArea = new Vector4(3f, 4f, 600f, 500f);
                GameObject content = scene.Make("Content");
                content.transform.parent = panel.transform;
                content.transform.localPosition = new Vector3(0f, 10f, 0f);
                LayoutUtil.FitClipPanel(panel.gameObject);
                Vector4 c = panel.clipArea;
                Check.Near(3f, c.x, 1e-4, what);
                Check.Near(4f, c.y, 1e-4, what);
                Check.Near(ScreenMetrics.layoutWidth, c.z, 1e-4, what);
                Check.Near(expectedHeight, c.w, 1e-2, what + " height");
                Check.Near(10f + expectedShift, content.transform.localPosition.y, 1e-3, what + " shift");
            }
        }

        public static void TestFitClipPanelByLayoutHeight()
        {
            try
            {
                Fit((int)DeviceGeneration.iPhone4, 640, 960, 500f, 0f);
                Fit((int)DeviceGeneration.iPhone5, 640, 1136, 500f * 1.2f * 1136f / 960f, 176f / 2.4f);
                Fit(7, 768, 1024, 500f * 1.05f * 1024f / 960f, 64f / 3f);
            }
            finally
            {
                ScreenMetrics.Compute((int)iPhone.generation, Screen.width, Screen.height, Screen.dpi);
            }
        }

        public static void TestSetSpriteColorReachesActiveDescendants()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteAtlas atlas = MakeAtlas(scene);
                UIWidgetPanel panel = scene.MakePanel("Panel");
                UISpriteWidget top = AddSprite(panel.gameObject, atlas, "btn");
                UISpriteWidget hidden = AddSprite(top.gameObject, atlas, "plain");
                hidden.gameObject.SetActive(false);
                LayoutUtil.SetSpriteColor(panel.gameObject, Color.red);
                Check.Equal(Color.red, top.color);
                Check.Equal(Color.white, hidden.color);
            }
        }
    }
}
