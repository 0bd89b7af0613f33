// A creature of the creature table.
public class MokritData
{
    public string id { get; set; }
    public string displayName { get; set; }
    public int kind { get; set; }
    public int stat1 { get; set; }
    public int stat2 { get; set; }
    public int stat3 { get; set; }
    public bool badge { get; set; }

    public MokritData(string[] columns)
    {
        id = columns[0];
        displayName = columns[1];
        kind = TableColumns.Int(columns, 2);
        stat1 = TableColumns.Int(columns, 3);
        stat2 = TableColumns.Int(columns, 4);
        stat3 = TableColumns.Int(columns, 5);
        badge = TableColumns.Bool(columns, 6);
    }
}
