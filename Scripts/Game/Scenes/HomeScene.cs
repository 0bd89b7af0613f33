using KestoEngine;

// The scene script of the home menu.
public class HomeScene : SceneScript
{
    public const string PageName = "HomePage";
    public const string PagePath = "Pages/HomePage";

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
        page = GetOrCreatePanel(PageName, PagePath, contentPanel);
        GameController manager = GameController.GetGameController();
        manager.returnWithArgument = false;
        manager.slotEditMode = false;
        manager.isNewGame = false;
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId0);
        SetFrameVisible(true);
        HomeMenuScreen screen = ShowPage(page).GetComponent<HomeMenuScreen>();
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }
}
