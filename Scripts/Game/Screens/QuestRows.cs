using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// What the area and stage lists do alike to their rows.
public static class QuestRows
{
    // The first count children of the holder get the sprite; the others keep the prefab's.
    public static void FillSprites(Transform holder, int count, string spriteName)
    {
        int k = 0;
        foreach (Transform child in holder)
        {
            if (k == count)
                break;
            child.GetComponent<UISpriteWidget>().spriteName = spriteName;
            ++k;
        }
    }

    // Last row first: each is numbered by its table position, loses its own panel and hangs
    // under the grid, in cursor order.
    public static void AttachReversed(List<GameObject> builtRows, GameObject grid, List<GameObject> cursorEntries)
    {
        for (int j = builtRows.Count - 1; j >= 0; --j)
        {
            GameObject row = builtRows[j];
            row.name = j.ToString(RoadNames.RowNumberFormat, CultureInfo.InvariantCulture) + row.name;
            Object.Destroy(row.GetComponent<UIWidgetPanel>());
            LayoutUtil.AttachChild(grid, row);
            cursorEntries.Add(row);
        }
    }
}
