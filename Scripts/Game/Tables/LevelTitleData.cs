// The title shown for a player level.
public class LevelTitleData
{
    public int level;
    public string title;

    public LevelTitleData(string[] columns)
    {
        level = TableColumns.Int(columns, 0);
        title = columns[1];
    }
}
