using KestoEngine;

// The battle's start banner and its small effects as pictures: the band (a dark blue strip between
// gold trims that fades out toward both ends), its two words ("Ready", then "Go!") in large
// outlined letters, the charge that flies from a marker to its member (a spark of light), the
// heal (a green cross in a soft glow), a member's glow (a soft ring of light) and the full
// gauge's mark (a small gold star).
public static class BannerPictures
{
    public const string ReadyWord = "Ready";
    public const string GoWord = "Go!";
    public const int BandWidth = 320, BandHeight = 80, WordWidth = 320, WordHeight = 100, WordPixelSize = 72;
    public const int ChargeSize = 40, HealSize = 60, GlowSize = 130, MarkSize = 16;
    static readonly Color Band = new Color(0.12f, 0.14f, 0.36f, 1f);
    static readonly Color Trim = new Color(1f, 0.82f, 0.3f, 1f);
    static readonly Color ReadyFace = new Color(1f, 0.85f, 0.25f, 1f);
    static readonly Color GoFace = new Color(0.35f, 1f, 0.45f, 1f);
    static readonly Color ChargeLight = new Color(1f, 0.95f, 0.5f, 1f);
    static readonly Color HealGreen = new Color(0.3f, 1f, 0.5f, 1f);

    public static void Paint(ContentBuilder content)
    {
        BakedFont font = content.Option("nofont") == "1" ? null : content.BakeSystemFont(GameFont.Family, WordPixelSize, ReadyWord + GoWord);
        TextPainter words = font != null ? new TextPainter(font) : null;
        CellPictures.Add(BattleNames.ReadyFrameSprite, BandPicture(), 0, Band);
        CellPictures.Add(BattleNames.ReadyTextSprite, Word(words, ReadyWord, ReadyFace), 0, ReadyFace);
        CellPictures.Add(BattleNames.GoTextSprite, Word(words, GoWord, GoFace), 0, GoFace);
        CellPictures.Add("charge", Spark(), 0, ChargeLight);
        CellPictures.Add("heal", Heal(), 0, HealGreen);
        CellPictures.Add("glow", Glow(), 0, new Color(1f, 1f, 0.8f, 1f));
        CellPictures.Add("gauge_full", Star(), 0, Trim);
    }

    static float Smooth(float t)
    {
        t = t < 0f ? 0f : t > 1f ? 1f : t;
        return t * t * (3f - 2f * t);
    }

    static PictureCanvas BandPicture()
    {
        var c = new PictureCanvas(BandWidth, BandHeight);
        for (int x = 0; x < BandWidth; ++x)
        {
            // Opaque in the middle half, fading out over the outer quarters.
            float edge = System.Math.Min(x + 0.5f, BandWidth - x - 0.5f) / (BandWidth * 0.25f);
            float a = Smooth(edge);
            for (int y = 0; y < BandHeight; ++y)
            {
                Color colour;
                if (y < 3 || y >= BandHeight - 3)
                    colour = CellPictures.Darker(Trim, 0.35f);
                else if (y < 7 || y >= BandHeight - 7)
                    colour = Trim;
                else
                    colour = Color.Lerp(CellPictures.Lighter(Band, 0.25f), Band, (y - 7) / (float)(BandHeight - 14));
                colour.a *= a;
                c.Blend(x, y, colour);
            }
        }
        return c;
    }

    // The word centred, its face lit at the top, in a thick dark outline.
    static PictureCanvas Word(TextPainter words, string text, Color face)
    {
        var c = new PictureCanvas(WordWidth, WordHeight);
        c.Fill(CellPictures.Clear);
        if (words == null)
            return c;
        int top = (WordHeight - words.LineHeight) / 2;
        words.PrintCentred(c, text, WordWidth / 2, top, face, CellPictures.Ink, 4);
        // A lit band across the letters' upper part.
        for (int y = 0; y < WordHeight / 2; ++y)
            for (int x = 0; x < WordWidth; ++x)
            {
                Color under = c.Get(x, y);
                if (under.a > 0.5f && under.r + under.g + under.b > 1.2f)
                    c.Blend(x, y, new Color(1f, 1f, 1f, 0.3f));
            }
        return c;
    }

