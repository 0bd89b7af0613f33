using System;
using System.Collections.Generic;
using KestoEngine;
using Object = KestoEngine.Object;

namespace KestoEngineTests
{
    // The stage entry and briefing screens, and the quest scene's handlers that open them.
    public static class StageScreensTests
    {
        static GameObject Widget<T>(GameObject parent, string name) where T : UIWidget
        {
            GameObject go = UITools.CreateWidget<T>(parent).gameObject;
            go.name = name;
            return go;
        }

        static UISpriteWidget SpriteOf(GameObject go)
        {
            return go.GetComponent<UISpriteWidget>();
        }

        // The page's panel holds the pictures; the go and back entries are found by name.
        static StageEntryScreen MakeEntry(RoadWorld world, bool withEffect)
        {
            // Under a holder of its own: the effect goes beside the page.
            GameObject page = RoadWorld.Child(world.Make("Pages"), QuestScene.StageEntryPage);
            StageEntryScreen screen = page.AddComponent<StageEntryScreen>();
            GameObject panel = RoadWorld.Child(page, "Panel");
            GameObject pictures = RoadWorld.Child(panel, "Pictures");
            screen.creaturePicture = world.Sprite(pictures, "btn").gameObject;
            screen.creaturePicture.AddComponent<UIMessageOnEvent>();
            screen.creaturePicture2 = world.Sprite(pictures, "btn").gameObject;
            screen.areaLabel = Widget<UILabelWidget>(panel, "AreaName");
            screen.areaIcon = Widget<UISpriteWidget>(panel, "AreaIcon");
            world.Entry(panel, RoadNames.GoEntry);
            world.Entry(panel, RoadNames.BackEntry);
            GameObject effect = world.Make("UnlockEffect");
            GameObject marker = Widget<UISpriteWidget>(effect, RoadNames.BlinkObject);
            marker.GetComponent<UISpriteWidget>().atlas = world.atlas;
            UIColorTween tween = marker.AddComponent<UIColorTween>();
            tween.startValue = Color.white;
            tween.endValue = new Color(1f, 1f, 1f, 0.3f);
            tween.durationSeconds = 0.2f;
            tween.enabled = false;
            effect.SetActive(false);
            screen.unlockEffect = effect;
            screen.showUnlockEffect = withEffect;
            screen.confirmButton = world.Confirm;
            world.Make("CreatureAtlas1").AddComponent<UISpriteAtlas>();
            return screen;
        }

