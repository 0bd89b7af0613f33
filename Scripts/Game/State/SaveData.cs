using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;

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
    }

    // The fields and the manager's three numbers as the save file: JSON, cipher, write.
    public static void Write(int level, int experience, int stageProgress)
    {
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
        SaveFileStore.WriteFile(SaveName, SaveFileStore.Encrypt(EncodeText(text)), StorageFolder.Persistent);
    }

    // Raises on a file that does not decipher or decode, or a member missing or mistyped.
    public static void Load()
    {
        Read(SaveFileStore.ReadFile(SaveName, StorageFolder.Persistent), GameController.GetGameController());
    }

    // The fields from an enciphered save; level, experience and progress go to the manager.
    public static void Read(byte[] enciphered, GameController manager)
    {
        string text = DecodeText(SaveFileStore.Decrypt(enciphered));
        ScriptLog.Log(text);
        Dictionary<string, object> root = (Dictionary<string, object>)JsonCodec.Decode(text);
        partyNames = ReadNames(root, PartyKey);
        ownedNames = ReadNames(root, OwnedKey);
        obtainedNames = ReadNames(root, ObtainedKey);
        partnerNames = ReadNames(root, PartnersKey);
        departureCounters = new Dictionary<string, int>();
        foreach (KeyValuePair<string, object> entry in (Dictionary<string, object>)root[DeparturesKey])
            departureCounters.Add(entry.Key, (int)(long)entry.Value);
        musicVolume = ToSingle(root[MusicVolumeKey]);
        effectVolume = ToSingle(root[EffectVolumeKey]);
        voiceVolume = ToSingle(root[VoiceVolumeKey]);
        int level = (int)ToSingle(root[LevelKey]);
        int experience = (int)ToSingle(root[ExperienceKey]);
        int stageProgress = (int)ToSingle(root[StageProgressKey]);
        if (manager == null)
            return;
        manager.level = level;
        manager.experience = experience;
        manager.stageProgress = stageProgress;
    }

    static List<string> ReadNames(Dictionary<string, object> root, string key)
    {
        List<object> value = root[key] as List<object>;
        List<string> names = new List<string>();
        foreach (object element in value)
            names.Add((string)element);
        return names;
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
