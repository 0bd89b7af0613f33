using KestoEngine;

// The bars: fills that stretch along their length (a lit top edge, a shaded bottom, the same in
// every column, so any width looks alike) and the frames behind them, sliced so that their rims
// keep their width. The volume entries' level bars are white pills their slider tints.
public static class GaugePictures
{
    // Frames' sprites, one each, and their border.
    public const string BarFrameSprite = "bar_frame";
    public const string LevelBarSprite = "level_bar";
    public const int FrameBorder = 4;
    static readonly Color Track = new Color(0.1f, 0.08f, 0.16f, 1f);
    static readonly Color Rim = new Color(0.75f, 0.7f, 0.85f, 1f);

    // The fills' colours at their middle rows, as the bars show them.
    public static readonly Color EnemyFill = new Color(0.9f, 0.2f, 0.2f, 1f);
    public static readonly Color PartyFill = new Color(0.2f, 0.8f, 0.3f, 1f);
    public static readonly Color TimerFill = new Color(1f, 0.95f, 0.75f, 1f);
    public static readonly Color ChargeFill = new Color(0.3f, 0.7f, 1f, 1f);
    public static readonly Color ExperienceFill = new Color(1f, 0.8f, 0.2f, 1f);
    public static readonly Color FusionFill = new Color(0.3f, 0.9f, 1f, 1f);

    public static void Build()
    {
        CellPictures.Add("bar_enemy", Fill(20, EnemyFill));
        CellPictures.Add("bar_party", Fill(20, PartyFill));
        CellPictures.Add("timer", Fill(10, TimerFill));
        CellPictures.Add("gauge_bar", Fill(12, ChargeFill));
        CellPictures.Add("gauge", Fill(24, ExperienceFill));
        CellPictures.Add("fusion_gauge", Striped(34, FusionFill));
        CellPictures.Add(BarFrameSprite, Frame(16, 16), FrameBorder);
        CellPictures.Add("gauge_frame", Frame(12, 12), 3);
        CellPictures.Add("fusion_gauge_back", Frame(16, 16), FrameBorder);
        CellPictures.Add(LevelBarSprite, Pill(8, 12), 0, new Color(0.85f, 0.85f, 0.9f, 1f));
    }

    // A column of `height` rows: a lit top, the colour, a shaded bottom.
    static PictureCanvas Fill(int height, Color colour)
    {
        var c = new PictureCanvas(4, height);
        c.Fill(colour);
        int edge = System.Math.Max(1, height / 6);
        c.Rect(0, 0, 4, edge, CellPictures.Lighter(colour, 0.55f));
        c.Rect(0, edge, 4, edge, CellPictures.Lighter(colour, 0.25f));
        c.Rect(0, height - edge, 4, edge, CellPictures.Darker(colour, 0.35f));
        return c;
    }

    // The same with slanted light stripes, for the fusion gauges that fill by parts.
    static PictureCanvas Striped(int height, Color colour)
    {
        var c = new PictureCanvas(48, height);
        for (int x = 0; x < c.width; ++x)
            c.Rect(x, 0, 1, height, colour);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (((x + y) / 6) % 2 == 0)
                    c.Blend(x, y, new Color(1f, 1f, 1f, 0.3f));
        int edge = System.Math.Max(1, height / 6);
        c.Rect(0, 0, c.width, edge, new Color(1f, 1f, 1f, 0.5f));
        c.Rect(0, height - edge, c.width, edge, new Color(0f, 0f, 0f, 0.35f));
        return c;
    }

    // A dark track in a light rim with a dark outline.
    static PictureCanvas Frame(int w, int h)
    {
        var c = new PictureCanvas(w, h);
        c.Fill(Track);
        c.Frame(0, 0, w, h, 1, CellPictures.Ink);
        c.Frame(1, 1, w - 2, h - 2, 1, Rim);
        c.Rect(2, 2, w - 4, 1, new Color(0f, 0f, 0f, 0.5f));
        // Round corners.
        foreach (int x in new[] { 0, w - 1 })
            foreach (int y in new[] { 0, h - 1 })
                c.pixels[(h - 1 - y) * w + x] = CellPictures.Clear;
        return c;
    }

    // A rounded white bar with a grey outline and a shade on its right.
    static PictureCanvas Pill(int w, int h)
    {
        var c = new PictureCanvas(w, h);
        c.Rect(1, 0, w - 2, h, new Color(0.35f, 0.35f, 0.4f, 1f));
        c.Rect(0, 1, w, h - 2, new Color(0.35f, 0.35f, 0.4f, 1f));
        c.Rect(1, 1, w - 2, h - 2, Color.white);
        c.Rect(w - 3, 2, 1, h - 4, new Color(0.82f, 0.82f, 0.86f, 1f));
        return c;
    }
}
