// A main-menu entry.
public class MenuEntryData
{
    public int id { get; set; }
    public string sceneName { get; set; }
    public string caption { get; set; }

    public MenuEntryData(string[] columns)
    {
        id = TableColumns.Int(columns, 0);
        sceneName = columns[1];
        caption = columns[2];
    }
}
