using KestoEngine;

// The scene script of the help pages.
public class HelpScene : SceneScript
{
    public GameObject confirmButton;

    public void Enter()
    {
        EnterScene(true, ref confirmButton);
    }

    void Update()
    {
        DispatchPending();
    }

    public const string MenuPageName = "HelpMenuPage";
    public const string MenuPagePath = "Pages/HelpMenuPage";
    public const string TopicPageName = "HelpTopicPage";
    public const string TopicPagePath = "Pages/HelpTopicPage";

    public void OpenDefault()
    {
        GameObject page = OpenPage(MenuPageName, MenuPagePath, true);
        HelpMenuScreen screen = page.GetComponent<HelpMenuScreen>();
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }

    public void OpenDetail(string topicKey)
    {
        GameObject page = OpenPage(TopicPageName, TopicPagePath, true);
        HelpPageScreen screen = page.GetComponent<HelpPageScreen>();
        screen.confirmButton = confirmButton;
        screen.Open(topicKey);
        SetFrameVisible(true);
    }
}
