using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum StageBriefingState
{
    Opening = 1,
    Ready = 3,
}

// The last screen before a battle: the stage's area and marks, a preview, the party's members
// and reserves; start leads to the battle, party to the party screen, back to the stage list.
public class StageBriefingScreen : MonoBehaviour
{
    // The first option entry carries message A, which the confirm button starts with.
    public const string MessageA = "OnStartClicked";
    public const string MessageB = "OnPartyClicked";

    public GameObject previewPrefab;
    public GameObject previewHolder;
    public GameObject areaLabel;
    public GameObject[] partySlots;
    public GameObject[] reserveSlots;
    public StageData stage;
    public List<MokritData> partyMembers;
    public List<MokritData> partyReserves;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public GameObject confirmButton;
    public GameObject areaIcon;
    public bool busy;
    public StageBriefingState state;

    public void Open(string stageKey)
    {
        state = StageBriefingState.Opening;
        stage = DataTableLoader.FindStageData(stageKey);
        AreaData area = DataTableLoader.FindArea(stage.areaId);
        areaLabel.GetComponent<UILabelWidget>().text = area.name;
        areaIcon.GetComponent<UISpriteWidget>().spriteName = area.iconSprite;
        Transform info = areaLabel.transform.parent;
        int progress = GameController.GetGameController().stageProgress;
        QuestRows.FillSprites(info.FindChild(RoadNames.StarHolder), QuestRows.EarnedStars(area, progress), RoadNames.FilledStarSprite);
        QuestRows.FillSprites(info.FindChild(RoadNames.MarkHolder), int.Parse(stage.markCountText, CultureInfo.InvariantCulture), RoadNames.MarkSprite);
        StageMarkData flags = DataTableLoader.FindStageMarks(stageKey);
        // An unplayed stage shows none of the ticks that mark a cleared one.
        QuestRows.ShowEarnedMarks(info, flags, stage.number, progress);
        GameObject preview = (GameObject)Instantiate(previewPrefab);
        LayoutUtil.AttachChild(previewHolder, preview);

        GameController manager = GameController.GetGameController();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        partySlots = new GameObject[3];
        partyMembers = manager.party.Members;
        for (int i = 0; i < 3; ++i)
        {
            partySlots[i] = GameObject.Find(RoadNames.MemberSlotPrefix + i.ToString(CultureInfo.InvariantCulture));
            MokritData member = partyMembers[i];
            if (member != null)
                helper.ShowCreatureIcon(partySlots[i], member.id, member.kind);
            else
                partySlots[i].GetComponent<UISpriteWidget>().spriteName = RoadNames.EmptyMemberSprites[i];
        }
        reserveSlots = new GameObject[8];
        partyReserves = manager.party.Reserves;
        for (int i = 0; i < 8; ++i)
        {
            reserveSlots[i] = GameObject.Find(RoadNames.ReserveSlotPrefix + i.ToString(CultureInfo.InvariantCulture));
            if (i >= manager.level)
                continue;
            MokritData reserve = partyReserves[i];
            if (reserve != null)
                helper.ShowCreatureIconSmall(reserveSlots[i], reserve.id, reserve.kind);
            else
                reserveSlots[i].GetComponent<UISpriteWidget>().spriteName = RoadNames.EmptyReserveSprite;
        }

        AddEntry(RoadNames.StartEntry, MessageA);
        AddEntry(RoadNames.PartyEntry, MessageB);
        AddEntry(RoadNames.BackEntry, "OnBackClicked");
        QuestRows.SetClick(confirmButton, gameObject, MessageA);
        MenuDial.dragging = false;
        MenuDial.cursorIndex = 0;
        MenuDial.itemCount = 3;
        LayoutUtil.HighlightItem(cursorEntries, 0);
        helper.SendOpenMessage();
        state = StageBriefingState.Ready;
    }

    void AddEntry(string name, string message)
    {
        GameObject entry = GameObject.Find(name);
        QuestRows.SetClick(entry, gameObject, message);
        cursorEntries.Add(entry);
    }

    void Update()
    {
        if (state != StageBriefingState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(cursorEntries, cursor);
        if (cursor < 0 || cursor >= cursorEntries.Count)
            return;
        string name = cursorEntries[cursor].name;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        if (name == RoadNames.BackEntry)
            confirm.messageName = "OnBackClicked";
        else if (name == RoadNames.PartyEntry)
            confirm.messageName = MessageB;
        else if (name == RoadNames.StartEntry)
            confirm.messageName = MessageA;
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref busy, cursorEntries, sender);
    }

    public void OnStartClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(StartSequence());
    }

    public void OnPartyClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(PartySequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    GameObject Panel()
    {
        return areaLabel.transform.parent.parent.gameObject;
    }

    string StageNumber()
    {
        return stage.number.ToString(CultureInfo.InvariantCulture);
    }

    public IEnumerator StartSequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.BattleScene, RoadNames.OpenDefault, StageNumber());
    }

    public IEnumerator PartySequence()
    {
        yield return new WaitForSeconds(0.5f);
        Panel().SetActive(false);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, RoadNames.OpenDefault, "");
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        Panel().SetActive(false);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenList, stage.areaId);
    }
}
