// The states of the battle screen.
public enum BattleState
{
    None = 0,
    Intro = 1,
    Starting = 2,
    Paused = 3,
    Playing = 4,
    Special = 5,
    EnemyTurn = 6,
    EnemyDown = 7,
    Victory = 8,
    Defeat = 9,
}
