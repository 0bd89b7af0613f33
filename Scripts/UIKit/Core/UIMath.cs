using System;
using KestoEngine;

// The kit's math: scalars, colours and hexadecimal text, texture rectangles, pixel snapping,
// widget corners and bounds, springs and damping in 1 ms steps, and point-to-rectangle distance.
public static class UIMath
{
    public static float Blend(float from, float to, float factor)
    {
        return from * (1f - factor) + to * factor;
    }

    public static int ClampToRange(int value, int max)
    {
        if (value < 0)
            return 0;
        return value < max ? value : max - 1;
    }

    // The modulo form of stepping by max: the same result without a loop.
    public static int WrapToRange(int value, int max)
    {
        if (max <= 0)
            return 0;
        int r = (int)((long)value % max);
        return r < 0 ? r + max : r;
    }

    // Large values are reduced first so the loops stay short; infinities and NaN give NaN.
    public static float NormalizeAngle(float degrees)
    {
        if (float.IsInfinity(degrees) || float.IsNaN(degrees))
            return float.NaN;
        if (degrees > 3600f || degrees < -3600f)
            degrees %= 360f;
        while (degrees > 180f)
            degrees -= 360f;
        while (degrees < -180f)
            degrees += 360f;
        return degrees;
    }

    public static float FractionalPart(float v)
    {
        return v - Mathf.FloorToInt(v);
    }

    public static float TurnTowards(float from, float to, float maxStep)
    {
        float d = NormalizeAngle(to - from);
        if (Mathf.Abs(d) > maxStep)
            d = maxStep * Mathf.Sign(d);
        return from + d;
    }

    public static int HexCharValue(char ch)
    {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return 15;
    }

    public static char HexCharOf(int digit)
    {
        if (digit > 15)
            return 'F';
        if (digit < 10)
            return (char)('0' + digit);
        return (char)('A' + digit - 10);
    }

    public static string IntToHex(int value)
    {
        return (value & 0xFFFFFF).ToString("X6");
    }

    public static int PackColor(Color c)
    {
        int value = Mathf.RoundToInt(c.r * 255f) << 24;
        value |= Mathf.RoundToInt(c.g * 255f) << 16;
        value |= Mathf.RoundToInt(c.b * 255f) << 8;
        value |= Mathf.RoundToInt(c.a * 255f);
        return value;
    }

    public static Color UnpackColor(int value)
    {
        const float inv = 1f / 255f;
        Color c = Color.black;
        c.r = inv * ((value >> 24) & 0xFF);
        c.g = inv * ((value >> 16) & 0xFF);
        c.b = inv * ((value >> 8) & 0xFF);
        c.a = inv * (value & 0xFF);
        return c;
    }

    public static Color UnpackColorU(uint value)
    {
        return UnpackColor((int)value);
    }

    public static string BinaryText(int value, int bitCount)
    {
        var text = new System.Text.StringBuilder(bitCount + 8);
        for (int remaining = bitCount; remaining > 0; --remaining)
        {
            if (remaining == 24 || remaining == 16 || remaining == 8)
                text.Append(' ');
            text.Append(((value >> (remaining - 1)) & 1) != 0 ? '1' : '0');
        }
        return text.ToString();
    }

    public static Rect PixelRectToUV(Rect rect, int width, int height)
    {
        if (width == 0 || height == 0)
            return rect;
        Rect uv = rect;
        uv.xMin = rect.xMin / width;
        uv.xMax = rect.xMax / width;
        uv.yMin = 1f - rect.yMax / height;
        uv.yMax = 1f - rect.yMin / height;
        return uv;
    }

    public static Rect UVRectToPixels(Rect rect, int width, int height, bool round)
    {
        Rect px = rect;
        px.xMin = rect.xMin * width;
        px.xMax = rect.xMax * width;
        px.yMin = (1f - rect.yMax) * height;
        px.yMax = (1f - rect.yMin) * height;
        if (round)
            px = SnapRect(px);
        return px;
    }

    public static Rect SnapRect(Rect rect)
    {
        Rect snapped = rect;
        snapped.xMin = Mathf.RoundToInt(rect.xMin);
        snapped.yMin = Mathf.RoundToInt(rect.yMin);
        snapped.xMax = Mathf.RoundToInt(rect.xMax);
        snapped.yMax = Mathf.RoundToInt(rect.yMax);
        return snapped;
    }