    // A soft round glow over the whole square canvas, strongest (strength) at its middle.
    static void Halo(PictureCanvas c, Color colour, float strength)
    {
        float mid = c.width / 2f;
        c.Fill(CellPictures.Clear);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                float d = (float)System.Math.Sqrt((x + 0.5f - mid) * (x + 0.5f - mid) + (y + 0.5f - mid) * (y + 0.5f - mid));
                Color halo = colour;
                halo.a = strength * (1f - Smooth(d / mid));
                c.Blend(x, y, halo);
            }
    }

    // A bright core in a soft halo with four long and four short rays.
    static PictureCanvas Spark()
    {
        const int s = ChargeSize;
        const float mid = s / 2f;
        var c = new PictureCanvas(s, s);
        Halo(c, ChargeLight, 0.6f);
        for (int ray = 0; ray < 8; ++ray)
        {
            double angle = ray * System.Math.PI / 4.0 + System.Math.PI / 8.0;
            float length = ray % 2 == 0 ? 19f : 11f;
            c.Line(mid, mid, mid + (float)System.Math.Cos(angle) * length, mid + (float)System.Math.Sin(angle) * length, 2.5f, ChargeLight);
        }
        c.Disc((int)mid, (int)mid, 7, ChargeLight);
        c.Disc((int)mid, (int)mid, 4, Color.white);
        return c;
    }

    static PictureCanvas Heal()
    {
        const int s = HealSize, mid = s / 2;
        var c = new PictureCanvas(s, s);
        Halo(c, HealGreen, 0.45f);
        c.Rect(mid - 8, mid - 22, 16, 44, CellPictures.Ink);
        c.Rect(mid - 22, mid - 8, 44, 16, CellPictures.Ink);
        c.Rect(mid - 6, mid - 20, 12, 40, HealGreen);
        c.Rect(mid - 20, mid - 6, 40, 12, HealGreen);
        c.Rect(mid - 4, mid - 18, 4, 36, CellPictures.Lighter(HealGreen, 0.6f));
        c.Rect(mid - 18, mid - 4, 36, 4, CellPictures.Lighter(HealGreen, 0.6f));
        return c;
    }

    // Light strongest just inside the edge of the member's button, fading both ways.
    static PictureCanvas Glow()
    {
        const int s = GlowSize;
        const float mid = s / 2f;
        var c = new PictureCanvas(s, s);
        c.Fill(CellPictures.Clear);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
            {
                float d = (float)System.Math.Sqrt((x + 0.5f - mid) * (x + 0.5f - mid) + (y + 0.5f - mid) * (y + 0.5f - mid));
                float a = 1f - System.Math.Abs(d - 58f) / 8f;
                if (a > 0f)
                    c.Blend(x, y, new Color(1f, 1f, 0.8f, a));
            }
        return c;
    }

    static PictureCanvas Star()
    {
        const int s = MarkSize;
        var c = new PictureCanvas(s, s);
        c.Fill(CellPictures.Clear);
        var outer = new float[20];
        var inner = new float[20];
        for (int i = 0; i < 10; ++i)
        {
            double angle = -System.Math.PI / 2 + i * System.Math.PI / 5;
            float r = i % 2 == 0 ? 7.8f : 3.4f;
            outer[2 * i] = 8f + (float)System.Math.Cos(angle) * r;
            outer[2 * i + 1] = 8f + (float)System.Math.Sin(angle) * r;
            inner[2 * i] = 8f + (float)System.Math.Cos(angle) * r * 0.7f;
            inner[2 * i + 1] = 8f + (float)System.Math.Sin(angle) * r * 0.7f;
        }
        c.Polygon(outer, CellPictures.Ink);
        c.Polygon(inner, Trim);
        return c;
    }
}
