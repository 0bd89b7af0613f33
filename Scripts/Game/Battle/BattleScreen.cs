using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The battle of one stage: the enemies fought one after the other, the turns with their tap
// markers, the party's gauges and fusion attack, the framing sequences, pause and the ways out.
// This file holds the set-up, the per-frame dispatch and the small display operations.
public partial class BattleScreen : MonoBehaviour
{
    public PartyStatus partyStatus;
    public MarkerOdds markerOdds;
    public GameObject battleHud;
    public GameObject partyPanel;
    public GameObject waveIndicator;
    public GameObject partyFrame;
    public GameObject[] memberIcons;
    public GameObject[] reserveIcons;
    public GameObject gaugePrefab;
    public List<GameObject> gauges = new List<GameObject>();
    // The places of the hit numbers still shown, which a new number keeps off.
    public List<Rect> shownHitNumbers = new List<Rect>();
    // Shown while a member's gauge is full: how to start the fusion.
    public GameObject fusionHint;
    public StageData stage;
    public List<MokritData> activeMembers = new List<MokritData>();
    public List<MokritData> reserveMembers = new List<MokritData>();
    public GameObject appearEffect;
    public GameObject defeatEffect;
    public GameObject spareEffect;
    public GameObject specialEffect;
    public GameObject hitLabelPrefab;
    public GameObject numberPrefab;
    public GameObject gridHolder;
    public GameObject fusionPanel;
    public GameObject pauseDialog;
    public GameObject bossWarning;
    public GameObject[] hitEffectPrefabs = new GameObject[4];
    public GameObject healEffectPrefab;
    public GameObject[] chargeEffectPrefabs = new GameObject[3];
    public bool[] gaugeFullSoundPlayed = new bool[3];
    public List<TurnData> turns = new List<TurnData>();
    public TapGrid tapGrid;
    public GameObject markerPrefab;
    public List<GameObject> markers = new List<GameObject>();
    public GameObject enemyBar;
    public GameObject partyBar;
    public GameObject timerLabel;
    public GameObject timerGauge;
    public GameObject stageIconRoot;
    public List<GameObject> stageIcons = new List<GameObject>();
    public List<StageEnemyData> enemies = new List<StageEnemyData>();
    public List<GameObject> enemyObjects = new List<GameObject>();
    public GameObject resultPanel;
    public GameObject pauseButton;
    public GameObject startBanner;
    public PlayLog playLog = new PlayLog();
    public GameObject partyDebugLabel;
    public GameObject enemyDebugLabel;
    public GameObject ratingDebugLabel;
    public WWW download;
    public string downloadUrl = "";
    public bool showBossPreview;
    public bool sendPlayLog;
    public bool specialHit;
    public int speedFactor = 1;
    public int markerLimit;
    public int markerCount;
    public float enemyBarWidth;
    public float partyBarWidth;
    public int enemyCount;
    public int currentEnemy;
    public BattleState state;
    public int enemyBarToken;
    public int partyBarToken;

    static System.Comparison<GameObject> byName;
    // The clones Open placed outside the page, which nothing else destroys.
    readonly List<GameObject> outsideClones = new List<GameObject>();

    public BattleScreen()
    {
        playLog.Reset();
    }

    public static int CompareByName(GameObject a, GameObject b)
    {
        return string.Compare(a.name, b.name, System.StringComparison.CurrentCulture);
    }

    // The parent of the screen's parent: where the clones outside the page go.
    GameObject OuterHolder()
    {
        return transform.parent.parent.gameObject;
    }

    GameObject CloneUnder(GameObject prefab, GameObject parent)
    {
        GameObject clone = (GameObject)Instantiate(prefab);
        LayoutUtil.AttachChild(parent, clone);
        return clone;
    }

    static GameObject LoadModel(string path)
    {
        try
        {
            Object resource = Resources.Load(path);
            if (resource == null)
                return null;
            return Instantiate(resource) as GameObject;
        }
        catch (System.Exception)
        {
            return null;
        }
    }

    public NamedValueRecord EnemyRecord()
    {
        return enemyObjects[currentEnemy].GetComponent<NamedValueHolder>().Record;
    }

    static void SetLabelText(GameObject target, string text)
    {
        target.GetComponent<UILabelWidget>().text = text;
    }

