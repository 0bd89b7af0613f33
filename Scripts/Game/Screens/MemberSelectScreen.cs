using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum MemberSelectState
{
    Building = 1,
    Ready = 2,
}

// 0-2 highest fourth, fifth or sixth column first; 3-5 one kind only, by name.
public enum MemberSortMode
{
    Column4 = 0,
    Column5 = 1,
    Column6 = 2,
    Kind0 = 3,
    Kind1 = 4,
    Kind2 = 5,
}

// The owned creatures that can go into the edited party slot, with their free copies; the sort
// entry steps through the orders and filters, a row opens the creature's detail.
public class MemberSelectScreen : MonoBehaviour
{
    public GameObject contentRoot;
    public GameObject listPrefab;
    public GameObject listObject;
    public List<MokritData> partyMembers;
    public List<MokritData> shownCreatures;
    public List<GameObject> entries = new List<GameObject>();
    public GameObject backEntry;
    public GameObject sortEntry;
    public GameObject clearEntry;
    public GameObject sortIcon;
    public GameObject rowPrefab;
    public GameObject confirmButton;
    // Shown instead of an empty list, saying why it is empty.
    public GameObject emptyNote;
    public MemberSortMode sortMode = MemberSortMode.Column4;
    public MemberSortMode nextSortMode = MemberSortMode.Column5;
    public bool initialized;
    public bool leaving;
    public MemberSelectState state;

    public void Open()
    {
        state = MemberSelectState.Building;
        GameController manager = GameController.GetGameController();
        if (!initialized)
        {
            ScriptLog.Log("MemberSelectScreen: slot " + manager.selectedSlot);
            partyMembers = manager.party.GetAll();
            PartyEntries.SetClick(backEntry, gameObject, "OnBackClicked");
            PartyEntries.SetClick(sortEntry, gameObject, "OnSortClicked");
            if (manager.debugMode)
                PartyEntries.SetClick(clearEntry, gameObject, "OnClearClicked");
            else
                clearEntry.SetActive(false);
            if (manager.isReturning)
                sortMode = (MemberSortMode)manager.savedScreenState;
            BuildList();
            initialized = true;
        }
        MenuDial.dragging = false;
        MenuDial.cursorIndex = manager.PopPageIndex();
        MenuDial.itemCount = entries.Count;
        confirmButton.GetComponent<UIMessageOnEvent>().messageTarget = gameObject;
        LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        MenuDial.lastCursorIndex = -1;
        state = MemberSelectState.Ready;
    }

    public void BuildList()
    {
        state = MemberSelectState.Building;
        GameController manager = GameController.GetGameController();
        ScriptLog.Log("MemberSelectScreen: build for slot " + manager.selectedSlot);
        if (listObject != null)
            Destroy(listObject);
        listObject = (GameObject)Instantiate(listPrefab);
        LayoutUtil.AttachChild(transform.parent.gameObject, listObject);
        LayoutUtil.FitClipPanel(listObject);
        contentRoot = listObject.transform.GetChild(0).gameObject;
        var counts = new Dictionary<string, int>(manager.ownedCreatures.Counts);

        bool memberSlot = manager.selectedSlot < 3;
        CreatureCollection owned = manager.ownedCreatures;
        List<MokritData> sorted;
        UISpriteWidget icon = sortIcon.GetComponent<UISpriteWidget>();
        switch (sortMode)
        {
            case MemberSortMode.Column4:
                sorted = new List<MokritData>(owned.GetSortedByColumn4());
                icon.spriteName = PartyNames.OrderSprites[0];
                nextSortMode = MemberSortMode.Column5;
                break;
            case MemberSortMode.Column5:
                sorted = new List<MokritData>(owned.GetSortedByColumn5());
                icon.spriteName = PartyNames.OrderSprites[1];
                nextSortMode = MemberSortMode.Column6;
                break;
            case MemberSortMode.Column6:
                sorted = new List<MokritData>(owned.GetSortedByColumn6());
                icon.spriteName = PartyNames.OrderSprites[2];
                nextSortMode = memberSlot ? MemberSortMode.Column4 : MemberSortMode.Kind0;
                break;
            case MemberSortMode.Kind0:
            case MemberSortMode.Kind1:
            case MemberSortMode.Kind2:
                int kind = (int)sortMode - (int)MemberSortMode.Kind0;
                sorted = new List<MokritData>(owned.GetSortedByName(kind));
                icon.spriteName = PartyNames.KindSprites[kind];
                nextSortMode = sortMode == MemberSortMode.Kind2 ? MemberSortMode.Column4 : sortMode + 1;
                break;
            default:
                sorted = new List<MokritData>();
                break;
        }

        List<MokritData> shown;
        if (memberSlot)
        {
            shown = new List<MokritData>();
            foreach (MokritData c in sorted)
                if (c.kind == manager.selectedSlot && manager.partnerNames.Contains(c.id))
                    shown.Add(c);
        }
        else
        {
            shown = sorted;
        }

        foreach (MokritData m in partyMembers)
        {
            if (m == null)
                continue;
            foreach (MokritData c in shown)
            {
                if (c != null && c.id == m.id)
                {
                    if (counts.ContainsKey(c.id))
                        counts[c.id] -= 1;
                    break;
                }
            }
        }
        shownCreatures = shown;
        ScriptLog.Log("MemberSelectScreen: " + shown.Count + " creatures");
        entries.Clear();

        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        int n = 0;
        foreach (MokritData c in shown)
        {
            int count;
            // A creature without an owned count has no free copy.
            if (!counts.TryGetValue(c.id, out count) || count <= 0)
                continue;
            GameObject row = (GameObject)Instantiate(rowPrefab);
            row.name = n.ToString(PartyNames.NumberFormat, CultureInfo.InvariantCulture) + c.id;
            LayoutUtil.AttachChild(contentRoot, row);
            PartyEntries.SetClick(row, gameObject, "OnRowClicked");
            helper.ShowCreatureIcon(row, c.id, c.kind);
            entries.Add(row);
            row.transform.FindChild(PartyNames.CountChild).GetComponent<UISpriteWidget>().spriteName =
                PartyNames.NumeralPrefix + count.ToString(CultureInfo.InvariantCulture);
            ++n;
        }
        ScriptLog.Log("MemberSelectScreen: " + entries.Count + " rows");
        ShowEmptyNote(n == 0, memberSlot, shown.Count > 0);
        entries.Add(backEntry);
        entries.Add(sortEntry);
        if (manager.debugMode)
            entries.Add(clearEntry);
        if (initialized)
        {
            MenuDial.dragging = false;
            MenuDial.itemCount = entries.Count;
            MenuDial.cursorIndex = entries.IndexOf(sortEntry);
            LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        }
        ScriptLog.Log("MemberSelectScreen: entries " + entries.Count);
        ScriptLog.Log("MemberSelectScreen: cursor " + MenuDial.cursorIndex);
        state = MemberSelectState.Ready;
        leaving = false;
    }

