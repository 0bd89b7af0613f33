using KestoEngine;

// The numerals the figure counter shows: a pixel figure drawn twice as large as its 5 x 7 grid,
// outlined dark on clear, in the 2:3 of the counter's slots. The plain set is white (the battle
// tints it for heals and the party's losses); the other, for special hits, gold.
public static class FigurePictures
{
    public const int Width = 14, Height = 21;
    static readonly string[] Glyphs = {
        ".###.#...##..###.#.###..##...#.###.", "..#...##....#....#....#....#...###.", ".###.#...#....#...#...#...#...#####",
        "#####...#...#.....#.....##...#.###.", "...#...##..#.#.#..#.#####...#....#.", "######....####.....#....##...#.###.",
        "..##..#...#....####.#...##...#.###.", "#####....#...#...#...#....#....#...", ".###.#...##...#.###.#...##...#.###.",
        ".###.#...##...#.####....#...#..##..",
    };
    public static readonly Color Gold = new Color(1f, 0.8f, 0.25f, 1f);
    static readonly Color Plain = new Color(0.8f, 0.8f, 0.85f, 1f);

    public static void Build()
    {
        for (int d = 0; d < 10; ++d)
        {
            string figure = d.ToString(FigureCounter.FigureFormat, System.Globalization.CultureInfo.InvariantCulture);
            CellPictures.Add(FigureCounter.FigurePrefix + figure, Figure(d, Color.white, new Color(0.8f, 0.82f, 0.9f, 1f)), 0, Plain);
            CellPictures.Add(FigureCounter.AltFigurePrefix + figure, Figure(d, Gold, new Color(0.95f, 0.55f, 0.1f, 1f)), 0, Gold);
        }
    }

    // Whether a figure's grid cell (column 0-4, row 0-6 from the top) is inked.
    public static bool Inked(int figure, int column, int row)
    {
        return Glyphs[figure][row * 5 + column] == '#';
    }

    // The figure at a scale with its top left at x, y and a dark outline a pixel wide.
    public static void Draw(PictureCanvas c, int figure, int x, int y, int scale, Color top, Color bottom)
    {
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (Inked(figure, column, row))
                    {
                        if (pass == 0)
                            c.Rect(x + column * scale - 1, y + row * scale - 1, scale + 2, scale + 2, CellPictures.Ink);
                        else
                            c.Rect(x + column * scale, y + row * scale, scale, scale, row < 4 ? top : bottom);
                    }
    }

    static PictureCanvas Figure(int figure, Color top, Color bottom)
    {
        var c = new PictureCanvas(Width, Height);
        Draw(c, figure, 2, 3, 2, top, bottom);
        return c;
    }
}