    public void Open(string stageKey)
    {
        stage = DataTableLoader.FindStageData(stageKey);
        enemies = DataTableLoader.LoadStageEnemies(stageKey);
        markerOdds = DataTableLoader.FindMarkerOdds(stageKey);

        bossWarning.SetActive(false);
        enemyCount = enemies.Count;

        foreach (Transform child in stageIconRoot.transform)
            if (child.gameObject.name.IndexOf(BattleNames.ProgressIconText, System.StringComparison.Ordinal) >= 0)
                stageIcons.Add(child.gameObject);
        if (byName == null)
            byName = CompareByName;
        stageIcons.Sort(byName);
        int removals = stageIcons.Count - enemyCount + 1;
        for (int i = 0; i < removals; ++i)
            stageIcons.RemoveAt(0);
        stageIcons.Add(stageIconRoot.transform.FindChild(BattleNames.BossIcon).gameObject);

        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        helper.ShowCreatureSprite(stageIconRoot.transform.FindChild(BattleNames.BossPicture).gameObject, enemies[enemyCount - 1].name);

        GameController manager = GameController.GetGameController();
        for (int i = 0; i < enemyCount; ++i)
        {
            MokritData m = DataTableLoader.FindMokritData(enemies[i].name);
            SetStageIcon(i, i == currentEnemy ? 1 : 0);
            GameObject obj = LoadModel(BattleNames.ModelFolder + m.id);
            if (obj != null)
            {
                Vector3 p = obj.transform.localPosition;
                Vector3 s = obj.transform.localScale;
                obj.transform.parent = transform;
                obj.transform.localPosition = new Vector3(p.x, p.y, 500f);
                obj.transform.localScale = new Vector3(s.x, s.y, 1f);
                LayoutUtil.MoveY(obj, m.id == BattleNames.TallCreature ? -300f : -150f, true);
                LayoutUtil.ScaleBy(obj, 1.3f, true);
            }
            else
            {
                obj = new GameObject(BattleNames.SubstitutePrefix + m.id);
                obj.AddComponent<UISpriteWidget>();
                LayoutUtil.AttachChild(gameObject, obj);
                LayoutUtil.SetLocalScale(obj, 640f, 640f, 1f);
                helper.ShowCreatureImage(obj, m.id);
            }
            obj.AddComponent(typeof(NamedValueHolder).Name);
            obj.SendMessage("SetFromCreature", enemies[i]);
            obj.SendMessage("SetExtraC", m.kind);
            if (manager.debugBattleSwitch)
            {
                NamedValueRecord record = obj.GetComponent<NamedValueHolder>().Record;
                record.baseValue = 1;
                record.value = 1;
            }
            obj.SetActive(false);
            enemyObjects.Add(obj);
            turns.Add(DataTableLoader.FindTurnData(enemies[i].turnKey));
        }

        appearEffect = PlaceEffect(appearEffect);
        defeatEffect = PlaceEffect(defeatEffect);
        spareEffect = PlaceEffect(spareEffect);
        specialEffect = PlaceEffect(specialEffect);

        memberIcons = new GameObject[3];
        activeMembers = manager.party.Members;
        partyFrame = CloneUnder(partyFrame, partyPanel);
        for (int i = 0; i < 3; ++i)
        {
            memberIcons[i] = GameObject.Find(BattleNames.MemberButtonPrefix + i);
            MokritData member = activeMembers[i];
            if (member != null)
            {
                helper.ShowCreatureIcon(memberIcons[i], member.id, member.kind);
                GameObject gauge = (GameObject)Instantiate(gaugePrefab);
                gauge.name = gaugePrefab.name + BattleNames.GaugeSeparator + i;
                LayoutUtil.AttachChild(memberIcons[i].transform.parent.gameObject, gauge);
                Vector3 at = memberIcons[i].transform.localPosition;
                LayoutUtil.SetLocalPosition(gauge, at.x, at.y, at.z);
                LayoutUtil.MoveY(gauge, -memberIcons[i].transform.localScale.y / 3f, true);
                LayoutUtil.MoveZ(gauge, -1f, true);
                gauges.Add(gauge);
            }
            else
            {
                memberIcons[i].GetComponent<UISpriteWidget>().spriteName = BattleNames.EmptySlotSprites[i];
            }
        }

        reserveIcons = new GameObject[8];
        reserveMembers = manager.party.Reserves;
        for (int j = 0; j < 8; ++j)
        {
            reserveIcons[j] = GameObject.Find(BattleNames.ReserveIconPrefix + j);
            if (j >= manager.level)
                continue;
            MokritData reserve = reserveMembers[j];
            if (reserve != null)
                helper.ShowCreatureIconSmall(reserveIcons[j], reserve.id, reserve.kind);
            else
                reserveIcons[j].GetComponent<UISpriteWidget>().spriteName = BattleNames.EmptyReserveSprite;
        }

        SetWaveColor(Color.red);
        battleHud.SetActive(false);

        GameObject outer = OuterHolder();
        gridHolder = (GameObject)Instantiate(gridHolder);
        gridHolder.transform.parent = outer.transform;
        gridHolder.transform.position = Vector3.zero;
        gridHolder.transform.localScale = Vector3.one;
        outsideClones.Add(gridHolder);

        resultPanel = CloneUnder(resultPanel, outer);
        resultPanel.SetActive(false);
        outsideClones.Add(resultPanel);

        tapGrid = gridHolder.GetComponent<TapGrid>();
        enemyBarWidth = enemyBar.transform.localScale.x;
        partyBarWidth = partyBar.transform.localScale.x;

        partyStatus = new PartyStatus();
        RefreshGauges();
        partyPanel.SetActive(false);

        fusionPanel = CloneUnder(fusionPanel, outer);
        fusionPanel.SetActive(false);
        outsideClones.Add(fusionPanel);

        pauseDialog = CloneUnder(pauseDialog, outer);
        outsideClones.Add(pauseDialog);
        WireDialogButton(BattleNames.DialogButtonA, BattleNames.ResumeMessage);
        WireDialogButton(BattleNames.DialogButtonB, BattleNames.RetireMessage);
        WireDialogButton(BattleNames.DialogButtonC, BattleNames.RetryMessage);
        pauseDialog.SetActive(false);

        UIMessageOnEvent pause = pauseButton.GetComponent<UIMessageOnEvent>();
        pause.messageTarget = gameObject;
        pause.messageName = BattleNames.PauseMessage;

        if (showBossPreview)
        {
            state = BattleState.Intro;
            StartCoroutine(BossPreviewSequence());
        }
        else
        {
            StartBattle();
        }
    }

