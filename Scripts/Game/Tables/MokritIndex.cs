using System.Collections.Generic;

// The creature table's rows by id, read once: a lookup per name instead of a table read per name.
// Find gives a fresh record of the last row with the id, as DataTableLoader.FindMokritData does.
public class MokritIndex
{
    readonly Dictionary<string, string[]> rows = new Dictionary<string, string[]>();

    public void AddRow(string[] columns)
    {
        rows[columns[0]] = columns;
    }

    public int Count { get { return rows.Count; } }

    public bool Contains(string id)
    {
        return id != null && rows.ContainsKey(id);
    }

    public MokritData Find(string id)
    {
        string[] columns;
        if (id == null || !rows.TryGetValue(id, out columns))
            return null;
        return new MokritData(columns);
    }
}
