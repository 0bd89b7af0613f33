using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The help scene's menu: a row per help topic, the first-play row and the back entry. A topic
// opens its page in the help scene with its row index as the topic key.
public class HelpMenuScreen : MonoBehaviour
{
    public const string RowText = "HelpMenuScreen: topic ";
    public const int ShortCaption = 4;
    public static readonly Vector3 SmallCaption = new Vector3(25f, 25f, 1f);

    public List<HelpPageData> topicRows;
    public GameObject rowPrefab;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public GameObject confirmButton;
    public bool built;
    public bool busy;
    public float firstRowY;
    public float rowSpacing;
    public HelpMenuState state;

    public void Open()
    {
        state = HelpMenuState.Opening;
        topicRows = DataTableLoader.LoadHelpPageList();
        if (!built)
        {
            cursorEntries.Clear();
            for (int i = 0; i < topicRows.Count; ++i)
            {
                HelpPageData r = topicRows[i];
                ScriptLog.Log(RowText + r.title);
                GameObject row = MakeRow(i.ToString(PageNames.TopicRowFormat, CultureInfo.InvariantCulture) + PageNames.TopicRowSuffix, i);
                UILabelWidget label = row.GetComponentInChildren<UILabelWidget>();
                label.text = r.title;
                if (r.title.Length > ShortCaption)
                    label.transform.localScale = SmallCaption;
                SetClick(row, "OnTopicClicked");
                cursorEntries.Add(row);
            }
            GameObject firstPlay = MakeRow(PageNames.FirstPlayRow, topicRows.Count);
            UILabelWidget caption = firstPlay.GetComponentInChildren<UILabelWidget>();
            caption.text = PageNames.FirstPlayCaption;
            caption.transform.localScale = SmallCaption;
            SetClick(firstPlay, "OnFirstPlayClicked");
            cursorEntries.Add(firstPlay);
            GameObject back = GameObject.Find(RoadNames.BackEntry);
            SetClick(back, "OnBackClicked");
            cursorEntries.Add(back);
            built = true;
        }
        MenuDial.dragging = false;
        MenuDial.cursorIndex = GameController.GetGameController().PopPageIndex();
        MenuDial.itemCount = cursorEntries.Count;
        confirmButton.GetComponent<UIMessageOnEvent>().messageTarget = gameObject;
        LayoutUtil.HighlightItem(cursorEntries, MenuDial.cursorIndex);
        MenuDial.lastCursorIndex = MenuDial.cursorIndex - 1;
        state = HelpMenuState.Ready;
    }

    GameObject MakeRow(string name, int index)
    {
        GameObject row = (GameObject)Instantiate(rowPrefab);
        row.name = name;
        Transform t = row.transform;
        t.parent = transform;
        t.localPosition = new Vector3(0f, firstRowY - rowSpacing * index, -1f);
        t.localScale = Vector3.one;
        return row;
    }

    void SetClick(GameObject entry, string message)
    {
        UIMessageOnEvent click = entry.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = message;
    }

    void Update()
    {
        if (state != HelpMenuState.Ready || !MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        LayoutUtil.HighlightItem(cursorEntries, cursor);
        if (cursor < 0 || cursor >= cursorEntries.Count)
            return;
        string name = cursorEntries[cursor].name;
        UIMessageOnEvent confirm = confirmButton.GetComponent<UIMessageOnEvent>();
        if (string.Equals(name, PageNames.FirstPlayRow))
            confirm.messageName = "OnFirstPlayClicked";
        else if (string.Equals(name, RoadNames.BackEntry))
            confirm.messageName = "OnBackClicked";
        else
            confirm.messageName = "OnTopicClicked";
    }

    bool Accept(GameObject sender)
    {
        return QuestRows.Accept(ref busy, cursorEntries, sender);
    }

    public void OnTopicClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(TopicSequence());
    }

    public void OnFirstPlayClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(FirstPlaySequence());
    }

    public void OnBackClicked(GameObject sender)
    {
        if (Accept(sender))
            StartCoroutine(LeaveSequence());
    }

    public IEnumerator TopicSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(PageNames.HelpScene, PageNames.OpenDetail,
            MenuDial.cursorIndex.ToString(CultureInfo.InvariantCulture));
    }

    public IEnumerator FirstPlaySequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.FirstPlayScene, RoadNames.OpenDefault, "");
    }

    public IEnumerator LeaveSequence()
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().isReturning = true;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.HomeScene, RoadNames.OpenDefault, "");
    }
}
