using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

public enum StageListState
{
    Idle = 0,
    Ready = 1,
}

// The stages of one area up to the player's progress, newest first, with their position marks,
// clear marks and the new mark; a row opens that stage's entry screen.
public class StageListScreen : MonoBehaviour
{
    public GameObject rowPrefab;
    public GameObject titleLabel;
    public GameObject scrollPanel;
    public GameObject grid;
    public GameObject backEntry;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public List<StageData> stageRows;
    public GameObject confirmButton;
    public List<GameObject> builtRows = new List<GameObject>();
    public bool busy;
    public bool allCleared;
    public StageListState state;

    public void Open(string areaKey)
    {
        titleLabel.GetComponent<UILabelWidget>().text = DataTableLoader.FindArea(areaKey).name;
        LayoutUtil.FitClipPanel(scrollPanel);
        grid = scrollPanel.transform.GetChild(0).gameObject;
        stageRows = DataTableLoader.LoadStagesOfArea(areaKey);
        GameController manager = GameController.GetGameController();
        int reach;
        int last = DataTableLoader.LastStage();
        if (manager.stageProgress > last)
        {
            reach = last;
            allCleared = true;
        }
        else
        {
            reach = manager.stageProgress;
        }
        for (int i = 0; i < stageRows.Count; ++i)
        {
            StageData stage = stageRows[i];
            if (stage.number > reach)
                continue;
            GameObject row = (GameObject)Instantiate(rowPrefab);
            row.name = stage.markCountText;
            // Row i of the table, skipped rows counted, shows i + 1 marks.
            int m = 1;
            foreach (Transform mark in row.transform.Find(RoadNames.MarkHolder))
            {
                mark.GetComponent<UISpriteWidget>().spriteName = RoadNames.MarkSprite;
                if (i == m - 1)
                    break;
                ++m;
            }
            StageMarkData flags = DataTableLoader.FindStageMarks(stage.number.ToString(CultureInfo.InvariantCulture));
            QuestRows.ShowEarnedMarks(row.transform, flags, stage.number, manager.stageProgress);
            builtRows.Add(row);
            QuestRows.SetClick(row, gameObject, "OnStageClicked");
            row.transform.Find(RoadNames.NewMark).gameObject.SetActive(stage.number == reach && !allCleared);
        }
        QuestRows.AttachList(builtRows, grid, cursorEntries, backEntry, gameObject);
        QuestRows.StartListCursor(cursorEntries, manager.PopPageIndex(), confirmButton, gameObject, "OnStageClicked");
        state = StageListState.Ready;
    }

    void Update()
    {
        if (state != StageListState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        // A remembered cursor beyond the list marks nothing until the dial moves.
        if (cursor >= 0 && cursor < cursorEntries.Count)
        {
            UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
            SpringPosition spring = scrollPanel.GetComponent<SpringPosition>();
            spring.enabled = true;
            if (cursorEntries[cursor].name == RoadNames.BackEntry)
            {
                confirm.messageName = "OnBackClicked";
                spring.targetPosition = new Vector3(0f, -90f, 1f);
            }
            else
            {
                confirm.messageName = "OnStageClicked";
                spring.targetPosition = new Vector3(0f, 180f - cursorEntries[cursor].transform.localPosition.y - grid.transform.localPosition.y, 1f);
            }
        }
        LayoutUtil.HighlightItem(cursorEntries, cursor);
    }

    public StageData GetSelectedStage()
    {
        return stageRows[builtRows.Count - 1 - MenuDial.cursorIndex];
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref busy, cursorEntries, sender);
    }

    public void OnStageClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(OpenStageSequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    public IEnumerator OpenStageSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenStageSelect,
            GetSelectedStage().number.ToString(CultureInfo.InvariantCulture));
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenDefault, "");
    }
}
