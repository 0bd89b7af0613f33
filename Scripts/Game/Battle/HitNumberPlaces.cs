using System.Collections.Generic;
using KestoEngine;

// Where a hit's number goes among the numbers still shown: its drawn place when that is free,
// otherwise the nearest free cell of a grid of the number's own size round it (ring by ring, the
// nearest first), so that the burst's numbers stay together without covering each other. A place
// is the number's figures as drawn together with the whole of their kick: every figure is punched
// up and back as it shows, so a place free at rest only is not free in every frame.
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
    // MaxRings rings is). Side by side, two numbers would read as one: across, cells stand apart
    // by sideGap more.
    public static Vector2 Shift(Rect drawn, List<Rect> shown, float sideGap)
    {
        if (Free(drawn, shown))
            return Vector2.zero;
        float across = drawn.width + sideGap, up = drawn.height + Gap;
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

    // The rectangle the shown figures of a counter cover at rest, in the holder's space.
    public static Rect Drawn(FigureCounter counter, Transform holder)
    {
        bool any = false;
        float left = 0f, right = 0f, bottom = 0f, top = 0f;
        foreach (GameObject slot in counter.figureSlots)
        {
            if (!slot.activeSelf)
                continue;
            // A figure is a unit quad round its centre, sized by its scale.
            Transform t = slot.transform;
            Vector3 a = holder.InverseTransformPoint(t.TransformPoint(-0.5f, -0.5f, 0f));
            Vector3 b = holder.InverseTransformPoint(t.TransformPoint(0.5f, 0.5f, 0f));
            Vector3 centre = (a + b) * 0.5f;
            float w = Mathf.Abs(b.x - a.x) * 0.5f, h = Mathf.Abs(b.y - a.y) * 0.5f;
            if (!any || centre.x - w < left) left = centre.x - w;
            if (!any || centre.x + w > right) right = centre.x + w;
            if (!any || centre.y - h < bottom) bottom = centre.y - h;
            if (!any || centre.y + h > top) top = centre.y + h;
            any = true;
        }
        return new Rect(left, bottom, right - left, top - bottom);
    }

    // How far a kick of that strength along y (in world units) takes a figure down and up, as
    // fractions of the strength: the punch curve's lowest and highest swing.
    public static Vector2 KickReach()
    {
        float low = 0f, high = 0f;
        for (int i = 1; i < 1000; ++i)
        {
            float v = MotionTween.PunchCurve(1f, i / 1000f);
            low = Mathf.Min(low, v);
            high = Mathf.Max(high, v);
        }
        return new Vector2(-low, high);
    }

    // A place at rest with the whole of the figures' kick along y: strength in world units, the
    // holder's world units per unit of its own.
    public static Rect WithKick(Rect rest, float strength, float worldPerUnit)
    {
        Vector2 reach = KickReach() * (strength / worldPerUnit);
        return new Rect(rest.x, rest.y - reach.x, rest.width, rest.height + reach.x + reach.y);
    }
}
