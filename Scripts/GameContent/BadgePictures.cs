using KestoEngine;

// The road's small marks and the frame's confirm button: the areas' stars (gold when earned,
// grey when not), the stages' position pins (cyan for each mark reached), the clear check, the
// "new" badge, the volume entries' mute sign and the confirm button's face with its tick.
public static class BadgePictures
{
    public const string MuteSprite = "mute";
    public const int StarSize = 30, PinSize = 30, ClearSize = 24, NewWidth = 40, NewHeight = 24, MuteSize = 30;
    public const int ConfirmWidth = 160, ConfirmHeight = 80;
    static readonly Color FullStar = new Color(1f, 0.85f, 0f, 1f);
    static readonly Color EmptyStar = new Color(0.3f, 0.3f, 0.3f, 1f);
    static readonly Color FullPin = new Color(0f, 0.8f, 0.9f, 1f);
    static readonly Color EmptyPin = new Color(0.25f, 0.3f, 0.35f, 1f);
    static readonly Color ClearGreen = new Color(0.2f, 0.9f, 0.3f, 1f);
    static readonly Color NewRed = new Color(0.9f, 0.1f, 0.1f, 1f);
    static readonly Color ChosenConfirm = new Color(0.4f, 0.8f, 1f, 1f);
    // "NEW" in a 5 x 5 grid a letter, its rows from the top.
    static readonly string[] NewLetters = {
        "#...###..##.#.##..###...#", "######....####.#....#####", "#...##...##.#.###.###...#",
    };

    public static void Paint()
    {
        CellPictures.Add(RoadNames.FilledStarSprite, Star(FullStar, true), 0, FullStar);
        CellPictures.Add("star_empty", Star(EmptyStar, false), 0, EmptyStar);
        CellPictures.Add(RoadNames.MarkSprite, Pin(FullPin, true), 0, FullPin);
        CellPictures.Add("mark_empty", Pin(EmptyPin, false), 0, EmptyPin);
        CellPictures.Add("clear", Clear(), 0, ClearGreen);
        CellPictures.Add("new", New(), 0, NewRed);
        CellPictures.Add(MuteSprite, Mute(), 0, NewRed);
        CellPictures.Add(ScreenContent.ConfirmSprite, Confirm(ScreenContent.ConfirmColor), 0, ScreenContent.ConfirmColor);
        CellPictures.Add(ScreenContent.ConfirmSprite + GameNames.SelectedSpriteSuffix, Confirm(ChosenConfirm), 0, ChosenConfirm);
    }

    // The points of a five-pointed star about (cx, cy), a point up.
    static float[] StarPoints(float cx, float cy, float outer, float inner)
    {
        var points = new float[20];
        for (int i = 0; i < 10; ++i)
        {
            double a = System.Math.PI * (0.5 + i / 5.0);
            float r = i % 2 == 0 ? outer : inner;
            points[2 * i] = cx + (float)(r * System.Math.Cos(a));
            points[2 * i + 1] = cy - (float)(r * System.Math.Sin(a));
        }
        return points;
    }

    // An outlined star: an earned one lit on its upper arms, an empty one a darker hollow.
    static PictureCanvas Star(Color colour, bool earned)
    {
        var c = new PictureCanvas(StarSize, StarSize);
        const float mid = StarSize / 2f, cy = mid + 1f;
        c.Polygon(StarPoints(mid, cy, 15f, 7f), CellPictures.Ink);
        c.Polygon(StarPoints(mid, cy, 12.5f, 5.6f), earned ? CellPictures.Darker(colour, 0.2f) : CellPictures.Lighter(colour, 0.25f));
        c.Polygon(StarPoints(mid, cy, 10.5f, 4.6f), colour);
        if (earned)
        {
            // The top point and the left arm catch the light.
            c.Polygon(new[] { mid, cy - 10.5f, mid + 2f, cy - 4f, mid - 2f, cy - 4f }, CellPictures.Lighter(colour, 0.55f));
            c.Rect((int)mid - 7, (int)cy - 3, 3, 1, CellPictures.Lighter(colour, 0.55f));
        }
        return c;
    }

    // A map pin: a round head with a hole over its point, outlined, lit at the top left.
    static PictureCanvas Pin(Color colour, bool reached)
    {
        var c = new PictureCanvas(PinSize, PinSize);
        const int mid = PinSize / 2;
        c.Disc(mid, 11, 11, CellPictures.Ink);
        c.Polygon(new[] { mid - 10f, 14f, mid + 11f, 14f, mid + 0.5f, 30f }, CellPictures.Ink);
        c.Disc(mid, 11, 9, colour);
        c.Polygon(new[] { mid - 8f, 14f, mid + 9f, 14f, mid + 0.5f, 27f }, colour);
        c.Disc(mid, 10, 4, CellPictures.Ink);
        c.Disc(mid, 10, 3, reached ? Color.white : CellPictures.Darker(colour, 0.4f));
        c.Disc(mid - 5, 6, 1, CellPictures.Lighter(colour, 0.6f));
        return c;
    }

