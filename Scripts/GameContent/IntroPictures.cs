using System.Collections.Generic;
using KestoEngine;

// The first-play introduction's pictures, painted at build time: the pages' large pictures (a
// quarter of their size on screen, each pixel 4 screen pixels wide), the device strips, the
// markers, the spinning starter, the kinds' cycle, the gauge, the fusion cards and the reveal.
// Creatures are the game's own pictures (CreaturePictures), so the intro shows the starter the
// player is given.
public static class IntroPictures
{
    public const int PageWidth = 120, PageHeight = 90;
    public const string CycleSprite = "intro_cycle";
    public const string ChoiceSprite = "intro_choice";
    public const string PageNineSprite = "intro_part9";

    static readonly Color Ink = new Color(0.08f, 0.06f, 0.12f, 1f);
    static readonly Color Paper = new Color(0.95f, 0.95f, 0.9f, 1f);
    static readonly Color Marker = new Color(1f, 0.6f, 0.1f, 1f);
    public static readonly Color[] KindColours = { new Color(0.8f, 0.2f, 0.2f, 1f), new Color(0.2f, 0.8f, 0.2f, 1f), new Color(0.8f, 0.8f, 0.2f, 1f) };

    static Dictionary<string, int> s_Kinds;

    static CreaturePictures Creature(string id)
    {
        int kind;
        s_Kinds.TryGetValue(id, out kind);
        return new CreaturePictures(id, kind);
    }

    // The first creature of a kind in the table's order, after `skip` of them.
    static string OfKind(int kind, int skip)
    {
        var ids = new List<string>(s_Kinds.Keys);
        ids.Sort(string.CompareOrdinal);
        foreach (string id in ids)
            if (s_Kinds[id] == kind && skip-- <= 0)
                return id;
        return ids.Count > 0 ? ids[0] : "mk0001";
    }

    public static void Build(ContentBuilder content)
    {
        s_Kinds = ScreenContent.ReadKinds(content);
        string starter = IntroScreen.StarterName;
        ScreenContent.AddUIPicture("intro_device", Device(false));
        ScreenContent.AddUIPicture(IntroScreen.TabletDeviceSprite, Device(true));
        ScreenContent.AddUIPicture("intro_main", Welcome(starter));
        ScreenContent.AddUIPicture(IntroScreen.PhonePictureSprite, Scanning(false));
        ScreenContent.AddUIPicture(IntroScreen.TabletPictureSprite, Scanning(true));
        ScreenContent.AddUIPicture(IntroScreen.PageFourSprite, Kinds());
        ScreenContent.AddUIPicture("intro_second", Battle(OfKind(2, 1), false));
        ScreenContent.AddUIPicture(IntroScreen.PageFiveSprite, Battle(OfKind(2, 1), false));
        ScreenContent.AddUIPicture(IntroScreen.PageSixSprite, Battle(OfKind(2, 1), true));
        ScreenContent.AddUIPicture(IntroScreen.PageTwelveSprite, Fusion(starter, OfKind(0, 1)));
        ScreenContent.AddUIPicture("intro_spin", Single(starter, 36));
        ScreenContent.AddUIPicture("intro_marker", MarkerRing());
        for (int kind = 0; kind < 3; ++kind)
            ScreenContent.AddUIPicture(CycleSprite + kind, Framed(OfKind(kind, 0), kind, 30, 20));
        ScreenContent.AddUIPicture("intro_part", KindDots());
        ScreenContent.AddUIPicture(PageNineSprite, Bar(1f, new Color(1f, 0.85f, 0.2f, 1f)));
        ScreenContent.AddUIPicture("intro_gauge", Bar(1f, new Color(0.9f, 0.25f, 0.25f, 1f)));
        ScreenContent.AddUIPicture("intro_high", Burst(25, 8));
        ScreenContent.AddUIPicture("intro_hint", Arrows());
        ScreenContent.AddUIPicture("intro_reveal", Stars());
        for (int i = 0; i < 3; ++i)
            ScreenContent.AddUIPicture(ChoiceSprite + i, Card(OfKind(i, 0), OfKind((i + 1) % 3, 2)));
    }

    static PictureCanvas Page()
    {
        return new PictureCanvas(PageWidth, PageHeight);
    }

    static void Border(PictureCanvas c)
    {
        c.Frame(0, 0, c.width, c.height, 2, Ink);
    }

    static void Draw(PictureCanvas c, string id, int gridScale, int x, int y)
    {
        int size = CreaturePictures.GridSize * gridScale;
        c.Picture(Creature(id).Render(size), size, x, y, 1);
    }

