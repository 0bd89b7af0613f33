using KestoEngine;

// The scene script of the battle.
public class BattleScene : SceneScript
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
