using System.Collections.Generic;
using KestoEngine;

// Where a hit's number goes among the numbers still shown: its drawn place when that is free,
// otherwise the nearest free cell of a grid of the number's own size round it, inside the part
// of the page over the enemy, so that the burst's numbers stay together without covering each
// other or reading as one. A place
// is the number's figures as drawn together with the whole of their kick: every figure is punched
// up and back as it shows, so a place free at rest only is not free in every frame.
public static class HitNumberPlaces
{
    public const float Gap = 6f;
    public const int Across = 4, Up = 2;

    // Whether a and b come closer than padX across and padY up and down.
    static bool Near(Rect a, Rect b, float padX, float padY)
    {
        return a.xMin < b.xMax + padX && b.xMin < a.xMax + padX && a.yMin < b.yMax + padY && b.yMin < a.yMax + padY;
    }

    static float Crowding(Rect place, List<Rect> shown, float padX)
    {
        float covered = 0f;
        foreach (Rect other in shown)
            if (Near(place, other, padX, Gap))
                covered += (Mathf.Min(place.xMax, other.xMax) - Mathf.Max(place.xMin, other.xMin) + padX)
                    * (Mathf.Min(place.yMax, other.yMax) - Mathf.Max(place.yMin, other.yMin) + Gap);
        return covered;
    }

    static bool Inside(Rect place, Rect area)
    {
        return place.xMin >= area.xMin && place.xMax <= area.xMax && place.yMin >= area.yMin && place.yMax <= area.yMax;
    }

    // The shift that frees the drawn place: zero when it is free already, otherwise the nearest
    // free cell of a grid of the place's own size (up to Across cells to each side and Up cells
    // up and down, a cell up counting twice a cell across, so that the burst spreads along its
    // row) that lies inside the area. Side by side, two numbers would read as one: a free place
    // keeps sideGap across from every other (Gap up and down). With no free cell, the cell
    // inside the area that comes least close to the others.
    public static Vector2 Shift(Rect drawn, List<Rect> shown, float sideGap, Rect area)
    {
        float across = drawn.width + sideGap, up = drawn.height + Gap;
        Vector2 best = Vector2.zero, least = Vector2.zero;
        float bestDistance = float.MaxValue, leastCrowding = float.MaxValue, leastDistance = float.MaxValue;
        for (int j = -Up; j <= Up; ++j)
            for (int i = -Across; i <= Across; ++i)
            {
                var offset = new Vector2(i * across, j * up);
                var place = new Rect(drawn.x + offset.x, drawn.y + offset.y, drawn.width, drawn.height);
                if ((i != 0 || j != 0) && !Inside(place, area))
                    continue;
                float crowding = Crowding(place, shown, sideGap);
                float distance = (float)(i * i) + 4f * j * j;
                if (crowding <= 0f && distance < bestDistance)
                {
                    best = offset;
                    bestDistance = distance;
                }
                if (crowding < leastCrowding || (crowding == leastCrowding && distance < leastDistance))
                {
                    least = offset;
                    leastCrowding = crowding;
                    leastDistance = distance;
                }
            }
        return bestDistance < float.MaxValue ? best : least;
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
