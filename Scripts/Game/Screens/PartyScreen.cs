using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum PartyScreenState
{
    Opening = 1,
    Ready = 3,
}

// The party: three member slots, the open reserve slots, the totals; proceed starts the stage
// (only when opened from a briefing), arrange lets the scene arrange the party, back leaves.
public class PartyScreen : MonoBehaviour
{
    public GameObject backgroundPrefab;
    public GameObject backgroundParent;
    public GameObject[] memberSlots;
    public GameObject[] reserveSlots;
    public List<MokritData> memberList;
    public List<MokritData> reserveList;
    public List<GameObject> entries = new List<GameObject>();
    public GameObject confirmButton;
    public GameObject levelTextLabel;
    public GameObject totalLabel;
    public GameObject column5Label;
    public GameObject column6Label;
    public GameObject kind0Label;
    public GameObject kind1Label;
    public GameObject kind2Label;
    public bool leaving;
    public PartyScreenState state;

    static string Number(int n) { return n.ToString(CultureInfo.InvariantCulture); }

    public void Open()
    {
        state = PartyScreenState.Opening;
        entries.Clear();
        GameObject background = (GameObject)Instantiate(backgroundPrefab);
        LayoutUtil.AttachChild(backgroundParent, background);

        GameController manager = GameController.GetGameController();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        memberSlots = new GameObject[3];
        memberList = manager.party.Members;
        for (int i = 0; i < 3; ++i)
        {
            memberSlots[i] = GameObject.Find(PartyNames.MemberSlotPrefix + Number(i));
            OpenSlot(helper, memberSlots[i], memberList[i], RoadNames.EmptyMemberSprites[i]);
        }
        reserveSlots = new GameObject[8];
        reserveList = manager.party.Reserves;
        for (int j = 0; j < 8; ++j)
        {
            reserveSlots[j] = GameObject.Find(PartyNames.ReserveSlotPrefix + Number(j));
            if (j < Party.OpenReserveSlots(manager.level))
                OpenSlot(helper, reserveSlots[j], reserveList[j], RoadNames.EmptyReserveSprite);
            else
                reserveSlots[j].name = entries.Count.ToString(PartyNames.NumberFormat, CultureInfo.InvariantCulture) + PartyNames.LockedSlotSuffix;
        }

        Party party = manager.party;
        SetText(levelTextLabel, DataTableLoader.FindLevelTitle(manager.level).title);
        SetText(totalLabel, Number(party.SumOfColumn4()));
        SetText(column5Label, Number(party.SumOfColumn5(-1)));
        SetText(column6Label, Number(party.SumOfColumn6(-1)));
        SetText(kind0Label, Number(party.SumOfColumn5(0)));
        SetText(kind1Label, Number(party.SumOfColumn5(1)));
        SetText(kind2Label, Number(party.SumOfColumn5(2)));

        GameObject proceed = GameObject.Find(PartyNames.ProceedEntry);
        SetClick(proceed, "OnProceedClicked");
        if (manager.returnWithArgument)
        {
            entries.Add(proceed);
        }
        else
        {
            PartyEntries.Grey(proceed);
        }
        GameObject arrange = GameObject.Find(PartyNames.ArrangeEntry);
        SetClick(arrange, "OnArrangeClicked");
        entries.Add(arrange);
        GameObject back = GameObject.Find(RoadNames.BackEntry);
        SetClick(back, "OnBackClicked");
        entries.Add(back);

        MenuDial.dragging = false;
        MenuDial.cursorIndex = manager.PopPageIndex();
        MenuDial.itemCount = entries.Count;
        SetClick(confirmButton, "OnSlotClicked");
        LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        helper.HideDimmer();
        state = PartyScreenState.Ready;
    }

    void OpenSlot(ScreenHelper helper, GameObject slot, MokritData creature, string emptySprite)
    {
        if (creature != null)
            helper.ShowCreatureIcon(slot, creature.id, creature.kind);
        else
            slot.GetComponent<UISpriteWidget>().spriteName = emptySprite;
        slot.name = entries.Count.ToString(PartyNames.NumberFormat, CultureInfo.InvariantCulture) + PartyNames.OpenSlotSuffix;
        GameObject parent = slot.transform.parent.gameObject;
        SetClick(parent, "OnSlotClicked");
        entries.Add(parent);
    }

    static void SetText(GameObject label, string text)
    {
        label.GetComponent<UILabelWidget>().text = text;
    }

    void SetClick(GameObject entry, string message)
    {
        UIMessageOnEvent click = entry.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = message;
    }

    void Update()
    {
        if (state != PartyScreenState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(entries, cursor);
        if (cursor < 0 || cursor >= entries.Count)
            return;
        string name = entries[cursor].name;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        if (name == PartyNames.ArrangeEntry)
            confirm.messageName = "OnArrangeClicked";
        else if (name == RoadNames.BackEntry)
            confirm.messageName = "OnBackClicked";
        else if (name == PartyNames.ProceedEntry)
        {
            if (GameController.GetGameController().returnWithArgument)
                confirm.messageName = "OnProceedClicked";
        }
        else
            confirm.messageName = "OnSlotClicked";
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref leaving, entries, sender);
    }

    public void OnSlotClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(SlotSequence());
    }

    public void OnArrangeClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(ArrangeSequence());
    }

    public void OnProceedClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(ProceedSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    void HideTotals()
    {
        kind0Label.transform.parent.parent.gameObject.SetActive(false);
    }

    public IEnumerator SlotSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, RoadNames.OpenList, Number(MenuDial.cursorIndex));
    }

    public IEnumerator ArrangeSequence()
    {
        yield return new WaitForSeconds(0.5f);
        HideTotals();
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, PartyNames.AutoArrange, "");
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        HideTotals();
        GameController manager = GameController.GetGameController();
        if (manager.returnWithArgument)
        {
            SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenStageReturn, manager.sceneArgument);
        }
        else
        {
            manager.isReturning = true;
            SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
        }
    }

    public IEnumerator ProceedSequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.BattleScene, RoadNames.OpenDefault, GameController.GetGameController().sceneArgument);
    }
}
