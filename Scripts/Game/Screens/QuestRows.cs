using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// What the road's screens do alike: their entries' clicks and busy guard, and the area and
// stage lists' rows and cursor.
public static class QuestRows
{
    // The entry's click sends the message to the target.
    public static void SetClick(GameObject entry, GameObject target, string message)
    {
        UIMessageOnEvent click = entry.GetComponent<UIMessageOnEvent>();
        click.messageTarget = target;
        click.messageName = message;
    }

    // True when the click goes through: the sound plays and the screen is busy.
    public static bool Accept(ref bool busy)
    {
        if (busy)
            return false;
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        busy = true;
        return true;
    }

    // A press on an entry moves the cursor onto it; the confirm button's leaves the cursor.
    public static void MoveCursorTo(List<GameObject> cursorEntries, GameObject sender)
    {
        if (sender.name != RoadNames.ConfirmButton)
            MenuDial.cursorIndex = cursorEntries.IndexOf(sender);
    }

    // Both: a click that goes through moves the cursor onto its entry.
    public static bool Accept(ref bool busy, List<GameObject> cursorEntries, GameObject sender)
    {
        if (!Accept(ref busy))
            return false;
        MoveCursorTo(cursorEntries, sender);
        return true;
    }

    // The three clear marks under the owner's marks group, shown as the stage's record says.
    public static void ShowClearMarks(Transform owner, StageMarkData flags)
    {
        Transform group = owner.FindChild(RoadNames.MarksGroup);
        group.FindChild(RoadNames.ClearMarks[0]).gameObject.SetActive(flags.mark1);
        group.FindChild(RoadNames.ClearMarks[1]).gameObject.SetActive(flags.mark2);
        group.FindChild(RoadNames.ClearMarks[2]).gameObject.SetActive(flags.mark3);
    }

    // A stage's clear marks as it has earned them: its table's marks once it is cleared (its
    // number below the progress), none before.
    public static void ShowEarnedMarks(Transform owner, StageMarkData flags, int stage, int progress)
    {
        ShowClearMarks(owner, flags);
        if (stage >= progress)
            foreach (Transform mark in owner.FindChild(RoadNames.MarksGroup))
                mark.gameObject.SetActive(false);
    }

    // The stars an area has earned: its star count's share for the share of its stages cleared
    // (all of them past the road's end).
    public static int EarnedStars(int starCount, int stagesCleared, int stages)
    {
        if (stages <= 0 || stagesCleared <= 0)
            return 0;
        if (stagesCleared >= stages)
            return starCount;
        return starCount * stagesCleared / stages;
    }

    public static int EarnedStars(AreaData area, int progress)
    {
        List<StageData> stages = DataTableLoader.LoadStagesOfArea(area.id.ToString(CultureInfo.InvariantCulture));
        if (stages == null)
            return 0;
        int cleared = 0;
        foreach (StageData stage in stages)
            if (stage.number < progress)
                ++cleared;
        return EarnedStars(area.markCount, cleared, stages.Count);
    }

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

    // The rows attached last first, then the back entry (sending "OnBackClicked" to the screen)
    // last in cursor order, and the grid laid out.
    public static void AttachList(List<GameObject> builtRows, GameObject grid, List<GameObject> cursorEntries, GameObject backEntry, GameObject screen)
    {
        AttachReversed(builtRows, grid, cursorEntries);
        SetClick(backEntry, screen, "OnBackClicked");
        cursorEntries.Add(backEntry);
        grid.GetComponent<UIGridLayout>().Reposition();
    }

    // The dial on the cursor over the list, its first Update reporting a move; the confirm button
    // sends the rows' message and the cursor's entry is highlighted.
    public static void StartListCursor(List<GameObject> cursorEntries, int cursor, GameObject confirmButton, GameObject screen, string rowMessage)
    {
        MenuDial.dragging = false;
        MenuDial.cursorIndex = cursor;
        MenuDial.itemCount = cursorEntries.Count;
        MenuDial.lastCursorIndex = cursor - 1;
        SetClick(confirmButton, screen, rowMessage);
        LayoutUtil.HighlightItem(cursorEntries, cursor);
    }
}