    public static Rect SnapUVRect(Rect uv, int width, int height)
    {
        return PixelRectToUV(SnapRect(UVRectToPixels(uv, width, height, true)), width, height);
    }

    public static Vector2 KeepRectInside(Vector2 contentMin, Vector2 contentMax, Vector2 areaMin, Vector2 areaMax)
    {
        float cx = contentMax.x - contentMin.x;
        float cy = contentMax.y - contentMin.y;
        float ax = areaMax.x - areaMin.x;
        float ay = areaMax.y - areaMin.y;
        if (ax < cx)
        {
            float diff = cx - ax;
            areaMin.x -= diff;
            areaMax.x += diff;
        }
        if (ay < cy)
        {
            float diff = cy - ay;
            areaMin.y -= diff;
            areaMax.y += diff;
        }
        Vector2 offset = Vector2.zero;
        if (contentMin.x < areaMin.x) offset.x += areaMin.x - contentMin.x;
        if (contentMax.x > areaMax.x) offset.x -= contentMax.x - areaMax.x;
        if (contentMin.y < areaMin.y) offset.y += areaMin.y - contentMin.y;
        if (contentMax.y > areaMax.y) offset.y -= contentMax.y - areaMax.y;
        return offset;
    }

    static bool ShiftsHalfPixel
    {
        get
        {
            int platform = Application.platform;
            return platform == 2 || platform == 5 || platform == 7 || platform == 10;
        }
    }

    public static Vector3 HalfPixelShift(Vector3 pos)
    {
        if (ShiftsHalfPixel)
        {
            pos.x -= 0.5f;
            pos.y += 0.5f;
        }
        return pos;
    }

    public static Vector3 HalfPixelShift(Vector3 pos, Vector3 scale)
    {
        if (ShiftsHalfPixel)
        {
            int sx = Mathf.RoundToInt(scale.x);
            int sy = Mathf.RoundToInt(scale.y);
            if (sx == Mathf.RoundToInt(scale.x * 0.5f) * 2)
                pos.x -= 0.5f;
            if (sy == Mathf.RoundToInt(scale.y * 0.5f) * 2)
                pos.y += 0.5f;
        }
        return pos;
    }

    public static Vector3[] WorldCorners(UIWidget w)
    {
        float x0, y0, x1, y1;
        w.PaddedRect(out x0, out y0, out x1, out y1);
        Transform t = w.ownTransform;
        return new Vector3[] {
            t.TransformPoint(x0, y0, 0f),
            t.TransformPoint(x0, y1, 0f),
            t.TransformPoint(x1, y1, 0f),
            t.TransformPoint(x1, y0, 0f),
        };
    }

    // The widget box corners: centre from the pivot shift, half the quad scale on each side,
    // shrunk by the insets (left, top, right, bottom) when given.
    static void Encapsulate(UIWidget w, Vector4 insets, Matrix4x4 toRoot, ref Vector3 min, ref Vector3 max)
    {
        Vector2 s = w.quadScale;
        Vector2 o = UIWidget.PivotShift(w);
        float cx = (o.x + 0.5f) * s.x;
        float cy = (o.y - 0.5f) * s.y;
        float hx = s.x * 0.5f;
        float hy = s.y * 0.5f;
        float left = cx - hx + insets.x;
        float right = cx + hx - insets.z;
        float bottom = cy - hy + insets.w;
        float top = cy + hy - insets.y;
        Transform t = w.ownTransform;
        Vector3[] corners = {
            new Vector3(left, bottom, 0f), new Vector3(left, top, 0f),
            new Vector3(right, bottom, 0f), new Vector3(right, top, 0f) };
        for (int i = 0; i < 4; ++i)
        {
            Vector3 v = toRoot.MultiplyPointAffine(t.TransformPoint(corners[i]));
            min = Vector3.Min(v, min);
            max = Vector3.Max(v, max);
        }
    }

    static Bounds BoundsOf(UIWidget[] widgets, Matrix4x4 toRoot, Vector3 empty)
    {
        if (widgets.Length == 0)
            return new Bounds(empty, Vector3.zero);
        Vector3 min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        Vector3 max = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
        for (int i = 0; i < widgets.Length; ++i)
            Encapsulate(widgets[i], Vector4.zero, toRoot, ref min, ref max);
        Bounds b = new Bounds(min, Vector3.zero);
        b.Encapsulate(max);
        return b;
    }

    public static Bounds WorldWidgetBounds(Transform t)
    {
        return BoundsOf(t.GetComponentsInChildren<UIWidget>(), Matrix4x4.identity, t.position);
    }

