using System.Collections.Generic;

// Creature records with a count of copies each, in the order the names were first added.
// Names the creature table does not know are skipped.
public class CreatureCollection
{
    List<MokritData> creatures = new List<MokritData>();
    Dictionary<string, int> counts = new Dictionary<string, int>();

    // No cap here: the save's counts are taken as they are. The names are looked up in one
    // index of the creature table, not one table read each.
    public CreatureCollection(List<string> names)
    {
        MokritIndex index = names.Count > 0 ? DataTableLoader.LoadMokritIndex() : null;
        if (index == null)
            return;
        foreach (string name in names)
        {
            if (name != null && counts.ContainsKey(name))
            {
                counts[name]++;
                continue;
            }
            MokritData record = index.Find(name);
            if (record == null)
                continue;
            counts[record.id] = 1;
            creatures.Add(record);
        }
    }

    public List<MokritData> Creatures { get { return creatures; } }
    public Dictionary<string, int> Counts { get { return counts; } }

    public void Add(string name)
    {
        MokritData record = DataTableLoader.FindMokritData(name);
        if (record == null)
            return;
        int count;
        if (counts.TryGetValue(record.id, out count))
        {
            if (count < ScreenMetrics.maxCopies)
                counts[record.id] = count + 1;
            return;
        }
        counts[record.id] = 1;
        creatures.Add(record);
    }

    public void Remove(string name)
    {
        for (int i = 0; i < creatures.Count; i++)
        {
            if (creatures[i].id != name)
                continue;
            int count = counts[name] - 1;
            if (count <= 0)
            {
                counts.Remove(name);
                creatures.RemoveAt(i);
            }
            else
                counts[name] = count;
            return;
        }
    }

    public List<string> ToNameList()
    {
        List<string> names = new List<string>();
        foreach (MokritData record in creatures)
            for (int i = 0; i < counts[record.id]; i++)
                names.Add(record.id);
        return names;
    }

    // Stable sorts over `creatures`: List.Sort is not stable, so the index breaks ties.
    delegate int Order(MokritData a, MokritData b);

    List<MokritData> Sorted(List<MokritData> source, Order order)
    {
        List<KeyValuePair<int, MokritData>> indexed = new List<KeyValuePair<int, MokritData>>();
        for (int i = 0; i < source.Count; i++)
            indexed.Add(new KeyValuePair<int, MokritData>(i, source[i]));
        indexed.Sort((a, b) =>
        {
            int c = order(a.Value, b.Value);
            return c != 0 ? c : a.Key.CompareTo(b.Key);
        });
        List<MokritData> result = new List<MokritData>(indexed.Count);
        foreach (KeyValuePair<int, MokritData> entry in indexed)
            result.Add(entry.Value);
        return result;
    }

    static int ByName(MokritData a, MokritData b) { return string.CompareOrdinal(a.id, b.id); }

    // Names ascending; a kind of 0 or more keeps only that kind.
    public List<MokritData> GetSortedByName(int kind)
    {
        List<MokritData> source = creatures;
        if (kind >= 0)
            source = creatures.FindAll(r => r.kind == kind);
        return Sorted(source, ByName);
    }

    // Highest first, then names ascending.
    public List<MokritData> GetSortedByColumn4() { return Sorted(creatures, (a, b) => { int c = b.stat1.CompareTo(a.stat1); return c != 0 ? c : ByName(a, b); }); }
    public List<MokritData> GetSortedByColumn5() { return Sorted(creatures, (a, b) => { int c = b.stat2.CompareTo(a.stat2); return c != 0 ? c : ByName(a, b); }); }
    public List<MokritData> GetSortedByColumn6() { return Sorted(creatures, (a, b) => { int c = b.stat3.CompareTo(a.stat3); return c != 0 ? c : ByName(a, b); }); }
}