    // The starter standing on a hill under a morning sky.
    static PictureCanvas Welcome(string starter)
    {
        PictureCanvas c = Page();
        c.Gradient(new Color(0.45f, 0.75f, 0.95f, 1f), new Color(0.8f, 0.9f, 1f, 1f), 6);
        c.Disc(100, 16, 9, new Color(1f, 0.9f, 0.4f, 1f));
        c.Disc(60, 118, 50, new Color(0.35f, 0.7f, 0.35f, 1f));
        Draw(c, starter, 4, 36, 22);
        Border(c);
        return c;
    }

    // A hand-held device over a code of four by four cells on a table.
    static PictureCanvas Scanning(bool tablet)
    {
        PictureCanvas c = Page();
        c.Gradient(new Color(0.55f, 0.4f, 0.3f, 1f), new Color(0.4f, 0.28f, 0.2f, 1f), 6);
        c.Rect(14, 30, 36, 36, Paper);
        for (int i = 0; i < 16; ++i)
            if (((i * 7 + 3) % 5) < 2 || i == 0 || i == 3 || i == 12)
                c.Rect(16 + (i % 4) * 8, 32 + (i / 4) * 8, 8, 8, Ink);
        int w = tablet ? 54 : 34, h = tablet ? 44 : 62, x = 66, y = (PageHeight - h) / 2;
        c.Rect(x, y, w, h, new Color(0.15f, 0.15f, 0.2f, 1f));
        c.Rect(x + 3, y + 5, w - 6, h - 12, new Color(0.5f, 0.8f, 0.95f, 1f));
        c.Rect(x + 3 + (w - 6) / 2 - 9, y + 5 + (h - 12) / 2 - 9, 18, 18, Paper);
        c.Frame(x + 3 + (w - 6) / 2 - 9, y + 5 + (h - 12) / 2 - 9, 18, 18, 2, Marker);
        c.Rect(x + w / 2 - 3, y + h - 5, 6, 3, new Color(0.4f, 0.4f, 0.45f, 1f));
        Border(c);
        return c;
    }

    // One creature of each kind, each in its kind's frame.
    static PictureCanvas Kinds()
    {
        PictureCanvas c = Page();
        c.Gradient(new Color(0.2f, 0.2f, 0.35f, 1f), new Color(0.3f, 0.3f, 0.5f, 1f), 6);
        for (int kind = 0; kind < 3; ++kind)
        {
            int x = 8 + kind * 38;
            c.Rect(x, 26, 30, 30, new Color(0f, 0f, 0f, 0.25f));
            Draw(c, OfKind(kind, 0), 2, x + 3, 29);
            c.Frame(x, 26, 30, 30, 2, KindColours[kind]);
        }
        Border(c);
        return c;
    }

    // An enemy on the meadow with tap markers around it; after a hit, its bar and the spark.
    static PictureCanvas Battle(string enemy, bool hit)
    {
        PictureCanvas c = Page();
        c.Gradient(new Color(0.15f, 0.12f, 0.35f, 1f), new Color(0.35f, 0.25f, 0.45f, 1f), 6);
        c.Rect(0, 62, PageWidth, PageHeight - 62, new Color(0.18f, 0.38f, 0.22f, 1f));
        Draw(c, enemy, 4, 36, 18);
        c.Ring(22, 40, 8, 2, Marker);
        c.Ring(98, 30, 8, 2, Marker);
        c.Ring(90, 72, 8, 2, Marker);
        if (hit)
        {
            c.Disc(22, 40, 5, new Color(1f, 1f, 0.6f, 1f));
            c.Rect(30, 8, 60, 6, Ink);
            c.Rect(31, 9, 40, 4, new Color(0.9f, 0.25f, 0.25f, 1f));
        }
        Border(c);
        return c;
    }

    // Two creatures side by side and, between them, the spark that fuses them.
    static PictureCanvas Fusion(string first, string second)
    {
        PictureCanvas c = Page();
        c.Gradient(new Color(0.3f, 0.1f, 0.4f, 1f), new Color(0.6f, 0.2f, 0.5f, 1f), 6);
        Draw(c, first, 3, 6, 27);
        Draw(c, second, 3, 78, 27);
        c.Disc(60, 45, 12, new Color(1f, 0.95f, 0.5f, 1f));
        c.Disc(60, 45, 6, Color.white);
        c.Rect(46, 44, 28, 2, Color.white);
        c.Rect(59, 31, 2, 28, Color.white);
        Border(c);
        return c;
    }

