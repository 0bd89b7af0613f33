using KestoEngine;

// The scene script of a page without a controller, and of the showcase page of the start-up
// scene (its own camera and layer: the frame stays as it is).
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

    public void OpenShowcase()
    {
        ShowcaseLooks.OpenPage();
    }
}