        public static void TestTheEntryGoesToTheBriefingHalfASecondAfterTheClick()
        {
            using (var world = new RoadWorld())
            {
                StageEntryScreen screen = MakeEntry(world, false);
                screen.Open("3");
                Check.Equal(StageEntryState.Choosing, screen.state);
                Check.Equal("Area 2", screen.areaLabel.GetComponent<UILabelWidget>().text);
                Check.Equal("area2", SpriteOf(screen.areaIcon).spriteName);
                // The last creature of the stage's chain, in both holders.
                Check.Equal("mk0002" + ScreenHelper.PictureSuffix, SpriteOf(screen.creaturePicture).spriteName);
                Check.Equal("mk0002" + ScreenHelper.PictureSuffix, SpriteOf(screen.creaturePicture2).spriteName);
                Check.Equal(2, MenuDial.itemCount);
                Check.Equal("OnGoClicked", world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                RoadWorld.Click(screen.goEntry);
                RoadWorld.Click(screen.creaturePicture);
                Check.Equal(1, world.EffectsPlaying());
                RoadWorld.Wait(0.45);
                Check.Equal("//", world.Switched());
                RoadWorld.Wait(0.1);
                Check.Equal("Quest/OpenStageReturn/3", world.Switched());
                Check.Equal("m5", world.MusicPlaying());
                Check.False(screen.creaturePicture.transform.parent.parent.gameObject.activeSelf, "panel hidden");
            }
        }

        public static void TestThePictureActsLikeGoAndBackIgnoresAConfirmPress()
        {
            using (var world = new RoadWorld())
            {
                StageEntryScreen screen = MakeEntry(world, false);
                screen.Open("3");
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                RoadWorld.Click(screen.creaturePicture);
                Check.Equal(0, MenuDial.cursorIndex, "onto the go entry");
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenStageReturn/3", world.Switched());
            }
            using (var world = new RoadWorld())
            {
                StageEntryScreen screen = MakeEntry(world, false);
                screen.Open("3");
                RoadWorld.Click(screen.cursorEntries[1]);
                UIMessageOnEvent confirm = world.Confirm.GetComponent<UIMessageOnEvent>();
                Check.True(confirm.messageTarget == world.Confirm);
                Check.Equal(SceneScript.IdleConfirmMessage, confirm.messageName);
                RoadWorld.Click(world.Confirm);
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenList/2", world.Switched());
                Check.True(world.manager.isReturning);
                Check.Equal(1, world.EffectsPlaying());
            }
        }

        // With the effect: the marker restarts red, then yellow, then red ... each time it has
        // faded to half, and the briefing comes once, 3 s into the blinking.
        public static void TestTheUnlockEffectBlinksThenSwitchesOnce()
        {
            using (var world = new RoadWorld())
            {
                StageEntryScreen screen = MakeEntry(world, true);
                screen.Open("3");
                RoadWorld.Click(screen.goEntry);
                RoadWorld.Wait(0.55);
                Check.Equal(StageEntryState.Blinking, screen.state);
                Check.Equal("//", world.Switched());
                GameObject effect = screen.unlockEffect;
                Check.True(effect.activeSelf && effect.transform.parent == screen.transform.parent, "the effect's instance");
                Check.Near(-2.0, effect.transform.localPosition.z, 1e-4);
                Check.True(screen.blinkObject != null && screen.blinkObject.transform.parent == effect.transform);
                UIColorTween tween = screen.blinkObject.GetComponent<UIColorTween>();
                tween.enabled = true;
                var colours = new List<string>();
                string last = "white";
                float started = Time.time;
                while (screen.state == StageEntryState.Blinking && Time.time - started < 5f)
                {
                    RoadWorld.Wait(RoadWorld.Frame);
                    string now = tween.startValue.g == 1f && tween.startValue.b == 1f ? "white" : tween.startValue.g == 1f ? "yellow" : "red";
                    if (now != last)
                        colours.Add(now);
                    last = now;
                }
                Check.Near(3.0, Time.time - started, 0.1, "3 s of blinking");
                Check.True(colours.Count >= 4, "several restarts: " + string.Join(" ", colours.ToArray()));
                for (int i = 0; i < colours.Count; ++i)
                    Check.Equal(i % 2 == 0 ? "red" : "yellow", colours[i], "restart " + i);
                Check.Equal(StageEntryState.Done, screen.state);
                Check.Equal("Quest/OpenStageReturn/3", world.Switched());
                Check.Equal("", world.switcher.previousScene, "one switch");
                RoadWorld.Wait(0.5);
                Check.Equal("", world.switcher.previousScene, "still one");
            }
        }

        sealed class Briefing
        {
            public readonly StageBriefingScreen screen;
            public readonly GameObject panel;
            public readonly GameObject info;
            public readonly GameObject[] members = new GameObject[3];
            public readonly GameObject[] reserves = new GameObject[8];

            public Briefing(RoadWorld world)
            {
                GameObject page = world.Make(QuestScene.BriefingPage);
                screen = page.AddComponent<StageBriefingScreen>();
                panel = RoadWorld.Child(page, "Panel");
                info = RoadWorld.Child(panel, "Info");
                screen.areaLabel = Widget<UILabelWidget>(info, "AreaName");
                screen.areaIcon = Widget<UISpriteWidget>(panel, "AreaIcon");
                GameObject stars = RoadWorld.Child(info, RoadNames.StarHolder);
                for (int i = 0; i < 4; ++i)
                    world.Sprite(stars, "star_empty");
                GameObject marks = RoadWorld.Child(info, RoadNames.MarkHolder);
                for (int i = 0; i < 5; ++i)
                    world.Sprite(marks, "mark_empty");
                GameObject group = RoadWorld.Child(info, RoadNames.MarksGroup);
                foreach (string mark in RoadNames.ClearMarks)
                    RoadWorld.Child(group, mark);
                screen.previewPrefab = world.Make("Preview");
                screen.previewHolder = RoadWorld.Child(panel, "PreviewHolder");
                for (int i = 0; i < 3; ++i)
                    members[i] = Widget<UISpriteWidget>(panel, RoadNames.MemberSlotPrefix + i);
                for (int i = 0; i < 8; ++i)
                {
                    reserves[i] = Widget<UISpriteWidget>(panel, RoadNames.ReserveSlotPrefix + i);
                    SpriteOf(reserves[i]).spriteName = "reserve_locked";
                }
                world.Entry(panel, RoadNames.StartEntry);
                world.Entry(panel, RoadNames.PartyEntry);
                world.Entry(panel, RoadNames.BackEntry);
                screen.confirmButton = world.Confirm;
                GameObject frame = world.Make("Frame");
                frame.AddComponent<UISpriteWidget>();
                frame.SetActive(false);
                world.helper.iconFramePrefab = frame;
                world.helper.smallIconFramePrefab = frame;
            }

            public string Sprites(GameObject[] slots)
            {
                var names = new List<string>();
                foreach (GameObject slot in slots)
                    names.Add(SpriteOf(slot).spriteName);
                return string.Join(" ", names.ToArray());
            }

            public string Holder(string name)
            {
                var names = new List<string>();
                foreach (Transform child in info.transform.Find(name))
                    names.Add(child.GetComponent<UISpriteWidget>().spriteName);
                return string.Join(" ", names.ToArray());
            }

            public bool Shown(int mark)
            {
                return info.transform.Find(RoadNames.MarksGroup + "/" + RoadNames.ClearMarks[mark]).gameObject.activeSelf;
            }
        }

        // Level 3: reserves 0-2 show their creature or the empty sprite, 3-7 keep the prefab's
        // look though the party holds a reserve there; an empty member slot has its own sprite.
        public static void TestTheBriefingShowsTheStageAndTheParty()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.level = 3;
                world.manager.stageProgress = 10;
                world.manager.party.SetSlotByName(0, "mk0001");
                world.manager.party.SetSlotByName(2, "mk0003");
                world.manager.party.SetSlotByName(3, "mk0004");
                world.manager.party.SetSlotByName(5, "mk0005");
                world.manager.party.SetSlotByName(6, "mk0002");
                var briefing = new Briefing(world);
                briefing.screen.Open("9");
                Check.Equal(StageBriefingState.Ready, briefing.screen.state);
                Check.Equal("Area 4", briefing.screen.areaLabel.GetComponent<UILabelWidget>().text);
                Check.Equal("area4", SpriteOf(briefing.screen.areaIcon).spriteName);
                Check.Equal("star_full star_full star_empty star_empty", briefing.Holder(RoadNames.StarHolder), "2 stars of 4");
                Check.Equal("mark_full mark_empty mark_empty mark_empty mark_empty", briefing.Holder(RoadNames.MarkHolder));
                Check.True(!briefing.Shown(0) && !briefing.Shown(1) && !briefing.Shown(2));
                Check.Equal(1, briefing.screen.previewHolder.transform.childCount, "the preview");
                Check.Equal("mk0001_ico slot_empty_1 mk0003_ico", briefing.Sprites(briefing.members));
                Check.Equal("mk0004_sic reserve_empty mk0005_sic reserve_locked reserve_locked reserve_locked reserve_locked reserve_locked",
                    briefing.Sprites(briefing.reserves));
                Check.Equal(0, MenuDial.cursorIndex);
                Check.Equal(3, MenuDial.itemCount);
                Check.Equal(StageBriefingScreen.MessageA, world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal("OnStartClicked", StageBriefingScreen.MessageA, "start is under the cursor first");
                Check.Equal("open", string.Join(" ", world.overlay.heard.ToArray()));
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                var briefing = new Briefing(world);
                briefing.screen.Open("6");
                Check.Equal("mark_full mark_full mark_full mark_empty mark_empty", briefing.Holder(RoadNames.MarkHolder), "row name 3");
                Check.Equal("slot_empty_0 slot_empty_1 slot_empty_2", briefing.Sprites(briefing.members));
            }
            // An unplayed stage shows none of its ticks, and its area none of its stars.
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 5;
                var briefing = new Briefing(world);
                briefing.screen.Open("5");
                Check.True(!briefing.Shown(0) && !briefing.Shown(1) && !briefing.Shown(2), "no tick before it is played");
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                world.manager.stageProgress = 9;
                var briefing = new Briefing(world);
                briefing.screen.Open("9");
                Check.Equal("star_empty star_empty star_empty star_empty", briefing.Holder(RoadNames.StarHolder), "area 4's two stars not yet earned");
            }
        }

