// A slot over one entry of a storage grid.
public class StorageSlotView : ItemSlotView
{
    public ItemStorageGrid storage;
    public int slotIndex;

    protected override ItemInstance ObservedItem
    {
        get { return storage != null ? storage.GetItem(slotIndex) : null; }
    }

    protected override ItemInstance Replace(ItemInstance item)
    {
        return storage != null ? storage.Replace(slotIndex, item) : item;
    }
}
