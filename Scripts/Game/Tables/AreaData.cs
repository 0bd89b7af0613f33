// A quest area.
public class AreaData
{
    public int id { get; set; }
    public string name { get; set; }
    public string iconSprite { get; set; }
    public int markCount { get; set; }

    public AreaData(string[] columns)
    {
        id = TableColumns.Int(columns, 0);
        name = columns[1];
        iconSprite = columns[2];
        markCount = TableColumns.Int(columns, 3);
    }
}
