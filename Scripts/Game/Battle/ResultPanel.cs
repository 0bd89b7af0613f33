using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The panel that closes a battle: after a victory it counts the gained experience up, raises
// the level with a window per level, hands out the drops, runs the departure draw, saves and
// offers the way back; after a defeat the departure draw, back and retry.
public class ResultPanel : MonoBehaviour
{
    public const string BackMessage = "OnBackClicked";
    public const string RetryMessage = "OnRetryClicked";
    public const string DefeatBackMessage = "OnDefeatBack";
    public const string LastStageHeaderSprite = "header_final";
    public const string TitlePrefix = "Title: ";
    public const string MaximumText = "MAX";
    public const string DebugLabelPrefix = "Departure candidate: ";
    public const string NeedText = "ResultPanel: experience to the next level ";
    public const string FinishedText = "ResultPanel: finished at level ";
    public const string BattleScene = "battle";
    public const string QuestScene = "quest";
    public const string OpenMessage = "OpenDefault";
    public const string StageReturnMessage = "OpenStageReturn";

    public GameObject debugLabel;
    public string stageId;
    public List<string> drops = new List<string>();
    public List<string> departures = new List<string>();
    public List<LevelData> experienceTable;
    public GameObject gauge;
    public GameObject experienceLabel;
    public GameObject titleLabel;
    public GameObject toNextLabel;
    public GameObject dropIconParent;
    public GameObject noDropObject;
    public GameObject departureIconParent;
    public GameObject noDepartureObject;
    public GameObject defeatDepartureIconParent;
    public GameObject noDefeatDepartureObject;
    public GameObject iconPrefab;
    public GameObject levelUpPrefab;
    public GameObject victoryPanelA;
    public GameObject victoryPanelB;
    public GameObject nextButton;
    public GameObject defeatPanel;
    public GameObject defeatBackButton;
    public GameObject defeatRetryButton;
    public GameObject headerSprite;
    public int state;
    public bool started;
    public bool popupOpen;
    public bool cleared;
    public int level = 1;
    public int experience;
    public int experienceGained;
    public bool leveledUp;
    public bool leaving;
    public float gaugeFullWidth;
    public int speed = 1;

    static void SetText(GameObject label, string text)
    {
        label.GetComponent<UILabelWidget>().text = text;
    }

    static void Route(GameObject button, GameObject target, string message)
    {
        UIMessageOnEvent click = button.GetComponent<UIMessageOnEvent>();
        click.messageTarget = target;
        click.messageName = message;
    }

    int Need(int n)
    {
        return experienceTable[n - 1].experience;
    }

    public void ShowVictory(int experienceGained, string stageId)
    {
        if (started)
            return;
        this.stageId = stageId;
        SoundManager sound = SoundManager.GetSoundManager();
        if (stageId == DataTableLoader.LastStage().ToString(CultureInfo.InvariantCulture))
        {
            sound.PlayMusic(SoundIds.MusicId1);
            headerSprite.GetComponent<UISpriteWidget>().spriteName = LastStageHeaderSprite;
        }
        else
        {
            sound.PlayMusic(SoundIds.MusicId3);
        }
        GameController manager = GameController.GetGameController();
        if (!manager.debugMode)
            debugLabel.SetActive(false);
        cleared = true;
        victoryPanelA.SetActive(true);
        victoryPanelB.SetActive(true);
        // The rows' "none" lines wait for their draws: shown during the count, they would say
        // nothing came before anything was rolled.
        noDropObject.SetActive(false);
        noDepartureObject.SetActive(false);
        Route(nextButton, gameObject, BackMessage);
        nextButton.SetActive(false);
        experienceTable = DataTableLoader.LoadLevelList();
        level = manager.level;
        SetText(titleLabel, TitlePrefix + DataTableLoader.FindLevelTitle(level).title);
        experience = manager.experience;
        this.experienceGained = experienceGained;
        gaugeFullWidth = gauge.transform.localScale.x;
        state = (int)ResultPanelState.CountingUp;
        StartCoroutine(CountUpSequence());
        started = true;
    }

    public void ShowDefeat()
    {
        if (!GameController.GetGameController().debugMode)
            debugLabel.SetActive(false);
        defeatPanel.SetActive(true);
        noDefeatDepartureObject.SetActive(false);
        Route(defeatBackButton, gameObject, BackMessage);
        Route(defeatRetryButton, gameObject, RetryMessage);
        defeatBackButton.SetActive(false);
        defeatRetryButton.SetActive(false);
        StartCoroutine(DefeatSequence());
    }

    public void RouteDefeatButton(GameObject target)
    {
        defeatPanel.SetActive(true);
        Route(defeatBackButton, target, DefeatBackMessage);
        Route(defeatRetryButton, gameObject, RetryMessage);
    }

    public void SetGauge(int value, int max)
    {
        float ratio = Mathf.Clamp01((float)value / (float)max);
        Vector3 scale = gauge.transform.localScale;
        gauge.transform.localScale = new Vector3(gaugeFullWidth * ratio, scale.y, scale.z);
    }

