using KestoEngine;

// The tap marks: targets a finger aims at, 40 pixels drawn over a 160-unit grid cell, clear
// between their rings so the enemy shows through. A plain mark is a target in its element's
// colour (the all-element one orange, with a dot of each element); a charge mark carries a bolt,
// the heal mark a cross, the bomb mark a bomb with a lit fuse.
public static class MarkerPictures
{
    public const int Size = 40;
    // The all-element mark's colour, at its centre.
    public static readonly Color AllElements = new Color(1f, 0.6f, 0.1f, 1f);
    static readonly Color Paper = new Color(0.97f, 0.95f, 0.88f, 1f);

    public static void Build()
    {
        for (int v = 0; v < 4; ++v)
        {
            CellPictures.Add(TapMarker.CommonMarks[v][0], Target(v, false));
            CellPictures.Add(TapMarker.HeavyMarks[v][0], Target(v, true));
        }
        CellPictures.Add(TapMarker.TwinMark[0], Heal());
        CellPictures.Add(TapMarker.HealMark[0], Bomb());
    }

    static Color Element(int variant)
    {
        return variant < 3 ? IntroPictures.KindColours[variant] : AllElements;
    }

    // Two rings round a bullseye; a charge mark has a bolt across a pale disc instead.
    static PictureCanvas Target(int variant, bool charge)
    {
        Color colour = Element(variant);
        PictureCanvas c = RingedMark(colour);
        const int mid = Size / 2;
        c.Ring(mid, mid, 15, 1, CellPictures.Lighter(colour, 0.6f));
        if (charge)
        {
            c.Disc(mid, mid, 10, Paper);
            c.Ring(mid, mid, 11, 2, CellPictures.Ink);
            Bolt(c, mid, mid, colour);
        }
        else
        {
            c.Ring(mid, mid, 10, 3, Paper);
            c.Ring(mid, mid, 7, 1, CellPictures.Ink);
            c.Disc(mid, mid, 5, colour);
            c.Disc(mid - 2, mid - 3, 1, CellPictures.Lighter(colour, 0.5f));
        }
        if (variant == 3)
            for (int k = 0; k < 3; ++k)
            {
                double a = System.Math.PI * (0.5 + 2.0 * k / 3.0);
                int x = mid + (int)System.Math.Round(15 * System.Math.Cos(a)), y = mid - (int)System.Math.Round(15 * System.Math.Sin(a));
                c.Disc(x, y, 3, CellPictures.Ink);
                c.Disc(x, y, 2, IntroPictures.KindColours[k]);
            }
        return c;
    }

    // A zigzag bolt, outlined, through (x, y).
    static void Bolt(PictureCanvas c, int x, int y, Color colour)
    {
        int[] rows = { 3, 3, 2, 2, 1, 1, 0, -1, 0, 1, 1, 0, -1, -1, -2 };
        for (int i = 0; i < rows.Length; ++i)
        {
            int py = y - 7 + i, px = x + rows[i] * 2 - (i >= 7 ? 2 : 0);
            c.Rect(px - 3, py, 7, 1, CellPictures.Ink);
        }
        for (int i = 0; i < rows.Length; ++i)
        {
            int py = y - 7 + i, px = x + rows[i] * 2 - (i >= 7 ? 2 : 0);
            c.Rect(px - 2, py, 5, 1, CellPictures.Darker(colour, 0.1f));
            c.Rect(px - 1, py, 1, 1, CellPictures.Lighter(colour, 0.5f));
        }
    }

    // Every mark's base: an outlined disc tinted by its colour inside a ring of that colour.
    static PictureCanvas RingedMark(Color colour)
    {
        var c = new PictureCanvas(Size, Size);
        const int mid = Size / 2;
        c.Disc(mid, mid, 19, CellPictures.Ink);
        c.Disc(mid, mid, 17, new Color(colour.r, colour.g, colour.b, 0.3f));
        c.Ring(mid, mid, 18, 4, colour);
        return c;
    }

    // A white disc with a green cross, in a green ring.
    static PictureCanvas Heal()
    {
        var green = new Color(0.25f, 0.85f, 0.4f, 1f);
        PictureCanvas c = RingedMark(green);
        const int mid = Size / 2;
        c.Disc(mid, mid, 12, Paper);
        c.Ring(mid, mid, 13, 1, CellPictures.Ink);
        c.Rect(mid - 8, mid - 3, 16, 6, CellPictures.Ink);
        c.Rect(mid - 3, mid - 8, 6, 16, CellPictures.Ink);
        c.Rect(mid - 7, mid - 2, 14, 4, green);
        c.Rect(mid - 2, mid - 7, 4, 14, green);
        return c;
    }

    // A round black bomb with a shine, its fuse burning at the top right, in a red ring.
    static PictureCanvas Bomb()
    {
        var red = new Color(0.95f, 0.25f, 0.2f, 1f);
        PictureCanvas c = RingedMark(red);
        const int mid = Size / 2;
        c.Disc(mid - 1, mid + 2, 10, CellPictures.Ink);
        c.Disc(mid - 1, mid + 2, 9, new Color(0.22f, 0.22f, 0.28f, 1f));
        c.Disc(mid - 4, mid - 1, 2, new Color(0.6f, 0.6f, 0.7f, 1f));
        c.Rect(mid + 4, mid - 9, 3, 3, new Color(0.55f, 0.4f, 0.25f, 1f));
        c.Rect(mid + 6, mid - 11, 2, 2, new Color(0.55f, 0.4f, 0.25f, 1f));
        c.Disc(mid + 9, mid - 12, 2, new Color(1f, 0.85f, 0.2f, 1f));
        c.Rect(mid + 9, mid - 12, 1, 1, Color.white);
        return c;
    }
}
