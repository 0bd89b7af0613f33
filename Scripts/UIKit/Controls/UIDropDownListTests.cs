using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Records the drop-down's default selection message with the list reporting it.
    public class TestSelectionListener : MonoBehaviour
    {
        public List<string> shared = new List<string>();

        void OnSelectionChange(string item)
        {
            shared.Add("message:" + item + "@" + (UIDropDownList.current != null ? UIDropDownList.current.name : "none"));
        }
    }

    public class UIDropDownListTests
    {
        const int Layer = 8;

        // An atlas of a 2-pixel-bordered "Back" sprite and a 1-pixel-bordered "Bar" sprite.
        static UISpriteAtlas MakeAtlas(UIControlScene scene)
        {
            UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
            var back = new UISpriteAtlas.Sprite();
            back.name = "Back";
            back.outerRect = new Rect(0, 0, 16, 16);
            back.innerRect = new Rect(2, 2, 12, 12);
            atlas.spriteList.Add(back);
            var bar = new UISpriteAtlas.Sprite();
            bar.name = "Bar";
            bar.outerRect = new Rect(16, 0, 16, 16);
            bar.innerRect = new Rect(17, 1, 14, 14);
            atlas.spriteList.Add(bar);
            return atlas;
        }

        // A 120 x 20 list button under a panel, with a selection label when asked.
        static UIDropDownList MakeList(UIControlScene scene, bool withLabel, List<string> order)
        {
            UIWidgetPanel panel = scene.scene.MakePanel("List Panel");
            panel.gameObject.layer = Layer;
            TestQuadWidget face = scene.scene.MakeWidget<TestQuadWidget>(panel, new Vector3(120f, 20f, 1f));
            face.name = "Choice";
            UITools.FitBoxCollider(face.gameObject);
            UIDropDownList list = face.gameObject.AddComponent<UIDropDownList>();
            list.atlas = MakeAtlas(scene);
            list.font = UITextFontTests.MakeFont(scene.scene, "Font");
            list.backgroundSpriteName = "Back";
            list.highlightSpriteName = "Bar";
            list.items.AddRange(new string[] { "red", "green", "blue" });
            if (withLabel)
            {
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(face.gameObject);
                label.textFont = list.font;
                list.selectionLabel = label;
            }
            list.notifyTarget = face.gameObject;
            TestSelectionListener listener = face.gameObject.AddComponent<TestSelectionListener>();
            listener.shared = order;
            list.onSelectionChanged = s => order.Add("callback:" + s + "@" + (UIDropDownList.current != null ? UIDropDownList.current.name : "none"));
            return list;
        }

        public static void TestReportsCallbackThenMessageAndRepeatsOnlyWithoutALabel()
        {
            using (var scene = new UIControlScene())
            {
                var order = new List<string>();
                UIDropDownList labelled = MakeList(scene, true, order);
                Check.Equal(UIChoiceConstants.DropDownSelectionMessage, labelled.notifyMessage, "default message");
                UIKitFrames.Step(0.02);
                Check.Equal("callback:red@Choice message:red@Choice", string.Join(" ", order.ToArray()), "Start selects the first item, callback first");
                Check.Equal("red", labelled.selectionLabel.text, "shown");
                Check.True(UIDropDownList.current == null, "current only during the report");
                order.Clear();
                labelled.selection = "red";
                labelled.selection = "blue";
                Check.Equal("callback:blue@Choice message:blue@Choice", string.Join(" ", order.ToArray()), "with a label only changes");

                var bare = new List<string>();
                UIDropDownList unlabelled = MakeList(scene, false, bare);
                UIKitFrames.Step(0.02);
                Check.Equal(0, bare.Count, "no label: Start reports nothing");
                unlabelled.selection = "green";
                unlabelled.selection = "green";
                Check.Equal(4, bare.Count, "without a label a repeated choice is reported again");
                Check.True(unlabelled.selection == null, "and the selection is cleared after the report");
            }
        }

        public static void TestOpeningBuildsRowsSpanningTheListAndPlacesIt()
        {
            using (var scene = new UIControlScene())
            {
                var order = new List<string>();
                UIDropDownList list = MakeList(scene, true, order);
                list.isAnimated = false;
                UIKitFrames.Step(0.02);
                Bounds b = UIMath.WidgetBoundsIn(list.transform.parent, list.transform);
                // placement, expected y of the list root: below, at the face's bottom; above, the
                // rows (3 × (10 + 4) + 4 and both insets of 2: y = -48) over its top, less the inset
                object[][] cases = {
                    new object[] { UIDropDownList.ListPlacement.Below, b.min.y },
                    new object[] { UIDropDownList.ListPlacement.Above, b.max.y + 48f - 2f },
                };
                foreach (object[] c in cases)
                {
                    list.openDirection = (UIDropDownList.ListPlacement)c[0];
                    list.gameObject.SendMessage("OnUiClick");
                    Check.True(list.isOpen, "open " + c[0]);
                    GameObject root = list.openList;
                    Check.Equal(UIChoiceConstants.DropDownListObjectName, root.name, "the list's name");
                    Check.Equal(Layer, root.layer, "on the object's layer");
                    Check.Same((float)c[1], root.transform.localPosition.y, "root y " + c[0]);
                    List<UILabelWidget> labels = list.openLabels;
                    Check.Equal(3, labels.Count, "one row an item");
                    Check.Equal("red", labels[0].text);
                    Check.Same(6f, labels[0].transform.localPosition.x, "inset + padding");
                    Check.Same(-18f, labels[1].transform.localPosition.y, "one line plus padding lower");
                    float lineHeight = 10f;
                    float width = b.size.x - 12f;
                    BoxCollider box = labels[2].collider as BoxCollider;
                    Check.Near(width / lineHeight, box.size.x, 1e-4, "the row spans the list's width");
                    Check.Near(14f / lineHeight, box.size.y, 1e-4, "one line and the padding high");
                    Check.Near(width * 0.5f / lineHeight, box.center.x, 1e-4, "centred on the row");
                    Check.True(list.highlighted == labels[0], "the selection highlighted");
                    list.gameObject.SendMessage("OnUiClick");
                    Check.False(list.isOpen, "a click while open closes it");
                }
            }
        }

        public static void TestAutoOpensTowardsTheMiddleOfTheScreen()
        {
            using (var scene = new UIControlScene())
            {
                UIKitInput.Reset();
                GameObject camGo = scene.Make("Event Camera");
                camGo.transform.position = new Vector3(0f, 0f, -10f);
                Camera cam = camGo.AddComponent<Camera>();
                cam.orthographic = true;
                cam.orthographicSize = Screen.height * 0.5f;
                cam.cullingMask = 1 << Layer;
                camGo.AddComponent<UICamera>();
                UIDropDownList list = MakeList(scene, true, new List<string>());
                list.isAnimated = false;
                UIKitFrames.Step(0.02);
                // object's y, opens above
                object[][] cases = { new object[] { -30f, true }, new object[] { 30f, false } };
                foreach (object[] c in cases)
                {
                    list.transform.parent.position = new Vector3(0f, (float)c[0], 0f);
                    list.gameObject.SendMessage("OnUiClick");
                    float rootY = list.openList.transform.localPosition.y;
                    Check.Equal((bool)c[1], rootY > 0f, "above at y " + c[0]);
                    list.gameObject.SendMessage("OnUiSelect", false);
                    UIKitFrames.Step(0.02);
                }
            }
        }

        public static void TestArrowsStopAtBothEndsAndEscapeCloses()
        {
            using (var scene = new UIControlScene())
            {
                var order = new List<string>();
                UIDropDownList list = MakeList(scene, true, order);
                list.isAnimated = false;
                UIKeyNavigation nav = list.gameObject.AddComponent<UIKeyNavigation>();
                UIKitFrames.Step(0.02);
                list.gameObject.SendMessage("OnUiKey", KeyCode.DownArrow);
                Check.Equal("red", list.selection, "closed, with key navigation on: the list leaves the keys to it");
                list.gameObject.SendMessage("OnUiClick");
                Check.False(nav.enabled, "key navigation off while open");
                order.Clear();
                // key, selection after it
                object[][] cases = {
                    new object[] { KeyCode.UpArrow, "red" }, new object[] { KeyCode.DownArrow, "green" },
                    new object[] { KeyCode.DownArrow, "blue" }, new object[] { KeyCode.DownArrow, "blue" },
                    new object[] { KeyCode.UpArrow, "green" },
                };
                foreach (object[] c in cases)
                {
                    list.gameObject.SendMessage("OnUiKey", (KeyCode)c[0]);
                    Check.Equal((string)c[1], list.selection, "after " + c[0]);
                }
                Check.Equal(6, order.Count, "three changes, each reported twice");
                list.gameObject.SendMessage("OnUiKey", KeyCode.Escape);
                Check.False(list.isOpen, "escape closes");
                Check.True(nav.enabled, "and gives the keys back to the navigation");
            }
        }

        public static void TestPressingARowChoosesItAndAnimatedClosingFadesThenDestroys()
        {
            using (var scene = new UIControlScene())
            {
                var order = new List<string>();
                UIDropDownList list = MakeList(scene, true, order);
                UIKitFrames.Step(0.02);
                list.gameObject.SendMessage("OnUiClick");
                Check.True(list.openLabels[1].alpha < 0.01f, "rows fade in from transparent");
                UIKitFrames.Steps(12, 0.02);
                Check.Near(1.0, list.openLabels[1].alpha, 1e-4, "faded in after 0.15 s");
                order.Clear();
                list.openLabels[2].gameObject.SendMessage("OnUiPress", true);
                Check.Equal("callback:blue@Choice message:blue@Choice", string.Join(" ", order.ToArray()), "pressing a row chooses it");
                Check.True(list.isOpen, "the list stays open");
                GameObject root = list.openList;
                list.gameObject.SendMessage("OnUiSelect", false);
                Check.False(list.isOpen, "closed at once");
                Check.True(root != null, "the list object lingers while it fades");
                Check.False(root.GetComponentsInChildren<Collider>()[0].enabled, "its rows take no more touches");
                UIKitFrames.Steps(12, 0.02);
                UIKitFrame.RunDelayedCalls();
                Check.True(root == null, "destroyed after the fade");
            }
        }

        public static void TestMissingPartsMakeAClickOnlyClose()
        {
            using (var scene = new UIControlScene())
            {
                UIDropDownList list = MakeList(scene, true, new List<string>());
                list.isAnimated = false;
                UIKitFrames.Step(0.02);
                list.atlas = null;
                list.gameObject.SendMessage("OnUiClick");
                Check.False(list.isOpen, "no atlas: nothing opens");
                UISpriteAtlas atlas = MakeAtlas(scene);
                list.atlas = atlas;
                list.highlightSpriteName = "Missing";
                list.gameObject.SendMessage("OnUiClick");
                Check.True(list.isOpen, "without a highlight sprite the list stops after its background");
                Check.Equal(0, list.openLabels.Count, "and holds no rows");
                list.gameObject.SendMessage("OnUiClick");
                Check.False(list.isOpen, "the next click closes it");
                list.items.Clear();
                list.gameObject.SendMessage("OnUiClick");
                Check.False(list.isOpen, "no items: nothing opens");
            }
        }
    }
}
