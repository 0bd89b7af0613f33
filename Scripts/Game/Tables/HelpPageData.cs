// A help page: its picture number, title and text.
public class HelpPageData
{
    public int pictureId { get; set; }
    public string title { get; set; }
    public string body { get; set; }

    public HelpPageData(string[] columns)
    {
        pictureId = TableColumns.Int(columns, 0);
        title = columns[1];
        body = columns[2];
    }
}
