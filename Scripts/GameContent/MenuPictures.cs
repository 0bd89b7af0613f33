using System.Collections.Generic;
using KestoEngine;

// The menus' cells: the dial's indicator (a knob with a tick for each of the dial's eight zones,
// its pointer turning a third with each frame), the entries' faces (bevelled, sliced so every
// size keeps its rim), the area icons (a landscape of each area with its number) and the
// briefing's preview (the battle's meadow with the enemy to come as a question mark).
public static class MenuPictures
{
    public const int EntryBorder = 6;
    public const int IndicatorSize = 20;
    public const int AreaIconSize = 24;
    public const int PreviewWidth = 100, PreviewHeight = 50;
    // The entries' faces at their middle, as the pages show them.
    public static readonly Color EntryFace = new Color(0.5f, 0.5f, 0.55f, 1f);
    public static readonly Color ChosenFace = new Color(0.95f, 0.9f, 0.4f, 1f);
    public static readonly Color ButtonFace = new Color(0.2f, 0.5f, 0.2f, 1f);
    static readonly Color Knob = new Color(0.95f, 0.55f, 0.15f, 1f);

    public static void Paint(ContentBuilder content)
    {
        for (int frame = 0; frame < 3; ++frame)
            CellPictures.Add(GameNames.DialIndicatorPrefix + frame.ToString(GameNames.DialIndicatorFormat), Indicator(frame), 0, Knob);
        CellPictures.Add("btn", Face(EntryFace), EntryBorder);
        CellPictures.Add("btn" + GameNames.SelectedSpriteSuffix, Face(ChosenFace), EntryBorder);
        CellPictures.Add("button", Face(ButtonFace), EntryBorder);
        foreach (KeyValuePair<int, string> area in AreaIcons(content))
            CellPictures.Add(area.Value, AreaIcon(area.Key));
        CellPictures.Add("preview", Preview());
    }

    // The area table's icon sprites by area number.
    static Dictionary<int, string> AreaIcons(ContentBuilder content)
    {
        var icons = new Dictionary<int, string>();
        string[] lines = content.ReadText("Tables/areas.txt").Replace("\r", "").Split('\n');
        for (int i = 1; i < lines.Length; ++i)
        {
            string[] fields = lines[i].Split(',');
            int id;
            if (fields.Length > 2 && int.TryParse(fields[0], out id) && fields[2].Trim().Length > 0 && !icons.ContainsValue(fields[2].Trim()))
                icons[id] = fields[2].Trim();
        }
        return icons;
    }

    static PictureCanvas Indicator(int frame)
    {
        var c = new PictureCanvas(IndicatorSize, IndicatorSize);
        const int mid = IndicatorSize / 2;
        c.Disc(mid, mid, 9, CellPictures.Ink);
        c.Disc(mid, mid, 8, CellPictures.Darker(Knob, 0.25f));
        c.Disc(mid - 1, mid - 1, 7, Knob);
        c.Disc(mid - 3, mid - 3, 2, CellPictures.Lighter(Knob, 0.5f));
        for (int zone = 0; zone < 8; ++zone)
        {
            double a = System.Math.PI * zone / 4.0;
            c.Rect(mid + (int)System.Math.Round(7 * System.Math.Cos(a)), mid - (int)System.Math.Round(7 * System.Math.Sin(a)), 1, 1, CellPictures.Ink);
        }
        double pointer = System.Math.PI * (0.5 - 2.0 * frame / 3.0);
        for (int r = 0; r <= 6; ++r)
        {
            int x = mid + (int)System.Math.Round(r * System.Math.Cos(pointer)), y = mid - (int)System.Math.Round(r * System.Math.Sin(pointer));
            c.Rect(x, y, 1, 1, Color.white);
        }
        c.Disc(mid, mid, 1, Color.white);
        return c;
    }

    // A rounded face: a dark outline, a lit top, a shaded bottom, its colour flat in the middle.
    static PictureCanvas Face(Color colour)
    {
        const int size = 4 * EntryBorder;
        var c = new PictureCanvas(size, size);
        c.RoundedBlock(2, CellPictures.Ink);
        c.Rect(2, 1, size - 4, size - 2, colour);
        c.Rect(1, 2, size - 2, size - 4, colour);
        c.Rect(2, 1, size - 4, 2, CellPictures.Lighter(colour, 0.5f));
        c.Rect(1, 3, 1, size / 2 - 3, CellPictures.Lighter(colour, 0.3f));
        c.Rect(2, size - 3, size - 4, 2, CellPictures.Darker(colour, 0.35f));
        c.Rect(size - 2, size / 2, 1, size / 2 - 2, CellPictures.Darker(colour, 0.2f));
        return c;
    }

