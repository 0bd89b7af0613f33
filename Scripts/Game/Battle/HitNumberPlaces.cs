using System.Collections.Generic;
using KestoEngine;

// Where a hit's number goes among the numbers still shown: its drawn place when that is free,
// otherwise the nearest free place a row above or below it (rows alternating, nearer first).
public static class HitNumberPlaces
{
    public const float Gap = 6f;
    public const int MaxRows = 8;

    static bool Overlaps(Rect a, Rect b)
    {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    }

    static bool Free(Rect place, List<Rect> shown)
    {
        foreach (Rect other in shown)
            if (Overlaps(place, other))
                return false;
        return true;
    }

    // The vertical shift that frees the drawn place (0 when it is free already).
    public static float Shift(Rect drawn, List<Rect> shown)
    {
        if (Free(drawn, shown))
            return 0f;
        float row = drawn.height + Gap;
        for (int k = 1; k <= MaxRows; ++k)
            foreach (float sign in new[] { 1f, -1f })
            {
                Rect moved = new Rect(drawn.x, drawn.y + sign * k * row, drawn.width, drawn.height);
                if (Free(moved, shown))
                    return sign * k * row;
            }
        return MaxRows * row;
    }

    // The rectangle of a number of that many figures whose counter stands at origin, scaled by
    // scale: slots of SlotWidth, figures of 40 by 60 centred on them.
    public static Rect Bounds(Vector3 origin, int figures, float scale)
    {
        float left = origin.x - 20f * scale;
        float right = origin.x + scale * (FigureCounter.SlotWidth * (figures - 1) + 20f);
        return new Rect(left, origin.y - 30f * scale, right - left, 60f * scale);
    }
}
