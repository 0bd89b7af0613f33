using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Counts the page handler calls it receives, with and without a value.
    public class PageProbe : MonoBehaviour
    {
        public int withoutValue;
        public List<string> values = new List<string>();

        public void OpenDefault() { ++withoutValue; }
        public void OpenList(string argument) { values.Add(argument); }
    }

    public static class SceneScriptTests
    {
        // A UI root with both layout roots (their content, frame and confirm button), the scene
        // switcher on layout A and the screen helper that builds the scene objects.
        sealed class GameUI : IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly GameObject uiRoot;
            public readonly GameObject[] roots = new GameObject[2];
            public readonly SceneSwitcher switcher;
            public readonly ScreenHelper helper;

            public GameUI()
            {
                // Components added from here on get their Start in the next frame.
                UIKitFrame.KeepDelayedCalls();
                uiRoot = scene.Make(GameNames.UIRoot);
                string[] names = { GameNames.LayoutRootA, GameNames.LayoutRootB };
                for (int i = 0; i < 2; ++i)
                {
                    roots[i] = Child(uiRoot, names[i]);
                    Child(roots[i], "Content");
                    GameObject confirm = Child(Child(Child(roots[i], "Frame"), SceneScript.ConfirmHolderName), SceneScript.ConfirmButtonName);
                    confirm.AddComponent<UIMessageOnEvent>();
                }
                switcher = scene.Make("Switcher").AddComponent<SceneSwitcher>();
                switcher.layoutIndex = 1;
                helper = scene.Make("Helper").AddComponent<ScreenHelper>();
                UIKitFrames.Steps(2, 0.02);
            }

            public static GameObject Child(GameObject parent, string name)
            {
                var go = new GameObject(name);
                go.transform.parent = parent.transform;
                return go;
            }

            public GameObject Panel(int root, string name)
            {
                return roots[root].transform.Find(name).gameObject;
            }

            public void Dispose()
            {
                SceneSwitcher.instance = null;
                ScreenHelper.instance = null;
                scene.Dispose();
            }
        }

        public static void TestSceneObjectsUnderTheUIRoot()
        {
            using (var ui = new GameUI())
            {
                Check.True(ui.helper.uiRoot == ui.uiRoot);
                var made = new List<string>();
                foreach (Transform child in ui.uiRoot.transform)
                    made.Add(child.name);
                var expected = new List<string> { GameNames.LayoutRootA, GameNames.LayoutRootB };
                foreach (string name in ScreenHelper.SceneNames)
                    expected.Add(name + GameNames.SceneSuffix);
                Check.Equal(string.Join(" ", expected.ToArray()), string.Join(" ", made.ToArray()));
                GameObject quest = ui.uiRoot.transform.Find("QuestScene").gameObject;
                QuestScene script = quest.GetComponent<QuestScene>();
                Check.True(script != null, "controller added by class name");
                Check.True(quest.GetComponent<FirstPlayScene>() == null);
                // Layout B was hidden by the switcher, and both roots are still found.
                Check.False(ui.roots[1].activeSelf);
                Check.True(script.layoutRootA == ui.roots[0]);
                Check.True(script.layoutRootB == ui.roots[1]);
                Check.True(script.contentPanel == ui.Panel(0, "Content"));
                Check.True(script.framePanel == ui.Panel(0, "Frame"));
            }
        }

        // The switch reaches the page handler on the next frame, without a value when the
        // argument is empty; the content is cleared on entry and the confirm button re-targeted.
        public static void TestSwitchReachesTheHandlerNextFrame()
        {
            using (var ui = new GameUI())
            {
                GameObject quest = ui.uiRoot.transform.Find("QuestScene").gameObject;
                PageProbe probe = quest.AddComponent<PageProbe>();
                GameObject old = GameUI.Child(ui.Panel(0, "Content"), "OldPage");
                ui.switcher.SwitchScene("quest", "OpenDefault", "");
                QuestScene script = quest.GetComponent<QuestScene>();
                Check.Equal(1, script.state);
                Check.Equal(0, probe.withoutValue, "not in the same frame");
                GameObject confirm = ui.Panel(0, "Frame").transform.Find(SceneScript.ConfirmHolderName + "/" + SceneScript.ConfirmButtonName).gameObject;
                Check.True(script.confirmButton == confirm);
                UIMessageOnEvent click = confirm.GetComponent<UIMessageOnEvent>();
                Check.True(click.messageTarget == confirm);
                Check.Equal(SceneScript.IdleConfirmMessage, click.messageName);
                UIKitFrames.Step(0.02);
                Check.Equal(1, probe.withoutValue);
                Check.Equal(0, script.state);
                Check.True(old == null, "content cleared");
                UIKitFrames.Step(0.02);
                Check.Equal(1, probe.withoutValue, "once");

                // Two enters in one frame: only the later message runs, with its value.
                ui.switcher.SwitchScene("quest", "OpenDefault", "");
                ui.switcher.SwitchMessage("OpenList", "3");
                UIKitFrames.Step(0.02);
                Check.Equal(1, probe.withoutValue);
                Check.Equal("3", string.Join(",", probe.values.ToArray()));
            }
        }

        public static void TestLayoutSwitching()
        {
            using (var ui = new GameUI())
            {
                HomeScene home = ui.uiRoot.transform.Find("HomeScene").GetComponent<HomeScene>();
                var cases = new[] {
                    new { which = 2, index = 0 },
                    new { which = 5, index = 0 },
                    new { which = 3, index = 1 },
                    new { which = 0, index = 1 },
                    new { which = 2, index = 0 },
                };
                foreach (var c in cases)
                {
                    home.SetLayout(c.which);
                    string what = "set " + c.which;
                    Check.Equal(c.index, ui.switcher.layoutIndex, what);
                    int shown = c.index == 1 ? 0 : 1;
                    Check.True(ui.roots[shown].activeSelf, what);
                    Check.False(ui.roots[1 - shown].activeSelf, what);
                    Check.True(home.contentPanel == ui.Panel(shown, "Content"), what);
                }
                home.ToggleLayout();
                Check.Equal(1, ui.switcher.layoutIndex);
                Check.True(home.framePanel == ui.Panel(0, "Frame"));
                home.ToggleLayout();
                Check.Equal(0, ui.switcher.layoutIndex);
                ui.switcher.layoutIndex = 7;
                home.ToggleLayout();
                Check.Equal(1, ui.switcher.layoutIndex);
                Check.True(ui.roots[0].activeSelf);
            }
        }
    

        // Forward and back wrap over the 74 names; another sender shows the name again; the
        // decision switches to the party scene with the shown name.
        public static void TestCreaturePicker()
        {
            using (var ui = new GameUI())
            {
                GameObject label = ui.scene.Make("Name");
                UILabelWidget text = label.AddComponent<UILabelWidget>();
                CreaturePicker picker = ui.scene.Make("Picker").AddComponent<CreaturePicker>();
                picker.nameLabel = label;
                UIKitFrames.Step(0.02);
                Check.Equal(CreaturePicker.NameCount, picker.creatureNames.Count);
                Check.Equal(GameNames.StarterId, picker.creatureNames[0]);
                GameObject next = ui.scene.Make(CreaturePicker.ForwardButtonName);
                GameObject back = ui.scene.Make(CreaturePicker.BackButtonName);
                GameObject other = ui.scene.Make("Other");
                picker.OnButton(back);
                Check.Equal(73, picker.index);
                Check.Equal("mk0074", text.text);
                picker.OnButton(next);
                Check.Equal(0, picker.index);
                Check.Equal("mk0001", text.text);
                picker.OnButton(next);
                picker.OnButton(other);
                Check.Equal(1, picker.index);
                Check.Equal("mk0002", text.text);

                LogProbe.Clear();
                picker.OnDecide(label);
                Check.Equal(1, LogProbe.Count(CreaturePicker.DecideLogPrefix + "mk0002"));
                Check.Equal("party", ui.switcher.currentScene);
                Check.Equal(CreaturePicker.DecideMessage, ui.switcher.currentMessage);
                Check.Equal("mk0002", ui.switcher.currentArgument);
                Check.Equal(1, ui.uiRoot.transform.Find("PartyScene").GetComponent<PartyScene>().state);
                Check.Throws<NullReferenceException>(() => picker.OnDecide(other));
            }
        }
    

        // A page that still exists is reused as it is; a missing prefab fails the handler.
        public static void TestPagesReusedOrFailing()
        {
            using (var ui = new GameUI())
            {
                QuestScene quest = ui.uiRoot.transform.Find("QuestScene").GetComponent<QuestScene>();
                GameObject page = GameUI.Child(quest.contentPanel, "AreaPage");
                page.SetActive(true);
                Check.True(quest.GetOrCreatePanel("AreaPage", "NoSuchPrefab", quest.contentPanel) == page);
                Check.True(quest.OpenPage("AreaPage", "NoSuchPrefab", false) == page);
                Check.False(quest.framePanel.activeSelf);
                quest.SetFrameVisible(true);
                Check.True(quest.framePanel.activeSelf);
                Check.Throws<Exception>(() => quest.GetOrCreatePanel("MissingPage", "NoSuchPrefab", quest.contentPanel));
                Check.True(GameObject.Find("MissingPage") == null);
            }
        }
    }
}
