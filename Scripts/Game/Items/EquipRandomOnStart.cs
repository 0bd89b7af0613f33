using KestoEngine;

// Equips one random definition of the first catalog when the scene starts.
public class EquipRandomOnStart : MonoBehaviour
{
    public EquipmentSet equipment;

    void Start()
    {
        if (equipment == null)
            return;
        ItemCatalog[] all = ItemCatalog.All;
        if (all.Length == 0)
            return;
        var defs = all[0].definitions;
        if (defs.Count == 0)
            return;
        ItemDefinition def = defs[Random.Range(0, defs.Count)];
        var inst = new ItemInstance(ItemCatalog.GetItemId(def), def);
        inst.quality = (ItemQuality)Random.Range(0, 12);
        inst.level = UITools.RandomInclusive(def.minLevel, def.maxLevel);
        equipment.Equip(inst);
    }
}
