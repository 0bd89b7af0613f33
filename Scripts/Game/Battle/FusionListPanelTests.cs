using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Stands for the cover behind the fusion panel: records the two messages it gets.
    public class FusionCoverProbe : MonoBehaviour
    {
        public List<string> heard = new List<string>();
        public void FadeToBlack() { heard.Add("FadeToBlack"); }
        public void ZoomInBlack() { heard.Add("ZoomInBlack"); }
    }

    public static class FusionListPanelTests
    {
        const string Notes = "id,note,number\nmk0031,Found_in_area_2,7\n";

        // The panel as its prefab has it, under a parent that receives the overlay and flash
        // clones, with the game manager, a sound manager and the screen helper (atlas objects in
        // the scene, so no resource is loaded).
        sealed class Fixture : IDisposable
        {
            public readonly GameStateTests state = new GameStateTests();
            public readonly GameController manager;
            public readonly FusionListPanel panel;
            public readonly GameObject parent;
            public readonly GameObject flashPrefab;
            public readonly FusionCoverProbe cover;

            GameObject Child(GameObject p, string name)
            {
                GameObject go = new GameObject(name);
                go.transform.parent = p.transform;
                return go;
            }

            GameObject Sprite(GameObject p, string name)
            {
                UISpriteWidget s = UITools.CreateWidget<UISpriteWidget>(p);
                s.gameObject.name = name;
                return s.gameObject;
            }

            GameObject Label(GameObject p, string name)
            {
                UILabelWidget l = UITools.CreateWidget<UILabelWidget>(p);
                l.gameObject.name = name;
                return l.gameObject;
            }

            public Fixture()
            {
                UIKitFrame.KeepDelayedCalls();
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.ObtainNoteTable, Notes, true);
                ScreenMetrics.Compute(4, 640, 960, 326f);
                manager = state.StartManager();
                manager.enabled = false;
                GameController.instance = manager;
                state.Make("Sound").AddComponent<SoundManager>();
                ScreenHelper helper = state.Make("Helper").AddComponent<ScreenHelper>();
                helper.enabled = false;
                ScreenHelper.instance = helper;
                helper.smallIconFramePrefab = Sprite(state.Make("FramePrefabs"), "SmallFrame");
                foreach (string atlas in new[] { "CreatureAtlas1", "CreatureAtlas2" })
                    state.Make(atlas).AddComponent<UISpriteAtlas>();

                GameObject root = state.Make("UI");
                root.AddComponent<UIWidgetPanel>();
                parent = Child(root, "Battle");
                GameObject go = Child(parent, "Fusions");
                panel = go.AddComponent<FusionListPanel>();
                panel.listRoot = Child(go, "List");
                GameObject background = Sprite(panel.listRoot, FusionListPanel.BackgroundChildName);
                background.transform.localScale = new Vector3(600f, 100f, 1f);
                panel.cardArea = Child(go, "Cards");
                panel.detailPanel = Child(go, "Detail");
                MotionTweenEvent fill = panel.detailPanel.AddComponent<MotionTweenEvent>();
                fill.eventName = FusionListPanel.FillEventName;
                fill.playOnStart = false;
                panel.leftGauge = Sprite(panel.detailPanel, "Left");
                panel.rightGauge = Sprite(panel.detailPanel, "Right");
                panel.dimmer = Child(go, "Dimmer");
                UITextureWidget effectWidget = UITools.CreateWidget<UITextureWidget>(go);
                effectWidget.material = UIKitTestScene.MakeMaterial("Effect");
                panel.effectObject = effectWidget.gameObject;
                panel.effectObject.AddComponent<FusionEffect>();
                panel.closeButton = Child(go, "Close");
                panel.closeButton.AddComponent<UIMessageOnEvent>();
                cover = state.Make("Cover").AddComponent<FusionCoverProbe>();
                panel.messageTarget = cover.gameObject;

                GameObject prefabs = state.Make("Prefabs");
                panel.cardPrefab = Sprite(prefabs, "Card");
                panel.listPrefab = Child(prefabs, "ListPrefab");
                panel.listPrefab.AddComponent<UIScrollArea>();
                GameObject content = Child(panel.listPrefab, "Content");
                content.AddComponent<UIGridLayout>();
                Child(content, "SampleRow");
                panel.rowPrefab = Child(prefabs, "Row");
                panel.rowPrefab.AddComponent<UIMessageOnEvent>().messageName = FusionListPanel.RowMessage;
                Label(panel.rowPrefab, "Name");
                Label(panel.rowPrefab, FusionListPanel.NumberLabelName);
                Child(panel.rowPrefab, FusionListPanel.IconHolderName);
                Sprite(panel.rowPrefab, "Plate");
                panel.overlayPrefab = Child(prefabs, "Overlay");
                panel.iconPrefab = Sprite(prefabs, "Icon");
                panel.iconPrefab.transform.localScale = new Vector3(40f, 40f, 1f);
                flashPrefab = Child(prefabs, "Flash");
                panel.flashObject = flashPrefab;
            }

            public List<GameObject> Rows()
            {
                var rows = new List<GameObject>();
                foreach (Transform row in panel.listContent.transform)
                    rows.Add(row.gameObject);
                return rows;
            }

            public void Dispose()
            {
                ScreenHelper.instance = null;
                state.Dispose();
            }
        }

        static string Text(GameObject go) { return go.GetComponent<UILabelWidget>().text; }
        static GameObject Name(GameObject row) { return row.transform.Find("Name").gameObject; }

        public static void TestRowsIconsAndGreyedRows()
        {
            using (var f = new Fixture())
            {
                // mk0030 needs mk0001 and mk0002; mk0005 needs mk0001, mk0002 and mk0004.
                f.manager.party.SetSlotByName(0, "mk0002");
                f.panel.Build("mk0001");
                Check.True(f.panel.isOpen);
                Check.False(f.panel.soloMode);
                Check.Equal("FadeToBlack", string.Join(",", f.cover.heard.ToArray()), "the cover darkens behind the list");
                List<GameObject> rows = f.Rows();
                Check.Equal(2, rows.Count, "the sample row removed, one row per fusion");
                rows.Sort((a, b) => string.CompareOrdinal(b.name, a.name));
                Check.Equal("mk0030", rows[0].name);
                Check.Equal("mk0005", rows[1].name);
                Check.Equal("3", Text(rows[0].transform.Find(FusionListPanel.NumberLabelName).gameObject));
                Check.Equal("F", Text(Name(rows[0])), "the first label below the row");
                // Icons: the creature's own, then one per ingredient left, each one width further.
                var cases = new[] { new { row = 0, icons = 2 }, new { row = 1, icons = 3 } };
                foreach (var c in cases)
                {
                    var icons = new List<UISpriteWidget>();
                    foreach (Transform t in rows[c.row].transform.Find(FusionListPanel.IconHolderName))
                        if (t.name.StartsWith("Icon"))
                            icons.Add(t.GetComponent<UISpriteWidget>());
                    Check.Equal(c.icons, icons.Count, "row " + c.row);
                    Check.Equal("mk0001" + ScreenHelper.SmallIconSuffix, icons[0].spriteName);
                    for (int i = 0; i < icons.Count; ++i)
                        Check.Same(40f * i, icons[i].transform.localPosition.x, "row " + c.row + " icon " + i);
                }
                UIMessageOnEvent open = rows[0].GetComponent<UIMessageOnEvent>();
                Check.True(open.messageTarget == f.panel.gameObject);
                Check.Equal(FusionListPanel.RowMessage, open.messageName);
                UIMessageOnEvent inert = rows[1].GetComponent<UIMessageOnEvent>();
                Check.True(inert.messageTarget == null);
                Check.Equal("", inert.messageName);
                Check.True(rows[1].transform.Find("Plate").GetComponent<UISpriteWidget>().color == Color.gray);
                Check.True(Name(rows[1]).GetComponent<UILabelWidget>().color == Color.gray);
                Check.True(Name(rows[0]).GetComponent<UILabelWidget>().color != Color.gray);
                GameObject background = f.panel.listRoot.transform.Find(FusionListPanel.BackgroundChildName).gameObject;
                Check.True(background.transform.localScale == new Vector3(600f, 800f, 1f));
                Check.Equal(FusionListPanel.ListBackgroundSprite, background.GetComponent<UISpriteWidget>().spriteName);
                Check.True(f.panel.listInstance.GetComponent<UIScrollArea>().enabled);
                Check.Equal(11, f.panel.effectObject.GetComponent<FusionEffect>().frames.Count);
                Check.False(f.panel.effectObject.activeSelf);
                Check.False(f.panel.overlay.activeSelf || f.panel.flashObject.activeSelf || f.panel.dimmer.activeSelf);
                Check.True(f.panel.overlay.transform.parent == f.parent.transform);

                // A second build replaces the clones and appends eleven more frames.
                GameObject firstList = f.panel.listInstance;
                GameObject firstOverlay = f.panel.overlay;
                GameObject firstFlash = f.panel.flashObject;
                f.panel.Build("mk0001");
                UIKitFrames.Step(0.02);
                Check.True(firstList == null && firstOverlay == null, "the former clones are gone");
                Check.True(firstFlash != null && f.panel.flashObject != firstFlash, "the flash is cloned again from the former clone");
                Check.Equal(2, f.Rows().Count);
                Check.Equal(22, f.panel.effectObject.GetComponent<FusionEffect>().frames.Count);
                UIMessageOnEvent close = f.panel.closeButton.GetComponent<UIMessageOnEvent>();
                Check.Equal(FusionListPanel.CloseMessage, close.messageName);
                close.messageTarget.SendMessage(close.messageName);
                Check.False(f.panel.isOpen);
                Check.True(f.panel.closedByUser);
            }
        }

        public static void TestSoloRow()
        {
            using (var f = new Fixture())
            {
                f.panel.Build("mk0031");
                Check.True(f.panel.soloMode);
                List<GameObject> rows = f.Rows();
                Check.Equal(1, rows.Count);
                Check.Equal("mk0031", rows[0].name);
                Check.Equal("Found_in_area_2", Text(Name(rows[0])));
                Check.Equal("7", Text(rows[0].transform.Find(FusionListPanel.NumberLabelName).gameObject));
                Check.True(rows[0].GetComponent<UIMessageOnEvent>().messageTarget == f.panel.gameObject);
                GameObject background = f.panel.listRoot.transform.Find(FusionListPanel.BackgroundChildName).gameObject;
                Check.True(background.transform.localScale == new Vector3(600f, 500f, 1f));
                Check.Equal(FusionListPanel.SoloBackgroundSprite, background.GetComponent<UISpriteWidget>().spriteName);
                Check.False(f.panel.listInstance.GetComponent<UIScrollArea>().enabled, "no scroll");

                // The solo reveal: one card, no gauges, then the end.
                f.panel.OnRowChosen(rows[0]);
                Check.Equal(7, f.manager.carriedSelection);
                Check.True(f.manager.obtainedCreatures.Counts.ContainsKey("mk0031"));
                Check.Equal(1, f.panel.cards.Count);
                int frames = 0;
                while (f.panel.isOpen && frames < 1000)
                {
                    UIKitFrames.Step(0.05);
                    frames++;
                }
                Check.False(f.panel.isOpen);
                Check.False(f.panel.closedByUser);
                Check.Equal("FadeToBlack,ZoomInBlack", string.Join(",", f.cover.heard.ToArray()));
                Check.True(f.panel.effectObject.GetComponent<FusionEffect>().finished);
                // 0.5 + 1 + 1.5 + 0.5 + 2 s, a detail missing only waits.
                Check.True(frames >= 110 && frames <= 125, "about 5.5 s: " + frames);
            }
        }

        static void Swipe(FusionListPanel panel, float x0, float y0, float x1, float y1)
        {
            UIKitInput.Mouse(x0, y0);
            panel.OnSwipeStart();
            UIKitInput.Mouse(x1, y1);
            panel.OnSwipeEnd();
        }

        public static void TestSwipesFillTheGauges()
        {
            using (var f = new Fixture())
            {
                f.panel.detailPanel.SetActive(true);
                f.panel.ResetGauge(f.panel.leftGauge);
                f.panel.ResetGauge(f.panel.rightGauge);
                var cases = new[] {
                    new { x1 = 220f, y1 = 300f, left = false, right = false, what = "exactly 80 px left" },
                    new { x1 = 380f, y1 = 300f, left = false, right = false, what = "exactly 80 px right" },
                    new { x1 = 100f, y1 = 420f, left = false, right = false, what = "ending higher" },
                    new { x1 = 100f, y1 = 400f, left = false, right = false, what = "ending level" },
                    new { x1 = 100f, y1 = 300f, left = true, right = false, what = "left and lower" },
                    new { x1 = 50f, y1 = 200f, left = true, right = false, what = "left again fills nothing more" },
                };
                foreach (var c in cases)
                {
                    Swipe(f.panel, 300f, 400f, c.x1, c.y1);
                    Check.Equal(c.left, f.panel.leftSwipeDone, c.what);
                    Check.Equal(c.right, f.panel.rightSwipeDone, c.what);
                }
                UIKitFrames.Steps(20, 0.02);
                Check.Same(1f, f.panel.leftGauge.GetComponent<UISpriteWidget>().fillAmount, "filled in steps of 0.1");
                Check.Same(0f, f.panel.rightGauge.GetComponent<UISpriteWidget>().fillAmount);
                Check.False(f.panel.bothGaugesFull, "waits for a right swipe");
                Swipe(f.panel, 300f, 400f, 500f, 390f);
                Check.True(f.panel.rightSwipeDone);
                UIKitFrames.Steps(20, 0.02);
                Check.True(f.panel.bothGaugesFull);
            }
        }

        public static void TestEffectFinishedAtItsStart()
        {
            using (var f = new Fixture())
            {
                FusionEffect effect = f.panel.effectObject.GetComponent<FusionEffect>();
                UIKitFrames.Step(0.02);
                Check.True(f.panel.effectObject.transform.localScale == new Vector3(640f, 960f, 1f), "the layout's size");
                Check.Equal(11, effect.frameNames.Count);
                Check.Equal(effect.frameNames[0], effect.frameNames[10]);
                UITextureWidget widget = f.panel.effectObject.GetComponent<UITextureWidget>();
                widget.material.mainTexture = new Texture2D(2, 2);
                effect.finished = true;
                System.Collections.IEnumerator run = effect.PlaySequence();
                Check.False(run.MoveNext(), "ends at once");
                Check.Equal(0, effect.frames.Count, "no frame was needed");
                Check.True(widget.material.mainTexture == null, "the final texture (none in this test) in place at once");
                // Without frames the loop fails at its first step.
                effect.finished = false;
                Check.Throws<ArgumentOutOfRangeException>(() => effect.PlaySequence().MoveNext());
            }
        }
    }
}
