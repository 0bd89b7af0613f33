// The three marks of a stage.
public class StageMarkData
{
    public int id;
    public bool mark1;
    public bool mark2;
    public bool mark3;

    public StageMarkData(string[] columns)
    {
        id = TableColumns.Int(columns, 0);
        mark1 = TableColumns.Bool(columns, 1);
        mark2 = TableColumns.Bool(columns, 2);
        mark3 = TableColumns.Bool(columns, 3);
    }
}
