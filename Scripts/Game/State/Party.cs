using System.Collections.Generic;

// The eleven party slots: 0-2 the active members, 3-10 the reserves (reserve index = slot - 3).
public class Party
{
    public const int MemberCount = 3;
    public const int ReserveCount = 8;

    List<MokritData> members;
    List<MokritData> reserves;

    public Party(List<string> names)
    {
        members = new List<MokritData>(MemberCount);
        reserves = new List<MokritData>(ReserveCount);
        for (int i = 0; i < names.Count; i++)
        {
            MokritData record = string.IsNullOrEmpty(names[i]) ? null : DataTableLoader.FindMokritData(names[i]);
            if (i < MemberCount)
                members.Add(record);
            else
                reserves.Add(record);
        }
    }

    public List<MokritData> Members { get { return members; } }
    public List<MokritData> Reserves { get { return reserves; } }

    public MokritData GetMember(int index) { return members[index]; }

    // The reserve slots the party can fill at a player level: one a level, up to all of them.
    public static int OpenReserveSlots(int level)
    {
        return System.Math.Max(0, System.Math.Min(level, ReserveCount));
    }

    public List<MokritData> GetAll()
    {
        List<MokritData> all = new List<MokritData>(members);
        all.AddRange(reserves);
        return all;
    }

    public void SetSlot(int slot, MokritData record)
    {
        if (slot < MemberCount)
            members[slot] = record;
        else
            reserves[slot - MemberCount] = record;
    }

    public void SetSlotByName(int slot, string name) { SetSlot(slot, DataTableLoader.FindMokritData(name)); }
    public void ClearSlot(int slot) { SetSlot(slot, null); }

    public void ClearAll()
    {
        for (int i = 0; i < members.Count; i++)
            members[i] = null;
        for (int i = 0; i < reserves.Count; i++)
            reserves[i] = null;
    }

    public void RemoveReserveByName(string name)
    {
        for (int i = 0; i < reserves.Count; i++)
        {
            if (reserves[i] != null && reserves[i].id == name)
            {
                reserves[i] = null;
                return;
            }
        }
    }

    public int SumOfColumn4()
    {
        int sum = 0;
        foreach (MokritData record in GetAll())
            if (record != null)
                sum += record.stat1;
        return sum;
    }

    // A negative kind sums every filled slot.
    public int SumOfColumn5(int kind)
    {
        int sum = 0;
        foreach (MokritData record in GetAll())
            if (record != null && (kind < 0 || record.kind == kind))
                sum += record.stat2;
        return sum;
    }

    public int SumOfColumn6(int kind)
    {
        int sum = 0;
        foreach (MokritData record in GetAll())
            if (record != null && (kind < 0 || record.kind == kind))
                sum += record.stat3;
        return sum;
    }

    public List<string> GetNames()
    {
        List<string> names = new List<string>();
        foreach (MokritData record in GetAll())
            names.Add(record != null ? record.id : "");
        return names;
    }

    // Partners by kind into slots 0-2, then the first `level` entries of the rest as reserves.
    public void AutoArrange(List<MokritData> owned, Dictionary<string, int> counts)
    {
        GameController manager = GameController.GetGameController();
        List<MokritData> pool = new List<MokritData>();
        foreach (MokritData record in owned)
        {
            int copies = counts[record.id];
            for (int i = 0; i < copies; i++)
                pool.Add(record);
        }
        ClearAll();
        for (int kind = 0; kind < MemberCount; kind++)
        {
            for (int i = 0; i < pool.Count; i++)
            {
                if (pool[i].kind == kind && manager.partnerNames.Contains(pool[i].id))
                {
                    SetSlot(kind, pool[i]);
                    pool.RemoveAt(i);
                    break;
                }
            }
        }
        for (int k = 0; k < OpenReserveSlots(manager.level) && k < reserves.Count; k++)
        {
            if (k == pool.Count)
                break;
            reserves[k] = pool[k];
        }
    }
}