    // Four landscapes in turn: a sunny meadow, a lake under snowy peaks, dunes, a wood by night;
    // the area's number in the corner.
    static PictureCanvas AreaIcon(int area)
    {
        const int s = AreaIconSize;
        var c = new PictureCanvas(s, s);
        switch ((area - 1 + 4) % 4)
        {
            case 0:
                c.Gradient(new Color(0.45f, 0.7f, 1f, 1f), new Color(0.75f, 0.9f, 1f, 1f), 3);
                c.Disc(17, 6, 3, new Color(1f, 0.85f, 0.2f, 1f));
                for (int x = 0; x < s; ++x)
                {
                    int top = 14 + (int)System.Math.Round(2 * System.Math.Sin(x * 0.35));
                    c.Rect(x, top, 1, s - top, new Color(0.3f, 0.7f, 0.3f, 1f));
                }
                for (int i = 0; i < 5; ++i)
                    c.Rect(3 + i * 4, 18 + (i % 2) * 2, 1, 1, new Color(1f, 0.95f, 0.5f, 1f));
                break;
            case 1:
                c.Gradient(new Color(0.55f, 0.65f, 0.9f, 1f), new Color(0.8f, 0.85f, 0.95f, 1f), 3);
                for (int x = 0; x < s; ++x)
                {
                    int peak = System.Math.Min(System.Math.Abs(x - 8), System.Math.Abs(x - 18) + 2);
                    int top = 4 + peak;
                    c.Rect(x, top, 1, 16 - top, new Color(0.45f, 0.4f, 0.6f, 1f));
                    c.Rect(x, top, 1, System.Math.Max(0, 3 - peak / 2), Color.white);
                }
                c.Rect(0, 16, s, s - 16, new Color(0.2f, 0.45f, 0.8f, 1f));
                c.Rect(4, 18, 6, 1, new Color(0.6f, 0.8f, 1f, 1f));
                c.Rect(13, 21, 5, 1, new Color(0.6f, 0.8f, 1f, 1f));
                break;
            case 2:
                c.Gradient(new Color(1f, 0.75f, 0.45f, 1f), new Color(1f, 0.9f, 0.65f, 1f), 3);
                c.Disc(6, 6, 3, Color.white);
                for (int x = 0; x < s; ++x)
                {
                    int top = 13 + (int)System.Math.Round(3 * System.Math.Sin(x * 0.26 + 1));
                    c.Rect(x, top, 1, s - top, new Color(0.9f, 0.7f, 0.35f, 1f));
                    c.Rect(x, top, 1, 1, new Color(1f, 0.85f, 0.55f, 1f));
                }
                c.Rect(16, 8, 2, 9, new Color(0.2f, 0.55f, 0.3f, 1f));
                c.Rect(14, 10, 1, 3, new Color(0.2f, 0.55f, 0.3f, 1f));
                c.Rect(19, 11, 1, 3, new Color(0.2f, 0.55f, 0.3f, 1f));
                break;
            default:
                c.Gradient(new Color(0.05f, 0.05f, 0.2f, 1f), new Color(0.15f, 0.15f, 0.35f, 1f), 3);
                c.Disc(18, 5, 3, new Color(1f, 1f, 0.85f, 1f));
                c.Disc(19, 4, 2, new Color(0.05f, 0.05f, 0.2f, 1f));
                for (int t = 0; t < 4; ++t)
                    for (int y = 0; y < 10; ++y)
                        c.Rect(3 + t * 6 - y / 2, 9 + y, 1 + y, 1, new Color(0.1f, 0.35f, 0.2f, 1f));
                c.Rect(0, 19, s, s - 19, new Color(0.08f, 0.2f, 0.12f, 1f));
                break;
        }
        c.Frame(0, 0, s, s, 1, CellPictures.Ink);
        string number = area.ToString(System.Globalization.CultureInfo.InvariantCulture);
        int left = s - 2 - 6 * number.Length;
        for (int i = 0; i < number.Length; ++i)
            FigurePictures.Draw(c, number[i] - '0', left + 6 * i, s - 9, 1, Color.white, Color.white);
        return c;
    }

    // The battle's dusk over its meadow, the unknown creature standing there, in a gold frame.
    static PictureCanvas Preview()
    {
        var c = new PictureCanvas(PreviewWidth, PreviewHeight);
        c.Gradient(new Color(0.12f, 0.1f, 0.3f, 1f), new Color(0.35f, 0.25f, 0.45f, 1f), 4);
        for (int i = 0; i < 9; ++i)
            c.Rect((i * 37 + 5) % PreviewWidth, 3 + (i * 11) % 16, 1, 1, new Color(0.9f, 0.9f, 1f, 1f));
        for (int x = 0; x < PreviewWidth; ++x)
        {
            int top = 30 + (int)(3f * System.Math.Sin(x * 0.12f) + 2f * System.Math.Sin(x * 0.31f + 1f));
            c.Rect(x, top, 1, PreviewHeight - top, new Color(0.15f, 0.3f, 0.25f, 1f));
        }
        c.Rect(0, 38, PreviewWidth, PreviewHeight - 38, new Color(0.18f, 0.38f, 0.22f, 1f));
        const int creature = 36;
        c.Picture(CreaturePictures.RenderUnknown(creature), creature, (PreviewWidth - creature) / 2, PreviewHeight - creature - 4, 1);
        c.Frame(0, 0, PreviewWidth, PreviewHeight, 2, new Color(1f, 0.85f, 0.4f, 1f));
        c.Frame(2, 2, PreviewWidth - 4, PreviewHeight - 4, 1, CellPictures.Ink);
        return c;
    }
}
