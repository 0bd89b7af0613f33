using System.Collections.Generic;

// Every fusion record, ordered by number and then by result name; fresh records per table.
public class FusionTable
{
    public List<VashFusionData> fusions;

    public FusionTable()
    {
        fusions = DataTableLoader.LoadVashFusionDataList() ?? new List<VashFusionData>();
        fusions = SortFusions();
    }

    public bool Contains(string name)
    {
        foreach (VashFusionData fusion in fusions)
            if (string.Equals(fusion.id, name, System.StringComparison.Ordinal))
                return true;
        return false;
    }

    public List<string> GetIngredients(string name)
    {
        List<string> ingredients = new List<string>();
        foreach (VashFusionData fusion in fusions)
            if (string.Equals(fusion.id, name, System.StringComparison.Ordinal))
                ingredients.AddRange(fusion.partIds);
        return ingredients;
    }

    // Stable: equal numbers and names keep their table order.
    public List<VashFusionData> SortFusions()
    {
        List<KeyValuePair<int, VashFusionData>> indexed = new List<KeyValuePair<int, VashFusionData>>();
        for (int i = 0; i < fusions.Count; i++)
            indexed.Add(new KeyValuePair<int, VashFusionData>(i, fusions[i]));
        indexed.Sort((a, b) =>
        {
            int c = a.Value.number.CompareTo(b.Value.number);
            if (c == 0)
                c = string.CompareOrdinal(a.Value.id, b.Value.id);
            return c != 0 ? c : a.Key.CompareTo(b.Key);
        });
        List<VashFusionData> sorted = new List<VashFusionData>(indexed.Count);
        foreach (KeyValuePair<int, VashFusionData> entry in indexed)
            sorted.Add(entry.Value);
        return sorted;
    }
}
