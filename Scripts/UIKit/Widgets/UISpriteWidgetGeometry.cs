using KestoEngine;

// The four builders of a sprite's quads in unit space (x 0..1, y 0..-1), four vertices a quad.
public partial class UISpriteWidget
{
    // x-from, x-to, y-from, y-to of each quarter in the corner frame (x 0 is the sprite's right
    // edge, y 0 its top): top right, bottom right, bottom left, top left, clockwise from the top.
    static readonly float[] kQuarters = {
        0.5f, 0f, 0f, 0.5f,
        0.5f, 0f, 0.5f, 1f,
        1f, 0.5f, 0.5f, 1f,
        1f, 0.5f, 0f, 0.5f,
    };

    const string TileTooSmallWarningStart = "UITiledSpriteWidget: the tile of ";
    const string TileTooSmallWarningEnd = " is under 0.01 units; drawn at 0.01";

    Color32 QuadColor()
    {
        Color c = color;
        c.a *= mOwnerPanel != null ? mOwnerPanel.alpha : 1f;
        if (mAtlas != null && mAtlas.usesPremultipliedAlpha && c.a != 1f)
        {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        return c;
    }

    static void AddColors(UIList<Color32> cols, Color32 c)
    {
        cols.Add(c);
        cols.Add(c);
        cols.Add(c);
        cols.Add(c);
    }

    protected void BuildSimpleQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        Rect o = mOuterUV;
        verts.Add(new Vector3(1f, 0f, 0f));
        verts.Add(new Vector3(1f, -1f, 0f));
        verts.Add(new Vector3(0f, -1f, 0f));
        verts.Add(new Vector3(0f, 0f, 0f));
        uvs.Add(new Vector2(o.x + o.width, o.y + o.height));
        uvs.Add(new Vector2(o.x + o.width, o.y));
        uvs.Add(new Vector2(o.x, o.y));
        uvs.Add(new Vector2(o.x, o.y + o.height));
        AddColors(cols, QuadColor());
    }

