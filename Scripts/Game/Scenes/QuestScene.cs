using KestoEngine;

// The scene script of the areas, stages and stage entry.
public class QuestScene : SceneScript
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
