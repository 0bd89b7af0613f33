using KestoEngine;

// The party's empty places as recessed plates: a dark outline with round corners, a rim shaded
// along the top and left and lit along the bottom and right (a face sunk into the page), a
// dashed inner line, and on an open place a faint plus. The members' places take their kind's
// tint; a locked reserve is darker and has no plus.
public static class SlotPictures
{
    const int Size = 48;

    public static void Paint()
    {
        Color[] members = {
            new Color(0.4f, 0.2f, 0.2f, 1f), new Color(0.2f, 0.4f, 0.2f, 1f), new Color(0.2f, 0.2f, 0.4f, 1f),
        };
        for (int i = 0; i < members.Length; ++i)
            CellPictures.Add(BattleNames.EmptySlotSprites[i], Plate(members[i], true), 0, members[i]);
        Color open = new Color(0.35f, 0.35f, 0.2f, 1f), locked = new Color(0.15f, 0.15f, 0.15f, 1f);
        CellPictures.Add(RoadNames.EmptyReserveSprite, Plate(open, true), 0, open);
        CellPictures.Add("reserve_locked", Plate(locked, false), 0, locked);
    }

    static PictureCanvas Plate(Color colour, bool plus)
    {
        const int s = Size;
        var c = new PictureCanvas(s, s);
        c.RoundedBlock(3, CellPictures.Ink);
        Color light = CellPictures.Lighter(colour, 0.35f), shade = CellPictures.Darker(colour, 0.55f);
        c.Rect(3, 2, s - 6, s - 4, light);
        c.Rect(2, 3, s - 4, s - 6, light);
        c.Rect(3, 2, s - 6, 3, shade);
        c.Rect(2, 3, 3, s - 6, shade);
        Color face = CellPictures.Darker(colour, 0.25f);
        c.Rect(5, 5, s - 9, s - 9, face);
        Color dash = CellPictures.Lighter(colour, 0.3f);
        for (int d = 9; d < s - 9; d += 6)
        {
            c.Rect(d, 9, 3, 1, dash);
            c.Rect(d, s - 10, 3, 1, dash);
            c.Rect(9, d, 1, 3, dash);
            c.Rect(s - 10, d, 1, 3, dash);
        }
        if (plus)
        {
            Color mark = CellPictures.Lighter(colour, 0.45f);
            mark.a = 0.8f;
            c.Rect(s / 2 - 2, s / 2 - 9, 4, 18, mark);
            c.Rect(s / 2 - 9, s / 2 - 2, 7, 4, mark);
            c.Rect(s / 2 + 2, s / 2 - 2, 7, 4, mark);
        }
        return c;
    }
}
