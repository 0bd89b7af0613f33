using System;

// One stat of an item: its kind, whether it is plain or a percentage, and its amount.
[Serializable]
public class InvStat
{
    public StatKind kind;
    public StatModifier modifier;
    public int amount;

    public static string GetName(StatKind kind)
    {
        return kind.ToString();
    }

    public static string GetDescription(StatKind kind)
    {
        int k = (int)kind;
        return k >= 0 && k < ItemTexts.StatDescriptions.Length ? ItemTexts.StatDescriptions[k] : null;
    }

    // Armor first, then Damage, then the other kinds by value; positive before negative amounts
    // and plain before percentage within a kind.
    public static int CompareStats(InvStat a, InvStat b)
    {
        return Compare(Key(a, StatKind.Armor, StatKind.Damage), Key(b, StatKind.Armor, StatKind.Damage));
    }

    // The same with Damage and Armor exchanged.
    public static int CompareStatsAlt(InvStat a, InvStat b)
    {
        return Compare(Key(a, StatKind.Damage, StatKind.Armor), Key(b, StatKind.Damage, StatKind.Armor));
    }

    static int Key(InvStat s, StatKind first, StatKind second)
    {
        int key = (int)s.kind;
        if (s.kind == first)
            key -= 10000;
        else if (s.kind == second)
            key -= 5000;
        if (s.amount < 0)
            key += 1000;
        if (s.modifier == StatModifier.Percent)
            key += 100;
        return key;
    }

    static int Compare(int a, int b)
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
}