    // A white tick on a green disc.
    static PictureCanvas Clear()
    {
        var c = new PictureCanvas(ClearSize, ClearSize);
        const int mid = ClearSize / 2;
        c.Disc(mid, mid, 11, CellPictures.Ink);
        c.Disc(mid, mid, 10, CellPictures.Darker(ClearGreen, 0.3f));
        c.Disc(mid, mid, 9, ClearGreen);
        c.Disc(mid - 3, mid - 4, 2, CellPictures.Lighter(ClearGreen, 0.5f));
        Tick(c, 5f, 12f, 9f, 17f, 19f, 6f, 2.5f, Color.white);
        return c;
    }

    // A tick in three points, outlined dark.
    static void Tick(PictureCanvas c, float x0, float y0, float x1, float y1, float x2, float y2, float thickness, Color colour)
    {
        c.Line(x0, y0, x1, y1, thickness + 2f, CellPictures.Ink);
        c.Line(x1, y1, x2, y2, thickness + 2f, CellPictures.Ink);
        c.Line(x0, y0, x1, y1, thickness, colour);
        c.Line(x1, y1, x2, y2, thickness, colour);
    }

    // A red badge with "NEW" in white.
    static PictureCanvas New()
    {
        var c = new PictureCanvas(NewWidth, NewHeight);
        c.RoundedBlock(2, CellPictures.Ink);
        c.Rect(2, 2, NewWidth - 4, NewHeight - 4, NewRed);
        c.Rect(2, 2, NewWidth - 4, 2, CellPictures.Lighter(NewRed, 0.45f));
        c.Rect(2, NewHeight - 4, NewWidth - 4, 2, CellPictures.Darker(NewRed, 0.35f));
        for (int pass = 0; pass < 2; ++pass)
            for (int letter = 0; letter < 3; ++letter)
                for (int row = 0; row < 5; ++row)
                    for (int column = 0; column < 5; ++column)
                    {
                        if (NewLetters[letter][row * 5 + column] != '#')
                            continue;
                        int x = 3 + letter * 12 + column * 2, y = 7 + row * 2;
                        if (pass == 0)
                            c.Rect(x - 1, y - 1, 4, 4, CellPictures.Ink);
                        else
                            c.Rect(x, y, 2, 2, Color.white);
                    }
        return c;
    }

    // A speaker with a red stroke through it.
    static PictureCanvas Mute()
    {
        var c = new PictureCanvas(MuteSize, MuteSize);
        var grey = new Color(0.85f, 0.85f, 0.9f, 1f);
        c.Polygon(new[] { 3f, 10f, 10f, 10f, 18f, 3f, 18f, 27f, 10f, 20f, 3f, 20f }, CellPictures.Ink);
        c.Polygon(new[] { 5f, 12f, 11f, 12f, 16f, 7f, 16f, 23f, 11f, 18f, 5f, 18f }, grey);
        c.Line(4f, 4f, 26f, 26f, 6f, CellPictures.Ink);
        c.Line(4f, 4f, 26f, 26f, 4f, NewRed);
        return c;
    }

    // The frame's confirm button: a bevelled face with a tick on its left, the "OK" caption
    // printed over its middle.
    static PictureCanvas Confirm(Color colour)
    {
        const int w = ConfirmWidth, h = ConfirmHeight;
        var c = new PictureCanvas(w, h);
        c.RoundedBlock(3, CellPictures.Ink);
        c.Rect(3, 2, w - 6, h - 4, colour);
        c.Rect(2, 3, w - 4, h - 6, colour);
        c.Rect(3, 2, w - 6, 5, CellPictures.Lighter(colour, 0.5f));
        c.Rect(3, 7, w - 6, 3, CellPictures.Lighter(colour, 0.25f));
        c.Rect(3, h - 7, w - 6, 5, CellPictures.Darker(colour, 0.35f));
        c.Rect(2, 10, 2, h - 20, CellPictures.Lighter(colour, 0.3f));
        c.Rect(w - 4, 10, 2, h - 20, CellPictures.Darker(colour, 0.2f));
        Tick(c, 16f, 40f, 25f, 50f, 42f, 28f, 5f, Color.white);
        return c;
    }
}