    static PictureCanvas Single(string id, int size)
    {
        var c = new PictureCanvas(size, size);
        c.Picture(Creature(id).Render(size), size, 0, 0, 1);
        return c;
    }

    // The scanner's aim: an outlined orange ring, lit on its upper left, round a dot.
    static PictureCanvas MarkerRing()
    {
        var c = new PictureCanvas(17, 17);
        c.Ring(8, 8, 8, 5, Ink);
        c.Ring(8, 8, 7, 3, Marker);
        c.Ring(8, 8, 6, 1, new Color(1f, 0.85f, 0.5f, 1f));
        c.Rect(3, 3, 2, 2, new Color(1f, 0.95f, 0.8f, 1f));
        c.Disc(8, 8, 2, Ink);
        c.Disc(8, 8, 1, Marker);
        return c;
    }

    static PictureCanvas Framed(string id, int kind, int size, int inner)
    {
        var c = new PictureCanvas(size, size * 2 / 3);
        c.Rect(0, 0, c.width, c.height, new Color(0.1f, 0.1f, 0.2f, 1f));
        int s = CreaturePictures.GridSize * (inner / CreaturePictures.GridSize);
        c.Picture(Creature(id).Render(s), s, (c.width - s) / 2, (c.height - s) / 2, 1);
        c.Frame(0, 0, c.width, c.height, 2, KindColours[kind]);
        return c;
    }

    static PictureCanvas KindDots()
    {
        var c = new PictureCanvas(40, 6);
        for (int kind = 0; kind < 3; ++kind)
            c.Disc(8 + 12 * kind, 3, 2, KindColours[kind]);
        return c;
    }

    static PictureCanvas Bar(float fill, Color color)
    {
        var c = new PictureCanvas(60, 6);
        c.Fill(Ink);
        c.Rect(1, 1, (int)(58 * fill), 4, color);
        c.Rect(1, 1, (int)(58 * fill), 1, Color.Lerp(color, Color.white, 0.5f));
        return c;
    }

    static PictureCanvas Burst(int w, int h)
    {
        var c = new PictureCanvas(w, h);
        c.Rect(0, 0, w, h, new Color(1f, 0.9f, 0.3f, 0.85f));
        c.Frame(0, 0, w, h, 1, new Color(1f, 0.6f, 0.1f, 1f));
        return c;
    }

    static PictureCanvas Arrows()
    {
        var c = new PictureCanvas(36, 4);
        for (int i = 0; i < 3; ++i)
            for (int d = 0; d < 2; ++d)
            {
                c.Rect(10 + 8 * i + d, d, 1, 1, Paper);
                c.Rect(10 + 8 * i + d, 3 - d, 1, 1, Paper);
                c.Rect(12 + 8 * i, 2 - d, 1, 1, Paper);
            }
        return c;
    }

    static PictureCanvas Stars()
    {
        var c = new PictureCanvas(40, 12);
        for (int i = 0; i < 3; ++i)
        {
            int x = 8 + 12 * i;
            c.Rect(x - 4, 5, 9, 2, new Color(1f, 0.9f, 0.3f, 1f));
            c.Rect(x, 1, 2, 10, new Color(1f, 0.9f, 0.3f, 1f));
            c.Disc(x, 6, 2, Color.white);
        }
        return c;
    }

    // A fusion card: its two creatures on a plate.
    static PictureCanvas Card(string first, string second)
    {
        var c = new PictureCanvas(35, 25);
        c.Fill(new Color(0.25f, 0.2f, 0.4f, 1f));
        c.Frame(0, 0, 35, 25, 1, Paper);
        c.Picture(Creature(first).Render(12), 12, 4, 7, 1);
        c.Picture(Creature(second).Render(12), 12, 19, 7, 1);
        return c;
    }

    static PictureCanvas Device(bool tablet)
    {
        var c = new PictureCanvas(240, 60);
        c.Fill(new Color(0.2f, 0.25f, 0.45f, 1f));
        c.Frame(0, 0, 240, 60, 3, new Color(0.5f, 0.6f, 0.9f, 1f));
        int w = tablet ? 52 : 26, h = tablet ? 38 : 44;
        for (int i = 0; i < 3; ++i)
        {
            int x = 40 + 70 * i, y = (60 - h) / 2;
            c.Rect(x, y, w, h, new Color(0.1f, 0.1f, 0.15f, 1f));
            c.Rect(x + 3, y + 4, w - 6, h - 10, i == 1 ? new Color(0.5f, 0.8f, 0.95f, 1f) : new Color(0.3f, 0.4f, 0.5f, 1f));
        }
        return c;
    }
}
