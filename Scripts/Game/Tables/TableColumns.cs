using System.Globalization;

// Column parsing of the data tables: numbers read the same under every culture.
public static class TableColumns
{
    public static int Int(string[] columns, int index)
    {
        return int.Parse(columns[index], NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    public static float Float(string[] columns, int index)
    {
        return float.Parse(columns[index], NumberStyles.Float | NumberStyles.AllowThousands, CultureInfo.InvariantCulture);
    }

    // true or false in any letter case, white space around allowed.
    public static bool Bool(string[] columns, int index)
    {
        return bool.Parse(columns[index]);
    }
}