    protected void BuildSlicedQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        Rect I = mInnerUV;
        Rect O = mOuterUV;
        if (O.x == I.x && O.y == I.y && O.width == I.width && O.height == I.height)
        {
            BuildSimpleQuads(verts, uvs, cols);
            return;
        }
        Vector2 v0 = Vector2.zero, v1 = Vector2.zero, v2 = new Vector2(1f, -1f), v3 = new Vector2(1f, -1f);
        Vector2 u0 = Vector2.zero, u1 = Vector2.zero, u2 = Vector2.zero, u3 = Vector2.zero;
        Texture tex = mainTexture;
        if (tex != null)
        {
            float ps = mAtlas != null ? mAtlas.pixelScale : 1f;
            float left = I.x - O.x;
            float right = O.xMax - I.xMax;
            float top = I.yMax - O.yMax;
            float bottom = O.y - I.y;
            Vector3 scale = ownTransform.localScale;
            scale.x = Mathf.Max(0f, scale.x);
            scale.y = Mathf.Max(0f, scale.y);
            float sx = scale.x / tex.width;
            float sy = scale.y / tex.height;
            float l = left * ps / sx;
            float r = right * ps / sx;
            float t = top * ps / sy;
            float b = bottom * ps / sy;
            int column = (int)pivot % 3;
            int row = (int)pivot / 3;
            if (column == 2)
            {
                v0.x = Mathf.Min(0f, 1f - (r + l));
                v1.x = v0.x + l;
                v2.x = v0.x + Mathf.Max(l, 1f - r);
                v3.x = v0.x + Mathf.Max(l + r, 1f);
            }
            else
            {
                v1.x = l;
                v2.x = Mathf.Max(l, 1f - r);
                v3.x = Mathf.Max(l + r, 1f);
            }
            if (row == 2)
            {
                v0.y = Mathf.Max(0f, -1f - (b + t));
                v1.y = v0.y + t;
                v2.y = v0.y + Mathf.Min(t, -1f - b);
                v3.y = v0.y + Mathf.Min(t + b, -1f);
            }
            else
            {
                v1.y = t;
                v2.y = Mathf.Min(t, -1f - b);
                v3.y = Mathf.Min(t + b, -1f);
            }
            u0 = new Vector2(O.x, O.yMax);
            u1 = new Vector2(I.x, I.yMax);
            u2 = new Vector2(I.xMax, I.y);
            u3 = new Vector2(O.xMax, O.y);
        }
        Vector2[] v = { v0, v1, v2, v3 };
        Vector2[] u = { u0, u1, u2, u3 };
        Color32 c = QuadColor();
        for (int x = 0; x < 3; ++x)
        {
            int x2 = x + 1;
            for (int y = 0; y < 3; ++y)
            {
                if (!mDrawCenter && x == 1 && y == 1)
                    continue;
                int y2 = y + 1;
                verts.Add(new Vector3(v[x2].x, v[y].y, 0f));
                verts.Add(new Vector3(v[x2].x, v[y2].y, 0f));
                verts.Add(new Vector3(v[x].x, v[y2].y, 0f));
                verts.Add(new Vector3(v[x].x, v[y].y, 0f));
                uvs.Add(new Vector2(u[x2].x, u[y].y));
                uvs.Add(new Vector2(u[x2].x, u[y2].y));
                uvs.Add(new Vector2(u[x].x, u[y2].y));
                uvs.Add(new Vector2(u[x].x, u[y].y));
                AddColors(cols, c);
            }
        }
    }

    protected void BuildTiledQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        Material mat = material;
        Texture tex = mat != null ? mat.mainTexture : null;
        if (tex == null)
            return;
        Rect rect = mInner;
        if (mAtlas.coordinateMode == UISpriteAtlas.CoordinateMode.UvUnits)
            rect = UIMath.UVRectToPixels(rect, tex.width, tex.height, true);
        Vector3 scale = ownTransform.localScale;
        float ps = mAtlas.pixelScale;
        float tileW = Mathf.Abs(rect.width / scale.x) * ps;
        float tileH = Mathf.Abs(rect.height / scale.y) * ps;
        // Also catches a zero scale, whose tile is not a number.
        if (!(tileW >= 0.01f) || !(tileH >= 0.01f))
        {
            Debug.LogWarning(TileTooSmallWarningStart + UITools.HierarchyPath(ownGameObject) + TileTooSmallWarningEnd);
            tileW = 0.01f;
            tileH = 0.01f;
        }
        Vector2 min = new Vector2(rect.x / tex.width, rect.y / tex.height);
        Vector2 max = new Vector2((rect.x + rect.width) / tex.width, (rect.y + rect.height) / tex.height);
        Vector2 clip = max;
        Color32 c = QuadColor();
        for (float y = 0f; y < 1f; y += tileH)
        {
            clip.x = max.x;
            float y2 = y + tileH;
            if (y2 > 1f)
            {
                clip.y = min.y + (max.y - min.y) * (1f - y) / (y2 - y);
                y2 = 1f;
            }
            for (float x = 0f; x < 1f; x += tileW)
            {
                float x2 = x + tileW;
                if (x2 > 1f)
                {
                    clip.x = min.x + (max.x - min.x) * (1f - x) / (x2 - x);
                    x2 = 1f;
                }
                verts.Add(new Vector3(x2, -y, 0f));
                verts.Add(new Vector3(x2, -y2, 0f));
                verts.Add(new Vector3(x, -y2, 0f));
                verts.Add(new Vector3(x, -y, 0f));
                uvs.Add(new Vector2(clip.x, 1f - min.y));
                uvs.Add(new Vector2(clip.x, 1f - clip.y));
                uvs.Add(new Vector2(min.x, 1f - clip.y));
                uvs.Add(new Vector2(min.x, 1f - min.y));
                AddColors(cols, c);
            }
        }
    }

    protected void BuildFilledQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        Rect o = mOuterUV;
        Vector2 tcMin = new Vector2(o.x, o.y);
        Vector2 tcMax = new Vector2(o.x + o.width, o.y + o.height);
        Vector2 vMin = Vector2.zero;
        Vector2 vMax = new Vector2(1f, -1f);
        float amount = mFillAmount;
        if (mFillDirection == FillDirection.Horizontal || mFillDirection == FillDirection.Vertical)
        {
            float fw = (tcMax.x - tcMin.x) * amount;
            float fh = (tcMax.y - tcMin.y) * amount;
            if (mFillDirection == FillDirection.Horizontal)
            {
                if (mReverseFill)
                {
                    vMin.x = 1f - amount;
                    tcMin.x = tcMax.x - fw;
                }
                else
                {
                    vMax.x = amount;
                    tcMax.x = tcMin.x + fw;
                }
            }
            else if (mReverseFill)
            {
                vMax.y = -amount;
                tcMin.y = tcMax.y - fh;
            }
            else
            {
                vMin.y = -(1f - amount);
                tcMax.y = tcMin.y + fh;
            }
        }

        Vector2[] xy = { new Vector2(vMax.x, vMin.y), new Vector2(vMax.x, vMax.y), new Vector2(vMin.x, vMax.y), new Vector2(vMin.x, vMin.y) };
        Vector2[] uv = { new Vector2(tcMax.x, tcMax.y), new Vector2(tcMax.x, tcMin.y), new Vector2(tcMin.x, tcMin.y), new Vector2(tcMin.x, tcMax.y) };
        Color32 c = QuadColor();

        if (mFillDirection == FillDirection.Radial90)
        {
            if (!CutRadially(xy, uv, amount, mReverseFill))
                return;
        }
        else if (mFillDirection == FillDirection.Radial180)
        {
            Vector2[] oxy = new Vector2[4];
            Vector2[] ouv = new Vector2[4];
            for (int h = 0; h < 2; ++h)
            {
                SetUnitCorners(oxy);
                SetUnitCorners(ouv);
                if (!mReverseFill ? h == 0 : h == 1)
                {
                    RotateCorners(oxy, 1);
                    RotateCorners(ouv, 1);
                }
                float a, b;
                if (!mReverseFill)
                {
                    a = h == 1 ? 1f : 0.5f;
                    b = h == 1 ? 0.5f : 1f;
                }
                else
                {
                    a = h == 1 ? 0.5f : 1f;
                    b = h == 1 ? 1f : 0.5f;
                }
                oxy[1].y = Mathf.Lerp(a, b, oxy[1].y);
                oxy[2].y = Mathf.Lerp(a, b, oxy[2].y);
                ouv[1].y = Mathf.Lerp(a, b, ouv[1].y);
                ouv[2].y = Mathf.Lerp(a, b, ouv[2].y);
                bool odd = (h % 2) == 1;
                if (CutRadially(oxy, ouv, amount * 2f - h, !odd))
                {
                    if (mReverseFill)
                        odd = !odd;
                    EmitCorners(verts, uvs, cols, xy, uv, oxy, ouv, odd, c);
                }
            }
            return;
        }
        else if (mFillDirection == FillDirection.Radial360)
        {
            Vector2[] oxy = new Vector2[4];
            Vector2[] ouv = new Vector2[4];
            for (int q = 0; q < 4; ++q)
            {
                SetUnitCorners(oxy);
                SetUnitCorners(ouv);
                if (!mReverseFill)
                {
                    if (q < 3)
                    {
                        RotateCorners(oxy, 3 - q);
                        RotateCorners(ouv, 3 - q);
                    }
                }
                else if (q > 0)
                {
                    RotateCorners(oxy, q);
                    RotateCorners(ouv, q);
                }
                int r = (!mReverseFill ? q : 3 - q) * 4;
                for (int i = 0; i < 4; ++i)
                {
                    oxy[i].x = Mathf.Lerp(kQuarters[r], kQuarters[r + 1], oxy[i].x);
                    oxy[i].y = Mathf.Lerp(kQuarters[r + 2], kQuarters[r + 3], oxy[i].y);
                    ouv[i].x = Mathf.Lerp(kQuarters[r], kQuarters[r + 1], ouv[i].x);
                    ouv[i].y = Mathf.Lerp(kQuarters[r + 2], kQuarters[r + 3], ouv[i].y);
                }
                bool odd = (q % 2) == 1;
                if (CutRadially(oxy, ouv, amount * 4f - q, !odd))
                {
                    if (mReverseFill)
                        odd = !odd;
                    EmitCorners(verts, uvs, cols, xy, uv, oxy, ouv, odd, c);
                }
            }
            return;
        }

        for (int i = 0; i < 4; ++i)
        {
            verts.Add(new Vector3(xy[i].x, xy[i].y, 0f));
            uvs.Add(uv[i]);
            cols.Add(c);
        }
    }

    static void SetUnitCorners(Vector2[] v)
    {
        v[0] = new Vector2(0f, 0f);
        v[1] = new Vector2(0f, 1f);
        v[2] = new Vector2(1f, 1f);
        v[3] = new Vector2(1f, 0f);
    }

    static void EmitCorners(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols, Vector2[] xy, Vector2[] uv,
        Vector2[] oxy, Vector2[] ouv, bool forward, Color32 c)
    {
        for (int n = 0; n < 4; ++n)
        {
            int i = forward ? n : 3 - n;
            verts.Add(new Vector3(Mathf.Lerp(xy[0].x, xy[2].x, oxy[i].x), Mathf.Lerp(xy[0].y, xy[2].y, oxy[i].y), 0f));
            uvs.Add(new Vector2(Mathf.Lerp(uv[0].x, uv[2].x, ouv[i].x), Mathf.Lerp(uv[0].y, uv[2].y, ouv[i].y)));
            cols.Add(c);
        }
    }

    // Cuts the quad's corners to a wedge of the fill around corner 2; false when nothing is left.
    public static bool CutRadially(Vector2[] xy, Vector2[] uv, float fill, bool reverseFill)
    {
        if (fill < 0.001f)
            return false;
        if (!reverseFill && fill > 0.999f)
            return true;
        float angle = Mathf.Clamp01(fill);
        if (!reverseFill)
            angle = 1f - angle;
        angle *= 1.5707964f;
        float s = Mathf.Sin(angle);
        float c = Mathf.Cos(angle);
        if (s > c)
        {
            c = c * (1f / s);
            s = 1f;
            if (!reverseFill)
            {
                xy[0].y = Mathf.Lerp(xy[2].y, xy[0].y, c);
                xy[3].y = xy[0].y;
                uv[0].y = Mathf.Lerp(uv[2].y, uv[0].y, c);
                uv[3].y = uv[0].y;
            }
        }
        else if (c > s)
        {
            s = s * (1f / c);
            c = 1f;
            if (reverseFill)
            {
                xy[0].x = Mathf.Lerp(xy[2].x, xy[0].x, s);
                xy[1].x = xy[0].x;
                uv[0].x = Mathf.Lerp(uv[2].x, uv[0].x, s);
                uv[1].x = uv[0].x;
            }
        }
        else
        {
            s = 1f;
            c = 1f;
        }
        if (!reverseFill)
        {
            xy[3].x = Mathf.Lerp(xy[2].x, xy[0].x, s);
            uv[3].x = Mathf.Lerp(uv[2].x, uv[0].x, s);
        }
        else
        {
            xy[1].y = Mathf.Lerp(xy[2].y, xy[0].y, c);
            uv[1].y = Mathf.Lerp(uv[2].y, uv[0].y, c);
        }
        return true;
    }

    // Each step moves every corner one index up (the last to the first) and swaps its x and y.
    public static void RotateCorners(Vector2[] v, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Vector2 t = v[3];
            v[3] = new Vector2(v[2].y, v[2].x);
            v[2] = new Vector2(v[1].y, v[1].x);
            v[1] = new Vector2(v[0].y, v[0].x);
            v[0] = new Vector2(t.y, t.x);
        }
    }
}
