using KestoEngine;

// The scene script of the collection.
public class BrowseScene : SceneScript
{
    public const string CollectionListPage = "CollectionListPage";
    public const string CollectionDetailPage = "CollectionDetailPage";
    public const string PagePathPrefix = "Pages/";

    public GameObject confirmButton;
    public GameObject page;

    public void Enter()
    {
        EnterScene(true, ref confirmButton);
    }

    void Update()
    {
        DispatchPending();
    }

    public void OpenDefault()
    {
        page = OpenPage(CollectionListPage, PagePathPrefix + CollectionListPage, true);
        CollectionListScreen screen = page.GetComponent<CollectionListScreen>();
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }

    public void OpenDetail(string argument)
    {
        GameObject obtained = GetOrCreatePanel(CollectionDetailPage, PagePathPrefix + CollectionDetailPage, contentPanel);
        GameController.GetGameController().selectedCreatureName = argument;
        SetFrameVisible(true);
        page = ShowPage(obtained);
        CollectionDetailScreen screen = page.GetComponent<CollectionDetailScreen>();
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }
}
