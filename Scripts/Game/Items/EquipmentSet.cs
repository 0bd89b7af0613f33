using KestoEngine;

// The items a character wears, one per slot 1-8, shown on the attachment points under it.
public class EquipmentSet : MonoBehaviour
{
    ItemInstance[] items;
    EquipAttachPoint[] attachPoints;

    public ItemInstance[] EquippedItems { get { return items; } }

    // Puts item into slot and returns what was there; an item of another slot comes back itself.
    public ItemInstance Replace(EquipSlot slot, ItemInstance item)
    {
        ItemDefinition def = item != null ? item.Definition : null;
        if (slot == EquipSlot.None)
        {
            if (item != null)
                Debug.LogWarning(ItemTexts.NoSlotWarning + item.Name + ItemTexts.NoSlotWarningEnd);
            return item;
        }
        if (def != null && def.slot != slot)
            return item;
        if (items == null)
            items = new ItemInstance[8];
        ItemInstance prev = items[(int)slot - 1];
        items[(int)slot - 1] = item;
        if (attachPoints == null)
            attachPoints = GetComponentsInChildren<EquipAttachPoint>();
        foreach (EquipAttachPoint p in attachPoints)
        {
            if (p.slot != slot)
                continue;
            GameObject child = p.Attach(def != null ? def.attachment : null);
            if (def != null && child != null)
            {
                Renderer r = child.renderer;
                if (r != null)
                    r.material.color = def.color;
            }
        }
        return prev;
    }

    public ItemInstance Equip(ItemInstance item)
    {
        if (item == null)
            return null;
        ItemDefinition def = item.Definition;
        if (def != null)
            return Replace(def.slot, item);
        Debug.LogWarning(ItemTexts.UnknownItemWarning + item.DefinitionId);
        return item;
    }

    public ItemInstance Unequip(ItemInstance item)
    {
        if (item == null)
            return null;
        ItemDefinition def = item.Definition;
        return def != null ? Replace(def.slot, null) : item;
    }

    public ItemInstance Unequip(EquipSlot slot)
    {
        return Replace(slot, null);
    }

    public bool HasEquipped(ItemInstance item)
    {
        if (items != null)
            foreach (ItemInstance i in items)
                if (i != null && object.ReferenceEquals(i, item))
                    return true;
        return false;
    }

    public bool HasEquipped(EquipSlot slot)
    {
        if (items != null)
            foreach (ItemInstance i in items)
                if (i != null && i.Definition != null && i.Definition.slot == slot)
                    return true;
        return false;
    }

    public ItemInstance GetItem(EquipSlot slot)
    {
        if (slot == EquipSlot.None)
            return null;
        int index = (int)slot - 1;
        return items != null && index >= 0 && index < items.Length ? items[index] : null;
    }
}
