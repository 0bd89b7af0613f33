using System;
using Object = KestoEngine.Object;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The game-wide manager, kept across scene loads: the player's state for the run, loaded from
// the save at start and written back through SaveData; page history and the scene argument
// handed between screens; the fusion queries, the departure draw and a debug jump button.
public class GameController : MonoBehaviour
{
    public const string UnreadableSaveText = "GameController: the save could not be read; it was kept aside and a new game starts";
    public const string FusionReadyText = " can be fused";
    public const string PartnerKeptText = "GameController: the last copy of a partner stays: ";
    public const string DepartureDrawText = "GameController: departure draw ";
    public const string DepartureCounterText = "GameController: departure counter ";
    public const string DebugJumpCaption = "Debug";
    public const string DebugJumpText = "GameController: debug jump";
    public const string BattleScene = "battle";
    public const string TitleScene = "title";
    // The debug jump opens the static panel scene, whose page is the debug data page.
    public const string DebugScene = "StaticPanel";
    public const string DefaultMessage = "OpenDefault";

    public static GameController instance;
    public static string versionText;

    public bool debugMode;
    public bool debugBattleSwitch;
    public bool debugStatusSwitch;
    public int level = 1;
    public int experience;
    public int stageProgress;
    public List<int> pageHistory = new List<int>();
    public Party party;
    public CreatureCollection ownedCreatures;
    public CreatureCollection obtainedCreatures;
    public List<string> partnerNames;
    public int selectedSlot;
    public string selectedCreatureName;
    public bool slotEditMode;
    public Dictionary<string, int> departureCounters;
    public bool returnWithArgument;
    public string sceneArgument = "";
    public bool isNewGame;
    public float musicVolume;
    public float effectVolume;
    public float voiceVolume;
    public bool isReturning;
    public int savedScreenState;
    public int carriedSelection;
    public string lastDepartureCandidate;

    public int Level { get { return level; } set { level = value; } }
    public int Experience { get { return experience; } set { experience = value; } }
    public int StageProgress { get { return stageProgress; } set { stageProgress = value; } }
    public List<int> PageHistory { get { return pageHistory; } set { pageHistory = value; } }
    public Party Party { get { return party; } set { party = value; } }
    public CreatureCollection OwnedCreatures { get { return ownedCreatures; } set { ownedCreatures = value; } }
    public CreatureCollection ObtainedCreatures { get { return obtainedCreatures; } set { obtainedCreatures = value; } }
    public List<string> PartnerNames { get { return partnerNames; } set { partnerNames = value; } }
    public int SelectedSlot { get { return selectedSlot; } set { selectedSlot = value; } }
    public string SelectedCreatureName { get { return selectedCreatureName; } set { selectedCreatureName = value; } }
    public bool SlotEditMode { get { return slotEditMode; } set { slotEditMode = value; } }
    public Dictionary<string, int> DepartureCounters { get { return departureCounters; } set { departureCounters = value; } }
    public bool ReturnWithArgument { get { return returnWithArgument; } set { returnWithArgument = value; } }
    public string SceneArgument { get { return sceneArgument; } set { sceneArgument = value; } }
    public bool IsNewGame { get { return isNewGame; } set { isNewGame = value; } }
    public float MusicVolume { get { return musicVolume; } set { musicVolume = value; } }
    public float EffectVolume { get { return effectVolume; } set { effectVolume = value; } }
    public float VoiceVolume { get { return voiceVolume; } set { voiceVolume = value; } }
    public bool IsReturning { get { return isReturning; } set { isReturning = value; } }
    public int SavedScreenState { get { return savedScreenState; } set { savedScreenState = value; } }
    public int CarriedSelection { get { return carriedSelection; } set { carriedSelection = value; } }
    public string LastDepartureCandidate { get { return lastDepartureCandidate; } set { lastDepartureCandidate = value; } }

    static GameController()
    {
        versionText = "1.00";
    }

