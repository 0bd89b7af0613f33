// How the tap markers of one enemy's turns behave.
public class TurnData
{
    public string key;
    public int maxMarkers;
    public int firstCell;
    public int lastCell;
    public float lifetime;
    public bool moving;
    public int minEndCell;
    public int maxEndCell;
    public float moveValue;

    public TurnData(string[] columns)
    {
        key = columns[0];
        maxMarkers = TableColumns.Int(columns, 1);
        firstCell = TableColumns.Int(columns, 2);
        lastCell = TableColumns.Int(columns, 3);
        lifetime = TableColumns.Float(columns, 4);
        moving = TableColumns.Bool(columns, 5);
        minEndCell = TableColumns.Int(columns, 6);
        maxEndCell = TableColumns.Int(columns, 7);
        moveValue = TableColumns.Float(columns, 8);
    }
}
