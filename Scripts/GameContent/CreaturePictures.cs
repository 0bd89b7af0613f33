using KestoEngine;

// A creature's look, made from its id alone: a 12 x 12 grid mirrored about its middle (cells
// filled from a seed hashed from the id), a body colour of its kind's hue with a shade and an
// accent of its own, two eyes and a dark outline. The same id always gives the same grid.
public sealed class CreaturePictures
{
    public const int GridSize = 12;
    const int Empty = 0, Body = 1, Accent = 2, Eye = 3, Pupil = 4, Outline = 5;

    // Hues by kind, matching the kinds' frame colours: red, green, yellow.
    static readonly float[] KindHues = { 0.0f, 0.33f, 0.15f };

    readonly int[] cells = new int[GridSize * GridSize];
    readonly Color[] palette = new Color[6];

    public CreaturePictures(string id, int kind)
    {
        uint state = Seed(id);
        int half = GridSize / 2;
        // The body: a blob around the middle column, denser in the middle rows.
        for (int y = 1; y < GridSize - 1; ++y)
            for (int x = 1; x < half; ++x)
            {
                float centre = (x - 1f) / (half - 1f);
                float rows = 1f - System.Math.Abs(y - GridSize * 0.55f) / (GridSize * 0.5f);
                float chance = 0.25f + 0.55f * centre * rows + 0.2f * rows;
                if (Next(ref state) < chance)
                    Set(x, y, Next(ref state) < 0.2f ? Accent : Body);
            }
        // A solid spine, so every creature is one piece.
        for (int y = 2; y < GridSize - 2; ++y)
            Set(half - 1, y, Get(half - 1, y) == Accent ? Accent : Body);
        int eyeRow = 3 + (int)(Next(ref state) * 3f);
        int eyeColumn = 2 + (int)(Next(ref state) * (half - 3));
        Set(eyeColumn, eyeRow, Eye);
        Set(eyeColumn, eyeRow + 1, Pupil);
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < half; ++x)
                if (Get(x, y) == Empty && HasFilledNeighbour(x, y))
                    cells[y * GridSize + x] = Outline;
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < half; ++x)
                cells[y * GridSize + GridSize - 1 - x] = cells[y * GridSize + x];

        float hue = KindHues[kind >= 0 && kind < KindHues.Length ? kind : 0] + (Next(ref state) - 0.5f) * 0.08f;
        float value = 0.65f + 0.35f * Next(ref state);
        palette[Empty] = new Color(0f, 0f, 0f, 0f);
        palette[Body] = Hsv(hue, 0.75f, value);
        palette[Accent] = Hsv(hue + 0.5f + (Next(ref state) - 0.5f) * 0.3f, 0.6f, 0.95f);
        palette[Eye] = Color.white;
        palette[Pupil] = new Color(0.05f, 0.05f, 0.1f, 1f);
        palette[Outline] = new Color(0.08f, 0.06f, 0.12f, 1f);
    }

    // The colour of grid cell (gx, gy), rows from the top; clear where the creature is not.
    public Color Cell(int gx, int gy)
    {
        return palette[cells[gy * GridSize + gx]];
    }

    // The picture of a side of `size` pixels, rows from the bottom as Texture2D.SetPixels takes
    // them: the grid at the largest whole scale that fits, centred, clear around it.
    public Color[] Render(int size)
    {
        return Paint(size, (gx, gy) => palette[cells[gy * GridSize + gx]], palette[Empty]);
    }

    // The stand-in for a creature without a picture: a grey square with a question mark.
    public static Color[] RenderUnknown(int size)
    {
        string[] mark = { "............", ".##########.", ".#........#.", ".#..####..#.", ".#.##..##.#.", ".#.....##.#.",
                          ".#....##..#.", ".#...##...#.", ".#........#.", ".#...##...#.", ".##########.", "............" };
        return Paint(size, (gx, gy) => mark[gy][gx] == '#' ? new Color(0.9f, 0.9f, 0.9f, 1f) : new Color(0.35f, 0.35f, 0.4f, 1f),
            new Color(0f, 0f, 0f, 0f));
    }

    // A grid of GridSize cells (cell (gx, gy) counts rows from the top) painted at the largest
    // whole scale that fits `size`, centred, `empty` around it; pixel rows from the bottom.
    static Color[] Paint(int size, System.Func<int, int, Color> cell, Color empty)
    {
        var pixels = new Color[size * size];
        int scale = System.Math.Max(1, size / GridSize);
        int offset = (size - scale * GridSize) / 2;
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px)
            {
                int top = size - 1 - py;
                bool inside = px >= offset && top >= offset && (px - offset) / scale < GridSize && (top - offset) / scale < GridSize;
                pixels[py * size + px] = inside ? cell((px - offset) / scale, (top - offset) / scale) : empty;
            }
        return pixels;
    }

    void Set(int x, int y, int value) { cells[y * GridSize + x] = value; }

    int Get(int x, int y) { return cells[y * GridSize + x]; }

    bool HasFilledNeighbour(int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                int nx = x + dx, ny = y + dy;
                // The mirrored half counts: column half - 1 meets its own mirror.
                if (nx >= GridSize / 2)
                    nx = GridSize - 1 - nx;
                if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && ny < GridSize)
                {
                    int c = Get(nx, ny);
                    if (c != Empty && c != Outline)
                        return true;
                }
            }
        return false;
    }

    // FNV-1a of the id's characters.
    static uint Seed(string id)
    {
        uint hash = 2166136261u;
        foreach (char c in id)
            hash = (hash ^ c) * 16777619u;
        return hash == 0 ? 1u : hash;
    }

    // xorshift32, as a fraction in [0, 1).
    static float Next(ref uint state)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state >> 8) / 16777216f;
    }

    static Color Hsv(float h, float s, float v)
    {
        h = h - (float)System.Math.Floor(h);
        float f = h * 6f;
        int i = (int)f;
        float r = f - i, p = v * (1f - s), q = v * (1f - s * r), t = v * (1f - s * (1f - r));
        switch (i % 6)
        {
            case 0: return new Color(v, t, p, 1f);
            case 1: return new Color(q, v, p, 1f);
            case 2: return new Color(p, v, t, 1f);
            case 3: return new Color(p, q, v, 1f);
            case 4: return new Color(t, p, v, 1f);
            default: return new Color(v, p, q, 1f);
        }
    }
}
