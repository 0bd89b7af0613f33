using KestoEngine;

// The scene script of the introduction.
public class FirstPlayScene : SceneScript
{
    public const string OpenedText = "FirstPlayScene: introduction";

    public void Enter()
    {
        EnterScene();
    }

    void Update()
    {
        DispatchPending();
    }

    // The least the help menu and the debug reset need: the introduction's music and the frame
    // hidden. The introduction's page and its screen come with the introduction itself.
    public void OpenDefault()
    {
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId0);
        ScriptLog.Log(OpenedText);
        SetFrameVisible(false);
    }
}
