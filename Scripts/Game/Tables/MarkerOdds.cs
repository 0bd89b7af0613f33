using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The odds of the tap-marker families of one stage: percentages of options 1 to 8; what they
// leave to 100 falls to option 6.
public class MarkerOdds
{
    public static readonly string[] OptionNames = {
        "plain", "quick", "twin", "heavy", "heal", "common", "commonQuick", "commonHeavy"
    };
    // Per option: the marker kind and its variant (-1: drawn from 0 to 3).
    static readonly int[] Kinds = { 0, 1, 3, 2, 4, 0, 1, 2 };
    static readonly int[] Variants = { 3, 3, 3, 3, 3, -1, -1, -1 };
    const int DefaultOption = 5;

    public int id;
    public OrderedPairs<int> weights = new OrderedPairs<int>();

    public MarkerOdds(string[] columns)
    {
        id = TableColumns.Int(columns, 0);
        for (int i = 0; i < OptionNames.Length; ++i)
            weights.Add(OptionNames[i], TableColumns.Int(columns, i + 1));
    }

    public void FillMarkerArgs(Hashtable args)
    {
        FillMarkerArgs(args, Random.Range(0, 100));
    }

    // The same with the first draw given.
    public void FillMarkerArgs(Hashtable args, int roll)
    {
        int chosen = DefaultOption;
        int sum = 0;
        int option = 0;
        foreach (KeyValuePair<string, int> weight in weights)
        {
            if (weight.Value > 0)
            {
                sum += weight.Value;
                if (roll < sum)
                {
                    chosen = option;
                    break;
                }
            }
            ++option;
        }
        int variant = Variants[chosen] >= 0 ? Variants[chosen] : Random.Range(0, 4);
        args[GameNames.MarkerKindKey] = Kinds[chosen];
        args[GameNames.MarkerVariantKey] = variant;
    }
}
