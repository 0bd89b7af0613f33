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
}
