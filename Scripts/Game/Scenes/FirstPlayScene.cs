using KestoEngine;

// The scene script of the introduction.
public class FirstPlayScene : SceneScript
{
    public const string PageName = "IntroPage";
    public const string PagePath = "Pages/IntroPage";
    public const string OpenText = "FirstPlayScene: open ";

    public GameObject page;

    public void Enter()
    {
        EnterScene();
    }

    void Update()
    {
        DispatchPending();
    }

    // Not bound to the UI camera and without a confirm button; the frame hides after opening.
    public void OpenDefault()
    {
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId0);
        page = GetOrCreatePanel(PageName, PagePath, contentPanel);
        ScriptLog.Log(OpenText + page);
        page.SetActive(true);
        page.GetComponent<IntroScreen>().Open();
        SetFrameVisible(false);
    }
}
