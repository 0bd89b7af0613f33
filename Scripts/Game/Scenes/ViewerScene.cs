using KestoEngine;

// The scene script of the creature viewer: its page is made on entry.
public class ViewerScene : SceneScript
{
    public const string PageName = "ViewerPage";
    public const string PagePath = "Pages/ViewerPage";
    public const string PageText = "ViewerScene: page ";

    public GameObject confirmButton;
    public GameObject page;

    // The page is made between clearing the content and fetching the confirm button. A page of
    // an earlier visit is hidden first, so that the lookup does not take it while it is being
    // destroyed.
    public void Enter()
    {
        GameObject earlier = FindChildObject(contentPanel, PageName);
        if (earlier != null)
            earlier.SetActive(false);
        ClearContent();
        page = GetOrCreatePanel(PageName, PagePath, contentPanel);
        ScriptLog.Log(PageText + page);
        confirmButton = framePanel.transform.FindChild(ConfirmHolderName).FindChild(ConfirmButtonName).gameObject;
        UIMessageOnEvent click = confirmButton.GetComponent<UIMessageOnEvent>();
        click.messageTarget = confirmButton;
        click.messageName = IdleConfirmMessage;
        state = 1;
    }

    void Update()
    {
        if (state == 1 && string.IsNullOrEmpty(SceneSwitcher.GetSceneSwitcher().currentArgument))
            ScriptLog.Log(PageText + page);
        DispatchPending();
    }

    CreatureViewerScreen ShowViewer()
    {
        SetFrameVisible(false);
        ScriptLog.Log(PageText + page);
        ShowPage(page);
        return page.GetComponent<CreatureViewerScreen>();
    }

    public void OpenDefault(string flagText)
    {
        CreatureViewerScreen screen = ShowViewer();
        screen.sourceBanner.SetActive(true);
        // The anchor takes the camera of the page's third ancestor.
        Camera camera = page.transform.parent.parent.parent.GetComponent<Camera>();
        screen.confirmButton.transform.parent.GetComponent<UIScreenAnchor>().referenceCamera = camera;
        screen.OpenWithSource(flagText);
    }

    public void OpenCreature(string name)
    {
        ShowViewer().OpenForCreature(name);
    }
}
