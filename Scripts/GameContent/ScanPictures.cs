using KestoEngine;

// The viewer's code scan page: the source banner (a ribbon), the viewfinder frame, the step's
// number (a pixel figure for each step 1 to 5), the guide (four taps side by side, left to right), the
// scan area (the card's place: see-through, its corners marked), the retry plate and the wait
// indicator (a ring of dots brightening round it).
public static class ScanPictures
{
    public const string BannerSprite = "viewer_banner", WaitSprite = "viewer_wait", FrameSprite = "scan_frame";
    public const string GuideSprite = "scan_guide", RetrySprite = "scan_retry";
    public const int BannerWidth = 400, BannerHeight = 50, WaitSize = 60, FrameSize = 40;
    public const int DigitWidth = 17, DigitHeight = 23, GuideWidth = 150, GuideHeight = 30, AreaSize = 24, AreaBorder = 10;
    public const int RetryWidth = 100, RetryHeight = 24;
    // The steps the scanner shows: tap 1 to 4, and 5 while the fourth is being looked up.
    public const int Steps = 5;
    static readonly Color Ribbon = new Color(0.9f, 0.75f, 0.2f, 1f);
    static readonly Color Step = new Color(0.15f, 0.45f, 0.3f, 1f);
    static readonly Color Guide = new Color(0.2f, 0.3f, 0.5f, 1f);
    static readonly Color Corner = new Color(1f, 1f, 1f, 1f);

    public static void Paint()
    {
        CellPictures.Add(BannerSprite, Banner(), 0, Ribbon);
        CellPictures.Add(WaitSprite, Wait(), 0, new Color(0.6f, 0.6f, 0.9f, 1f));
        CellPictures.Add(FrameSprite, Viewfinder(), FrameSize / 4, Step);
        for (int n = 1; n <= Steps; ++n)
            CellPictures.Add(n.ToString(System.Globalization.CultureInfo.InvariantCulture), Digit(n), 0, Color.white);
        CellPictures.Add(GuideSprite, Taps(), 0, Guide);
        CellPictures.Add(CodeScanPanel.ScanAreaSprite, Area(), AreaBorder, ViewerContent.ScanAreaColor);
        CellPictures.Add(RetrySprite, Retry(), 0, Guide);
    }

    // A ribbon with notched ends, lit along its top, dark along its bottom.
    static PictureCanvas Banner()
    {
        const int w = BannerWidth, h = BannerHeight;
        var c = new PictureCanvas(w, h);
        float[] outline = { 0f, 4f, w, 4f, w - 14f, h / 2f, w, h - 4f, 0f, h - 4f, 14f, h / 2f };
        c.Polygon(outline, CellPictures.Ink);
        c.Polygon(new float[] { 6f, 7f, w - 6f, 7f, w - 18f, h / 2f, w - 6f, h - 7f, 6f, h - 7f, 18f, h / 2f }, Ribbon);
        c.Rect(24, 9, w - 48, 3, CellPictures.Lighter(Ribbon, 0.5f));
        c.Rect(24, h - 12, w - 48, 3, CellPictures.Darker(Ribbon, 0.35f));
        return c;
    }

    // Eight dots round the middle, from dim to bright: the scan is being read.
    static PictureCanvas Wait()
    {
        const int s = WaitSize, mid = s / 2;
        var c = new PictureCanvas(s, s);
        for (int dot = 0; dot < 8; ++dot)
        {
            double angle = dot * System.Math.PI / 4.0;
            int x = mid + (int)System.Math.Round(System.Math.Cos(angle) * 20.0);
            int y = mid + (int)System.Math.Round(System.Math.Sin(angle) * 20.0);
            Color colour = Color.Lerp(new Color(0.35f, 0.35f, 0.6f, 1f), Color.white, dot / 7f);
            c.Disc(x, y, 6, CellPictures.Ink);
            c.Disc(x, y, 4 + dot / 4, colour);
        }
        return c;
    }

