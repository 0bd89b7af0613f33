using KestoEngine;

// The scene script of the party and its members.
public class PartyScene : SceneScript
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