    GameObject PlaceEffect(GameObject prefab)
    {
        GameObject clone = CloneUnder(prefab, gameObject);
        clone.SetActive(false);
        return clone;
    }

    UIMessageOnEvent DialogButton(string name)
    {
        return pauseDialog.transform.FindChild(name).GetComponent<UIMessageOnEvent>();
    }

    void WireDialogButton(string name, string message)
    {
        UIMessageOnEvent click = DialogButton(name);
        click.messageTarget = gameObject;
        click.messageName = message;
    }

    void SetWaveColor(Color color)
    {
        foreach (UISpriteWidget sprite in waveIndicator.GetComponentsInChildren<UISpriteWidget>())
            sprite.color = color;
    }

    public void StartBattle()
    {
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId2);
        SetWaveColor(Color.gray);
        battleHud.SetActive(true);
        partyPanel.SetActive(true);
        enemyObjects[0].SetActive(true);
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        helper.PlayModelAnimation(enemyObjects[0], BattleNames.IdleClip);
        if (sendPlayLog)
        {
            playLog.Reset();
            playLog.enemyKey = turns[0].key;
        }
        helper.SendOpenMessage();
        state = BattleState.Starting;
        StartCoroutine(StartBannerSequence());
    }

    void Update()
    {
        UpdateDebugLabels();
        UpdateFastForward();
        if (state == BattleState.Playing)
        {
            NamedValueRecord r = EnemyRecord();
            if (r.baseValue <= 0)
            {
                OnEnemyDefeated();
                return;
            }
            if (partyStatus.amountLeft < 0)
            {
                StartPartyDefeat();
                return;
            }
            markerLimit = turns[currentEnemy].maxMarkers;
            CountMarkers();
            ProcessTaps();
            if (markerCount <= markerLimit)
            {
                markerCount += 1;
                SpawnMarkerIfRoom();
            }
            TickTurnTimer();
        }
        else if (state == BattleState.EnemyTurn)
        {
            if (EnemyRecord().baseValue <= 0)
                OnEnemyDefeated();
        }
        SetPauseButtonEnabled(state == BattleState.Playing);
    }

    public void SetPauseButtonEnabled(bool on)
    {
        pauseButton.GetComponent<UISpriteWidget>().color = on ? Color.white : Color.gray;
        pauseButton.GetComponent<UIButtonControl>().interactive = on;
    }

    public void SetStageIcon(int index, int mode)
    {
        bool last = index == stageIcons.Count - 1;
        UISpriteWidget w = stageIcons[index].GetComponent<UISpriteWidget>();
        string number = (index + 1).ToString();
        if (mode == 0)
        {
            if (!last)
                w.spriteName = BattleNames.ProgressSpriteAhead + number;
        }
        else if (mode == 1)
        {
            w.spriteName = last ? BattleNames.CurrentBossSprite : BattleNames.ProgressSpriteCurrent + number;
        }
        else if (mode == 2)
        {
            if (!last)
                w.spriteName = BattleNames.ProgressSpriteCleared + number;
        }
    }

    public void UpdateDebugLabels()
    {
        GameController manager = GameController.GetGameController();
        if (!manager.debugMode)
        {
            partyDebugLabel.SetActive(false);
            enemyDebugLabel.SetActive(false);
            return;
        }
        if (state == BattleState.Special)
        {
            partyDebugLabel.SetActive(false);
            enemyDebugLabel.SetActive(false);
            return;
        }
        partyDebugLabel.SetActive(true);
        enemyDebugLabel.SetActive(true);
        SetLabelText(partyDebugLabel, partyStatus.amountLeft.ToString());
        SetLabelText(enemyDebugLabel, EnemyRecord().baseValue.ToString());
    }

    public void UpdateFastForward()
    {
        if (!GameController.GetGameController().debugMode)
            return;
        if (state == BattleState.Playing || state == BattleState.Special)
        {
            if (speedFactor == 0)
                speedFactor = 1;
        }
        else if (speedFactor > 0 && Input.GetMouseButton(0))
        {
            speedFactor = 0;
        }
    }

    public void ShowEnemy(int i)
    {
        enemyObjects[i].SetActive(true);
    }

    public void HideEnemy(int i)
    {
        enemyObjects[i].SetActive(false);
    }

    // The clones placed outside the page go with the screen.
    void OnDestroy()
    {
        foreach (GameObject clone in outsideClones)
            if (clone != null)
                Destroy(clone);
        outsideClones.Clear();
    }
}
