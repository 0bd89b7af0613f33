// A player level and its experience value.
public class LevelData
{
    public int level;
    public int experience;

    public LevelData(string[] columns)
    {
        level = TableColumns.Int(columns, 0);
        experience = TableColumns.Int(columns, 1);
    }
}
