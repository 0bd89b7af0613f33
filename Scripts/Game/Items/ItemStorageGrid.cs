using System.Collections.Generic;
using KestoEngine;

// Items kept in a grid of slots made from a template, with a background covering them.
public class ItemStorageGrid : MonoBehaviour
{
    public GameObject slotTemplate;
    public UIWidget background;
    public List<ItemInstance> storedItems = new List<ItemInstance>();
    public int capacity = 8;
    public int rows = 4;
    public int columns = 4;
    public int cellSize = 128;
    public int margin = 10;

    // The entries, padded with empty ones up to the capacity.
    public List<ItemInstance> StoredItems
    {
        get
        {
            while (storedItems.Count < capacity)
                storedItems.Add(null);
            return storedItems;
        }
    }

    public ItemInstance GetItem(int index)
    {
        List<ItemInstance> list = StoredItems;
        return index >= 0 && index < list.Count ? list[index] : null;
    }

    // Swaps item into the entry and returns the previous one; at or beyond the capacity the item
    // comes back unchanged.
    public ItemInstance Replace(int index, ItemInstance item)
    {
        List<ItemInstance> list = StoredItems;
        if (index >= 0 && index < capacity)
        {
            ItemInstance prev = list[index];
            list[index] = item;
            return prev;
        }
        return item;
    }

    void Start()
    {
        if (slotTemplate == null)
            return;
        int count = 0;
        var bounds = new Bounds(Vector3.zero, Vector3.zero);
        for (int y = 0; y < rows && count < capacity; ++y)
        {
            for (int x = 0; x < columns; ++x)
            {
                GameObject slot = UITools.CreateChild(gameObject, slotTemplate);
                slot.transform.localPosition = new Vector3(margin + (x + 0.5f) * cellSize, -margin - (y + 0.5f) * cellSize, 0f);
                StorageSlotView view = slot.GetComponent<StorageSlotView>();
                if (view != null)
                {
                    view.storage = this;
                    view.slotIndex = count;
                }
                bounds.Encapsulate(new Vector3(2 * margin + (x + 1) * cellSize, -2 * margin - (y + 1) * cellSize, 0f));
                if (++count >= capacity)
                    break;
            }
        }
        if (background != null)
            background.transform.localScale = bounds.size;
    }
}
