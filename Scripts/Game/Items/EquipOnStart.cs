using KestoEngine;

// Equips a fixed list of items when the scene starts, then removes itself.
public class EquipOnStart : MonoBehaviour
{
    public int[] itemIds;

    void Start()
    {
        if (itemIds != null && itemIds.Length > 0)
        {
            EquipmentSet eq = GetComponent<EquipmentSet>();
            if (eq == null)
                eq = gameObject.AddComponent<EquipmentSet>();
            foreach (int id in itemIds)
            {
                ItemDefinition def = ItemCatalog.FindById(id);
                if (def == null)
                {
                    Debug.LogWarning(ItemTexts.UnknownItemWarning + id);
                    continue;
                }
                var inst = new ItemInstance(id, def);
                inst.quality = (ItemQuality)Random.Range(0, 12);
                inst.level = UITools.RandomInclusive(def.minLevel, def.maxLevel);
                eq.Equip(inst);
            }
        }
        Destroy(this);
    }
}
