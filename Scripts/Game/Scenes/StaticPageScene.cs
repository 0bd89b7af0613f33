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

    public void OpenDefault()
    {
        OpenPage(PageNames.StaticPage, PageNames.StaticPagePath, false);
    }
}
