using KestoEngine;

// The fusion reveal's pictures: the flash behind the swipe gauges (a burst of rays round a pale
// core, see-through between them), the card's plate behind each creature's picture (a gold rim
// round a deep face) and the two swipe arrows over the gauges (down to the left, down to the
// right), in the pixel scale of the battle's other pictures.
public static class RevealPictures
{
    public const string FlashSprite = "fusion_flash", CardSprite = "fusion_card";
    public const string SwipeLeftSprite = "swipe_left", SwipeRightSprite = "swipe_right";
    public const int FlashSize = 105, CardSize = 92, CardBorder = 6, ArrowSize = 32;
    static readonly Color FlashCore = new Color(1f, 0.95f, 0.7f, 1f);
    static readonly Color FlashRay = new Color(1f, 0.8f, 0.35f, 1f);
    static readonly Color CardRim = new Color(0.95f, 0.75f, 0.25f, 1f);
    static readonly Color CardFace = new Color(0.12f, 0.1f, 0.3f, 1f);
    static readonly Color Arrow = new Color(0.3f, 0.9f, 1f, 1f);

    public static void Paint()
    {
        CellPictures.Add(FlashSprite, Flash(), 0, FlashCore);
        CellPictures.Add(CardSprite, Card(), 0, CardFace);
        CellPictures.Add(SwipeLeftSprite, SwipeArrow(true), 0, Arrow);
        CellPictures.Add(SwipeRightSprite, SwipeArrow(false), 0, Arrow);
    }

    // Sixteen rays, long and short in turn, round a glowing core; rings of light about it.
    static PictureCanvas Flash()
    {
        const int s = FlashSize;
        const float mid = s / 2f;
        var c = new PictureCanvas(s, s);
        for (int ray = 0; ray < 16; ++ray)
        {
            double angle = ray * System.Math.PI / 8.0 + 0.2;
            float length = ray % 2 == 0 ? 51f : 36f;
            Color colour = FlashRay;
            colour.a = ray % 2 == 0 ? 0.9f : 0.7f;
            c.Line(mid, mid, mid + (float)System.Math.Cos(angle) * length, mid + (float)System.Math.Sin(angle) * length,
                ray % 2 == 0 ? 5f : 3f, colour);
        }
        Color halo = FlashCore;
        halo.a = 0.6f;
        c.Disc((int)mid, (int)mid, 26, halo);
        c.Disc((int)mid, (int)mid, 18, FlashCore);
        c.Disc((int)mid, (int)mid, 11, Color.white);
        return c;
    }

    // A card: dark outline, gold rim lit at its top, a deep face. Shown four times its size
    // behind a card's creature (a child of the card, whose scale is the card's size, so the
    // plate is stretched, not sliced).
    static PictureCanvas Card()
    {
        const int s = CardSize;
        var c = new PictureCanvas(s, s);
        c.RoundedBlock(3, CellPictures.Ink);
        c.Rect(2, 2, s - 4, s - 4, CardRim);
        c.Rect(3, 2, s - 6, 1, CellPictures.Lighter(CardRim, 0.5f));
        c.Rect(3, s - 3, s - 6, 1, CellPictures.Darker(CardRim, 0.35f));
        c.Rect(CardBorder - 1, CardBorder - 1, s - 2 * CardBorder + 2, s - 2 * CardBorder + 2, CellPictures.Ink);
        c.Rect(CardBorder, CardBorder, s - 2 * CardBorder, s - 2 * CardBorder, CardFace);
        c.Rect(CardBorder, CardBorder, s - 2 * CardBorder, 2, CellPictures.Lighter(CardFace, 0.2f));
        return c;
    }

    // A thick arrow pointing down and to one side, outlined: the way a swipe fills its gauge.
    static PictureCanvas SwipeArrow(bool left)
    {
        const int s = ArrowSize;
        var c = new PictureCanvas(s, s);
        // Drawn for the right (from the top left down to the bottom right), mirrored for the left.
        float[] shaft = { 4f, 8f, 8f, 4f, 22f, 18f, 18f, 22f };
        float[] head = { 27f, 13f, 27f, 27f, 13f, 27f };
        var parts = new[] { (float[])shaft.Clone(), (float[])head.Clone() };
        if (left)
            foreach (float[] points in parts)
                for (int i = 0; i < points.Length; i += 2)
                    points[i] = s - points[i];
        // The outlines first, so that neither part's outline crosses the other's face.
        foreach (float[] points in parts)
            Grown(c, points, CellPictures.Ink);
        foreach (float[] points in parts)
            c.Polygon(points, Arrow);
        return c;
    }

    // The polygon and copies a pixel off in each direction: its outline.
    static void Grown(PictureCanvas c, float[] points, Color colour)
    {
        foreach (var d in new[] { new[] { -1f, 0f }, new[] { 1f, 0f }, new[] { 0f, -1f }, new[] { 0f, 1f } })
        {
            var moved = (float[])points.Clone();
            for (int i = 0; i < moved.Length; i += 2)
            {
                moved[i] += d[0];
                moved[i + 1] += d[1];
            }
            c.Polygon(moved, colour);
        }
    }
}
