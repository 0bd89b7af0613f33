using System.Collections.Generic;

// A stage; the columns from index 5 on name its resources (empty ones skipped).
public class StageData
{
    public int number { get; set; }
    public string areaId { get; set; }
    public string markCountText { get; set; }
    public int experience { get; set; }
    public int extraValue { get; set; }
    public List<string> resourceNames = new List<string>();

    public StageData(string[] columns)
    {
        number = TableColumns.Int(columns, 0);
        areaId = columns[1];
        markCountText = columns[2];
        experience = TableColumns.Int(columns, 3);
        extraValue = TableColumns.Int(columns, 4);
        for (int i = 5; i < columns.Length; ++i)
            if (columns[i].Length != 0)
                resourceNames.Add(GameNames.StageResourcePrefix + columns[i]);
    }
}