    // A member slot takes partners of its kind only, and partners come from scanned codes; any
    // list lists only the copies the party does not hold already.
    public const string NoPartnerText = "No {0} partner yet: scan one in the viewer";
    public const string NoCodeText = "No scan code makes a {0} partner yet";
    public const string NoneFreeText = "Every creature of this list is in the party already";
    public const string NoneOfKindText = "No creature of this kind: press Sort for another list";

    // Whether a row of the code table names a creature of the kind.
    public static bool CodeMakesKind(int kind)
    {
        List<CodePair> codes = CodeTable.Load();
        if (codes == null)
            return false;
        foreach (CodePair pair in codes)
        {
            MokritData record = DataTableLoader.FindMokritData(pair.name);
            if (record != null && record.kind == kind)
                return true;
        }
        return false;
    }

    // A member slot's line when no partner of its kind is listed (the slot's number is its kind).
    public static string EmptySlotText(int kind)
    {
        return string.Format(CodeMakesKind(kind) ? NoPartnerText : NoCodeText, PartyNames.KindNames[kind]);
    }

    void ShowEmptyNote(bool empty, bool memberSlot, bool anyListed)
    {
        if (emptyNote == null)
            return;
        emptyNote.SetActive(empty);
        if (!empty)
            return;
        string text = anyListed ? NoneFreeText : !memberSlot ? NoneOfKindText : EmptySlotText(GameController.GetGameController().selectedSlot);
        emptyNote.GetComponent<UILabelWidget>().text = text;
        ScriptLog.Log("MemberSelectScreen: empty, " + text);
    }

    void Update()
    {
        if (state != MemberSelectState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(entries, cursor);
        if (cursor < 0 || cursor >= entries.Count)
            return;
        GameObject entry = entries[cursor];
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        Vector3 target = Vector3.zero;
        if (entry.name == RoadNames.BackEntry)
            confirm.messageName = "OnBackClicked";
        else if (entry.name == PartyNames.SortEntry)
            confirm.messageName = "OnSortClicked";
        else if (entry.name == PartyNames.ClearEntry)
            confirm.messageName = "OnClearClicked";
        else
        {
            confirm.messageName = "OnRowClicked";
            target = new Vector3(0f, -entry.transform.localPosition.y, 0f);
        }
        SpringPosition spring = contentRoot.transform.parent.GetComponent<SpringPosition>();
        spring.enabled = true;
        spring.targetPosition = target;
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref leaving, entries, sender);
    }

    public void OnRowClicked(GameObject sender)
    {
        if (!Accept(sender))
            return;
        string name = entries[MenuDial.cursorIndex].name.Substring(PartyNames.RowNameStart, PartyNames.RowNameLength);
        StartCoroutine(ShowDetailSequence(name));
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    public void OnSortClicked(GameObject sender)
    {
        if (!Accept(sender))
            return;
        ScriptLog.Log("MemberSelectScreen: sort " + nextSortMode);
        sortMode = nextSortMode;
        BuildList();
    }

    public void OnClearClicked(GameObject sender)
    {
        if (!Accept(sender))
            return;
        ScriptLog.Log("MemberSelectScreen: clear slot");
        GameController manager = GameController.GetGameController();
        manager.party.ClearSlot(manager.selectedSlot);
        SaveData.Save();
        StartCoroutine(LeaveSequence());
        leaving = false;
    }

    public IEnumerator ShowDetailSequence(string name)
    {
        yield return new WaitForSeconds(0.5f);
        GameController manager = GameController.GetGameController();
        manager.PushPageIndex(MenuDial.cursorIndex);
        manager.savedScreenState = (int)sortMode;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, PartyNames.OpenDetail, name);
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, RoadNames.OpenDefault, "");
    }
}
