using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KestoEngine;

// The saved part of the game state, between the game manager and the save file: one JSON
// object, UTF-8, enciphered by the save store, in the persistent-data folder.
public static class SaveData
{
    public const string PartyKey = "party";
    public const string OwnedKey = "owned";
    public const string ObtainedKey = "obtained";
    public const string PartnersKey = "partners";
    public const string DeparturesKey = "departures";
    public const string MusicVolumeKey = "musicVolume";
    public const string EffectVolumeKey = "effectVolume";
    public const string VoiceVolumeKey = "voiceVolume";
    public const string LevelKey = "level";
    public const string ExperienceKey = "experience";
    public const string StageProgressKey = "stageProgress";

    public static List<string> partyNames = new List<string>();
    public static List<string> ownedNames = new List<string>();
    public static List<string> obtainedNames = new List<string>();
    public static List<string> partnerNames = new List<string>();
    public static Dictionary<string, int> departureCounters = new Dictionary<string, int>();
    public static float musicVolume;
    public static float effectVolume;
    public static float voiceVolume;

    public static List<string> PartyNames { get { return partyNames; } set { partyNames = value; } }
    public static List<string> OwnedNames { get { return ownedNames; } set { ownedNames = value; } }
    public static List<string> ObtainedNames { get { return obtainedNames; } set { obtainedNames = value; } }
    public static List<string> PartnerNames { get { return partnerNames; } set { partnerNames = value; } }
    public static Dictionary<string, int> DepartureCounters { get { return departureCounters; } set { departureCounters = value; } }
    public static float MusicVolume { get { return musicVolume; } set { musicVolume = value; } }
    public static float EffectVolume { get { return effectVolume; } set { effectVolume = value; } }
    public static float VoiceVolume { get { return voiceVolume; } set { voiceVolume = value; } }

    public static string SaveName { get { return GameSettings.saveName; } }

    public static void Save()
    {
        GameController manager = GameController.GetGameController();
        partyNames = manager.party.GetNames();
        ownedNames = manager.ownedCreatures.ToNameList();
        obtainedNames = manager.obtainedCreatures.ToNameList();
        partnerNames = manager.partnerNames;
        departureCounters = manager.departureCounters;
        musicVolume = manager.musicVolume;
        effectVolume = manager.effectVolume;
        voiceVolume = manager.voiceVolume;

        Write(manager.level, manager.experience, manager.stageProgress);
        // As saved: a volume that was not finite warns once, not at every save.
        manager.musicVolume = musicVolume;
        manager.effectVolume = effectVolume;
        manager.voiceVolume = voiceVolume;
    }

    public const string NotFiniteFormat = "SaveData: the {0} {1} is not a finite number; it is saved as {2}";
    public const string NotWrittenFormat = "SaveData: the save could not be written: {0}";
    public const string NotAnObjectText = "the save's text is not a JSON object";
    // The last write failure logged: a save that keeps failing the same way warns once.
    static string lastWriteFailure;