        public static void TestStartClosesTheOverlayThenEntersTheBattle()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                var briefing = new Briefing(world);
                world.manager.stageProgress = 6;
                briefing.screen.Open("5");
                Check.True(briefing.Shown(0) && !briefing.Shown(1) && briefing.Shown(2), "a cleared stage's ticks");
                world.overlay.heard.Clear();
                RoadWorld.Click(world.Confirm);
                RoadWorld.Click(briefing.screen.cursorEntries[2]);
                Check.Equal(1, world.EffectsPlaying());
                RoadWorld.Wait(0.55);
                Check.Equal("close", string.Join(" ", world.overlay.heard.ToArray()));
                Check.Equal("//", world.Switched());
                RoadWorld.Wait(0.45);
                Check.Equal("Battle/OpenDefault/5", world.Switched());
            }
        }

        public static void TestPartyAndBack()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                var briefing = new Briefing(world);
                briefing.screen.Open("5");
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(StageBriefingScreen.MessageB, world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                MenuDial.cursorIndex = 2;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                RoadWorld.Click(briefing.screen.cursorEntries[1]);
                Check.Equal(1, MenuDial.cursorIndex);
                RoadWorld.Wait(0.55);
                Check.Equal("Party/OpenDefault/", world.Switched());
                Check.False(briefing.panel.activeSelf);
            }
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                var briefing = new Briefing(world);
                briefing.screen.Open("5");
                RoadWorld.Click(briefing.screen.cursorEntries[2]);
                RoadWorld.Wait(0.55);
                Check.Equal("Quest/OpenList/3", world.Switched());
                Check.True(world.manager.isReturning);
                Check.False(briefing.panel.activeSelf);
            }
        }

        // Bad input ends Open with the engine's failure and keeps what was built: a stage key
        // without a record, a missing reserve slot (the members are already shown).
        public static void TestBadInputEndsOpenKeepingWhatWasBuilt()
        {
            using (var world = new RoadWorld())
            {
                RoadWorld.Wait(RoadWorld.Frame);
                StageEntryScreen entry = MakeEntry(world, false);
                Check.Throws<NullReferenceException>(() => entry.Open("99"), "no stage 99");
                Check.Equal(StageEntryState.Opening, entry.state);
                Check.Equal("99", entry.stageKey);

                world.manager.party.SetSlotByName(0, "mk0001");
                var briefing = new Briefing(world);
                Object.DestroyImmediate(briefing.reserves[0]);
                Check.Throws<NullReferenceException>(() => briefing.screen.Open("5"), "no reserve slot 0 (level 1)");
                Check.Equal(StageBriefingState.Opening, briefing.screen.state);
                Check.Equal("Area 3", briefing.screen.areaLabel.GetComponent<UILabelWidget>().text);
                Check.Equal("mk0001_ico", SpriteOf(briefing.members[0]).spriteName, "the members stay shown");
                Check.Equal(0, briefing.screen.cursorEntries.Count, "no entries wired");
            }
        }

        // The quest scene's handlers, through the switcher: music first, the argument kept, the
        // page's screen opened with the frame's confirm button.
        public static void TestTheQuestSceneHandlers()
        {
            using (var world = new RoadWorld(1))
            {
                RoadWorld.Wait(RoadWorld.Frame);
                var briefing = new Briefing(world);
                world.switcher.SwitchScene(RoadNames.QuestScene, RoadNames.OpenStageReturn, "5");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("m5", world.MusicPlaying());
                Check.Equal("5", world.manager.sceneArgument);
                Check.Equal(StageBriefingState.Ready, briefing.screen.state);
                Check.True(briefing.screen.confirmButton == world.Confirm);
                Check.True(world.roots[0].transform.Find("Frame").gameObject.activeSelf);

                StageEntryScreen entry = MakeEntry(world, false);
                world.switcher.SwitchScene(RoadNames.QuestScene, RoadNames.OpenStageSelect, "3");
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal(StageEntryState.Choosing, entry.state);
                Check.Equal("3", entry.stageKey);
            }
        }

        // The check handler: the counter cloned under the content panel 200 below, 12345 in both
        // styles.
        public static void TestTheFigureCounterCheck()
        {
            using (var world = new RoadWorld(1))
            {
                GameObject counter = world.Make(QuestScene.FigureCounterName);
                FigureCounter figures = counter.AddComponent<FigureCounter>();
                for (int i = 0; i < 6; ++i)
                    figures.figureSlots.Add(Widget<UISpriteWidget>(counter, "f" + i));
                world.switcher.SwitchScene(RoadNames.QuestScene, "TestFigureCounter", "");
                RoadWorld.Wait(RoadWorld.Frame);
                Transform clone = world.Content.transform.GetChild(0);
                Check.Near(-200.0, clone.localPosition.y, 1e-4);
                var styles = new List<string>();
                foreach (FigureCounter shown in new[] { figures, clone.GetComponent<FigureCounter>() })
                {
                    var names = new List<string>();
                    foreach (GameObject slot in shown.figureSlots)
                        if (slot.activeSelf)
                            names.Add(SpriteOf(slot).spriteName);
                    styles.Add(string.Join(" ", names.ToArray()));
                }
                Check.Equal("numb_1 numb_2 numb_3 numb_4 numb_5", styles[0]);
                Check.Equal("num_1 num_2 num_3 num_4 num_5", styles[1]);
            }
        }
    }
}
