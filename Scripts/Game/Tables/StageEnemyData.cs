// One enemy of a stage: the fields of one '#'-separated entry of the enemy table.
public class StageEnemyData
{
    public string name;
    public int strength;
    public int attack;
    public int defence;
    public int turnTime;
    public string turnKey;

    public StageEnemyData(string[] fields)
    {
        name = fields[0];
        strength = TableColumns.Int(fields, 1);
        attack = TableColumns.Int(fields, 2);
        defence = TableColumns.Int(fields, 3);
        turnTime = TableColumns.Int(fields, 4);
        turnKey = fields[5];
    }
}
