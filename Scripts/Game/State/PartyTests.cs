using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Tables the game-state tests read, and the manager they build; named like a test file so
    // that it joins the test assembly.
    public sealed class GameStateTests : System.IDisposable
    {
        // Kinds and numbers chosen so that sorts have ties to keep in order.
        public const string Creatures = "id,name,kind,s1,s2,s3,badge\n" +
            "mk0001,A,0,10,50,5,true\n" +
            "mk0002,B,1,30,40,6,false\n" +
            "mk0003,C,2,20,40,7,true\n" +
            "mk0004,D,0,30,10,8,false\n" +
            "mk0005,E,1,5,20,9,true\n" +
            "mk0030,F,2,1,1,1,false\n" +
            "mk0031,G,0,2,2,2,false\n";
        public const string Fusions = "id,parts,number\n" +
            "mk0031,mk0002:mk0003:mk0004,5\n" +
            "mk0030,mk0001:mk0002,3\n" +
            "mk0031,mk0005,5\n" +
            "mk0005,mk0001:mk0002:mk0004,3\n";

        readonly List<GameObject> made = new List<GameObject>();

        public GameStateTests()
        {
            UIKitTextAssets.DropResources();
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CreatureTable, Creatures, true);
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.FusionTable, Fusions, true);
            // Test programs run side by side in one data folder: a save of this process's own.
            GameSettings.saveName = "state-test-" + System.Diagnostics.Process.GetCurrentProcess().Id;
            SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent);
            SoundIds.voiceIdsByName.Clear();
            GameController.instance = null;
            SoundManager.instance = null;
        }

        public GameObject Make(string name)
        {
            GameObject go = new GameObject(name);
            made.Add(go);
            return go;
        }

        // A manager object that has had its Awake and Start.
        public GameController StartManager()
        {
            GameController manager = Make("Game").AddComponent<GameController>();
            manager.SendMessage("Start");
            return manager;
        }

        public void Dispose()
        {
            foreach (GameObject go in made)
                if (go != null)
                    Object.DestroyImmediate(go);
            string path = SaveFileStore.GetFilePath(GameSettings.saveName, StorageFolder.Persistent);
            if (System.IO.File.Exists(path + SaveFileStore.AsideSuffix))
                System.IO.File.Delete(path + SaveFileStore.AsideSuffix);
            SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent);
            UIKitTextAssets.DropResources();
            GameController.instance = null;
            SoundManager.instance = null;
        }

        public static List<string> Names(params string[] names) { return new List<string>(names); }

        public static string Join(List<MokritData> records)
        {
            List<string> ids = new List<string>();
            foreach (MokritData r in records)
                ids.Add(r == null ? "-" : r.id);
            return string.Join(",", ids.ToArray());
        }
    }

    public static class PartyTests
    {
        public static void TestSlotsAndSums()
        {
            using (new GameStateTests())
            {
                List<string> empty = GameStateTests.Names("", "", "", "", "", "", "", "", "", "", "");
                Party party = new Party(empty);
                Check.Equal(3, party.Members.Count);
                Check.Equal(8, party.Reserves.Count);
                Check.Equal(11, party.GetAll().Count);
                Check.Equal(string.Join(",", empty.ToArray()), string.Join(",", party.GetNames().ToArray()));

                party = new Party(GameStateTests.Names("mk0001", "", "mk0003", "mk0002", "mk9999", "mk0004", "mk0002", "", "", "", ""));
                Check.Equal("mk0001,-,mk0003,mk0002,-,mk0004,mk0002,-,-,-,-", GameStateTests.Join(party.GetAll()), "unknown names leave a slot empty");
                Check.Equal(10 + 20 + 30 + 30 + 30, party.SumOfColumn4());
                int all = party.SumOfColumn5(-1);
                Check.Equal(all, party.SumOfColumn5(0) + party.SumOfColumn5(1) + party.SumOfColumn5(2));
                Check.Equal(50 + 10, party.SumOfColumn5(0));
                Check.Equal(6 + 6, party.SumOfColumn6(1));
                party.RemoveReserveByName("mk0002");
                Check.Equal("mk0001,-,mk0003,-,-,mk0004,mk0002,-,-,-,-", GameStateTests.Join(party.GetAll()), "the first reserve copy only");
                party.RemoveReserveByName("mk0001");
                Check.Equal("mk0001", party.GetMember(0).id, "active slots are not looked at");
                party.SetSlotByName(10, "mk0005");
                party.ClearSlot(0);
                Check.Equal("-,-,mk0003,-,-,mk0004,mk0002,-,-,-,mk0005", GameStateTests.Join(party.GetAll()));
                party.ClearAll();
                Check.Equal(11, party.GetAll().Count);
                Check.Equal(0, party.SumOfColumn4());
            }
        }

        public static void TestCollectionCountsAndSortedViews()
        {
            using (new GameStateTests())
            {
                CreatureCollection four = new CreatureCollection(GameStateTests.Names("mk0002", "mk0002", "mk0002", "mk0002", "mk9999"));
                Check.Equal(4, four.Counts["mk0002"], "the constructor does not cap");
                Check.Equal(1, four.Creatures.Count, "unknown names are skipped");

                CreatureCollection owned = new CreatureCollection(GameStateTests.Names());
                owned.Add("mk0003");
                owned.Add("mk0003");
                Check.Equal("mk0003,mk0003", string.Join(",", owned.ToNameList().ToArray()));
                owned.Add("mk0003");
                owned.Add("mk0003");
                Check.Equal(3, owned.Counts["mk0003"], "Add stops at three");
                owned.Add("mk9999");
                Check.Equal(1, owned.Creatures.Count);
                owned.Remove("mk0003");
                owned.Remove("mk0003");
                owned.Remove("mk0003");
                Check.Equal(0, owned.Creatures.Count);
                Check.False(owned.Counts.ContainsKey("mk0003"));
                owned.Remove("mk0003");

                CreatureCollection all = new CreatureCollection(GameStateTests.Names("mk0005", "mk0003", "mk0001", "mk0002", "mk0004", "mk0001"));
                Check.Equal("mk0001,mk0002,mk0003,mk0004,mk0005", GameStateTests.Join(all.GetSortedByName(-1)));
                Check.Equal("mk0001,mk0004", GameStateTests.Join(all.GetSortedByName(0)));
                Check.Equal("mk0002,mk0004,mk0003,mk0001,mk0005", GameStateTests.Join(all.GetSortedByColumn4()), "ties by name");
                Check.Equal("mk0001,mk0002,mk0003,mk0005,mk0004", GameStateTests.Join(all.GetSortedByColumn5()));
                Check.Equal("mk0005,mk0004,mk0003,mk0002,mk0001", GameStateTests.Join(all.GetSortedByColumn6()));
                Check.Equal("mk0005,mk0003,mk0001,mk0001,mk0002,mk0004", string.Join(",", all.ToNameList().ToArray()));
            }
        }

        public static void TestFusionTableOrderAndIngredients()
        {
            using (new GameStateTests())
            {
                FusionTable table = new FusionTable();
                List<string> order = new List<string>();
                foreach (VashFusionData f in table.fusions)
                    order.Add(f.id + ":" + f.partIds.Count);
                Check.Equal("mk0005:3,mk0030:2,mk0031:3,mk0031:1", string.Join(",", order.ToArray()), "by number, then name, then table order");
                Check.True(table.Contains("mk0031"));
                Check.False(table.Contains("mk0002"), "only an ingredient");
                Check.Equal(0, table.GetIngredients("mk0002").Count);
                List<string> needed = table.GetIngredients("mk0031");
                Check.Equal("mk0002,mk0003,mk0004,mk0005", string.Join(",", needed.ToArray()));
                needed.Clear();
                Check.Equal(4, table.GetIngredients("mk0031").Count, "a new list each time");
            }
        }

        public static void TestAutoArrangeFillsPartnersThenReserves()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                manager.level = 1;
                manager.partnerNames.Clear();
                CreatureCollection owned = new CreatureCollection(GameStateTests.Names("mk0001", "mk0002", "mk0002"));
                manager.party.AutoArrange(owned.GetSortedByColumn5(), new Dictionary<string, int>(owned.Counts));
                Check.Equal("-,-,-,mk0001,-,-,-,-,-,-,-", GameStateTests.Join(manager.party.GetAll()), "no partners, level 1");

                manager.level = 3;
                manager.partnerNames.Add("mk0002");
                manager.partnerNames.Add("mk0004");
                owned = new CreatureCollection(GameStateTests.Names("mk0001", "mk0002", "mk0002", "mk0004", "mk0003"));
                manager.party.AutoArrange(owned.GetSortedByColumn5(), new Dictionary<string, int>(owned.Counts));
                Check.Equal("mk0004,mk0002,-,mk0001,mk0002,mk0003,-,-,-,-,-", GameStateTests.Join(manager.party.GetAll()));
            }
        }
    }
}
