using System;
using KestoEngine;

// The failure variants of the game sample: -option rename=<object> renames one object of the
// scene (the session then waits for it in vain), -option breaktable=<table> cuts the table's
// first row short by its last column (its loader then fails on that row), -option
// longname=<table> gives the table's first row a name longer than its label.
public static class VariantContent
{
    public const string RenamedSuffix = "Renamed";
    // Longer than any label of a row holds.
    public const string LongName = "The Long Winding Road Beyond The Northern Hills And Far Away";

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
        string named = content.Option("longname");
        if (!string.IsNullOrEmpty(named))
        {
            string text = content.ReadText("Tables/" + named + ".txt");
            content.TextResourceText(GameNames.TableFolder + named, RenameFirstRow(text, named, LongName));
        }
        string table = content.Option("breaktable");
        if (!string.IsNullOrEmpty(table))
        {
            string text = content.ReadText("Tables/" + table + ".txt");
            content.TextResourceText(GameNames.TableFolder + table, CutFirstRowShort(text, table));
        }
    }

    // The text with the first row after the header missing its last column.
    // The text with the first row's second column (its name) replaced.
    public static string RenameFirstRow(string text, string table, string name)
    {
        int header = text.IndexOf('\n');
        int end = header < 0 ? -1 : text.IndexOf('\n', header + 1);
        if (end < 0)
            end = text.Length;
        string[] columns = header < 0 ? new string[0] : text.Substring(header + 1, end - header - 1).Split(',');
        if (columns.Length < 2)
            throw new ArgumentException("longname: " + table + " has no row of two columns");
        columns[1] = name;
        return text.Substring(0, header + 1) + string.Join(",", columns) + text.Substring(end);
    }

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
