using System;
using System.Collections.Generic;
using KestoEngine;

// One item: a definition by full id, with its quality and level and the stats they give.
[Serializable]
public class ItemInstance
{
    static readonly float[] kMultipliers = { 0f, -1f, 0.25f, 0.9f, 1f, 1.1f, 1.25f, 1.5f, 1.75f, 2f, 2.5f, 3f };
    static readonly Color[] kColors = {
        new Color(0.4f, 0.2f, 0.2f, 1f),
        new Color(1f, 0f, 0f, 1f),
        new Color(0.4f, 0.4f, 0.4f, 1f),
        new Color(0.7f, 0.7f, 0.7f, 1f),
        new Color(1f, 1f, 1f, 1f),
        UIMath.UnpackColor(unchecked((int)0xE0FFBEFF)),
        UIMath.UnpackColor(unchecked((int)0x93D749FF)),
        UIMath.UnpackColor(unchecked((int)0x4EFF00FF)),
        UIMath.UnpackColor(unchecked((int)0x00BAFFFF)),
        UIMath.UnpackColor(unchecked((int)0x7376FDFF)),
        UIMath.UnpackColor(unchecked((int)0x9600FFFF)),
        UIMath.UnpackColor(unchecked((int)0xFF9000FF)),
    };

    [NonSerialized] ItemDefinition definition;
    public int definitionId;
    public ItemQuality quality = ItemQuality.Sturdy;
    public int level = 1;

    public ItemInstance(int definitionId)
    {
        this.definitionId = definitionId;
    }

    public ItemInstance(int definitionId, ItemDefinition definition)
    {
        this.definitionId = definitionId;
        this.definition = definition;
    }

    public int DefinitionId { get { return definitionId; } }

    // Looked up by id until found, then kept.
    public ItemDefinition Definition
    {
        get
        {
            if (definition == null)
                definition = ItemCatalog.FindById(definitionId);
            return definition;
        }
    }

    public string Name
    {
        get
        {
            ItemDefinition def = Definition;
            return def == null ? null : quality.ToString() + ItemTexts.Separator + def.name;
        }
    }

    // The quality's multiplier times the level's curve: halfway between f and f squared, f = level / 50.
    public float StatMultiplier
    {
        get
        {
            int q = (int)quality;
            float m = q >= 0 && q < kMultipliers.Length ? kMultipliers[q] : 0f;
            float f = level / 50f;
            return m * Mathf.Lerp(f, f * f, 0.5f);
        }
    }

    public Color Color
    {
        get
        {
            int q = (int)quality;
            return q >= 0 && q < kColors.Length ? kColors[q] : Color.white;
        }
    }

    public List<InvStat> CalculateStats()
    {
        var result = new List<InvStat>();
        ItemDefinition def = Definition;
        if (def == null)
            return result;
        float m = StatMultiplier;
        foreach (InvStat b in def.stats)
        {
            int a = Mathf.RoundToInt(m * b.amount);
            if (a == 0)
                continue;
            InvStat same = result.Find(s => s.kind == b.kind && s.modifier == b.modifier);
            if (same != null)
                same.amount += a;
            else
                result.Add(new InvStat { kind = b.kind, modifier = b.modifier, amount = a });
        }
        result.Sort(InvStat.CompareStats);
        return result;
    }
}
