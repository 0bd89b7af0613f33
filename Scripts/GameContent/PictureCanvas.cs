using KestoEngine;

// A picture the content paints at build time: places in pixels from its top left, kept as rows
// from the bottom as Texture2D.SetPixels takes them. Everything it draws is clipped to it.
public sealed class PictureCanvas
{
    public readonly int width, height;
    public readonly Color[] pixels;

    public PictureCanvas(int width, int height)
    {
        this.width = width;
        this.height = height;
        pixels = new Color[width * height];
    }

    public Color Get(int x, int y)
    {
        return pixels[(height - 1 - y) * width + x];
    }

    // Lays colour over the pixel by its alpha.
    public void Blend(int x, int y, Color color)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || color.a <= 0f)
            return;
        int i = (height - 1 - y) * width + x;
        if (color.a >= 1f)
        {
            pixels[i] = color;
            return;
        }
        Color under = pixels[i];
        float a = color.a + under.a * (1f - color.a);
        Color mixed = (color * color.a + under * under.a * (1f - color.a)) / (a > 0f ? a : 1f);
        mixed.a = a;
        pixels[i] = mixed;
    }

    public void Fill(Color color)
    {
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = color;
    }

    // From top to bottom, in bands of `band` rows (a pixel picture's steps).
    public void Gradient(Color top, Color bottom, int band)
    {
        for (int y = 0; y < height; ++y)
        {
            float t = height > 1 ? (y / band * band) / (float)(height - 1) : 0f;
            Color c = Color.Lerp(top, bottom, t);
            for (int x = 0; x < width; ++x)
                pixels[(height - 1 - y) * width + x] = c;
        }
    }

    public void Rect(int x, int y, int w, int h, Color color)
    {
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                Blend(px, py, color);
    }

    // The whole canvas with its corners cut corner pixels deep, and rounded by a pixel more: the
    // outline the bevelled pictures start from.
    public void RoundedBlock(int corner, Color color)
    {
        Rect(corner, 0, width - 2 * corner, height, color);
        Rect(0, corner, width, height - 2 * corner, color);
        Rect(1, 1, width - 2, height - 2, color);
    }

    public void Frame(int x, int y, int w, int h, int thickness, Color color)
    {
        Rect(x, y, w, thickness, color);
        Rect(x, y + h - thickness, w, thickness, color);
        Rect(x, y + thickness, thickness, h - 2 * thickness, color);
        Rect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, color);
    }

    public void Disc(int cx, int cy, int radius, Color color)
    {
        for (int py = cy - radius; py <= cy + radius; ++py)
            for (int px = cx - radius; px <= cx + radius; ++px)
                if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
                    Blend(px, py, color);
    }

    public void Ring(int cx, int cy, int radius, int thickness, Color color)
    {
        int inner = radius - thickness;
        for (int py = cy - radius; py <= cy + radius; ++py)
            for (int px = cx - radius; px <= cx + radius; ++px)
            {
                int d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                if (d <= radius * radius && d > inner * inner)
                    Blend(px, py, color);
            }
    }

    // A filled polygon of points (x, y pairs, in pixels): a pixel is in when its centre is.
    public void Polygon(float[] points, Color color)
    {
        float top = float.MaxValue, bottom = float.MinValue;
        for (int i = 1; i < points.Length; i += 2)
        {
            top = System.Math.Min(top, points[i]);
            bottom = System.Math.Max(bottom, points[i]);
        }
        int n = points.Length / 2;
        for (int py = (int)System.Math.Floor(top); py <= (int)System.Math.Ceiling(bottom); ++py)
            for (int px = 0; px < width; ++px)
            {
                float x = px + 0.5f, y = py + 0.5f;
                bool inside = false;
                for (int i = 0, j = n - 1; i < n; j = i++)
                {
                    float xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                        inside = !inside;
                }
                if (inside)
                    Blend(px, py, color);
            }
    }

    // A straight stroke `thickness` pixels wide from (x0, y0) to (x1, y1).
    public void Line(float x0, float y0, float x1, float y1, float thickness, Color color)
    {
        float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
        float half = thickness / 2f;
        int left = (int)System.Math.Floor(System.Math.Min(x0, x1) - half), right = (int)System.Math.Ceiling(System.Math.Max(x0, x1) + half);
        int top = (int)System.Math.Floor(System.Math.Min(y0, y1) - half), bottom = (int)System.Math.Ceiling(System.Math.Max(y0, y1) + half);
        for (int py = top; py <= bottom; ++py)
            for (int px = left; px <= right; ++px)
            {
                float x = px + 0.5f, y = py + 0.5f;
                float t = length2 > 0f ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0f;
                t = System.Math.Max(0f, System.Math.Min(1f, t));
                float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                if (ex * ex + ey * ey <= half * half)
                    Blend(px, py, color);
            }
    }

    // A square picture of `size` (rows from the bottom, as CreaturePictures renders) with its top
    // left at x, y, each pixel `scale` pixels wide; clear pixels leave what is under them.
    public void Picture(Color[] picture, int size, int x, int y, int scale)
    {
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
            {
                Color c = picture[(size - 1 - row) * size + column];
                if (c.a <= 0f)
                    continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        Blend(x + column * scale + dx, y + row * scale + dy, c);
            }
    }

    // The pixels of a rectangle of another canvas, copied whole.
    public void Copy(PictureCanvas source, int x, int y)
    {
        for (int row = 0; row < source.height; ++row)
            for (int column = 0; column < source.width; ++column)
            {
                int px = x + column, py = y + row;
                if (px >= 0 && py >= 0 && px < width && py < height)
                    pixels[(height - 1 - py) * width + px] = source.Get(column, row);
            }
    }
}