    // The scan's viewfinder round the stage: a light rim between dark lines, thicker at the
    // corners, clear inside (sliced, so the rim keeps its width on the stage's size).
    static PictureCanvas Viewfinder()
    {
        const int s = FrameSize;
        var c = new PictureCanvas(s, s);
        Color rim = new Color(0.85f, 0.9f, 1f, 1f);
        c.Frame(0, 0, s, s, 5, CellPictures.Ink);
        c.Frame(1, 1, s - 2, s - 2, 3, rim);
        foreach (int x in new[] { 0, s - 9 })
            foreach (int y in new[] { 0, s - 9 })
            {
                c.Rect(x, y, 9, 9, CellPictures.Ink);
                c.Rect(x + 1, y + 1, 7, 7, rim);
            }
        return c;
    }

    // The step's number as a pixel figure, white lit to its foot in pale green.
    static PictureCanvas Digit(int n)
    {
        var c = new PictureCanvas(DigitWidth, DigitHeight);
        FigurePictures.Draw(c, n, 1, 1, 3, Color.white, new Color(0.75f, 1f, 0.8f, 1f));
        return c;
    }

    // Four round taps side by side, numbered by dots, with an arrow from the first to the last:
    // tap four cells in a row, left to right. Shown twice its size, the taps stand a grid cell
    // apart on a 320-dpi screen (60 pixels, the scanner's 38.5 mm over 8 columns).
    static PictureCanvas Taps()
    {
        const int w = GuideWidth, h = GuideHeight;
        var c = new PictureCanvas(w, h);
        c.RoundedBlock(4, CellPictures.Ink);
        c.Rect(2, 2, w - 4, h - 4, Guide);
        c.Rect(2, 2, w - 4, 2, CellPictures.Lighter(Guide, 0.3f));
        c.Line(14f, h - 7f, w - 26f, h - 7f, 2f, CellPictures.Lighter(Guide, 0.55f));
        c.Polygon(new float[] { w - 28f, h - 11f, w - 20f, h - 7f, w - 28f, h - 3f }, CellPictures.Lighter(Guide, 0.55f));
        for (int tap = 0; tap < 4; ++tap)
        {
            int x = 30 + tap * 30;
            c.Disc(x, 12, 9, CellPictures.Ink);
            c.Disc(x, 12, 7, new Color(1f, 0.55f, 0.15f, 1f));
            c.Disc(x - 2, 10, 2, new Color(1f, 0.85f, 0.6f, 1f));
            // The tap's number as dots.
            for (int d = 0; d <= tap; ++d)
                c.Rect(x - 2 * tap + 4 * d - 1, 23, 2, 2, Color.white);
        }
        return c;
    }

    // The card's place: a faint see-through face edged by a thin white line, with white corner
    // marks (sliced: the edges and corners keep their size on the card's whole area, which may
    // reach past the screen's sides).
    static PictureCanvas Area()
    {
        const int s = AreaSize, b = AreaBorder;
        var c = new PictureCanvas(s, s);
        c.Fill(new Color(1f, 1f, 1f, 0.2f));
        c.Frame(0, 0, s, s, 2, new Color(1f, 1f, 1f, 0.8f));
        foreach (int x in new[] { 0, s - b })
            foreach (int y in new[] { 0, s - b })
            {
                c.Rect(x, y == 0 ? 0 : s - 4, b, 4, Corner);
                c.Rect(x == 0 ? 0 : s - 4, y, 4, b, Corner);
            }
        return c;
    }

    // The retry's plate: a rounded bar with a turning arrow at its left.
    static PictureCanvas Retry()
    {
        const int w = RetryWidth, h = RetryHeight;
        var c = new PictureCanvas(w, h);
        c.RoundedBlock(4, CellPictures.Ink);
        c.Rect(2, 2, w - 4, h - 4, CellPictures.Lighter(Guide, 0.15f));
        c.Ring(13, h / 2, 7, 2, Color.white);
        c.Rect(13, 2, 8, 6, CellPictures.Lighter(Guide, 0.15f));
        c.Polygon(new float[] { 12f, 2f, 18f, 5f, 12f, 9f }, Color.white);
        return c;
    }
}
