using System.Collections.Generic;
using System.IO;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public static class GameControllerTests
    {
        static List<string> Slots(params string[] filled)
        {
            List<string> names = new List<string>(filled);
            while (names.Count < 11)
                names.Add("");
            return names;
        }

        public static void TestANewGameStartsEmptyAndIsSaved()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                Check.Equal(30, Application.targetFrameRate);
                Check.True(UIKitFrame.IsKeptOnLoad(manager), "kept on load");
                Check.True(manager.isNewGame);
                Check.Equal(11, manager.party.GetAll().Count);
                Check.Equal("", string.Join("", manager.party.GetNames().ToArray()));
                Check.Equal(0, manager.ownedCreatures.Creatures.Count);
                Check.Equal(0, manager.obtainedCreatures.Creatures.Count);
                Check.Equal(0, manager.partnerNames.Count);
                Check.Equal(0, manager.departureCounters.Count);
                Check.Same(1f, manager.musicVolume);
                Check.Same(1f, manager.effectVolume);
                Check.Same(1f, manager.voiceVolume);
                Check.Equal(1, manager.level);
                Check.Equal(0, manager.experience);
                Check.Equal(0, manager.stageProgress);
                Check.True(SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent), "saved at once");
                Check.True(object.ReferenceEquals(SaveData.partnerNames, manager.partnerNames), "the store's list is taken");
                Check.Equal(15, SoundIds.voiceIdsByName.Count);
                Check.True(GameController.GetGameController() == manager);
            }
        }

        public static void TestASavedGameIsLoaded()
        {
            using (var state = new GameStateTests())
            {
                GameController first = state.StartManager();
                first.level = 8;
                first.experience = 73938;
                first.stageProgress = 69;
                first.party.SetSlotByName(0, "mk0001");
                first.party.SetSlotByName(10, "mk0002");
                first.ownedCreatures.Add("mk0001");
                first.ownedCreatures.Add("mk0001");
                first.obtainedCreatures.Add("mk0001");
                first.partnerNames.Add("mk0001");
                first.departureCounters["mk0002"] = 2;
                first.musicVolume = 0.5f;
                first.voiceVolume = 0f;
                SaveData.Save();
                Object.DestroyImmediate(first.gameObject);
                GameController.instance = null;
                SoundIds.voiceIdsByName.Clear();

                GameController manager = state.StartManager();
                Check.False(manager.isNewGame);
                Check.Equal(8, manager.level);
                Check.Equal(73938, manager.experience);
                Check.Equal(69, manager.stageProgress);
                Check.Equal("mk0001,,,,,,,,,,mk0002", string.Join(",", manager.party.GetNames().ToArray()));
                Check.Equal("mk0001,mk0001", string.Join(",", manager.ownedCreatures.ToNameList().ToArray()));
                Check.Equal(1, manager.obtainedCreatures.Creatures.Count);
                Check.Equal("mk0001", string.Join(",", manager.partnerNames.ToArray()));
                Check.Equal(2, manager.departureCounters["mk0002"]);
                Check.Same(0.5f, manager.musicVolume);
                Check.Same(1f, manager.effectVolume, "1 read through the integer path");
                Check.Same(0f, manager.voiceVolume);
            }
        }

        // Each damaged save: the game starts new, one line is logged, the file is kept aside.
        public static void TestAnUnreadableSaveIsKeptAsideAndTheGameStartsNew()
        {
            string good = "{\"party\":[],\"owned\":[],\"obtained\":[],\"partners\":[],\"departures\":{},\"musicVolume\":1,\"effectVolume\":1,\"voiceVolume\":1,\"level\":2,\"experience\":0,\"stageProgress\":0}";
            string[] plains = {
                null,                                   // ciphertext damaged below
                "{\"party\":[\"mk0001\"",               // truncated
                "[1,2]",                                // not an object
                good.Replace("\"level\":2,", ""),        // a member missing
                good.Replace("\"owned\":[]", "\"owned\":[1]"), // a member mistyped
                good.Replace("\"departures\":{}", "\"departures\":{\"mk0001\":1.5}"),
                good.Replace("\"musicVolume\":1", "\"musicVolume\":\"loud\""),
                "\"\\u00",
            };
            foreach (string plain in plains)
            {
                using (var state = new GameStateTests())
                {
                    byte[] bytes;
                    if (plain == null)
                    {
                        bytes = SaveFileStore.Encrypt(Encoding.UTF8.GetBytes(good));
                        bytes[bytes.Length - 1] ^= 0x5a;
                    }
                    else
                        bytes = SaveFileStore.Encrypt(Encoding.UTF8.GetBytes(plain));
                    SaveFileStore.WriteFile(SaveData.SaveName, bytes, StorageFolder.Persistent);
                    LogProbe.Clear();
                    GameController manager = state.StartManager();
                    string what = plain ?? "damaged ciphertext";
                    Check.True(manager.isNewGame, what);
                    Check.Equal(1, manager.level, what);
                    Check.Equal(11, manager.party.GetAll().Count, what);
                    Check.Equal(1, LogProbe.Count(GameController.UnreadableSaveText), what);
                    string path = SaveFileStore.GetFilePath(SaveData.SaveName, StorageFolder.Persistent);
                    Check.True(File.Exists(path + SaveFileStore.AsideSuffix), what + ": aside " + string.Join(";", Directory.GetFiles(Path.GetDirectoryName(path))));
                    Check.Equal(System.Convert.ToBase64String(bytes), System.Convert.ToBase64String(File.ReadAllBytes(path + SaveFileStore.AsideSuffix)), what + ": kept aside");
                    Check.True(SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent), what + ": a new save");
                }
            }
        }

        public static void TestPageHistory()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                manager.PushPageIndex(4);
                Check.Equal(0, manager.PopPageIndex(), "not returning");
                Check.Equal(1, manager.pageHistory.Count);
                manager.PushPageIndex(7);
                manager.isReturning = true;
                Check.Equal(7, manager.PopPageIndex());
                Check.False(manager.isReturning);
                manager.DropPageIndexes(3);
                Check.Equal(0, manager.pageHistory.Count, "stops at an empty history");
                manager.isReturning = true;
                Check.Equal(0, manager.PopPageIndex());
                Check.False(manager.isReturning);
            }
        }

        public static void TestFusionQueries()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                Check.Equal(0, manager.FindFusionsUsing("mk0003x").Count);
                List<VashFusionData> using2 = manager.FindFusionsUsing("mk0002");
                List<string> seen = new List<string>();
                foreach (VashFusionData f in using2)
                    seen.Add(f.id + "<" + string.Join("+", f.partIds.ToArray()));
                Check.Equal("mk0005<mk0001+mk0004,mk0030<mk0001,mk0031<mk0003+mk0004", string.Join(",", seen.ToArray()));
                // mk0005 is a fusion result (mk0001, mk0002, mk0004): no record contains all three
                // but its own, which is never returned.
                Check.Equal(0, manager.FindFusionsUsing("mk0005").Count);
                List<VashFusionData> using30 = manager.FindFusionsUsing("mk0030");
                Check.Equal(1, using30.Count, "the larger fusion holding both");
                Check.Equal("mk0005", using30[0].id);
                Check.Equal("mk0004", string.Join("+", using30[0].partIds.ToArray()));

                VashFusionData fusion = DataTableLoader.FindVashFusionData("mk0030");
                Check.False(manager.CanFuse(fusion));
                manager.party.SetSlotByName(0, "mk0001");
                manager.party.SetSlotByName(3, "mk0001");
                Check.False(manager.CanFuse(fusion), "mk0001 twice still counts once");
                manager.party.SetSlotByName(4, "mk0002");
                Check.True(manager.CanFuse(fusion));
                fusion.partIds.Clear();
                Check.True(manager.CanFuse(fusion), "nothing needed");
            }
        }

        public static void TestDepartureDraw()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                Check.Equal("", manager.DrawDeparture(), "empty reserve");
                Check.Equal("", manager.lastDepartureCandidate);

                // A partner with one copy in reserve never departs...
                manager.partnerNames.Add("mk0001");
                manager.ownedCreatures.Add("mk0001");
                manager.party.SetSlotByName(3, "mk0001");
                Check.Equal("", manager.DrawDeparture());
                Check.Equal("", manager.lastDepartureCandidate);
                // ...unless it is also in an active slot.
                manager.party.SetSlotByName(0, "mk0001");
                KestoEngine.Random.seed = 7;
                string[] results = new string[5];
                for (int i = 0; i < 5; i++)
                    results[i] = manager.DrawDeparture();
                Check.Equal(",,,,mk0001", string.Join(",", results), "the fifth draw departs");
                Check.Equal(0, manager.departureCounters["mk0001"], "kept until removed");
                manager.RemoveCreature("mk0001");
                Check.False(manager.departureCounters.ContainsKey("mk0001"));
                Check.True(manager.party.Reserves[0] == null);
                Check.Equal("mk0001", manager.party.GetMember(0).id);
                Check.Equal(0, manager.ownedCreatures.Creatures.Count);

                // Two reserve names: the draw picks among them with the engine's seeded random.
                manager.party.ClearAll();
                manager.party.SetSlotByName(3, "mk0002");
                manager.party.SetSlotByName(4, "mk0003");
                KestoEngine.Random.seed = 11;
                string a = manager.DrawDeparture() + manager.lastDepartureCandidate;
                KestoEngine.Random.seed = 11;
                manager.departureCounters.Clear();
                string b = manager.DrawDeparture() + manager.lastDepartureCandidate;
                Check.Equal(a, b, "pinned seed, same pick");
                Check.True(b == "mk0002" || b == "mk0003");
                Check.Equal(4, manager.departureCounters[b]);
            }
        }

        // The button stays off the battle however the switch to it spells the scene: the briefing,
        // the party screen and the pause's retry write "Battle", the result's retry "battle".
        public static void TestTheDebugJumpHidesInTheBattleAndTheJumpTarget()
        {
            var cases = new[] {
                new { scene = RoadNames.BattleScene, shown = false },
                new { scene = BattleNames.BattleScene, shown = false },
                new { scene = ResultPanel.BattleScene, shown = false },
                new { scene = GameController.DebugScene, shown = false },
                new { scene = "staticPanel", shown = false },
                new { scene = "Title", shown = false },
                new { scene = RoadNames.HomeScene, shown = true },
                new { scene = RoadNames.QuestScene, shown = true },
                new { scene = "", shown = true },
            };
            foreach (var c in cases)
                Check.Equal(c.shown, GameController.ShowsDebugJump(c.scene), "scene \"" + c.scene + "\"");
        }

        public static void TestVersionText()
        {
            Check.Equal("1.00", GameController.GetVersionText());
            Check.Equal(1, GameController.GetMajorVersion());
            Check.Same(1f, GameController.GetVersionNumber());
        }
    }
}
