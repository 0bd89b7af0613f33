using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Stands for a scene object and for the overlay: counts the messages the panel's leaving
    // sequences send.
    public class ResultSwitchProbe : MonoBehaviour
    {
        public int enters;
        public int closes;
        public void Enter() { enters++; }
        public void FadeToBlack() { closes++; }
    }

    public static class ResultPanelTests
    {
        const string Levels = "level,experience\n1,100\n2,300\n3,700\n4,1500\n5,3000\n6,5000\n7,8000\n";
        const string Titles = "level,title\n1,T1\n2,T2\n3,T3\n4,T4\n5,T5\n6,T6\n7,T7\n8,T8\n";
        const string Drops = "stage,id1,chance1,id2,chance2,id3,chance3\n0,mk0001,100,mk0002,100,mk0003,0\n1,mk0001,0,mk0002,0,mk0003,0\n";

        // The panel under a holder under a root (the level-up windows go under the root), its
        // labels, gauge and buttons; the game manager, a sound manager and the screen helper.
        sealed class Fixture : IDisposable
        {
            public readonly GameStateTests state = new GameStateTests();
            public readonly GameController manager;
            public readonly ResultPanel panel;
            public readonly GameObject root;
            public readonly List<string> experienceTexts = new List<string>();
            public int windows;
            public readonly List<string> windowTexts = new List<string>();
            // The frames run, and the first in which each "none" line of the rows showed (-1: none).
            public int frames, firstNoDrop = -1, firstNoDeparture = -1;

            GameObject Child(GameObject parent, string name)
            {
                GameObject go = new GameObject(name);
                go.transform.parent = parent.transform;
                return go;
            }

            GameObject Label(GameObject parent, string name)
            {
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(parent);
                label.gameObject.name = name;
                return label.gameObject;
            }

            GameObject Button(GameObject parent, string name)
            {
                GameObject go = Child(parent, name);
                go.AddComponent<UIMessageOnEvent>();
                return go;
            }

            public Fixture()
            {
                UIKitFrame.KeepDelayedCalls();
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.LevelTable, Levels, true);
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.LevelTitleTable, Titles, true);
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.DropTable, Drops, true);
                ScreenMetrics.Compute(4, 640, 960, 326f);
                manager = state.StartManager();
                // Started by hand already: the frames must not start it again.
                manager.enabled = false;
                GameController.instance = manager;
                state.Make("Sound").AddComponent<SoundManager>();
                ScreenHelper helper = state.Make("Helper").AddComponent<ScreenHelper>();
                helper.enabled = false;
                ScreenHelper.instance = helper;
                root = state.Make("UI");
                root.AddComponent<UIWidgetPanel>();
                helper.smallIconFramePrefab = UITools.CreateWidget<UISpriteWidget>(state.Make("FramePrefab")).gameObject;
                GameObject holder = Child(root, "Holder");
                GameObject go = Child(holder, "Result");
                panel = go.AddComponent<ResultPanel>();
                panel.debugLabel = Label(go, "Debug");
                panel.gauge = UITools.CreateWidget<UISpriteWidget>(go).gameObject;
                panel.gauge.transform.localScale = new Vector3(400f, 20f, 1f);
                panel.experienceLabel = Label(go, "Experience");
                panel.titleLabel = Label(go, "Title");
                panel.toNextLabel = Label(go, "ToNext");
                panel.dropIconParent = Child(go, "Drops");
                panel.noDropObject = Child(go, "NoDrop");
                panel.departureIconParent = Child(go, "Departures");
                panel.noDepartureObject = Child(go, "NoDeparture");
                panel.defeatDepartureIconParent = Child(go, "DefeatDepartures");
                panel.noDefeatDepartureObject = Child(go, "NoDefeatDeparture");
                GameObject icon = UITools.CreateWidget<UISpriteWidget>(state.Make("IconPrefab")).gameObject;
                icon.transform.localScale = new Vector3(64f, 64f, 1f);
                panel.iconPrefab = icon;
                GameObject window = state.Make("LevelUp");
                GameObject inner = Child(window, "Window");
                LevelUpPopup popup = inner.AddComponent<LevelUpPopup>();
                popup.levelLabelA = Label(inner, "A");
                popup.levelLabelB = Label(inner, "B");
                popup.okButton = Button(inner, "OK");
                panel.levelUpPrefab = window;
                panel.victoryPanelA = Child(go, "VictoryA");
                panel.victoryPanelB = Child(go, "VictoryB");
                panel.nextButton = Button(go, "Next");
                panel.defeatPanel = Child(go, "Defeat");
                panel.defeatBackButton = Button(go, "DefeatBack");
                panel.defeatRetryButton = Button(go, "DefeatRetry");
                panel.headerSprite = UITools.CreateWidget<UISpriteWidget>(go).gameObject;
            }

            string Text(GameObject label) { return label.GetComponent<UILabelWidget>().text; }

            // Frames until the panel has finished, clicking OK in every level-up window.
            public int RunToFinish(int limit = 2000)
            {
                int frames = 0;
                experienceTexts.Add(Text(panel.experienceLabel));
                while (panel.state != (int)ResultPanelState.Finished && frames < limit)
                {
                    UIKitFrames.Step(0.02);
                    frames++;
                    this.frames = frames;
                    if (firstNoDrop < 0 && panel.noDropObject.activeSelf)
                        firstNoDrop = frames;
                    if (firstNoDeparture < 0 && panel.noDepartureObject.activeSelf)
                        firstNoDeparture = frames;
                    string shown = Text(panel.experienceLabel);
                    if (experienceTexts.Count == 0 || experienceTexts[experienceTexts.Count - 1] != shown)
                        experienceTexts.Add(shown);
                    if (panel.popupOpen)
                    {
                        LevelUpPopup popup = null;
                        foreach (LevelUpPopup p in root.GetComponentsInChildren<LevelUpPopup>())
                            popup = p;
                        Check.True(popup != null, "the window is under the panel's grandparent");
                        windows++;
                        windowTexts.Add(Text(popup.levelLabelA) + "|" + Text(popup.levelLabelB));
                        popup.okButton.GetComponent<UIMessageOnEvent>().messageTarget.SendMessage(LevelUpPopup.OkMessage);
                    }
                }
                return frames;
            }

            public string ToNext { get { return Text(panel.toNextLabel); } }
            public string Title { get { return Text(panel.titleLabel); } }

            public void Dispose()
            {
                ScreenHelper.instance = null;
                state.Dispose();
            }
        }

        public static void TestGainCountsInSteps()
        {
            var cases = new[] {
                new { gain = 100, passes = 50, first = "2" },
                new { gain = 30, passes = 30, first = "1" },
                new { gain = 0, passes = 1, first = "0" },
            };
            foreach (var c in cases)
            {
                using (var f = new Fixture())
                {
                    f.manager.level = 2;
                    f.manager.experience = 100;
                    f.panel.ShowVictory(c.gain, "0");
                    f.panel.ShowVictory(999, "0");
                    Check.Equal(c.gain, f.panel.experienceGained, "shown once");
                    f.RunToFinish();
                    // The label's texts after the start ("100"), one per pass of the gain count.
                    List<string> gain = f.experienceTexts.GetRange(0, c.passes);
                    Check.Equal(c.first, gain[0], "gain " + c.gain);
                    Check.Equal(c.gain.ToString(), gain[c.passes - 1], "gain " + c.gain);
                    Check.Equal(c.passes, f.experienceTexts.Count, "one text per pass: " + string.Join(",", f.experienceTexts.ToArray()));
                    Check.Equal(100 + c.gain, f.manager.experience);
                    Check.Equal(2, f.manager.level);
                    Check.Equal(0, f.windows);
                    Check.True(f.panel.nextButton.activeSelf, "next shown at the end");
                    Check.Equal(ResultPanel.BackMessage, f.panel.nextButton.GetComponent<UIMessageOnEvent>().messageName);
                }
            }
        }

        public static void TestTwoLevelsOpenTwoWindows()
        {
            using (var f = new Fixture())
            {
                f.manager.experience = 90;
                f.panel.ShowVictory(250, "0");
                Check.Equal(ResultPanel.TitlePrefix + "T1", f.Title);
                f.RunToFinish();
                Check.Equal(2, f.windows);
                // Each window its own step, and the reserve slot it opens: one a level.
                Check.Equal("Level 1 -> 2|Reserve slots 1 -> 2", f.windowTexts[0], "the step, then what it gives");
                Check.Equal("Level 2 -> 3|Reserve slots 2 -> 3", f.windowTexts[1]);
                Check.Equal(3, f.manager.level);
                Check.Equal(340, f.manager.experience);
                Check.Equal(ResultPanel.TitlePrefix + "T3", f.Title);
                Check.Equal("360", f.ToNext);
                Check.True(f.panel.leveledUp);
                Check.Equal(0, f.root.GetComponentsInChildren<LevelUpPopup>().Length, "both windows closed");
                Check.True(f.panel.levelUpPrefab.GetComponentInChildren<LevelUpPopup>() != null, "the template stays");
                Check.True(SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent));
            }
        }

        // The rows' "none" lines show only once their draw has come up empty: never while the
        // count runs, never beside a drop. Stage 0 drops two creatures, stage 1 none; the empty
        // reserve loses none.
        public static void TestTheNoneLinesWaitForTheirDraws()
        {
            var cases = new[] { new { stage = "0", drops = "mk0001,mk0002", none = false }, new { stage = "1", drops = "", none = true } };
            foreach (var c in cases)
                using (var f = new Fixture())
                {
                    f.manager.level = 2;
                    f.manager.experience = 100;
                    f.panel.ShowVictory(100, c.stage);
                    Check.False(f.panel.noDropObject.activeSelf || f.panel.noDepartureObject.activeSelf, "nothing said at the start");
                    f.RunToFinish();
                    string what = "stage " + c.stage;
                    Check.Equal(c.drops, string.Join(",", f.panel.drops.ToArray()), what);
                    Check.Equal(c.none, f.panel.noDropObject.activeSelf, what);
                    Check.Equal(c.none ? f.frames : -1, f.firstNoDrop, what + ": the no-drop line only once the drops are rolled");
                    Check.Equal(f.frames, f.firstNoDeparture, what + ": the no-departure line only once the draw is done");
                    Check.True(f.frames > 20, what + ": a count of several frames before: " + f.frames);
                }
        }

        public static void TestTheHighestLevelMidCount()
        {
            using (var f = new Fixture())
            {
                f.manager.level = 7;
                f.manager.experience = 7990;
                f.panel.ShowVictory(100, "0");
                f.RunToFinish();
                Check.Equal(1, f.windows);
                Check.Equal(8, f.manager.level);
                Check.Equal(ResultPanel.MaximumText, f.ToNext);
                Check.Equal(8090, f.manager.experience, "the rest of the gain is kept");
            }
            using (var f = new Fixture())
            {
                f.manager.level = 8;
                f.manager.experience = 9000;
                f.panel.ShowVictory(10, "0");
                f.RunToFinish();
                Check.Equal(ResultPanel.MaximumText, f.ToNext);
                Check.Equal(9010, f.manager.experience);
                Check.Equal(0, f.windows);
            }
        }

        public static void TestDropsSkipAFourthCopy()
        {
            using (var f = new Fixture())
            {
                f.manager.level = 2;
                for (int i = 0; i < 3; ++i)
                    f.manager.ownedCreatures.Add("mk0001");
                f.panel.ShowVictory(0, "0");
                f.RunToFinish();
                Check.Equal("mk0001,mk0002", string.Join(",", f.panel.drops.ToArray()));
                Check.Equal(3, f.manager.ownedCreatures.Counts["mk0001"]);
                Check.Equal(1, f.manager.ownedCreatures.Counts["mk0002"]);
                Check.True(f.manager.obtainedCreatures.Counts.ContainsKey("mk0002"));
                Check.False(f.manager.obtainedCreatures.Counts.ContainsKey("mk0001"), "a skipped drop is not recorded");
                Check.False(f.panel.noDropObject.activeSelf);
                // The frame of each icon sits beside it under the same parent.
                Transform drops = f.panel.dropIconParent.transform;
                Check.Equal(2, drops.childCount, "one icon and its frame");
                Check.Equal("mk0002" + ScreenHelper.SmallIconSuffix, drops.GetChild(0).GetComponent<UISpriteWidget>().spriteName);
                Check.Same(0f, drops.GetChild(0).localPosition.x, "takes the first place");
            }
        }

        public static void TestSkipFinishesTheCountAtOnce()
        {
            using (var f = new Fixture())
            {
                f.manager.level = 2;
                f.manager.experience = 100;
                f.panel.ShowVictory(100, "0");
                UIKitFrames.Steps(5, 0.02);
                f.panel.OnSkipRequested();
                Check.Equal(0, f.panel.speed);
                int frames = f.RunToFinish();
                Check.True(frames <= 4, "the rest within a frame or two, then the drops one a frame: " + frames);
                Check.Equal(200, f.manager.experience);
            }
            using (var f = new Fixture())
            {
                f.panel.OnSkipRequested();
                Check.Equal(1, f.panel.speed, "no skip before the count");
            }
        }

        public static void TestTwoRetriesRetryTwiceAndTwoBacksLeaveOnce()
        {
            var cases = new[] {
                new { retry = true, cleared = false, scene = ResultPanel.BattleScene, message = ResultPanel.OpenMessage, argument = "12", enters = 2 },
                new { retry = false, cleared = true, scene = ResultPanel.QuestScene, message = ResultPanel.OpenMessage, argument = "", enters = 1 },
                new { retry = false, cleared = false, scene = ResultPanel.QuestScene, message = ResultPanel.StageReturnMessage, argument = "12", enters = 1 },
            };
            foreach (var c in cases)
            {
                using (var f = new Fixture())
                {
                    SceneSwitcher.instance = null;
                    SceneSwitcher switcher = f.state.Make("Switcher").AddComponent<SceneSwitcher>();
                    switcher.switchMode = 1;
                    ResultSwitchProbe battle = f.state.Make("BattleScene").AddComponent<ResultSwitchProbe>();
                    ResultSwitchProbe quest = f.state.Make("QuestScene").AddComponent<ResultSwitchProbe>();
                    ResultSwitchProbe overlay = f.state.Make("Overlay").AddComponent<ResultSwitchProbe>();
                    ScreenHelper.instance.overlay = overlay.gameObject;
                    f.manager.sceneArgument = "12";
                    f.manager.PushPageIndex(3);
                    f.panel.cleared = c.cleared;
                    string what = (c.retry ? "retry" : "back") + (c.cleared ? " after a victory" : "");
                    for (int i = 0; i < 2; ++i)
                    {
                        if (c.retry)
                            f.panel.OnRetryClicked();
                        else
                            f.panel.OnBackClicked();
                    }
                    UIKitFrames.Steps(30, 0.05);
                    ResultSwitchProbe target = c.scene == ResultPanel.BattleScene ? battle : quest;
                    Check.Equal(c.enters, target.enters, what);
                    Check.Equal(c.enters, overlay.closes, what + ": the screen closed before each switch");
                    Check.Equal(c.scene, switcher.currentScene, what);
                    Check.Equal(c.message, switcher.currentMessage, what);
                    Check.Equal(c.argument, switcher.currentArgument, what);
                    if (!c.retry)
                        Check.Equal(c.cleared, f.manager.isReturning, what);
                    SceneSwitcher.instance = null;
                }
            }
        }

        public static void TestBackLeavesOnceAndDefeatRoutesItsButtons()
        {
            using (var f = new Fixture())
            {
                f.panel.OnBackClicked();
                Check.True(f.panel.leaving);
                f.panel.OnBackClicked();
                Check.True(f.panel.leaving);
                f.panel.ShowDefeat();
                Check.True(f.panel.defeatPanel.activeSelf);
                Check.False(f.panel.debugLabel.activeSelf);
                UIMessageOnEvent retry = f.panel.defeatRetryButton.GetComponent<UIMessageOnEvent>();
                Check.Equal(ResultPanel.RetryMessage, retry.messageName);
                Check.True(retry.messageTarget == f.panel.gameObject);
                UIKitFrames.Steps(2, 0.02);
                Check.True(f.panel.defeatBackButton.activeSelf && f.panel.defeatRetryButton.activeSelf, "shown after the draw");
                Check.True(f.panel.noDefeatDepartureObject.activeSelf, "no reserve, no departure: said after the draw");
                GameObject target = f.state.Make("Battle");
                f.panel.RouteDefeatButton(target);
                UIMessageOnEvent back = f.panel.defeatBackButton.GetComponent<UIMessageOnEvent>();
                Check.True(back.messageTarget == target);
                Check.Equal(ResultPanel.DefeatBackMessage, back.messageName);
            }
        }
    }
}
