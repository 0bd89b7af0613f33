using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum CollectionListState
{
    Opening = 1,
    Ready = 2,
}

// The collection: a row for every creature of the table, in table order; obtained creatures
// show their icon and can be chosen, the others stay blank and the cursor skips them.
public class CollectionListScreen : MonoBehaviour
{
    public GameObject grid;
    public List<MokritData> creatureRows;
    public List<MokritData> obtainedSorted;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public GameObject rowPrefab;
    public GameObject confirmButton;
    public bool built;
    public bool busy;
    public CollectionListState state;

    public void Open()
    {
        state = CollectionListState.Opening;
        GameController manager = GameController.GetGameController();
        creatureRows = DataTableLoader.LoadMokritDataList();
        obtainedSorted = manager.obtainedCreatures.GetSortedByName(-1);
        if (!built)
        {
            cursorEntries.Clear();
            LayoutUtil.FitClipPanel(grid.transform.parent.gameObject);
            ScreenHelper helper = ScreenHelper.GetScreenHelper();
            foreach (MokritData r in creatureRows)
            {
                GameObject row = (GameObject)Instantiate(rowPrefab);
                LayoutUtil.AttachChild(grid, row);
                foreach (MokritData obtained in obtainedSorted)
                {
                    if (obtained.id != r.id)
                        continue;
                    row.name = cursorEntries.Count.ToString(PartyNames.CollectionRowFormat, CultureInfo.InvariantCulture) + PartyNames.CollectionRowSuffix;
                    PartyEntries.SetClick(row, gameObject, "OnRowClicked");
                    helper.ShowCreatureIcon(row, r.id, r.kind);
                    cursorEntries.Add(row);
                    break;
                }
            }
            GameObject back = GameObject.Find(RoadNames.BackEntry);
            PartyEntries.SetClick(back, gameObject, "OnBackClicked");
            cursorEntries.Add(back);
            built = true;
        }
        MenuDial.dragging = false;
        MenuDial.cursorIndex = manager.PopPageIndex();
        MenuDial.itemCount = cursorEntries.Count;
        PartyEntries.SetClick(confirmButton, gameObject, "OnRowClicked");
        MenuDial.lastCursorIndex = -1;
        state = CollectionListState.Ready;
    }

    void Update()
    {
        if (state != CollectionListState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(cursorEntries, cursor);
        if (cursor < 0 || cursor >= cursorEntries.Count)
            return;
        GameObject entry = cursorEntries[cursor];
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        Vector3 v = Vector3.zero;
        if (entry.name == RoadNames.BackEntry)
        {
            confirm.messageName = "OnBackClicked";
        }
        else
        {
            confirm.messageName = "OnRowClicked";
            v = new Vector3(0f, -entry.transform.localPosition.y, 0f);
        }
        ScriptLog.Log(PartyNames.ScrollLogText + v);
        SpringPosition spring = grid.transform.parent.GetComponent<SpringPosition>();
        spring.enabled = true;
        spring.targetPosition = v;
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref busy, cursorEntries, sender);
    }

    public void OnRowClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(ShowDetailSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    // The name comes from the name-ordered collection while the rows stand in table order:
    // the two agree while the creature table is in name order.
    public IEnumerator ShowDetailSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(PartyNames.BrowseScene, PartyNames.OpenDetail, obtainedSorted[MenuDial.cursorIndex].id);
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
    }
}
