using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum CreatureDetailState
{
    Opening = 1,
    Ready = 2,
}

// One creature of the party path: picture, name, numbers, kind, free copies and two marks;
// choose puts it into the edited slot, fusions lists its fusions, back leaves.
public class CreatureDetailScreen : MonoBehaviour
{
    public GameObject pictureHolder;
    public GameObject flagMark;
    public GameObject nameLabel;
    public GameObject statLabel1;
    public GameObject statLabel2;
    public GameObject statLabel3;
    public GameObject partnerMark;
    public GameObject kindIcon;
    public GameObject countIcon;
    public MokritData record;
    public List<GameObject> entries = new List<GameObject>();
    public GameObject confirmButton;
    public bool leaving;
    public bool hasFusions;
    public bool hasObtainNote;
    public CreatureDetailState state = CreatureDetailState.Opening;

    static string Number(int n) { return n.ToString(CultureInfo.InvariantCulture); }

    public void Open()
    {
        state = CreatureDetailState.Opening;
        GameController manager = GameController.GetGameController();
        record = DataTableLoader.FindMokritData(manager.selectedCreatureName);
        ScriptLog.Log("CreatureDetailScreen: " + manager.selectedCreatureName);
        ScreenHelper.GetScreenHelper().ShowCreatureImage(pictureHolder, record.id);
        PartyEntries.SetText(nameLabel, PartyEntries.DisplayText(record));
        PartyEntries.SetText(statLabel1, Number(record.stat1));
        PartyEntries.SetText(statLabel2, Number(record.stat2));
        PartyEntries.SetText(statLabel3, Number(record.stat3));
        if (!manager.IsPartner(record.id))
            partnerMark.SetActive(false);
        if (!record.badge)
            flagMark.SetActive(false);
        PartyEntries.SetKindIcon(kindIcon, record.kind);

        var counts = new Dictionary<string, int>(manager.ownedCreatures.Counts);
        int free;
        counts.TryGetValue(record.id, out free);
        foreach (MokritData slot in manager.party.GetAll())
            if (slot != null && slot.id == record.id)
                --free;
        countIcon.GetComponent<UISpriteWidget>().spriteName = PartyNames.NumeralPrefix + Number(free);

        entries.Clear();
        GameObject choose = GameObject.Find(PartyNames.ChooseEntry);
        if (manager.slotEditMode)
        {
            PartyEntries.SetClick(choose, gameObject, "OnChooseClicked");
            entries.Add(choose);
        }
        else
        {
            PartyEntries.Grey(choose);
        }

        GameObject fusions = GameObject.Find(PartyNames.FusionsEntry);
        PartyEntries.SetClick(fusions, gameObject, "OnFusionsClicked");
        if (manager.FindFusionsUsing(record.id).Count > 0 && record.id != PartyNames.DetailExcludedName)
        {
            hasFusions = true;
            entries.Add(fusions);
        }
        else
        {
            foreach (ObtainNoteData note in DataTableLoader.LoadObtainNoteList())
            {
                if (note.id == record.id)
                {
                    hasObtainNote = true;
                    entries.Add(fusions);
                    break;
                }
            }
        }
        if (!hasFusions && !hasObtainNote)
        {
            foreach (UISpriteWidget sprite in fusions.GetComponentsInChildren<UISpriteWidget>())
                sprite.color = Color.gray;
            fusions.GetComponent<Collider>().enabled = false;
            UILabelWidget label = fusions.GetComponentInChildren<UILabelWidget>();
            if (label != null)
                label.color = Color.gray;
            fusions.GetComponent<UIMessageOnEvent>().messageName = "";
        }

        GameObject back = GameObject.Find(RoadNames.BackEntry);
        PartyEntries.SetClick(back, gameObject, "OnBackClicked");
        entries.Add(back);

        MenuDial.dragging = false;
        MenuDial.cursorIndex = manager.PopPageIndex();
        MenuDial.itemCount = entries.Count;
        confirmButton.GetComponent<UIMessageOnEvent>().messageTarget = gameObject;
        LayoutUtil.HighlightItem(entries, MenuDial.cursorIndex);
        state = CreatureDetailState.Ready;
    }

    void Update()
    {
        if (state != CreatureDetailState.Ready)
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(entries, cursor);
        if (cursor < 0 || cursor >= entries.Count)
            return;
        string name = entries[cursor].name;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        if (name == PartyNames.ChooseEntry)
            confirm.messageName = "OnChooseClicked";
        else if (name == PartyNames.FusionsEntry)
            confirm.messageName = "OnFusionsClicked";
        else if (name == RoadNames.BackEntry)
            confirm.messageName = "OnBackClicked";
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref leaving, entries, sender);
    }

    public void OnChooseClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(ChooseSequence());
    }

    public void OnFusionsClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(FusionsSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    public IEnumerator ChooseSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController manager = GameController.GetGameController();
        manager.DropPageIndexes(1);
        manager.isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, PartyNames.AssignSelected, "");
    }

    public IEnumerator FusionsSequence()
    {
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.PartyScene, PartyNames.OpenFusionList, record.id);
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
