using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The quest areas the player has reached, newest first, with their stars and the new mark on
// the area of the next stage to clear; a row opens that area's stage list.
public class AreaListScreen : MonoBehaviour
{
    public const string CursorText = "AreaListScreen: cursor ";
    public const string BackText = "AreaListScreen: back from ";

    public GameObject rowPrefab;
    public GameObject scrollPanel;
    public GameObject grid;
    public GameObject backEntry;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public List<AreaData> areaRows;
    public GameObject confirmButton;
    public List<GameObject> builtRows = new List<GameObject>();
    public bool busy;
    public bool allCleared;

    public void Open()
    {
        GameController manager = GameController.GetGameController();
        int maxArea;
        // Past the road's last stage every area is cleared.
        if (manager.stageProgress > DataTableLoader.LastStage())
        {
            maxArea = ScreenMetrics.areaCount;
            allCleared = true;
        }
        else
        {
            StageData next = DataTableLoader.FindStageData(manager.stageProgress.ToString(CultureInfo.InvariantCulture));
            maxArea = int.Parse(next.areaId, CultureInfo.InvariantCulture);
        }
        LayoutUtil.FitClipPanel(scrollPanel);
        grid = scrollPanel.transform.GetChild(0).gameObject;
        areaRows = DataTableLoader.LoadAreaList();
        foreach (AreaData area in areaRows)
        {
            if (area.id > maxArea)
                break;
            GameObject row = (GameObject)Instantiate(rowPrefab);
            row.name = area.name;
            row.GetComponentInChildren<UILabelWidget>().text = area.name;
            // Stars follow play: the area's count for the share of its stages cleared.
            QuestRows.FillSprites(row.transform.Find(RoadNames.StarHolder), QuestRows.EarnedStars(area, manager.stageProgress), RoadNames.FilledStarSprite);
            builtRows.Add(row);
            QuestRows.SetClick(row, gameObject, "OnAreaClicked");
            row.transform.Find(RoadNames.NewMark).gameObject.SetActive(area.id == maxArea && !allCleared);
        }
        QuestRows.AttachList(builtRows, grid, cursorEntries, backEntry, gameObject);
        int cursor = manager.PopPageIndex();
        ScriptLog.Log(CursorText + cursor);
        QuestRows.StartListCursor(cursorEntries, cursor, confirmButton, gameObject, "OnAreaClicked");
        ScreenHelper.GetScreenHelper().SendOpenMessage();
    }

    void Update()
    {
        if (!MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(cursorEntries, cursor);
        // A remembered cursor beyond the list marks nothing until the dial moves.
        if (cursor < 0 || cursor >= cursorEntries.Count)
            return;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        SpringPosition spring = scrollPanel.GetComponent<SpringPosition>();
        float gy = grid.transform.localPosition.y;
        spring.enabled = true;
        if (cursorEntries[cursor].name == RoadNames.BackEntry)
        {
            confirm.messageName = "OnBackClicked";
            spring.targetPosition = new Vector3(0f, 200f - cursorEntries[0].transform.localPosition.y - gy, 0f);
        }
        else
        {
            confirm.messageName = "OnAreaClicked";
            spring.targetPosition = new Vector3(0f, 200f - cursorEntries[cursor].transform.localPosition.y - gy, 0f);
        }
    }

    public AreaData GetSelectedArea()
    {
        return areaRows[builtRows.Count - 1 - MenuDial.cursorIndex];
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref busy, cursorEntries, sender);
    }

    public void OnAreaClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(OpenAreaSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (!Accept(sender))
            return;
        int cursor = MenuDial.cursorIndex;
        ScriptLog.Log(BackText + (cursor >= 0 && cursor < cursorEntries.Count ? cursorEntries[cursor].name : ""));
        StartCoroutine(LeaveSequence());
    }

    public IEnumerator OpenAreaSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenList,
            GetSelectedArea().id.ToString(CultureInfo.InvariantCulture));
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
    }
}
