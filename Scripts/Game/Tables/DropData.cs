using System.Collections.Generic;
using KestoEngine;

// The creature drops of one stage: three (creature id, chance in percent) pairs.
public class DropData
{
    public int id;
    public OrderedPairs<int> chances = new OrderedPairs<int>();

    public DropData(string[] columns)
    {
        id = TableColumns.Int(columns, 0);
        chances.Add(columns[1], TableColumns.Int(columns, 2));
        chances.Add(columns[3], TableColumns.Int(columns, 4));
        chances.Add(columns[5], TableColumns.Int(columns, 6));
    }

    // One draw per entry, in column order.
    public List<string> RollDrops()
    {
        List<string> result = new List<string>();
        foreach (KeyValuePair<string, int> chance in chances)
            if (Random.Range(0, 100) < chance.Value)
                result.Add(chance.Key);
        return result;
    }
}