    // The fields and the manager's three numbers as the save file: JSON, cipher, write. A volume
    // that is not a finite number is saved as 1, with one warning; a file system failure is
    // logged once and the game goes on.
    public static void Write(int level, int experience, int stageProgress)
    {
        musicVolume = Finite(musicVolume, "music volume");
        effectVolume = Finite(effectVolume, "effect volume");
        voiceVolume = Finite(voiceVolume, "voice volume");
        Hashtable root = new Hashtable();
        root[PartyKey] = partyNames;
        root[OwnedKey] = ownedNames;
        root[ObtainedKey] = obtainedNames;
        root[PartnersKey] = partnerNames;
        root[DeparturesKey] = departureCounters;
        root[MusicVolumeKey] = musicVolume;
        root[EffectVolumeKey] = effectVolume;
        root[VoiceVolumeKey] = voiceVolume;
        root[LevelKey] = level;
        root[ExperienceKey] = experience;
        root[StageProgressKey] = stageProgress;

        string text = JsonCodec.Encode(root);
        ScriptLog.Log(text);
        try
        {
            SaveFileStore.WriteFile(SaveName, SaveFileStore.Encrypt(EncodeText(text)), StorageFolder.Persistent);
            lastWriteFailure = null;
        }
        catch (Exception e)
        {
            if (!(e is IOException) && !(e is UnauthorizedAccessException))
                throw;
            if (e.Message != lastWriteFailure)
                Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, NotWrittenFormat, e.Message));
            lastWriteFailure = e.Message;
        }
    }

    static float Finite(float volume, string what)
    {
        if (!float.IsNaN(volume) && !float.IsInfinity(volume))
            return volume;
        Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, NotFiniteFormat, what,
            volume.ToString(CultureInfo.InvariantCulture), 1));
        return 1f;
    }

    // Raises on a file that is too large, does not decipher or decode, or is not an object.
    public static void Load()
    {
        Read(SaveFileStore.ReadFile(SaveName, StorageFolder.Persistent), GameController.GetGameController());
    }

    // The fields from an enciphered save; level, experience and progress go to the manager. A
    // file that does not decode to an object raises and changes nothing; in one that does, each
    // member is checked on its own (SaveCheck) and repaired with one warning when it must be.
    // Returns the number of members repaired.
    public static int Read(byte[] enciphered, GameController manager)
    {
        string text = DecodeText(SaveFileStore.Decrypt(enciphered));
        ScriptLog.Log(text);
        Dictionary<string, object> root = JsonCodec.Decode(text) as Dictionary<string, object>;
        if (root == null)
            throw new InvalidDataException(NotAnObjectText);
        SaveCheck check = new SaveCheck(root, DataTableLoader.LoadMokritIndex());
        List<string> owned = check.CreatureNames(OwnedKey, "owned creatures", ScreenMetrics.maxCopies);
        List<string> party = check.PartyNames(PartyKey, "party", owned);
        List<string> obtained = check.CreatureNames(ObtainedKey, "obtained creatures", ScreenMetrics.maxCopies);
        List<string> partners = check.CreatureNames(PartnersKey, "partners", 1);
        Dictionary<string, int> counters = check.Counters(DeparturesKey, "departure counters");
        float music = (float)check.Ranged(MusicVolumeKey, "music volume", 0, 1, 1);
        float effect = (float)check.Ranged(EffectVolumeKey, "effect volume", 0, 1, 1);
        float voice = (float)check.Ranged(VoiceVolumeKey, "voice volume", 0, 1, 1);
        int experience = check.Whole(ExperienceKey, "experience", 0, SaveCheck.MaxExperience, 0);
        // A level that is missing is the one the experience reaches; one out of range is clamped.
        int level = check.Has(LevelKey)
            ? check.Whole(LevelKey, "level", 1, ScreenMetrics.maxLevel, 1)
            : check.Whole(LevelKey, "level", 1, ScreenMetrics.maxLevel, SaveCheck.LevelOf(experience, DataTableLoader.LoadLevelList()));
        int progress = check.Whole(StageProgressKey, "stage progress", 0, ScreenMetrics.lastStage + 1, 0);
        HashSet<string> stages = DataTableLoader.LoadTextAsset(GameNames.StageTable) != null ? DataTableLoader.LoadStageKeys() : null;
        if (stages != null)
        {
            int end = 0;
            foreach (string key in stages)
            {
                int number;
                if (int.TryParse(key, NumberStyles.Integer, CultureInfo.InvariantCulture, out number) && number >= end)
                    end = number + 1;
            }
            progress = check.KnownProgress(progress, "stage progress", n => stages.Contains(n.ToString(CultureInfo.InvariantCulture)), end);
        }

        partyNames = party;
        ownedNames = owned;
        obtainedNames = obtained;
        partnerNames = partners;
        departureCounters = counters;
        musicVolume = music;
        effectVolume = effect;
        voiceVolume = voice;
        if (manager != null)
        {
            manager.level = level;
            manager.experience = experience;
            manager.stageProgress = progress;
        }
        return check.Repairs;
    }

    public static float ToSingle(object value)
    {
        if (value is long)
            return (float)(long)value;
        return (float)(double)value;
    }

    public static string DecodeText(byte[] bytes) { return Encoding.UTF8.GetString(bytes); }
    public static byte[] EncodeText(string text) { return Encoding.UTF8.GetBytes(text); }

    static List<string> Names(int first, int count, int copies)
    {
        List<string> names = new List<string>();
        for (int i = 0; i < count; i++)
            for (int c = 0; c < copies; c++)
                names.Add("mk" + (first + i).ToString("0000", System.Globalization.CultureInfo.InvariantCulture));
        return names;
    }

    // Debug presets; the lists nest: party within partners within owned within obtained.
    public static void FillPartyPreset()
    {
        partyNames.Clear();
        partyNames = Names(1, 11, 1);
    }

    public static void FillOwnedPreset()
    {
        ownedNames.Clear();
        ownedNames = Names(1, 39, 3);
    }

    public static void FillObtainedPreset()
    {
        obtainedNames.Clear();
        obtainedNames.AddRange(Names(1, 75, 1));
    }

    public static void FillPartnerPreset()
    {
        partnerNames.Clear();
        partnerNames = Names(1, 25, 1);
    }
}
