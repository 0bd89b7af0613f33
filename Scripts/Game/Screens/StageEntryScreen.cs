using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum StageEntryState
{
    Opening = 1,
    Choosing = 2,
    Blinking = 3,
    Done = 4,
    Leaving = 5,
}

// A stage's entry: its area and the creature that ends its chain; go (or the picture) leads to
// the briefing, through the unlock effect and its blinking marker when the prefab asks for it.
public class StageEntryScreen : MonoBehaviour
{
    static readonly Color Red = new Color(1f, 0f, 0f, 1f);
    static readonly Color RedFaded = new Color(1f, 0f, 0f, 0.3f);
    static readonly Color Yellow = new Color(1f, 1f, 0f, 1f);
    static readonly Color YellowFaded = new Color(1f, 1f, 0f, 0.3f);

    public GameObject confirmButton;
    public GameObject goEntry;
    public GameObject areaLabel;
    public GameObject areaIcon;
    public GameObject creaturePicture;
    public GameObject creaturePicture2;
    public StageData stage;
    public AreaData area;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public GameObject unlockEffect;
    public string stageKey;
    public GameObject blinkObject;
    public bool showUnlockEffect;
    public bool busy;
    public float blinkTime = 3f;
    public StageEntryState state;

    public void Open(string key)
    {
        stageKey = key;
        state = StageEntryState.Opening;
        stage = DataTableLoader.FindStageData(key);
        area = DataTableLoader.FindArea(stage.areaId);
        areaLabel.GetComponent<UILabelWidget>().text = area.name;
        areaIcon.GetComponent<UISpriteWidget>().spriteName = area.iconSprite;
        MokritData creature = GameController.GetGameController().GetChainEnd(key);
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        helper.ShowCreatureImage(creaturePicture, creature.id);
        helper.ShowCreatureImage(creaturePicture2, creature.id);
        goEntry = GameObject.Find(RoadNames.GoEntry);
        QuestRows.SetClick(goEntry, gameObject, "OnGoClicked");
        QuestRows.SetClick(creaturePicture, gameObject, "OnCreatureClicked");
        cursorEntries.Add(goEntry);
        GameObject back = GameObject.Find(RoadNames.BackEntry);
        QuestRows.SetClick(back, gameObject, "OnBackClicked");
        cursorEntries.Add(back);
        QuestRows.SetClick(confirmButton, gameObject, "OnGoClicked");
        MenuDial.dragging = false;
        MenuDial.cursorIndex = 0;
        MenuDial.itemCount = 2;
        LayoutUtil.HighlightItem(cursorEntries, 0);
        helper.HideDimmer();
        state = StageEntryState.Choosing;
    }

    void Update()
    {
        if (state == StageEntryState.Choosing)
        {
            if (!MenuDial.CheckCursorMoved())
                return;
            int cursor = MenuDial.cursorIndex;
            LayoutUtil.HighlightItem(cursorEntries, cursor);
            if (cursor < 0 || cursor >= cursorEntries.Count)
                return;
            QuestRows.SetClick(confirmButton, gameObject, cursorEntries[cursor].name == RoadNames.BackEntry ? "OnBackClicked" : "OnGoClicked");
        }
        else if (state == StageEntryState.Blinking)
        {
            BlinkStep();
            blinkTime -= Time.deltaTime;
            if (blinkTime < 0f)
            {
                GoToBriefing();
                state = StageEntryState.Done;
            }
        }
    }

    // Each time the marker has faded to half alpha, its tween starts again in the other colour.
    public void BlinkStep()
    {
        Color c = blinkObject.GetComponent<UISpriteWidget>().color;
        if (c.a > 0.5f)
            return;
        UIColorTween tween = blinkObject.GetComponent<UIColorTween>();
        tween.Reset();
        if (c.g == 1f)
        {
            tween.startValue = Red;
            tween.endValue = RedFaded;
        }
        else
        {
            tween.startValue = Yellow;
            tween.endValue = YellowFaded;
        }
        tween.Play(true);
    }

    public void GoToBriefing()
    {
        LeaveToBriefing();
    }

    public void LeaveToBriefing()
    {
        state = StageEntryState.Leaving;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenStageReturn,
            stage.number.ToString(CultureInfo.InvariantCulture));
    }

    public void OnGoClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        QuestRows.MoveCursorTo(cursorEntries, sender);
        StartCoroutine(GoSequence());
    }

    public void OnCreatureClicked()
    {
        if (!QuestRows.Accept(ref busy))
            return;
        MenuDial.cursorIndex = cursorEntries.IndexOf(goEntry);
        StartCoroutine(GoSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        QuestRows.MoveCursorTo(cursorEntries, sender);
        StartCoroutine(LeaveSequence());
    }

    GameObject Panel()
    {
        return creaturePicture.transform.parent.parent.gameObject;
    }

    public IEnumerator GoSequence()
    {
        yield return new WaitForSeconds(0.5f);
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId5);
        if (showUnlockEffect)
        {
            GameObject effect = (GameObject)Instantiate(unlockEffect);
            unlockEffect = effect;
            LayoutUtil.AttachChild(transform.parent.gameObject, effect);
            LayoutUtil.SetLocalPosition(effect, 0f, 0f, -2f);
            effect.SetActive(true);
            blinkObject = GameObject.Find(RoadNames.BlinkObject);
            state = StageEntryState.Blinking;
        }
        else
        {
            Panel().SetActive(false);
            SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenStageReturn,
                stage.number.ToString(CultureInfo.InvariantCulture));
        }
    }

    public IEnumerator LeaveSequence()
    {
        // A press during the wait reaches the confirm button's idle message, not this screen.
        QuestRows.SetClick(confirmButton, confirmButton, SceneScript.IdleConfirmMessage);
        yield return new WaitForSeconds(0.5f);
        Panel().SetActive(false);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenList, stage.areaId);
    }
}
