using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class SaveDataTests
    {
        static Dictionary<string, object> SavedTree()
        {
            byte[] bytes = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);
            return (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        }

        // The file's members and their JSON types, compared as a decoded tree.
        public static void TestTheFileHoldsElevenMembersOfTheirTypes()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                manager.musicVolume = 0.5f;
                manager.departureCounters["mk0002"] = 3;
                manager.ownedCreatures.Add("mk0001");
                manager.ownedCreatures.Add("mk0001");
                SaveData.Save();
                Dictionary<string, object> root = SavedTree();
                var expected = new Dictionary<string, object>();
                var party = new List<object>();
                for (int i = 0; i < 11; i++)
                    party.Add("");
                expected[SaveData.PartyKey] = party;
                expected[SaveData.OwnedKey] = new List<object> { "mk0001", "mk0001" };
                expected[SaveData.ObtainedKey] = new List<object>();
                expected[SaveData.PartnersKey] = new List<object>();
                var counters = new Dictionary<string, object>();
                counters["mk0002"] = 3L;
                expected[SaveData.DeparturesKey] = counters;
                expected[SaveData.MusicVolumeKey] = 0.5;
                expected[SaveData.EffectVolumeKey] = 1L;
                expected[SaveData.VoiceVolumeKey] = 1L;
                expected[SaveData.LevelKey] = 1L;
                expected[SaveData.ExperienceKey] = 0L;
                expected[SaveData.StageProgressKey] = 0L;
                Check.True(JsonCodecTests.SameTree(expected, root), JsonCodec.Encode(root));
            }
        }

        // A volume that is not a finite number is saved as 1 with one warning: the file always
        // reads back, and a read gives the number of members repaired.
        public static void TestAVolumeThatIsNotFiniteIsSavedAsOne()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                manager.musicVolume = float.PositiveInfinity;
                manager.voiceVolume = float.NaN;
                LogProbe.Clear();
                SaveData.Save();
                Check.Equal(1, LogProbe.Count("SaveData: the music volume Infinity is not a finite number; it is saved as 1"));
                Check.Equal(1, LogProbe.Count("SaveData: the voice volume NaN is not a finite number; it is saved as 1"));
                Dictionary<string, object> root = SavedTree();
                Check.Equal(1L, (long)root[SaveData.MusicVolumeKey]);
                Check.Equal(1L, (long)root[SaveData.VoiceVolumeKey]);
                Check.Same(1f, manager.musicVolume, "the manager's volume as saved");
                LogProbe.Clear();
                SaveData.Save();
                Check.Equal(0, LogProbe.Count("SaveData: "), "one warning, not one a save");
                LogProbe.Clear();
                Check.Equal(0, SaveData.Read(SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent), null));
                Check.Equal(0, LogProbe.Count("SaveData: "));
                Check.Same(1f, SaveData.musicVolume);
                string wild = "{\"level\":0,\"musicVolume\":2}";
                Check.Equal(11, SaveData.Read(SaveFileStore.Encrypt(SaveData.EncodeText(wild)), null), "every member but two missing, two out of range");
                // Numbers with an exponent are read as numbers: out of range, they are repaired
                // like any other, never muted to 0.
                string exponents = "{\"musicVolume\":1e+30,\"effectVolume\":5e-1,\"voiceVolume\":-1e999,\"experience\":5e2}";
                LogProbe.Clear();
                SaveData.Read(SaveFileStore.Encrypt(SaveData.EncodeText(exponents)), null);
                Check.Same(1f, SaveData.musicVolume);
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's music volume: 1E+30 is now 1"));
                Check.Same(0.5f, SaveData.effectVolume);
                Check.Equal(0, LogProbe.Count("SaveData: repaired the save's effect volume"));
                Check.Same(0f, SaveData.voiceVolume);
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's voice volume: -1.7976931348623157E+308 is now 0"));
                Check.Equal(0, LogProbe.Count("SaveData: repaired the save's experience"), "500 is in range");
                // A negative infinity as other writers spell it is beyond the range too.
                string infinite = "{\"musicVolume\":-Infinity,\"experience\":-Infinity,\"effectVolume\":1}";
                LogProbe.Clear();
                SaveData.Read(SaveFileStore.Encrypt(SaveData.EncodeText(infinite)), null);
                Check.Same(0f, SaveData.musicVolume);
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's music volume: -1.7976931348623157E+308 is now 0"));
                Check.Equal(1, LogProbe.Count("SaveData: repaired the save's experience: -1.7976931348623157E+308 is now 0"));
                Check.Same(1f, SaveData.effectVolume);
            }
        }

        // A save that cannot be written (its folder is a file) warns once, however often the game
        // saves, and the game goes on.
        public static void TestAFailedWriteWarnsOnce()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                string blocker = System.IO.Path.Combine(Application.persistentDataPath, GameSettings.saveName + "-blocker");
                string saveName = GameSettings.saveName;
                System.IO.File.WriteAllText(blocker, "a file where a folder should be");
                try
                {
                    GameSettings.saveName = System.IO.Path.GetFileName(blocker) + "/save";
                    LogProbe.Clear();
                    SaveData.Save();
                    SaveData.Save();
                    Check.Equal(1, LogProbe.Count("SaveData: the save could not be written: "));
                    GameSettings.saveName = saveName;
                    SaveData.Save();
                    Check.True(SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent), "written again once it can be");
                }
                finally
                {
                    GameSettings.saveName = saveName;
                    System.IO.File.Delete(blocker);
                }
            }
        }

        public static void TestToSingleAndTheTextCodec()
        {
            Check.Same(1f, SaveData.ToSingle(1L));
            Check.Same(0.5f, SaveData.ToSingle(0.5));
            Check.Same(73938f, SaveData.ToSingle(73938L));
            Check.Throws<InvalidCastException>(() => SaveData.ToSingle("1"));
            Check.Equal("caf\u00e9", SaveData.DecodeText(SaveData.EncodeText("caf\u00e9")));
            Check.Equal(5, SaveData.EncodeText("caf\u00e9").Length);
        }

        public static void TestPresetsNest()
        {
            List<string> obtained = SaveData.obtainedNames;
            SaveData.FillPartyPreset();
            SaveData.FillOwnedPreset();
            SaveData.FillObtainedPreset();
            SaveData.FillPartnerPreset();
            Check.Equal(11, SaveData.partyNames.Count);
            Check.Equal(117, SaveData.ownedNames.Count);
            Check.Equal(75, SaveData.obtainedNames.Count);
            Check.True(object.ReferenceEquals(obtained, SaveData.obtainedNames), "the obtained list is refilled in place");
            Check.Equal(25, SaveData.partnerNames.Count);
            for (int i = 0; i < 39; i++)
                Check.True(SaveData.ownedNames[3 * i] == SaveData.ownedNames[3 * i + 2], "three in a row");
            foreach (string name in SaveData.partyNames)
                Check.True(SaveData.partnerNames.Contains(name), name);
            foreach (string name in SaveData.partnerNames)
                Check.True(SaveData.ownedNames.Contains(name), name);
            foreach (string name in SaveData.ownedNames)
                Check.True(SaveData.obtainedNames.Contains(name), name);
            Check.Equal(75, new HashSet<string>(SaveData.obtainedNames).Count);
        }
    }
}
