using KestoEngine;

// The scene script of the creature viewer.
public class ViewerScene : SceneScript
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
