using KestoEngine;

// The creature pages' marks and the battle's hit burst: each kind's emblem (a round badge of the
// kind's colour with its sign: a flame, a leaf, a bolt), the badge flag (a pennant on a pole), the
// partner mark (a heart), the member list's sort icons (bars of three lengths with the sorted
// column's bar lit and an arrow down) and the burst a hit leaves (a star of rays round a
// bright core, fading out at its tips).
public static class MarkPictures
{
    public const int KindSize = 50, FlagSize = 40, PartnerSize = 40, SortSize = 60, HitSize = 80;
    static readonly Color FlagRed = new Color(0.95f, 0.3f, 0.2f, 1f);
    static readonly Color Pole = new Color(0.75f, 0.6f, 0.35f, 1f);
    static readonly Color Heart = new Color(0.95f, 0.3f, 0.5f, 1f);
    static readonly Color SortPlate = new Color(0.3f, 0.25f, 0.45f, 1f);
    static readonly Color SortLit = new Color(1f, 0.85f, 0.3f, 1f);
    static readonly Color HitCore = new Color(1f, 1f, 0.85f, 1f);
    static readonly Color HitRay = new Color(1f, 0.75f, 0.2f, 1f);

    public static void Paint()
    {
        for (int kind = 0; kind < PartyNames.KindSprites.Length; ++kind)
            CellPictures.Add(PartyNames.KindSprites[kind], Kind(kind), 0, IntroPictures.KindColours[kind]);
        CellPictures.Add(PartyNames.FlagSprite, Flag(), 0, FlagRed);
        CellPictures.Add(PartyNames.PartnerSprite, Partner(), 0, Heart);
        for (int column = 0; column < PartyNames.OrderSprites.Length; ++column)
            CellPictures.Add(PartyNames.OrderSprites[column], Sort(column), 0, SortPlate);
        CellPictures.Add(BattleNames.HitSprite, Hit(), 0, HitRay);
    }

    // A badge of the kind's colour, lit at its top, with the kind's sign in white.
    static PictureCanvas Kind(int kind)
    {
        const int s = KindSize, mid = s / 2;
        Color colour = IntroPictures.KindColours[kind];
        var c = new PictureCanvas(s, s);
        c.Disc(mid, mid, 24, CellPictures.Ink);
        c.Disc(mid, mid, 22, CellPictures.Darker(colour, 0.35f));
        c.Disc(mid, mid - 1, 20, colour);
        c.Disc(mid - 7, mid - 10, 5, CellPictures.Lighter(colour, 0.4f));
        Color sign = Color.white;
        if (kind == 0)
        {
            // A flame: a drop with two licks, its inner heart the badge's colour.
            c.Polygon(new float[] { 25f, 9f, 34f, 22f, 36f, 31f, 32f, 39f, 25f, 42f, 18f, 39f, 14f, 31f, 17f, 23f, 20f, 27f, 22f, 17f }, sign);
            c.Polygon(new float[] { 25f, 25f, 29f, 32f, 28f, 38f, 25f, 39f, 22f, 38f, 21f, 32f }, colour);
        }
        else if (kind == 1)
        {
            // A leaf: a pointed oval leaning right, its vein the badge's colour.
            c.Polygon(new float[] { 36f, 11f, 38f, 22f, 33f, 33f, 22f, 40f, 14f, 40f, 13f, 31f, 18f, 21f, 27f, 14f }, sign);
            c.Line(15f, 39f, 33f, 17f, 2f, CellPictures.Darker(colour, 0.2f));
        }
        else
        {
            // A bolt.
            c.Polygon(new float[] { 29f, 8f, 16f, 27f, 24f, 27f, 20f, 42f, 35f, 21f, 27f, 21f, 31f, 8f }, sign);
        }
        return c;
    }

    // A red pennant on a pole, flying to the right.
    static PictureCanvas Flag()
    {
        const int s = FlagSize;
        var c = new PictureCanvas(s, s);
        c.Rect(7, 3, 5, 35, CellPictures.Ink);
        c.Rect(8, 4, 3, 33, Pole);
        c.Disc(9, 4, 3, CellPictures.Ink);
        c.Disc(9, 4, 2, new Color(1f, 0.9f, 0.4f, 1f));
        c.Polygon(new float[] { 10f, 6f, 37f, 14f, 10f, 24f }, CellPictures.Ink);
        c.Polygon(new float[] { 12f, 8f, 33f, 14f, 12f, 21f }, FlagRed);
        c.Polygon(new float[] { 12f, 8f, 33f, 14f, 12f, 13f }, CellPictures.Lighter(FlagRed, 0.3f));
        return c;
    }

    // A heart, outlined, with a light on its left lobe.
    static PictureCanvas Partner()
    {
        const int s = PartnerSize;
        var c = new PictureCanvas(s, s);
        HeartShape(c, 1, CellPictures.Ink);
        HeartShape(c, -1, Heart);
        c.Disc(13, 13, 3, CellPictures.Lighter(Heart, 0.55f));
        return c;
    }

    // Two lobes and a point; grow widens it by that many pixels all round.
    static void HeartShape(PictureCanvas c, int grow, Color colour)
    {
        c.Disc(13, 14, 8 + grow, colour);
        c.Disc(27, 14, 8 + grow, colour);
        c.Polygon(new float[] { 4f - grow, 17f, 36f + grow, 17f, 20f, 35f + grow }, colour);
    }

    // A plate with three bars (short, middle, long) and an arrow down beside them: the bar of
    // the column the list is sorted by lit.
    static PictureCanvas Sort(int column)
    {
        const int s = SortSize;
        var c = new PictureCanvas(s, s);
        c.RoundedBlock(4, CellPictures.Ink);
        c.Rect(2, 2, s - 4, s - 4, SortPlate);
        c.Rect(2, 2, s - 4, 2, CellPictures.Lighter(SortPlate, 0.35f));
        int[] lengths = { 14, 22, 30 };
        for (int bar = 0; bar < 3; ++bar)
        {
            int y = 12 + 13 * bar;
            Color colour = bar == column ? SortLit : CellPictures.Lighter(SortPlate, 0.3f);
            c.Rect(9, y - 1, lengths[bar] + 2, 9, CellPictures.Ink);
            c.Rect(10, y, lengths[bar], 7, colour);
        }
        c.Rect(46, 10, 4, 30, Color.white);
        c.Polygon(new float[] { 40f, 38f, 56f, 38f, 48f, 50f }, Color.white);
        return c;
    }

    // Eight rays about a bright core, the long ones along the axes; see-through between them.
    static PictureCanvas Hit()
    {
        const int s = HitSize;
        const float mid = s / 2f;
        var c = new PictureCanvas(s, s);
        for (int ray = 0; ray < 8; ++ray)
        {
            double angle = ray * System.Math.PI / 4.0;
            float length = ray % 2 == 0 ? 38f : 26f;
            float x = mid + (float)System.Math.Cos(angle) * length, y = mid + (float)System.Math.Sin(angle) * length;
            Color tip = HitRay;
            tip.a = 0.85f;
            c.Line(mid, mid, x, y, ray % 2 == 0 ? 8f : 6f, tip);
            c.Line(mid, mid, mid + (x - mid) * 0.6f, mid + (y - mid) * 0.6f, 4f, HitCore);
        }
        c.Disc((int)mid, (int)mid, 13, HitRay);
        c.Disc((int)mid, (int)mid, 10, HitCore);
        c.Disc((int)mid - 3, (int)mid - 3, 4, Color.white);
        return c;
    }
}
