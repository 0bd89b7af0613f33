// How a creature without a fusion recipe is obtained.
public class ObtainNoteData
{
    public string id;
    public string note;
    public int number;

    public ObtainNoteData(string[] columns)
    {
        id = columns[0];
        note = columns[1];
        number = TableColumns.Int(columns, 2);
    }
}
