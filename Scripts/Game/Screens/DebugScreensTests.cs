using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class DebugScreensTests
    {
        const string Levels = "level,experience\n1,100\n2,300\n3,700\n4,1500\n5,3000\n6,6000\n7,12000\n";

        sealed class DebugPage
        {
            public readonly DebugDataScreen screen;

            public DebugPage(RoadWorld world)
            {
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.LevelTable, Levels, true);
                GameObject page = world.Make(PageNames.DebugDataPage);
                screen = page.AddComponent<DebugDataScreen>();
                screen.progressLabel = RoadWorld.Child(page, "Progress");
                screen.progressLabel.AddComponent<UILabelWidget>();
                screen.levelLabel = RoadWorld.Child(page, "Level");
                screen.levelLabel.AddComponent<UILabelWidget>();
            }

            public string Progress { get { return screen.progressLabel.GetComponent<UILabelWidget>().text; } }
            public string Level { get { return screen.levelLabel.GetComponent<UILabelWidget>().text; } }
        }

        static Dictionary<string, object> Saved()
        {
            byte[] bytes = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);
            return (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        }

        static int Count(object list) { return ((List<object>)list).Count; }

        public static void TestProgressAndLevelKeepTheirBounds()
        {
            using (var world = new RoadWorld())
            {
                // The road's tables end at stage 9: its end is 10.
                world.manager.stageProgress = 9;
                world.manager.level = 2;
                var debug = new DebugPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("9", debug.Progress);
                Check.Equal("2", debug.Level);
                Check.Equal(7, debug.screen.levelRows.Count);

                debug.screen.ProgressUp();
                Check.Equal(10, world.manager.stageProgress);
                Check.Equal("10", debug.Progress);
                debug.screen.ProgressUp();
                Check.Equal(10, world.manager.stageProgress, "at most the road's end");
                Check.Equal("10", debug.Progress);
                world.manager.stageProgress = 0;
                debug.screen.ProgressDown();
                Check.Equal(0, world.manager.stageProgress, "at least 0");
                Check.Equal("10", debug.Progress, "the label stays at a bound");

                debug.screen.LevelUp();
                Check.Equal(3, world.manager.level);
                Check.Equal(699, world.manager.experience, "row 2's experience - 1");
                Check.Equal("3", debug.Level);
                world.manager.level = 7;
                debug.screen.LevelUp();
                Check.Equal(8, world.manager.level);
                Check.Equal(73938, world.manager.experience);
                Check.Equal("8", debug.Level);
                debug.screen.LevelUp();
                Check.Equal(8, world.manager.level, "at most 8");
                debug.screen.LevelDown();
                Check.Equal(7, world.manager.level);
                Check.Equal(11999, world.manager.experience);
                world.manager.level = 1;
                world.manager.experience = 42;
                debug.screen.LevelDown();
                Check.Equal(1, world.manager.level);
                Check.Equal(42, world.manager.experience, "kept at level 1");
                Check.Equal("7", debug.Level);
            }
        }

        public static void TestAShortLevelTableFailsAfterTheLevelChanged()
        {
            using (var world = new RoadWorld())
            {
                var debug = new DebugPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                debug.screen.levelRows.RemoveRange(1, debug.screen.levelRows.Count - 1);
                world.manager.level = 2;
                Check.Throws<System.ArgumentOutOfRangeException>(() => debug.screen.LevelUp());
                Check.Equal(3, world.manager.level);
            }
        }

        public static void TestAToggleTwiceRestoresTheSwitchReloadingHomeEachTime()
        {
            using (var world = new RoadWorld())
            {
                var debug = new DebugPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                debug.screen.ToggleBattleSwitch();
                Check.True(world.manager.debugBattleSwitch);
                Check.Equal("Home/OpenDefault/", world.Switched());
                world.switcher.currentScene = "";
                debug.screen.ToggleBattleSwitch();
                Check.False(world.manager.debugBattleSwitch);
                Check.Equal("Home/OpenDefault/", world.Switched(), "again");
                debug.screen.ToggleStatusSwitch();
                Check.True(world.manager.debugStatusSwitch);
                Check.False(world.manager.debugBattleSwitch);

                world.switcher.SwitchScene("Help", PageNames.OpenDetail, "1");
                world.switcher.SwitchScene(PageNames.StaticPanelScene, RoadNames.OpenDefault, "");
                debug.screen.GoBack();
                Check.Equal("Help/OpenDetail/1", world.Switched(), "the previous triple");
            }
        }

        public static void TestResetAndFullPresetSave()
        {
            using (var world = new RoadWorld())
            {
                var debug = new DebugPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                debug.screen.FillFullData();
                Check.Equal("Home/OpenDefault/", world.Switched());
                Check.Equal(8, world.manager.level);
                Check.Equal(73938, world.manager.experience);
                Check.Equal(10, world.manager.stageProgress, "everything cleared");
                Check.False(world.manager.isNewGame);
                Dictionary<string, object> full = Saved();
                Check.Equal(8, (int)SaveData.ToSingle(full[SaveData.LevelKey]));
                Check.Equal(73938, (int)SaveData.ToSingle(full[SaveData.ExperienceKey]));
                Check.Equal(10, (int)SaveData.ToSingle(full[SaveData.StageProgressKey]));
                Check.Equal(11, Count(full[SaveData.PartyKey]));
                // The collections keep the names the creature table knows: all seven of the fixture's.
                Check.Equal(21, Count(full[SaveData.OwnedKey]), "three copies each");
                Check.Equal(7, Count(full[SaveData.ObtainedKey]));
                Check.Equal(25, Count(full[SaveData.PartnersKey]));
                Check.True(world.manager.partnerNames == SaveData.partnerNames, "the live state rebuilt");

                world.manager.effectVolume = 0.2f;
                world.sound.settings.effectVolume = 0.2f;
                SaveData.effectVolume = 0.2f;
                world.manager.departureCounters["mk0001"] = 3;
                debug.screen.ResetData();
                Check.Equal("FirstPlay/OpenDefault/", world.Switched(), "a new game starts with the introduction");
                Check.Equal(1, world.manager.level);
                Check.Equal(0, world.manager.experience);
                Check.Equal(0, world.manager.stageProgress);
                Check.True(world.manager.isNewGame);
                Check.Same(1f, world.manager.effectVolume);
                Check.Same(1f, world.sound.settings.effectVolume);
                Check.Equal(0, world.manager.departureCounters.Count);
                Check.Equal(0, world.manager.ownedCreatures.Creatures.Count);
                Dictionary<string, object> reset = Saved();
                List<object> party = (List<object>)reset[SaveData.PartyKey];
                Check.Equal(11, party.Count);
                foreach (object name in party)
                    Check.Equal("", (string)name);
                Check.Equal(0, Count(reset[SaveData.OwnedKey]));
                Check.Equal(0, Count(reset[SaveData.ObtainedKey]));
                Check.Equal(0, Count(reset[SaveData.PartnersKey]));
                Check.Same(1f, SaveData.ToSingle(reset[SaveData.EffectVolumeKey]));
                Check.Equal(1, (int)SaveData.ToSingle(reset[SaveData.LevelKey]));
            }
        }

        public static void TestTheHudCountsTheLastFullSecond()
        {
            using (var world = new RoadWorld())
            {
                DebugHud hud = world.Make("Hud").AddComponent<DebugHud>();
                Check.True(DebugHud.GetInstance() == hud);
                Check.True(UIKitFrame.IsKeptOnLoad(hud), "kept on load");
                Check.True(hud.systemMemoryMB > 0f, "read at start");
                Check.Same(0f, hud.framesPerSecond, "0 until a second has passed");
                // 0.98 s in 49 frames of 0.02 s, then one of 0.03 s.
                for (int i = 0; i < 49; ++i)
                    UIKitFrames.Step(0.02);
                Check.Same(0f, hud.framesPerSecond);
                float before = hud.elapsed;
                Check.Near(0.98, before, 1e-4);
                UIKitFrames.Step(0.03);
                Check.Same(50f, hud.framesPerSecond, "including the frame that ended it");
                Check.Equal(0, hud.frameCount);
                Check.Same(0f, hud.elapsed, "the overshoot dropped");
            }
        }

        public static void TestTheHudDrawsOnlyInDebugMode()
        {
            using (var world = new RoadWorld())
            {
                DebugHud hud = world.Make("Hud").AddComponent<DebugHud>();
                hud.usedHeapMB = -1f;
                world.manager.debugMode = false;
                // Outside debug mode no GUI call is made: outside a GUI pass one would throw.
                hud.Draw();
                Check.Same(-1f, hud.usedHeapMB, "the heap is not refreshed");
                // The GUI message comes once per GUI event: it counts no frames.
                int frames = hud.frameCount;
                for (int i = 0; i < 3; ++i)
                    hud.SendMessage("OnGUI");
                Check.Equal(frames, hud.frameCount, "frames counted only in the update");
                UIKitFrames.Steps(40, RoadWorld.Frame);
                Check.True(hud.framesPerSecond > 0f, "the rate still counts");
                world.manager.debugMode = true;
                Check.Throws<System.Exception>(() => hud.Draw(), "reaches the layout");
                Check.True(hud.usedHeapMB > 0f, "the memory in use refreshed");
                hud.systemMemoryMB = 2048f;
                hud.usedHeapMB = 12.25f;
                hud.framesPerSecond = 30f;
                Check.Equal("mem 12/2048 MB  30 fps", hud.ReadOut());
            }
        }
    }
}