    public static string GetVersionText() { return versionText; }
    public static int GetMajorVersion() { return int.Parse(versionText.Substring(0, 1), CultureInfo.InvariantCulture); }
    public static float GetVersionNumber() { return float.Parse(versionText.Substring(0, 4), CultureInfo.InvariantCulture); }

    public static GameController GetGameController()
    {
        if (instance == null)
            instance = (GameController)Object.FindObjectOfType(typeof(GameController));
        return instance;
    }

    void Awake()
    {
        Application.targetFrameRate = 30;
        // Passed as it is; the renderer picks what it supports.
        QualitySettings.antiAliasing = 3;
        Object.DontDestroyOnLoad(this);
    }

    void Start()
    {
        SoundIds.RegisterVoiceIds();
        if (!LoadSave())
            StartNewGame();
        party = new Party(SaveData.partyNames);
        ownedCreatures = new CreatureCollection(SaveData.ownedNames);
        obtainedCreatures = new CreatureCollection(SaveData.obtainedNames);
        partnerNames = SaveData.partnerNames;
        departureCounters = SaveData.departureCounters;
        musicVolume = SaveData.musicVolume;
        effectVolume = SaveData.effectVolume;
        voiceVolume = SaveData.voiceVolume;
        SoundManager sound = SoundManager.GetSoundManager();
        if (sound != null)
        {
            sound.settings.musicVolume = musicVolume;
            sound.settings.effectVolume = effectVolume;
            sound.settings.voiceVolume = voiceVolume;
        }
        SaveData.Save();
    }

    // False when there is no save, or one that cannot be read, deciphered or decoded (or is too
    // large, or is a folder): that file is kept aside, under another name, with one warning, and
    // the game starts new. A save that decodes is loaded, each bad member repaired on its own.
    bool LoadSave()
    {
        string reason;
        if (SaveFileStore.IsFolder(SaveData.SaveName, StorageFolder.Persistent))
            reason = "it is a folder";
        else if (!SaveFileStore.FileExists(SaveData.SaveName, StorageFolder.Persistent))
            return false;
        else
        {
            try
            {
                SaveData.Load();
                return true;
            }
            catch (Exception e)
            {
                reason = e.Message;
            }
        }
        try
        {
            SaveFileStore.MoveAside(SaveData.SaveName, StorageFolder.Persistent);
        }
        catch (Exception e)
        {
            if (!(e is System.IO.IOException) && !(e is UnauthorizedAccessException))
                throw;
            reason += "; it could not be moved: " + e.Message;
        }
        Debug.LogWarning(UnreadableSaveText + " (" + reason + ")");
        level = 1;
        experience = 0;
        stageProgress = 0;
        return false;
    }

    // The save of a new game: an empty party and collections, full volumes.
    public void StartNewGame()
    {
        isNewGame = true;
        SaveData.partyNames = new List<string>();
        for (int i = 0; i < Party.MemberCount + Party.ReserveCount; i++)
            SaveData.partyNames.Add("");
        SaveData.ownedNames = new List<string>();
        SaveData.obtainedNames = new List<string>();
        SaveData.partnerNames = new List<string>();
        SaveData.departureCounters = new Dictionary<string, int>();
        SaveData.musicVolume = 1f;
        SaveData.effectVolume = 1f;
        SaveData.voiceVolume = 1f;
    }

    void OnDestroy()
    {
        instance = null;
    }

    void OnGUI()
    {
        if (!debugMode)
            return;
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        if (!ShowsDebugJump(switcher != null ? switcher.currentScene : ""))
            return;
        if (GUI.Button(new Rect(ScreenMetrics.layoutWidth - 200, ScreenMetrics.layoutHeight - 100, 200, 100), DebugJumpCaption))
        {
            ScriptLog.Log(DebugJumpText);
            if (switcher != null)
                switcher.SwitchScene(DebugScene, DefaultMessage, "");
        }
    }

    // Scene names are matched as the switcher resolves them: "battle" and "Battle" are one scene.
    public static bool ShowsDebugJump(string current)
    {
        if (string.IsNullOrEmpty(current))
            return true;
        string scene = SceneSwitcher.ObjectNameBase(current);
        return scene != SceneSwitcher.ObjectNameBase(BattleScene) && scene != SceneSwitcher.ObjectNameBase(TitleScene)
            && scene != SceneSwitcher.ObjectNameBase(DebugScene);
    }

