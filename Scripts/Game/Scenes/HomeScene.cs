using KestoEngine;

// The scene script of the home menu.
public class HomeScene : SceneScript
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
