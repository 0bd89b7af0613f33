using System;
using KestoEngine;

// The failure variants of the game sample: -option rename=<object> renames one object of the
// scene (the session then waits for it in vain), -option breaktable=<table> cuts the table's
// first row short by its last column (its loader then fails on that row).
public static class VariantContent
{
    public const string RenamedSuffix = "Renamed";

    public static void Apply(ContentBuilder content)
    {
        string rename = content.Option("rename");
        if (!string.IsNullOrEmpty(rename))
        {
            GameObject found = GameObject.Find(rename);
            if (found == null)
                throw new ArgumentException("rename: the scene has no object " + rename);
            found.name = rename + RenamedSuffix;
        }
        string table = content.Option("breaktable");
        if (!string.IsNullOrEmpty(table))
        {
            string text = content.ReadText("Tables/" + table + ".txt");
            content.TextResourceText(GameNames.TableFolder + table, CutFirstRowShort(text, table));
        }
    }

    // The text with the first row after the header missing its last column.
    public static string CutFirstRowShort(string text, string table)
    {
        int header = text.IndexOf('\n');
        int end = header < 0 ? -1 : text.IndexOf('\n', header + 1);
        if (end < 0)
            end = text.Length;
        int comma = header < 0 ? -1 : text.LastIndexOf(',', end - 1, end - header - 1);
        if (comma < 0)
            throw new ArgumentException("breaktable: " + table + " has no row of two columns");
        return text.Substring(0, comma) + text.Substring(end);
    }
}