    public void PushPageIndex(int page)
    {
        pageHistory.Add(page);
    }

    public int PopPageIndex()
    {
        int page = 0;
        if (isReturning && pageHistory.Count > 0)
        {
            page = pageHistory[pageHistory.Count - 1];
            pageHistory.RemoveAt(pageHistory.Count - 1);
        }
        isReturning = false;
        return page;
    }

    // Stops at an empty history.
    public void DropPageIndexes(int count)
    {
        for (int i = 0; i < count && pageHistory.Count > 0; i++)
            pageHistory.RemoveAt(pageHistory.Count - 1);
    }

    public bool IsPartner(string name)
    {
        return partnerNames.Contains(name);
    }

    // The fusions the creature takes part in, each with the ingredients still needed; for a
    // fusion result, every other fusion that holds all of its ingredients.
    public List<VashFusionData> FindFusionsUsing(string name)
    {
        FusionTable table = new FusionTable();
        List<VashFusionData> result = new List<VashFusionData>();
        if (table.Contains(name))
        {
            List<string> needed = table.GetIngredients(name);
            foreach (VashFusionData fusion in table.fusions)
            {
                int n = 0;
                foreach (string s in needed)
                    foreach (string t in fusion.partIds)
                        if (s == t)
                            n++;
                if (n == needed.Count && fusion.id != name)
                {
                    foreach (string s in needed)
                        fusion.partIds.Remove(s);
                    result.Add(fusion);
                }
            }
            return result;
        }
        foreach (VashFusionData fusion in table.fusions)
        {
            if (fusion.partIds.Remove(name))
                result.Add(fusion);
        }
        return result;
    }

    public bool CanFuse(VashFusionData fusion)
    {
        List<MokritData> all = party.GetAll();
        int n = 0;
        foreach (string s in fusion.partIds)
        {
            foreach (MokritData record in all)
            {
                if (record != null && record.id == s)
                {
                    n++;
                    break;
                }
            }
        }
        if (n != fusion.partIds.Count)
            return false;
        ScriptLog.Log(fusion.id + FusionReadyText);
        return true;
    }

    bool IsActive(string name)
    {
        foreach (MokritData member in party.Members)
            if (member != null && member.id == name)
                return true;
        return false;
    }

    public string DrawDeparture()
    {
        string result = "";
        lastDepartureCandidate = "";
        List<string> candidates = new List<string>();
        foreach (MokritData reserve in party.Reserves)
        {
            if (reserve == null)
                continue;
            if (IsActive(reserve.id))
                candidates.Add(reserve.id);
            else
            {
                int copies;
                if (partnerNames.Contains(reserve.id) && ownedCreatures.Counts.TryGetValue(reserve.id, out copies) && copies == 1)
                    ScriptLog.Log(PartnerKeptText + reserve.id);
                else
                    candidates.Add(reserve.id);
            }
        }
        if (candidates.Count == 0)
            return result;
        string picked = candidates[KestoEngine.Random.Range(0, candidates.Count)];
        ScriptLog.Log(DepartureDrawText + picked);
        lastDepartureCandidate = picked;
        int counter;
        if (departureCounters.TryGetValue(picked, out counter))
            counter--;
        else
            counter = 4;
        departureCounters[picked] = counter;
        ScriptLog.Log(DepartureCounterText + picked + " " + counter.ToString(CultureInfo.InvariantCulture));
        if (counter == 0)
            result = picked;
        return result;
    }

    public void RemoveCreature(string name)
    {
        party.RemoveReserveByName(name);
        ownedCreatures.Remove(name);
        departureCounters.Remove(name);
    }

    public MokritData GetChainEnd(string stageKey)
    {
        List<StageEnemyData> entries = DataTableLoader.LoadStageEnemies(stageKey);
        return DataTableLoader.FindMokritData(entries[entries.Count - 1].name);
    }
}
