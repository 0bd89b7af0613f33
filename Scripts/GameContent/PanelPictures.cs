using KestoEngine;

// The battle's panels and rows and the party page's band as sliced frames: a dark outline with round corners, a rim lit
// along the top and left and shaded along the bottom and right, a bright inner line, and the
// panel's colour flat in the middle, which slicing stretches. Windows and the pause dialog
// carry a rivet in each corner; the headers a gold trim.
public static class PanelPictures
{
    public const int Border = 8;
    const int Size = 4 * Border;

    public static void Paint()
    {
        Add("panel_list", new Color(0.10f, 0.14f, 0.30f, 1f), false, false);
        Add("panel_solo", new Color(0.08f, 0.25f, 0.25f, 1f), false, false);
        Add("row", new Color(0.25f, 0.30f, 0.45f, 1f), false, false);
        Add("window", new Color(0.15f, 0.10f, 0.25f, 1f), true, false);
        Add("header", new Color(0.40f, 0.10f, 0.10f, 1f), false, true);
        Add("header_final", new Color(0.60f, 0.45f, 0.10f, 1f), false, true);
        Add("dialog", new Color(0.25f, 0.25f, 0.3f, 1f), true, false);
        Add("party_band", new Color(0.2f, 0.25f, 0.45f, 1f), false, false);
    }

    static void Add(string sprite, Color colour, bool rivets, bool trim)
    {
        CellPictures.Add(sprite, Panel(colour, rivets, trim), Border, colour);
    }

    static PictureCanvas Panel(Color colour, bool rivets, bool trim)
    {
        const int s = Size;
        var c = new PictureCanvas(s, s);
        c.RoundedBlock(3, CellPictures.Ink);
        Color light = CellPictures.Lighter(colour, 0.45f), shade = CellPictures.Darker(colour, 0.45f);
        c.Rect(3, 2, s - 6, s - 4, shade);
        c.Rect(2, 3, s - 4, s - 6, shade);
        c.Rect(3, 2, s - 6, 2, light);
        c.Rect(2, 3, 2, s - 6, light);
        c.Rect(4, 4, s - 8, s - 8, colour);
        Color line = trim ? new Color(1f, 0.85f, 0.4f, 1f) : CellPictures.Lighter(colour, 0.25f);
        c.Frame(5, 5, s - 10, s - 10, 1, line);
        if (rivets)
            foreach (int x in new[] { 3, s - 5 })
                foreach (int y in new[] { 3, s - 5 })
                {
                    c.Rect(x, y, 2, 2, CellPictures.Lighter(colour, 0.7f));
                    c.Rect(x + 1, y + 1, 1, 1, shade);
                }
        return c;
    }
}