    public static Bounds WidgetBoundsIn(Transform root, Transform child)
    {
        return BoundsOf(child.GetComponentsInChildren<UIWidget>(), root.worldToLocalMatrix, Vector3.zero);
    }

    public static Bounds WidgetBoundsIn(Transform t)
    {
        return WidgetBoundsIn(t, t);
    }

    // A widget with edge insets (a sliced sprite) shrinks by them, each divided by the local
    // scale of its axis.
    public static Bounds InnerBoundsIn(Transform root, UIWidget w)
    {
        if (!w.hasEdgeInsets)
            return WidgetBoundsIn(root, w.ownTransform);
        Vector4 i = w.edgeInsets;
        Vector3 scale = w.ownTransform.localScale;
        if (scale.x != 0f)
        {
            i.x /= scale.x;
            i.z /= scale.x;
        }
        if (scale.y != 0f)
        {
            i.y /= scale.y;
            i.w /= scale.y;
        }
        Vector3 min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        Vector3 max = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
        Encapsulate(w, i, root.worldToLocalMatrix, ref min, ref max);
        Bounds b = new Bounds(min, Vector3.zero);
        b.Encapsulate(max);
        return b;
    }

    public static float SpringStep(float strength, float deltaTime)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        float k = 0.001f * strength;
        float f = 0f;
        for (int i = 0; i < ms; ++i)
            f = Mathf.Lerp(f, 1f, k);
        return f;
    }

    public static float SpringStep(float from, float to, float strength, float deltaTime)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        float k = 0.001f * strength;
        for (int i = 0; i < ms; ++i)
            from = Mathf.Lerp(from, to, k);
        return from;
    }

    public static Vector2 SpringStep(Vector2 from, Vector2 to, float strength, float deltaTime)
    {
        return Vector2.Lerp(from, to, SpringStep(strength, deltaTime));
    }

    public static Vector3 SpringStep(Vector3 from, Vector3 to, float strength, float deltaTime)
    {
        return Vector3.Lerp(from, to, SpringStep(strength, deltaTime));
    }

    public static Quaternion SpringStep(Quaternion from, Quaternion to, float strength, float deltaTime)
    {
        return Quaternion.Slerp(from, to, SpringStep(strength, deltaTime));
    }

    public static Vector3 DecayVelocity(ref Vector3 velocity, float strength, float deltaTime)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        float d = 1f - strength * 0.001f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        Vector3 offset = Vector3.zero;
        for (int i = 0; i < ms; ++i)
        {
            offset += velocity * 0.06f;
            velocity *= d;
        }
        return offset;
    }

    public static Vector2 DecayVelocity(ref Vector2 velocity, float strength, float deltaTime)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        float d = 1f - strength * 0.001f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        Vector2 offset = Vector2.zero;
        for (int i = 0; i < ms; ++i)
        {
            offset += velocity * 0.06f;
            velocity *= d;
        }
        return offset;
    }

    public static float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b)
    {
        Vector2 ab = b - a;
        float l = ab.sqrMagnitude;
        if (l == 0f)
            return (p - a).magnitude;
        float t = Vector2.Dot(p - a, ab) / l;
        if (t < 0f)
            return (p - a).magnitude;
        if (t > 1f)
            return (p - b).magnitude;
        return (p - (a + ab * t)).magnitude;
    }

    public static float RectangleDistance(Vector2[] corners, Vector2 point)
    {
        bool inside = false;
        for (int i = 0, j = 4; i < 5; j = i++)
        {
            Vector2 a = corners[WrapToRange(i, 4)];
            Vector2 b = corners[WrapToRange(j, 4)];
            if ((point.y < a.y) != (point.y < b.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        if (inside)
            return 0f;
        float best = -1f;
        for (int j = 0; j < 4; ++j)
        {
            float d = PointSegmentDistance(point, corners[j], corners[WrapToRange(j + 1, 4)]);
            if (d < best || best < 0f)
                best = d;
        }
        return best;
    }

    public static float RectangleDistance(Vector3[] worldCorners, Vector2 point, Camera cam)
    {
        Vector2[] screen = new Vector2[4];
        for (int i = 0; i < 4; ++i)
        {
            Vector3 s = cam.WorldToScreenPoint(worldCorners[i]);
            screen[i] = new Vector2(s.x, s.y);
        }
        return RectangleDistance(screen, point);
    }
}
