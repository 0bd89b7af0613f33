using System.Collections.Generic;

// A fusion: the creature it yields, the creatures fused and the number of its row.
public class VashFusionData
{
    public string id { get; set; }
    public List<string> partIds { get; set; }
    public int number { get; set; }

    public VashFusionData(string[] columns)
    {
        id = columns[0];
        partIds = new List<string>(columns[1].Split(':'));
        number = TableColumns.Int(columns, 2);
    }
}
