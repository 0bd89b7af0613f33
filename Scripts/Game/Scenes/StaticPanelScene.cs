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

    // The page name is its prefab path.
    public void OpenDefault()
    {
        OpenPage(PageNames.DebugDataPage, PageNames.DebugDataPage, false);
    }
}
