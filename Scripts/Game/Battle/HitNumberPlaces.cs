using System.Collections.Generic;
using KestoEngine;

// Where a hit's number goes among the numbers still shown: its drawn place when that is free,
// otherwise the nearest free cell of a grid of the number's own size round it (ring by ring, the
// nearest first), so that the burst's numbers stay together without covering each other.
public static class HitNumberPlaces
{
    public const float Gap = 6f;
    public const int MaxRings = 3;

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

    // The shift that frees the drawn place (zero when it is free already, or when no cell within
    // MaxRings rings is).
    public static Vector2 Shift(Rect drawn, List<Rect> shown)
    {
        if (Free(drawn, shown))
            return Vector2.zero;
        // Side by side, two numbers would read as one: a wider gap across.
        float across = drawn.width + drawn.height * 0.5f, up = drawn.height + Gap;
        for (int ring = 1; ring <= MaxRings; ++ring)
        {
            Vector2 best = Vector2.zero;
            float bestDistance = float.MaxValue;
            for (int j = -ring; j <= ring; ++j)
                for (int i = -ring; i <= ring; ++i)
                {
                    if (System.Math.Max(System.Math.Abs(i), System.Math.Abs(j)) != ring)
                        continue;
                    var offset = new Vector2(i * across, j * up);
                    float distance = offset.x * offset.x + offset.y * offset.y;
                    if (distance < bestDistance && Free(new Rect(drawn.x + offset.x, drawn.y + offset.y, drawn.width, drawn.height), shown))
                    {
                        best = offset;
                        bestDistance = distance;
                    }
                }
            if (bestDistance < float.MaxValue)
                return best;
        }
        return Vector2.zero;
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