    public void OnRetryClicked()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        StartCoroutine(RetrySequence());
    }

    public void OnBackClicked()
    {
        if (leaving)
            return;
        leaving = true;
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        StartCoroutine(LeaveSequence());
    }

    public void OnSkipRequested()
    {
        if (state == (int)ResultPanelState.CountingUp)
            speed = 0;
    }

    // The steps below run inside the calling sequence (stepped by it, not started as coroutines
    // of their own).
    IEnumerator GainCount()
    {
        int step = System.Math.Max(experienceGained / 50, 1);
        int shown = 0;
        while (true)
        {
            shown += step;
            bool last = shown >= experienceGained || speed == 0;
            if (last)
                shown = experienceGained;
            SetText(experienceLabel, shown.ToString());
            if (last)
                yield break;
            SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId0);
            yield return null;
        }
    }

    public IEnumerator CountUpSequence()
    {
        int step = System.Math.Max(experienceGained / 50, 1);
        int maxLevel = ScreenMetrics.maxLevel;
        int total;
        if (level < maxLevel)
        {
            ScriptLog.Log(NeedText + Need(level));
            SetGauge(experience, Need(level));
            SetText(experienceLabel, experience.ToString());
            SetText(toNextLabel, (Need(level) - experience).ToString());
            IEnumerator gain = GainCount();
            while (gain.MoveNext())
                yield return gain.Current;
            total = experience + experienceGained;
            int shown = experience;
            int cursor = level;
            int levelBase = 0;
            bool last = false;
            while (!last)
            {
                shown += step;
                if (shown >= total)
                {
                    shown = total;
                    last = true;
                }
                if (shown >= Need(cursor))
                {
                    levelBase = Need(cursor);
                    cursor += 1;
                    leveledUp = true;
                    level += 1;
                    SetText(toNextLabel, 0.ToString());
                    popupOpen = true;
                    GameObject window = (GameObject)Object.Instantiate(levelUpPrefab);
                    LayoutUtil.AttachChild(transform.parent.parent.gameObject, window);
                    window.GetComponentInChildren<LevelUpPopup>().Setup(this, level, level);
                    SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId7);
                    SetText(titleLabel, TitlePrefix + DataTableLoader.FindLevelTitle(level).title);
                    while (popupOpen)
                        yield return null;
                }
                if (level < maxLevel)
                {
                    SetGauge(shown - levelBase, Need(cursor) - levelBase);
                    SetText(toNextLabel, System.Math.Max(Need(cursor) - shown, 0).ToString());
                }
                else
                {
                    SetText(toNextLabel, MaximumText);
                    last = true;
                }
                if (speed > 0)
                {
                    SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId0);
                    yield return new WaitForSeconds(0.05f);
                }
            }
        }
        else
        {
            SetText(experienceLabel, experience.ToString());
            SetText(toNextLabel, MaximumText);
            total = experience + experienceGained;
            IEnumerator gain = GainCount();
            while (gain.MoveNext())
                yield return gain.Current;
        }

        experience = total;
        GameController manager = GameController.GetGameController();
        manager.level = level;
        manager.experience = experience;

        drops = DataTableLoader.FindDrop(stageId).RollDrops();
        int position = 0;
        foreach (string name in drops)
        {
            ScriptLog.Log(name);
            int copies;
            if (manager.ownedCreatures.Counts.TryGetValue(name, out copies) && copies >= ScreenMetrics.maxCopies)
                continue;
            noDropObject.SetActive(false);
            manager.ownedCreatures.Add(name);
            manager.obtainedCreatures.Add(name);
            ShowIcon(dropIconParent, name, position++);
            yield return new WaitForSeconds(0.2f * speed);
        }
        if (position == 0)
            noDropObject.SetActive(true);

        IEnumerator departure = DepartureSequence(departureIconParent, noDepartureObject);
        while (departure.MoveNext())
            yield return departure.Current;

        SaveData.Save();
        nextButton.SetActive(true);
        ScriptLog.Log(FinishedText + level);
        state = (int)ResultPanelState.Finished;
    }

    IEnumerator DepartureSequence(GameObject iconParent, GameObject noDeparture)
    {
        GameController manager = GameController.GetGameController();
        string name = manager.DrawDeparture();
        if (manager.debugMode)
            SetText(debugLabel, DebugLabelPrefix + manager.lastDepartureCandidate);
        if (string.IsNullOrEmpty(name))
        {
            noDeparture.SetActive(true);
            yield break;
        }
        noDeparture.SetActive(false);
        departures.Add(name);
        manager.RemoveCreature(name);
        for (int j = 0; j < departures.Count; ++j)
        {
            ShowIcon(iconParent, departures[j], j);
            yield return new WaitForSeconds(0.2f * speed);
        }
    }

    public IEnumerator DefeatSequence()
    {
        IEnumerator departure = DepartureSequence(defeatDepartureIconParent, noDefeatDepartureObject);
        while (departure.MoveNext())
            yield return departure.Current;
        SaveData.Save();
        defeatBackButton.SetActive(true);
        defeatRetryButton.SetActive(true);
    }

    void ShowIcon(GameObject parent, string name, int position)
    {
        MokritData record = DataTableLoader.FindMokritData(name);
        GameObject icon = (GameObject)Object.Instantiate(iconPrefab);
        LayoutUtil.AttachChild(parent, icon);
        LayoutUtil.MoveX(icon, icon.transform.localScale.x * position, true);
        ScreenHelper.GetScreenHelper().ShowCreatureIconSmall(icon, record.id, record.kind);
    }

    public IEnumerator RetrySequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(BattleScene, OpenMessage, GameController.GetGameController().sceneArgument);
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        GameController manager = GameController.GetGameController();
        if (cleared)
        {
            manager.DropPageIndexes(1);
            manager.isReturning = true;
            SceneSwitcher.GetSceneSwitcher().SwitchScene(QuestScene, OpenMessage, "");
        }
        else
        {
            SceneSwitcher.GetSceneSwitcher().SwitchScene(QuestScene, StageReturnMessage, manager.sceneArgument);
        }
    }
}
