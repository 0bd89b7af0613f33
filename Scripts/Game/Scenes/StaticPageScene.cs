using KestoEngine;

// The scene script of a page without a controller.
public class StaticPageScene : SceneScript
{
    public void Enter()
    {
        EnterScene();
    }

    void Update()
    {
        DispatchPending();
    }
}
