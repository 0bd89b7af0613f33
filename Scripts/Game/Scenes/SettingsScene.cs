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
}
