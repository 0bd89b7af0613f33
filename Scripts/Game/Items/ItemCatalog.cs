using System.Collections.Generic;
using KestoEngine;

// A numbered group of item definitions placed in a scene. A full item id is the catalog's number
// in the upper 16 bits and the definition's local id in the lower.
public class ItemCatalog : MonoBehaviour
{
    public List<ItemDefinition> definitions = new List<ItemDefinition>();
    public int catalogId;

    static ItemCatalog[] catalogs;
    static bool catalogsDirty = true;

    // Every loaded catalog, searched again after any catalog was enabled or disabled.
    public static ItemCatalog[] All
    {
        get
        {
            if (catalogsDirty)
            {
                catalogsDirty = false;
                Object[] found = Object.FindObjectsOfType(typeof(ItemCatalog));
                catalogs = new ItemCatalog[found.Length];
                for (int i = 0; i < found.Length; ++i)
                    catalogs[i] = (ItemCatalog)found[i];
            }
            return catalogs;
        }
    }

    void OnEnable()
    {
        catalogsDirty = true;
    }

    void OnDisable()
    {
        catalogsDirty = true;
    }

    public static ItemCatalog GetCatalog(int catalogId)
    {
        foreach (ItemCatalog catalog in All)
            if (catalog.catalogId == catalogId)
                return catalog;
        return null;
    }

    public static ItemDefinition FindById(int id)
    {
        ItemCatalog catalog = GetCatalog(id >> 16);
        return catalog == null ? null : catalog.GetItem(id & 0xFFFF);
    }

    public static ItemDefinition FindByName(string name)
    {
        foreach (ItemCatalog catalog in All)
            foreach (ItemDefinition def in catalog.definitions)
                if (string.Equals(def.name, name, System.StringComparison.Ordinal))
                    return def;
        return null;
    }

    public static int GetItemId(ItemDefinition definition)
    {
        foreach (ItemCatalog catalog in All)
            foreach (ItemDefinition def in catalog.definitions)
                if (object.ReferenceEquals(def, definition))
                    return (catalog.catalogId << 16) | definition.localId;
        return -1;
    }

    public ItemDefinition GetItem(int localId)
    {
        foreach (ItemDefinition def in definitions)
            if (def.localId == localId)
                return def;
        return null;
    }
}
