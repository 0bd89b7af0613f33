using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The developer page of the static panel scene: steps progress and level, flips the manager's
// debug switches, resets to a new game or fills the full preset. The prefab's buttons name the
// actions in their click messages.
public class DebugDataScreen : MonoBehaviour
{
    public GameObject progressLabel;
    public GameObject levelLabel;
    public List<LevelData> levelRows;

    void Start()
    {
        GameController manager = GameController.GetGameController();
        SetLabel(progressLabel, manager.stageProgress);
        SetLabel(levelLabel, manager.level);
        levelRows = DataTableLoader.LoadLevelList();
    }

    static void SetLabel(GameObject label, int value)
    {
        label.GetComponent<UILabelWidget>().text = value.ToString(CultureInfo.InvariantCulture);
    }

    public void ProgressUp()
    {
        GameController manager = GameController.GetGameController();
        manager.stageProgress += 1;
        int end = DataTableLoader.LastStage() + 1;
        if (manager.stageProgress > end)
            manager.stageProgress = end;
        else
            SetLabel(progressLabel, manager.stageProgress);
    }

    public void ProgressDown()
    {
        GameController manager = GameController.GetGameController();
        manager.stageProgress -= 1;
        if (manager.stageProgress < 0)
            manager.stageProgress = 0;
        else
            SetLabel(progressLabel, manager.stageProgress);
    }

    public void LevelUp()
    {
        GameController manager = GameController.GetGameController();
        manager.level += 1;
        if (manager.level >= ScreenMetrics.maxLevel)
        {
            manager.level = ScreenMetrics.maxLevel;
            manager.experience = ScreenMetrics.maxExperience;
        }
        else
        {
            manager.experience = levelRows[manager.level - 1].experience - 1;
        }
        SetLabel(levelLabel, manager.level);
    }

    public void LevelDown()
    {
        GameController manager = GameController.GetGameController();
        manager.level -= 1;
        if (manager.level < 1)
        {
            manager.level = 1;
            return;
        }
        manager.experience = levelRows[manager.level - 1].experience - 1;
        SetLabel(levelLabel, manager.level);
    }

    public void ToggleBattleSwitch()
    {
        GameController manager = GameController.GetGameController();
        manager.debugBattleSwitch = !manager.debugBattleSwitch;
        GoHome();
    }

    public void ToggleStatusSwitch()
    {
        GameController manager = GameController.GetGameController();
        manager.debugStatusSwitch = !manager.debugStatusSwitch;
        GoHome();
    }

    static void GoHome()
    {
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
    }

    public void GoBack()
    {
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        string scene = switcher.previousScene;
        string message = switcher.previousMessage;
        string argument = switcher.previousArgument;
        switcher.SwitchScene(scene, message, argument);
    }

    // A reset is a new game: the introduction hands out the starter.
    public void ResetData()
    {
        GameController manager = GameController.GetGameController();
        manager.level = 1;
        manager.experience = 0;
        manager.stageProgress = 0;
        manager.StartNewGame();
        RebuildAndSave(manager);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.FirstPlayScene, RoadNames.OpenDefault, "");
    }

    public void FillFullData()
    {
        GameController manager = GameController.GetGameController();
        manager.level = ScreenMetrics.maxLevel;
        manager.experience = ScreenMetrics.maxExperience;
        manager.stageProgress = DataTableLoader.LastStage() + 1;
        manager.isNewGame = false;
        SaveData.FillPartyPreset();
        SaveData.FillOwnedPreset();
        SaveData.FillObtainedPreset();
        SaveData.FillPartnerPreset();
        SaveData.musicVolume = 1f;
        SaveData.effectVolume = 1f;
        SaveData.voiceVolume = 1f;
        RebuildAndSave(manager);
        GoHome();
    }

    // The live state from the store, as the manager's start builds it.
    static void RebuildAndSave(GameController manager)
    {
        manager.party = new Party(SaveData.partyNames);
        manager.ownedCreatures = new CreatureCollection(SaveData.ownedNames);
        manager.obtainedCreatures = new CreatureCollection(SaveData.obtainedNames);
        manager.partnerNames = SaveData.partnerNames;
        manager.departureCounters = SaveData.departureCounters;
        manager.musicVolume = SaveData.musicVolume;
        manager.effectVolume = SaveData.effectVolume;
        manager.voiceVolume = SaveData.voiceVolume;
        SoundManager sound = SoundManager.GetSoundManager();
        sound.settings.musicVolume = manager.musicVolume;
        sound.settings.effectVolume = manager.effectVolume;
        sound.settings.voiceVolume = manager.voiceVolume;
        SaveData.Save();
    }
}
