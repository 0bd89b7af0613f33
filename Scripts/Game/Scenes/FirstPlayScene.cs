using KestoEngine;

// The scene script of the introduction.
public class FirstPlayScene : SceneScript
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
