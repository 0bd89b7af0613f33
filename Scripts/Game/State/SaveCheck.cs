using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KestoEngine;

// The members of a decoded save, each checked against what the screens rely on: a member that
// is missing, of another type or out of range is repaired on its own, keeping what can be kept
// (a level is clamped, unknown creature ids are dropped), with one warning saying what changed.
public sealed class SaveCheck
{
    public const string RepairedFormat = "SaveData: repaired the save's {0}: {1}";
    // Creature ids are short: a longer name is dropped unlooked-up and never copied whole into a log.
    public const int MaxNameLength = 64;
    // Well below the int range, so that the gains a battle adds can never overflow.
    public const int MaxExperience = 1000000000;
    public const int PartySlots = global::Party.MemberCount + global::Party.ReserveCount;
    const int ShownTextLength = 24;

    readonly Dictionary<string, object> root;
    // Null when the creature table is missing: names are then kept as they are.
    readonly MokritIndex creatures;

    public int Repairs { get; private set; }

    public SaveCheck(Dictionary<string, object> root, MokritIndex creatures)
    {
        this.root = root;
        this.creatures = creatures;
    }

    void Repaired(string member, string what)
    {
        Repairs++;
        Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, RepairedFormat, member, what));
    }

    bool Known(string name)
    {
        return name.Length <= MaxNameLength && (creatures == null || creatures.Contains(name));
    }

    // A short, safe rendering of a value for a warning.
    public static string Shown(object value)
    {
        if (value == null)
            return "null";
        string text = value as string;
        if (text != null)
        {
            if (text.Length > ShownTextLength)
                return "a text of " + text.Length.ToString(CultureInfo.InvariantCulture) + " characters";
            return "\"" + text + "\"";
        }
        if (value is long)
            return ((long)value).ToString(CultureInfo.InvariantCulture);
        if (value is double)
            return ((double)value).ToString("R", CultureInfo.InvariantCulture);
        if (value is bool)
            return (bool)value ? "true" : "false";
        if (value is List<object>)
            return "a list";
        if (value is Dictionary<string, object>)
            return "an object";
        return value.GetType().Name;
    }

    string ShownMember(string key)
    {
        object value;
        return root.TryGetValue(key, out value) ? Shown(value) : "missing";
    }

    static bool Number(object value, out double number)
    {
        if (value is long)
            number = (long)value;
        else if (value is double)
            number = (double)value;
        else
        {
            number = 0;
            return false;
        }
        return !double.IsNaN(number) && !double.IsInfinity(number);
    }

    static string Text(double number)
    {
        return number.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Count(List<string> parts, int n, string one, string many)
    {
        if (n > 0)
            parts.Add(n.ToString(CultureInfo.InvariantCulture) + " " + (n == 1 ? one : many));
    }

    // Exactly PartySlots names, each a known creature or empty, and no creature in more slots
    // than the owned names hold copies of it (the screens count the copies left free).
    public List<string> PartyNames(string key, string member, List<string> owned)
    {
        Dictionary<string, int> free = new Dictionary<string, int>();
        foreach (string name in owned)
        {
            int count;
            free.TryGetValue(name, out count);
            free[name] = count + 1;
        }
        List<object> list = Get(key) as List<object>;
        List<string> names = new List<string>(PartySlots);
        if (list == null)
        {
            for (int i = 0; i < PartySlots; i++)
                names.Add("");
            Repaired(member, ShownMember(key) + ", not a list of names; now " + PartySlots + " empty slots");
            return names;
        }
        int unknown = 0, notNames = 0, notOwned = 0;
        for (int i = 0; i < list.Count && i < PartySlots; i++)
        {
            string name = list[i] as string;
            int copies = 0;
            if (name == null)
            {
                notNames++;
                name = "";
            }
            else if (name.Length > 0 && !Known(name))
            {
                unknown++;
                name = "";
            }
            else if (name.Length > 0 && (!free.TryGetValue(name, out copies) || copies == 0))
            {
                notOwned++;
                name = "";
            }
            else if (name.Length > 0)
                free[name] = copies - 1;
            names.Add(name);
        }
        List<string> parts = new List<string>();
        Count(parts, unknown, "unknown name emptied", "unknown names emptied");
        Count(parts, notOwned, "slot of a creature not owned emptied", "slots of creatures not owned emptied");
        Count(parts, notNames, "entry that is not a name emptied", "entries that are not names emptied");
        Count(parts, list.Count - PartySlots, "slot beyond " + PartySlots + " dropped", "slots beyond " + PartySlots + " dropped");
        Count(parts, PartySlots - list.Count, "empty slot added", "empty slots added");
        while (names.Count < PartySlots)
            names.Add("");
        if (parts.Count > 0)
            Repaired(member, string.Join(", ", parts.ToArray()));
        return names;
    }

    // Known creature names, at most maxCopies entries of each.
    public List<string> CreatureNames(string key, string member, int maxCopies)
    {
        List<object> list = Get(key) as List<object>;
        List<string> names = new List<string>();
        if (list == null)
        {
            Repaired(member, ShownMember(key) + ", not a list of names; now empty");
            return names;
        }
        names.Capacity = Math.Min(list.Count, 1024);
        Dictionary<string, int> copies = new Dictionary<string, int>();
        int unknown = 0, notNames = 0, extra = 0;
        foreach (object element in list)
        {
            string name = element as string;
            if (name == null)
            {
                notNames++;
                continue;
            }
            if (!Known(name))
            {
                unknown++;
                continue;
            }
            int count;
            copies.TryGetValue(name, out count);
            if (count >= maxCopies)
            {
                extra++;
                continue;
            }
            copies[name] = count + 1;
            names.Add(name);
        }
        List<string> parts = new List<string>();
        Count(parts, unknown, "unknown name dropped", "unknown names dropped");
        Count(parts, notNames, "entry that is not a name dropped", "entries that are not names dropped");
        if (maxCopies == 1)
            Count(parts, extra, "repeated name dropped", "repeated names dropped");
        else
            Count(parts, extra, "copy beyond " + maxCopies + " of a name dropped", "copies beyond " + maxCopies + " of a name dropped");
        if (parts.Count > 0)
            Repaired(member, string.Join(", ", parts.ToArray()));
        return names;
    }

    // Known creature names to whole numbers; the numbers themselves are the game's own.
    public Dictionary<string, int> Counters(string key, string member)
    {
        Dictionary<string, object> found = Get(key) as Dictionary<string, object>;
        Dictionary<string, int> counters = new Dictionary<string, int>();
        if (found == null)
        {
            Repaired(member, ShownMember(key) + ", not an object of counters; now empty");
            return counters;
        }
        int unknown = 0, notNumbers = 0;
        foreach (KeyValuePair<string, object> entry in found)
        {
            double number;
            if (!Known(entry.Key))
                unknown++;
            else if (!Number(entry.Value, out number))
                notNumbers++;
            else
                counters.Add(entry.Key, (int)Math.Truncate(Math.Max(int.MinValue, Math.Min(int.MaxValue, number))));
        }
        List<string> parts = new List<string>();
        Count(parts, unknown, "counter of an unknown name dropped", "counters of unknown names dropped");
        Count(parts, notNumbers, "counter that is not a number dropped", "counters that are not numbers dropped");
        if (parts.Count > 0)
            Repaired(member, string.Join(", ", parts.ToArray()));
        return counters;
    }

    // A number within [low, high]: one out of range is clamped, anything else is fallback.
    public double Ranged(string key, string member, double low, double high, double fallback)
    {
        double number;
        if (!Number(Get(key), out number))
        {
            Repaired(member, ShownMember(key) + " is now " + Text(fallback));
            return fallback;
        }
        double kept = Math.Max(low, Math.Min(high, number));
        if (kept != number)
            Repaired(member, Text(number) + " is now " + Text(kept));
        return kept;
    }

    // A whole number within [low, high], truncated as the save's numbers always were.
    public int Whole(string key, string member, int low, int high, int fallback)
    {
        return (int)Math.Truncate(Ranged(key, member, low, high, fallback));
    }

    public bool Has(string key)
    {
        double number;
        return Number(Get(key), out number);
    }

    // The stage progress names a stage of the table, is the road's end (one past the table's last
    // stage: everything cleared) or lies past the full game's last stage; any other is lowered to
    // the nearest of those below it (the tables of a smaller game).
    public int KnownProgress(int progress, string member, Func<int, bool> stageExists, int roadEnd)
    {
        if (progress > ScreenMetrics.lastStage || progress == roadEnd || stageExists(progress) || !stageExists(0))
            return progress;
        int known = progress;
        if (known > roadEnd)
            known = roadEnd;
        while (known > 0 && known != roadEnd && !stageExists(known))
            known--;
        Repaired(member, progress.ToString(CultureInfo.InvariantCulture) + " names no stage; now " + known.ToString(CultureInfo.InvariantCulture));
        return known;
    }

    object Get(string key)
    {
        object value;
        root.TryGetValue(key, out value);
        return value;
    }

    // The level an experience reaches: 1, plus one for each level step it has passed.
    public static int LevelOf(int experience, List<LevelData> levels)
    {
        int level = 1;
        if (levels != null)
            foreach (LevelData step in levels)
                if (step.experience <= experience)
                    level++;
        return Math.Max(1, Math.Min(ScreenMetrics.maxLevel, level));
    }
}
