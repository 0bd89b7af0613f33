using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The home menu: six entries leading to the scenes of the menu table; the viewer's entry opens
// a sub-menu of two viewer options and a back entry over the dimmed main list.
public class HomeMenuScreen : MonoBehaviour
{
    public const string CursorText = "HomeMenuScreen: cursor on ";
    // The main list's viewer entry.
    public const int ViewerPosition = 1;

    public GameObject menuEntry1;
    public GameObject menuEntry2;
    public GameObject menuEntry3;
    public GameObject menuEntry4;
    public GameObject menuEntry5;
    public GameObject menuEntry6;
    public GameObject mainPanel;
    public GameObject subMenuPanel;
    public GameObject viewerOptionA;
    public GameObject viewerOptionB;
    public GameObject subMenuBack;
    public List<GameObject> cursorEntries = new List<GameObject>();
    public List<GameObject> mainEntries = new List<GameObject>();
    public List<GameObject> subMenuEntries = new List<GameObject>();
    public List<MenuEntryData> menuRows;
    public GameObject confirmButton;
    public bool busy;
    public bool subMenuOpen;

    public void Open()
    {
        menuRows = DataTableLoader.LoadMenuEntryList();
        foreach (GameObject entry in new[] { menuEntry1, menuEntry2, menuEntry3, menuEntry4, menuEntry5, menuEntry6 })
        {
            mainEntries.Add(entry);
            QuestRows.SetClick(entry, gameObject, "OnItemClicked");
        }
        QuestRows.SetClick(viewerOptionA, gameObject, "OnViewerOptionAClicked");
        subMenuEntries.Add(viewerOptionA);
        QuestRows.SetClick(viewerOptionB, gameObject, "OnViewerOptionBClicked");
        subMenuEntries.Add(viewerOptionB);
        QuestRows.SetClick(subMenuBack, gameObject, "OnBackClicked");
        subMenuEntries.Add(subMenuBack);
        subMenuBack.SetActive(false);
        subMenuPanel.SetActive(false);
        cursorEntries = mainEntries;
        QuestRows.SetClick(confirmButton, gameObject, "OnConfirmClicked");
        MenuDial.dragging = false;
        MenuDial.cursorIndex = GameController.GetGameController().PopPageIndex();
        MenuDial.itemCount = cursorEntries.Count;
        LayoutUtil.HighlightItem(cursorEntries, MenuDial.cursorIndex);
        ScreenHelper.GetScreenHelper().SendOpenMessage();
    }

    void Update()
    {
        if (!MenuDial.CheckCursorMoved())
            return;
        int cursor = MenuDial.cursorIndex;
        bool onEntry = cursor >= 0 && cursor < cursorEntries.Count;
        ScriptLog.Log(CursorText + (onEntry ? cursorEntries[cursor].name : ""));
        LayoutUtil.HighlightItem(cursorEntries, cursor);
        if (subMenuOpen && onEntry)
            confirmButton.GetComponent<UIMessageOnEvent>().messageName = cursorEntries[cursor].GetComponent<UIMessageOnEvent>().messageName;
    }

    public void OnItemClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        MenuDial.cursorIndex = cursorEntries.IndexOf(sender);
        StartCoroutine(OpenItemSequence());
    }

    public void OnConfirmClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        StartCoroutine(OpenItemSequence());
    }

    public void OnViewerOptionAClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        MenuDial.cursorIndex = cursorEntries.IndexOf(sender);
        StartCoroutine(ViewerSequence(true));
    }

    public void OnViewerOptionBClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        MenuDial.cursorIndex = cursorEntries.IndexOf(sender);
        StartCoroutine(ViewerSequence(false));
    }

    public void OnBackClicked(GameObject sender)
    {
        if (!QuestRows.Accept(ref busy))
            return;
        QuestRows.MoveCursorTo(cursorEntries, sender);
        StartCoroutine(CloseSubMenuSequence());
    }

    public IEnumerator OpenItemSequence()
    {
        yield return new WaitForSeconds(0.5f);
        MenuEntryData row = menuRows[MenuDial.cursorIndex];
        if (row.sceneName == RoadNames.ViewerScene)
        {
            subMenuOpen = true;
            mainPanel.GetComponent<UIWidgetPanel>().alpha = 0.5f;
            busy = false;
            LayoutUtil.HighlightItem(cursorEntries, -1);
            subMenuBack.SetActive(true);
            subMenuPanel.SetActive(true);
            cursorEntries = subMenuEntries;
            SetCollidersEnabled(false);
            MenuDial.dragging = false;
            MenuDial.cursorIndex = 0;
            MenuDial.itemCount = 3;
        }
        else
        {
            GameController.GetGameController().PushPageIndex(MenuDial.cursorIndex);
            SceneSwitcher.GetSceneSwitcher().SwitchScene(row.sceneName, RoadNames.OpenDefault, "");
        }
    }

    public IEnumerator ViewerSequence(bool flag)
    {
        yield return new WaitForSeconds(0.5f);
        GameController.GetGameController().PushPageIndex(ViewerPosition);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.ViewerScene, RoadNames.OpenDefault,
            flag ? RoadNames.ViewerFlagA : RoadNames.ViewerFlagB);
    }

    public IEnumerator CloseSubMenuSequence()
    {
        yield return new WaitForSeconds(0.5f);
        subMenuOpen = false;
        mainPanel.GetComponent<UIWidgetPanel>().alpha = 1f;
        SetCollidersEnabled(true);
        subMenuBack.SetActive(false);
        subMenuPanel.SetActive(false);
        cursorEntries = mainEntries;
        MenuDial.dragging = false;
        MenuDial.cursorIndex = ViewerPosition;
        MenuDial.itemCount = 6;
        LayoutUtil.HighlightItem(cursorEntries, ViewerPosition);
        confirmButton.GetComponent<UIMessageOnEvent>().messageName = "OnConfirmClicked";
        busy = false;
    }

    void SetCollidersEnabled(bool on)
    {
        foreach (Collider c in mainPanel.GetComponentsInChildren<Collider>())
            c.enabled = on;
    }
}
