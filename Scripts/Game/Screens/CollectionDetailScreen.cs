using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum CollectionDetailState
{
    Opening = 1,
    Ready = 2,
}

// One creature of the collection: picture, text, numbers, kind, flag and a fusion note; the
// option entry views its model, back returns to the list (or the member list while editing).
public class CollectionDetailScreen : MonoBehaviour
{
    // The option entry's message; choosing for a slot is the party path's.
    public const string MessageA = "OnViewClicked";

    public GameObject pictureHolder;
    public GameObject flagMark;
    public GameObject textLabel;
    public GameObject statLabel1;
    public GameObject statLabel2;
    public GameObject statLabel3;
    public GameObject fusionNoteLabel;
    public GameObject kindIcon;
    public MokritData record;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public GameObject confirmButton;
    public bool busy;
    public CollectionDetailState state;

    static string Number(int n) { return n.ToString(CultureInfo.InvariantCulture); }

    public void Open()
    {
        state = CollectionDetailState.Opening;
        GameController manager = GameController.GetGameController();
        record = DataTableLoader.FindMokritData(manager.selectedCreatureName);
        ScriptLog.Log("CollectionDetailScreen: " + manager.selectedCreatureName);
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        helper.ShowCreatureImage(pictureHolder, record.id);
        PartyEntries.SetText(textLabel, PartyEntries.DisplayText(record));
        PartyEntries.SetText(statLabel1, Number(record.stat1));
        PartyEntries.SetText(statLabel2, Number(record.stat2));
        PartyEntries.SetText(statLabel3, Number(record.stat3));
        string note = PartyNames.FusionNoteOff;
        bool inFusions = manager.FindFusionsUsing(record.id).Count > 0;
        if (record.id == PartyNames.CollectionNoteName || inFusions)
            note = PartyNames.FusionNoteOn;
        PartyEntries.SetText(fusionNoteLabel, note);
        if (!record.badge)
            flagMark.SetActive(false);
        PartyEntries.SetKindIcon(kindIcon, record.kind);

        cursorEntries.Clear();
        GameObject option = GameObject.Find(PartyNames.OptionEntry);
        PartyEntries.SetClick(option, gameObject, MessageA);
        cursorEntries.Add(option);
        GameObject back = GameObject.Find(RoadNames.BackEntry);
        PartyEntries.SetClick(back, gameObject, "OnBackClicked");
        cursorEntries.Add(back);
        MenuDial.dragging = false;
        MenuDial.cursorIndex = 0;
        MenuDial.itemCount = 2;
        PartyEntries.SetClick(confirmButton, gameObject, MessageA);
        LayoutUtil.HighlightItem(cursorEntries, 0);
        helper.SendOpenMessage();
        state = CollectionDetailState.Ready;
    }

    void Update()
    {
        if (state != CollectionDetailState.Ready)
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(cursorEntries, cursor);
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        if (cursor == 0)
            confirm.messageName = MessageA;
        else if (cursor == 1)
            confirm.messageName = "OnBackClicked";
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref busy, cursorEntries, sender);
    }

    public void OnChooseClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(ChooseSequence());
    }

    public void OnViewClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(ViewSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    public IEnumerator ChooseSequence()
    {
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, PartyNames.AssignSelected, "");
    }

    public IEnumerator ViewSequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendFadeMessage();
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.ViewerScene, PartyNames.OpenCreature, record.id);
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController manager = GameController.GetGameController();
        manager.isReturning = true;
        if (manager.slotEditMode)
            SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, RoadNames.OpenList, Number(manager.selectedSlot));
        else
            SceneSwitcher.GetSceneSwitcher().SwitchScene(PartyNames.BrowseScene, RoadNames.OpenDefault, "");
    }
}
