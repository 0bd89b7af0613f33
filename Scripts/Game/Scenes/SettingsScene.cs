using KestoEngine;

// The scene script of the sound settings.
public class SettingsScene : SceneScript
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

    public const string PageName = "SettingsPage";
    public const string PagePath = "Pages/SettingsPage";

    public void OpenDefault()
    {
        GameObject page = OpenPage(PageName, PagePath, true);
        SoundSettingsScreen screen = page.GetComponent<SoundSettingsScreen>();
        screen.confirmButton = confirmButton;
        screen.Open();
        SetFrameVisible(true);
    }
}
