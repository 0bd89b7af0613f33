using System.Collections.Generic;

// The starter table: every row's name and number.
public class StarterTable
{
    public Dictionary<string, int> entries = new Dictionary<string, int>();

    public void AddRow(string[] columns)
    {
        entries.Add(columns[0], TableColumns.Int(columns, 1));
    }

    // The first creature of a new game, whatever the table holds.
    public string GetStarterId()
    {
        return GameNames.StarterId;
    }
}
