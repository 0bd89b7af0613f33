// A slot over one slot of an equipment set.
public class EquipSlotView : ItemSlotView
{
    public EquipmentSet equipment;
    public EquipSlot slot;

    protected override ItemInstance ObservedItem
    {
        get { return equipment != null ? equipment.GetItem(slot) : null; }
    }

    protected override ItemInstance Replace(ItemInstance item)
    {
        return equipment != null ? equipment.Replace(slot, item) : item;
    }
}
