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
                first.ownedCreatures.Add("mk0002");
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
                Check.Equal("mk0001,mk0001,mk0002", string.Join(",", manager.ownedCreatures.ToNameList().ToArray()));
                Check.Equal(1, manager.obtainedCreatures.Creatures.Count);
                Check.Equal("mk0001", string.Join(",", manager.partnerNames.ToArray()));
                Check.Equal(2, manager.departureCounters["mk0002"]);
                Check.Same(0.5f, manager.musicVolume);
                Check.Same(1f, manager.effectVolume, "1 read through the integer path");
                Check.Same(0f, manager.voiceVolume);
            }
        }

        // Each save that cannot be read as an object (or is too large): the game starts new, one
        // line is logged, the file is kept aside.
        public static void TestAnUnreadableSaveIsKeptAsideAndTheGameStartsNew()
        {
            string good = "{\"party\":[],\"owned\":[],\"obtained\":[],\"partners\":[],\"departures\":{},\"musicVolume\":1,\"effectVolume\":1,\"voiceVolume\":1,\"level\":2,\"experience\":0,\"stageProgress\":0}";
            string[] plains = {
                null,                                   // ciphertext damaged below
                "",                                     // too large, below
                "{\"party\":[\"mk0001\"",               // truncated
                "[1,2]",                                // not an object
                "12",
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
                    else if (plain.Length == 0)
                        bytes = new byte[SaveFileStore.MaxFileBytes + 16];
                    else
                        bytes = SaveFileStore.Encrypt(Encoding.UTF8.GetBytes(plain));
                    SaveFileStore.WriteFile(SaveData.SaveName, bytes, StorageFolder.Persistent);
                    LogProbe.Clear();
                    GameController manager = state.StartManager();
                    string what = plain == null ? "damaged ciphertext" : plain.Length == 0 ? "too large" : plain;
                    Check.True(manager.isNewGame, what);
                    Check.Equal(1, manager.level, what);
                    Check.Equal(11, manager.party.GetAll().Count, what);
                    Check.Equal(1, LogProbe.Count(GameController.UnreadableSaveText), what);
                    Check.Equal(0, LogProbe.Count(SaveCheck.RepairedFormat.Substring(0, 20)), what);
                    string path = SaveFileStore.GetFilePath(SaveData.SaveName, StorageFolder.Persistent);
                    Check.True(File.Exists(path + SaveFileStore.AsideSuffix), what + ": aside " + string.Join(";", Directory.GetFiles(Path.GetDirectoryName(path))));
                    Check.Equal(System.Convert.ToBase64String(bytes), System.Convert.ToBase64String(File.ReadAllBytes(path + SaveFileStore.AsideSuffix)), what + ": kept aside");
                    Check.True(SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent), what + ": a new save");
                }
            }
        }

        // A folder as the save: kept aside with one warning, a new game and its save beside it.
        public static void TestASaveThatIsAFolderIsKeptAside()
        {
            using (var state = new GameStateTests())
            {
                string path = SaveFileStore.GetFilePath(SaveData.SaveName, StorageFolder.Persistent);
                try
                {
                    Directory.CreateDirectory(Path.Combine(path, "inside"));
                    LogProbe.Clear();
                    GameController manager = state.StartManager();
                    Check.True(manager.isNewGame);
                    Check.Equal(1, LogProbe.Count(GameController.UnreadableSaveText + " (it is a folder)"));
                    Check.Equal(0, LogProbe.Count("SaveFileStore: "), "one warning");
                    Check.True(Directory.Exists(Path.Combine(path + SaveFileStore.AsideSuffix, "inside")), "kept aside");
                    Check.True(SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent), "a new save");
                }
                finally
                {
                    if (Directory.Exists(path + SaveFileStore.AsideSuffix))
                        Directory.Delete(path + SaveFileStore.AsideSuffix, true);
                }
            }
        }

        const string GoodSave = "{\"party\":[\"mk0001\",\"\",\"\",\"mk0002\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],\"owned\":[\"mk0001\",\"mk0002\",\"mk0002\"],"
            + "\"obtained\":[\"mk0001\",\"mk0002\"],\"partners\":[\"mk0001\"],\"departures\":{\"mk0002\":2},"
            + "\"musicVolume\":0.5,\"effectVolume\":1,\"voiceVolume\":0.25,\"level\":3,\"experience\":800,\"stageProgress\":2}";

        // The good save with one member's JSON text replaced (null: the member removed).
        static string With(string key, string json)
        {
            var root = (Dictionary<string, object>)JsonCodec.Decode(GoodSave);
            string text = JsonCodec.Encode(root);
            int at = text.IndexOf("\"" + key + "\":", System.StringComparison.Ordinal);
            int from = at + key.Length + 3;
            object value = root[key];
            int to = from + JsonCodec.Encode(value).Length;
            if (json != null)
                return text.Substring(0, from) + json + text.Substring(to);
            int cut = to < text.Length - 1 ? to + 1 : to;
            if (cut == to && text[at - 1] == ',')
                at--;
            return text.Substring(0, at) + text.Substring(cut);
        }

        sealed class Crafted
        {
            public string what;
            public string plain;
            public System.Func<GameController, string> state;
            public string expected;
            // Which of the checked groups the case changes: the others must hold the good save's.
            public string member;
            public int warnings = 1;
        }

        static string Join(List<MokritData> records) { return GameStateTests.Join(records); }
        static string Party(GameController m) { return string.Join(",", m.party.GetNames().ToArray()); }
        static string Owned(GameController m) { return string.Join(",", m.ownedCreatures.ToNameList().ToArray()); }
        static string Numbers(GameController m)
        {
            return m.level + "/" + m.experience + "/" + m.stageProgress;
        }
        static string Volumes(GameController m)
        {
            return m.musicVolume.ToString(System.Globalization.CultureInfo.InvariantCulture) + ","
                + m.effectVolume.ToString(System.Globalization.CultureInfo.InvariantCulture) + ","
                + m.voiceVolume.ToString(System.Globalization.CultureInfo.InvariantCulture);
        }

        // A save that decodes but holds one bad member: that member is repaired with one warning,
        // everything else is kept (never a new game), and the repaired save is written at once, so
        // that the next start reads it without a warning.
        public static void TestABadMemberIsRepairedAndTheRestKept()
        {
            string longName = new string('x', 100000);
            const string party = "mk0001,,,mk0002,,,,,,,";
            var cases = new List<Crafted>
            {
                new Crafted { what = "level above", plain = With("level", "12"), member = "numbers", state = Numbers, expected = "8/800/2" },
                new Crafted { what = "level below", plain = With("level", "-5"), member = "numbers", state = Numbers, expected = "1/800/2" },
                new Crafted { what = "level huge", plain = With("level", "1.0e39"), member = "numbers", state = Numbers, expected = "8/800/2" },
                new Crafted { what = "level missing", plain = With("level", null), member = "numbers", state = Numbers, expected = "3/800/2" },
                new Crafted { what = "level mistyped", plain = With("level", "\"high\""), member = "numbers", state = Numbers, expected = "3/800/2" },
                new Crafted { what = "experience negative", plain = With("experience", "-5"), member = "numbers", state = Numbers, expected = "3/0/2" },
                new Crafted { what = "experience huge", plain = With("experience", "1.0e20"), member = "numbers", state = Numbers, expected = "3/" + SaveCheck.MaxExperience + "/2" },
                new Crafted { what = "progress negative", plain = With("stageProgress", "-1"), member = "numbers", state = Numbers, expected = "3/800/0" },
                new Crafted { what = "progress past the last", plain = With("stageProgress", "500"), member = "numbers", state = Numbers, expected = "3/800/69" },
                new Crafted { what = "progress missing", plain = With("stageProgress", null), member = "numbers", state = Numbers, expected = "3/800/0" },
                new Crafted { what = "party short", plain = With("party", "[\"mk0001\"]"), member = "party", state = Party, expected = "mk0001,,,,,,,,,," },
                new Crafted { what = "party empty", plain = With("party", "[]"), member = "party", state = Party, expected = ",,,,,,,,,," },
                new Crafted { what = "party long", plain = With("party", "[\"mk0001\",\"\",\"\",\"mk0002\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"mk0003\"]"), member = "party", state = Party, expected = party },
                new Crafted { what = "party unknown", plain = With("party", "[\"mk0001\",\"ghost\",\"\",\"mk0002\",7,\"\",\"\",\"\",\"\",\"\",\"\"]"), member = "party", state = Party, expected = party },
                new Crafted { what = "party long name", plain = With("party", "[\"mk0001\",\"" + longName + "\",\"\",\"mk0002\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]"), member = "party", state = Party, expected = party },
                new Crafted { what = "party not a list", plain = With("party", "{}"), member = "party", state = Party, expected = ",,,,,,,,,," },
                new Crafted { what = "owned unknown", plain = With("owned", "[\"mk0001\",\"ghost\",1,\"mk0002\",\"mk0002\",\"" + longName + "\"]"), state = Owned, expected = "mk0001,mk0002,mk0002" },
                new Crafted { what = "owned copies", plain = With("owned", "[\"mk0001\",\"mk0002\",\"mk0002\",\"mk0002\",\"mk0002\",\"mk0002\"]"), state = Owned, expected = "mk0001,mk0002,mk0002,mk0002" },
                new Crafted { what = "obtained missing", plain = With("obtained", null), state = m => Join(m.obtainedCreatures.Creatures), expected = "" },
                new Crafted { what = "owned missing", plain = With("owned", null), member = "party", warnings = 2, state = m => Owned(m) + "|" + Party(m), expected = "|,,,,,,,,,," },
                new Crafted { what = "party not owned", plain = With("party", "[\"mk0001\",\"mk0001\",\"mk0003\",\"mk0002\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]"), member = "party", state = Party, expected = party },
                new Crafted { what = "partners repeated", plain = With("partners", "[\"mk0001\",\"mk0001\",\"ghost\"]"), state = m => string.Join(",", m.partnerNames.ToArray()), expected = "mk0001" },
                new Crafted { what = "counters", plain = With("departures", "{\"mk0002\":1.5,\"ghost\":1,\"mk0001\":\"x\",\"mk0003\":-2}"), state = m => Counters(m), expected = "mk0002=1,mk0003=-2" },
                new Crafted { what = "counters not an object", plain = With("departures", "[1]"), state = m => Counters(m), expected = "" },
                new Crafted { what = "music huge", plain = With("musicVolume", "1.0e39"), member = "volumes", state = Volumes, expected = "1,1,0.25" },
                new Crafted { what = "effect negative", plain = With("effectVolume", "-0.5"), member = "volumes", state = Volumes, expected = "0.5,0,0.25" },
                new Crafted { what = "voice mistyped", plain = With("voiceVolume", "\"loud\""), member = "volumes", state = Volumes, expected = "0.5,1,1" },
                new Crafted { what = "voice missing", plain = With("voiceVolume", null), member = "volumes", state = Volumes, expected = "0.5,1,1" },
            };
            const string levels = "level,experience\n1,100\n2,300\n3,1000\n4,2000\n5,4000\n6,8000\n7,16000\n8,73938\n";
            foreach (Crafted crafted in cases)
            {
                using (var state = new GameStateTests())
                {
                    UIKitTextAssets.Make(GameNames.TableFolder + GameNames.LevelTable, levels, true);
                    SaveFileStore.WriteFile(SaveData.SaveName, SaveFileStore.Encrypt(Encoding.UTF8.GetBytes(crafted.plain)), StorageFolder.Persistent);
                    LogProbe.Clear();
                    GameController manager = state.StartManager();
                    Check.False(manager.isNewGame, crafted.what);
                    Check.Equal(0, LogProbe.Count(GameController.UnreadableSaveText), crafted.what);
                    Check.Equal(crafted.warnings, LogProbe.Count("SaveData: repaired the save's "), crafted.what);
                    Check.Equal(0, LogProbe.Count(longName.Substring(0, 100)), crafted.what + ": the long name is not logged");
                    Check.Equal(crafted.expected, crafted.state(manager), crafted.what);
                    // The rest as the good save holds it.
                    if (crafted.member != "party")
                        Check.Equal("mk0001,,,mk0002,,,,,,,", Party(manager), crafted.what);
                    if (crafted.member != "numbers")
                        Check.Equal("3/800/2", Numbers(manager), crafted.what);
                    if (crafted.member != "volumes")
                        Check.Equal("0.5,1,0.25", Volumes(manager), crafted.what);

                    Object.DestroyImmediate(manager.gameObject);
                    GameController.instance = null;
                    SoundIds.voiceIdsByName.Clear();
                    LogProbe.Clear();
                    GameController again = state.StartManager();
                    Check.Equal(0, LogProbe.Count("SaveData: "), crafted.what + ": the repaired save was written");
                    Check.Equal(crafted.expected, crafted.state(again), crafted.what + ": again");
                }
            }
        }

        // With a stage table, a progress inside the range that names no stage is lowered to the
        // nearest value there is (one warning): past the table's last stage, the road's end (one
        // past it, everything cleared), which stays as it is, as does one past the full game's.
        public static void TestAProgressThatNamesNoStageIsLowered()
        {
            int[] saved = { 5, 2, 69, 0, 3, 4 };
            int[] loaded = { 3, 2, 69, 0, 3, 3 };
            for (int i = 0; i < saved.Length; i++)
            {
                using (var state = new GameStateTests())
                {
                    UIKitTextAssets.Make(GameNames.TableFolder + GameNames.StageTable,
                        "number,area,marks,experience,extra,resources\n0,1,0,120,0\n1,1,1,100,0\n2,2,2,300,0\n", true);
                    SaveFileStore.WriteFile(SaveData.SaveName, SaveFileStore.Encrypt(Encoding.UTF8.GetBytes(
                        With("stageProgress", saved[i].ToString(System.Globalization.CultureInfo.InvariantCulture)))), StorageFolder.Persistent);
                    LogProbe.Clear();
                    GameController manager = state.StartManager();
                    Check.Equal(loaded[i], manager.stageProgress, "saved " + saved[i]);
                    Check.Equal(saved[i] == loaded[i] ? 0 : 1, LogProbe.Count("SaveData: repaired the save's stage progress: "), "saved " + saved[i]);
                }
            }
        }

        static string Counters(GameController m)
        {
            var entries = new List<string>();
            foreach (KeyValuePair<string, int> entry in m.departureCounters)
                entries.Add(entry.Key + "=" + entry.Value);
            entries.Sort(System.StringComparer.Ordinal);
            return string.Join(",", entries.ToArray());
        }

        // Every member bad at once: one warning each, nothing lost that was sound.
        public static void TestAWildSaveIsRepairedMemberByMember()
        {
            using (var state = new GameStateTests())
            {
                string wild = "{\"party\":[\"mk0003\",\"nope\"],\"owned\":[\"mk0003\",\"ghost\"],\"obtained\":\"x\",\"partners\":[\"mk0003\",\"mk0003\"],"
                    + "\"departures\":{\"ghost\":1},\"musicVolume\":1.0e39,\"effectVolume\":-1,\"voiceVolume\":null,\"level\":99,\"experience\":-1,\"stageProgress\":-1}";
                SaveFileStore.WriteFile(SaveData.SaveName, SaveFileStore.Encrypt(Encoding.UTF8.GetBytes(wild)), StorageFolder.Persistent);
                LogProbe.Clear();
                GameController manager = state.StartManager();
                Check.False(manager.isNewGame);
                Check.Equal(11, LogProbe.Count("SaveData: repaired the save's "));
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's level: 99 is now 8"));
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's music volume: 1E+39 is now 1"));
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's party: 1 unknown name emptied, 9 empty slots added"));
                Check.Equal("8/0/0", Numbers(manager));
                Check.Equal("mk0003,,,,,,,,,,", Party(manager));
                Check.Equal("mk0003", Owned(manager));
                Check.Equal("1,0,1", Volumes(manager));
                var saved = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(
                    SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent))));
                Check.Equal(1L, (long)saved[SaveData.MusicVolumeKey], "written back as the reader reads it");
                Check.Equal(8L, (long)saved[SaveData.LevelKey]);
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
