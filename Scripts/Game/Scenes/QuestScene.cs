using KestoEngine;

// The scene script of the areas, stages, stage entry and briefing.
public class QuestScene : SceneScript
{
    public const string AreaListPage = "AreaListPage";
    public const string StageListPage = "StageListPage";
    public const string StageEntryPage = "StageEntryPage";
    public const string BriefingPage = "BriefingPage";
    public const string PagePathPrefix = "Pages/";
    // The scene's figure counter, for the check handler, on a page of its own under the UI root.
    public const string FigureCounterName = "FigureCounterCheck";
    public const string FigureCheckPage = "FigureCheckPage";
    public const int FigureCheckValue = 12345;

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

    GameObject Page(string name)
    {
        return GetOrCreatePanel(name, PagePathPrefix + name, contentPanel);
    }

    // The page shown and bound; the controller then gets the confirm button.
    T Show<T>(GameObject obtained) where T : Component
    {
        page = obtained;
        SetFrameVisible(true);
        return ShowPage(page).GetComponent<T>();
    }

    public void OpenDefault()
    {
        GameObject obtained = Page(AreaListPage);
        GameController.GetGameController().returnWithArgument = true;
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId0);
        AreaListScreen screen = Show<AreaListScreen>(obtained);
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }

    public void OpenList(string argument)
    {
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId0);
        StageListScreen screen = Show<StageListScreen>(Page(StageListPage));
        screen.confirmButton = confirmButton;
        screen.Open(argument);
        SetFrameVisible(true);
    }

    public void OpenStageReturn(string argument)
    {
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId5);
        GameObject obtained = Page(BriefingPage);
        GameController.GetGameController().sceneArgument = argument;
        StageBriefingScreen screen = Show<StageBriefingScreen>(obtained);
        screen.confirmButton = confirmButton;
        screen.Open(argument);
        SetFrameVisible(true);
    }

    public void OpenStageSelect(string argument)
    {
        StageEntryScreen screen = Show<StageEntryScreen>(Page(StageEntryPage));
        screen.confirmButton = confirmButton;
        screen.Open(argument);
        SetFrameVisible(true);
    }

    // A check of the figure counter that no screen sends.
    public void TestFigureCounter()
    {
        GameObject found = GameObject.Find(FigureCounterName);
        GameObject clone = (GameObject)Instantiate(found);
        LayoutUtil.AttachChild(contentPanel, clone);
        LayoutUtil.SetLocalPosition(clone, 0f, -200f, 0f);
        found.GetComponent<FigureCounter>().ShowNumber(FigureCheckValue, true);
        clone.GetComponent<FigureCounter>().ShowNumber(FigureCheckValue, false);
    }
}
