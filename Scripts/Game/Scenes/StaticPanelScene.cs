using KestoEngine;

// The scene script of a panel named by its own prefab.
public class StaticPanelScene : SceneScript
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
