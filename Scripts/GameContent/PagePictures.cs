using KestoEngine;

// The pictures the pages stand on, painted at build time from fixed values alone: the pages' and
// the battle's backgrounds (small pixel pictures the sprites stretch over the screen) and the two
// logos with the game's name in the content's font.
public static class PagePictures
{
    public const string GameName = "Kesto";
    public const string GameNameSecondLine = "Creatures";
    public const string MakerLine = "Made with";
    public const string EngineName = "Kesto Engine";
    public const string BattleBackgroundSprite = "bg_battle";
    // The battle's backdrop reaches this many of its pixels past every edge of the screen (its
    // edge pixels repeated), so that the page's shake never uncovers what lies behind it.
    public const int BattleBleed = 6;
    // The background's plain top as a sprite of its own, for bands that hide what scrolls under
    // them: the background keeps its top rows plain down to DotsFrom.
    public const string TopBandSprite = "bg_top";
    public const int DotsFrom = 30;
    public const int LogoWidth = 320, LogoHeight = 160;
    // Backgrounds are an eighth of the screen, each pixel 8 screen pixels wide.
    public const int BackgroundWidth = 80, BackgroundHeight = 120;
    // The logo's name prints at this pixel size.
    public const int TitlePixelSize = 40;

    // The page background's base colour (its top band), which most of it keeps.
    public static readonly Color PageTop = new Color(0.1f, 0.15f, 0.35f, 1f);
    public static readonly Color PageBottom = new Color(0.16f, 0.22f, 0.46f, 1f);
    static readonly Color PageDot = new Color(0.14f, 0.2f, 0.43f, 1f);
    static readonly Color Outline = new Color(0.08f, 0.06f, 0.12f, 1f);

    // The first creature of each kind in the creature table, as the game shows it.
    static CreaturePictures[] s_Mascots;

    public static void Build(ContentBuilder content)
    {
        var kinds = ScreenContent.ReadKinds(content);
        s_Mascots = new CreaturePictures[3];
        foreach (var pair in kinds)
            if (pair.Value >= 0 && pair.Value < 3 && s_Mascots[pair.Value] == null)
                s_Mascots[pair.Value] = new CreaturePictures(pair.Key, pair.Value);
        for (int i = 0; i < 3; ++i)
            if (s_Mascots[i] == null)
                s_Mascots[i] = new CreaturePictures("mk000" + (i + 1), i);
        ScreenContent.AddUIPicture("bg", PageBackground());
        var top = new PictureCanvas(4, 4);
        top.Fill(PageTop);
        ScreenContent.AddUIPicture(TopBandSprite, top);
        ScreenContent.AddUIPicture(BattleBackgroundSprite, Bled(BattleBackground(), BattleBleed));
        BakedFont title = content.Option("nofont") == "1" ? null : content.BakeSystemFont(GameFont.Family, TitlePixelSize, GameName + GameNameSecondLine + EngineName);
        TextPainter big = title != null ? new TextPainter(title) : null;
        TextPainter small = GameFont.baked != null ? new TextPainter(GameFont.baked) : null;
        ScreenContent.AddUIPicture("logo1", GameLogo(big));
        ScreenContent.AddUIPicture("logo2", EngineLogo(big, small));
    }

    // A deep blue that lightens toward the bottom in bands, with a sparse lattice of dots below its
    // plain top.
    static PictureCanvas PageBackground()
    {
        var canvas = new PictureCanvas(BackgroundWidth, BackgroundHeight);
        canvas.Fill(PageTop);
        for (int y = BackgroundHeight / 2; y < BackgroundHeight; ++y)
        {
            float t = (y - BackgroundHeight / 2) / 6 * 6 / (float)(BackgroundHeight / 2);
            canvas.Rect(0, y, BackgroundWidth, 1, Color.Lerp(PageTop, PageBottom, t));
        }
        for (int y = DotsFrom; y < BackgroundHeight; y += 12)
            for (int x = (y / 12) % 2 == 0 ? 5 : 11; x < BackgroundWidth; x += 12)
                canvas.Rect(x, y, 1, 1, PageDot);
        return canvas;
    }

    // The picture inside a margin that repeats its edge pixels outward.
    static PictureCanvas Bled(PictureCanvas inner, int margin)
    {
        var canvas = new PictureCanvas(inner.width + 2 * margin, inner.height + 2 * margin);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
            {
                int ix = System.Math.Max(0, System.Math.Min(inner.width - 1, x - margin));
                int iy = System.Math.Max(0, System.Math.Min(inner.height - 1, y - margin));
                canvas.pixels[(canvas.height - 1 - y) * canvas.width + x] = inner.Get(ix, iy);
            }
        return canvas;
    }

    // A dusk sky over rolling hills and a meadow where the enemy stands.
    static PictureCanvas BattleBackground()
    {
        var canvas = new PictureCanvas(BackgroundWidth, BackgroundHeight);
        canvas.Gradient(new Color(0.12f, 0.1f, 0.3f, 1f), new Color(0.35f, 0.25f, 0.45f, 1f), 6);
        for (int i = 0; i < 14; ++i)
        {
            int x = (i * 37) % BackgroundWidth, y = 4 + (i * 23) % 40;
            if (!UnderTimeReadout(x, y))
                canvas.Rect(x, y, 1, 1, new Color(0.9f, 0.9f, 1f, 1f));
        }
        var hill = new Color(0.15f, 0.3f, 0.25f, 1f);
        var meadow = new Color(0.18f, 0.38f, 0.22f, 1f);
        for (int x = 0; x < BackgroundWidth; ++x)
        {
            int top = 66 + (int)(5f * System.Math.Sin(x * 0.12f) + 3f * System.Math.Sin(x * 0.31f + 1f));
            canvas.Rect(x, top, 1, BackgroundHeight - top, hill);
        }
        canvas.Rect(0, 80, BackgroundWidth, BackgroundHeight - 80, meadow);
        for (int y = 84; y < BackgroundHeight; y += 5)
            for (int x = (y * 7) % 9; x < BackgroundWidth; x += 9)
                canvas.Rect(x, y, 1, 1, new Color(0.22f, 0.45f, 0.26f, 1f));
        return canvas;
    }

    // True for a background pixel under the battle's time read-out (its line and a few letters
    // either side), where a star would show between the letters as a stray mark.
    static bool UnderTimeReadout(int x, int y)
    {
        const float Scale = 640f / BackgroundWidth;
        float cx = (BattleContent.TimerLabelPlace.x + 320f) / Scale, cy = (480f - BattleContent.TimerLabelPlace.y) / Scale;
        return System.Math.Abs(x + 0.5f - cx) <= 6f && System.Math.Abs(y + 0.5f - cy) <= 3f;
    }

    static void Panel(PictureCanvas canvas, Color top, Color bottom, Color border)
    {
        canvas.Gradient(top, bottom, 8);
        canvas.Frame(0, 0, canvas.width, canvas.height, 6, border);
        canvas.Frame(6, 6, canvas.width - 12, canvas.height - 12, 2, Outline);
    }

    // The game's name on two lines over three of its creatures, one of each kind.
    static PictureCanvas GameLogo(TextPainter title)
    {
        var canvas = new PictureCanvas(LogoWidth, LogoHeight);
        Panel(canvas, new Color(0.95f, 0.55f, 0.15f, 1f), new Color(0.75f, 0.3f, 0.1f, 1f), new Color(1f, 0.85f, 0.4f, 1f));
        if (title != null)
        {
            title.PrintCentred(canvas, GameName, LogoWidth / 2, 10, Color.white, Outline, 2);
            title.PrintCentred(canvas, GameNameSecondLine, LogoWidth / 2, 52, new Color(1f, 0.95f, 0.6f, 1f), Outline, 2);
        }
        for (int i = 0; i < s_Mascots.Length; ++i)
            canvas.Picture(s_Mascots[i].Render(36), 36, LogoWidth / 2 - 80 + 62 * i, 108, 1);
        return canvas;
    }

    static PictureCanvas EngineLogo(TextPainter title, TextPainter small)
    {
        var canvas = new PictureCanvas(LogoWidth, LogoHeight);
        Panel(canvas, new Color(0.2f, 0.6f, 0.35f, 1f), new Color(0.1f, 0.35f, 0.2f, 1f), new Color(0.6f, 1f, 0.7f, 1f));
        if (small != null)
            small.PrintCentred(canvas, MakerLine, LogoWidth / 2, 36, Color.white, Outline, 1);
        if (title != null)
            title.PrintCentred(canvas, EngineName, LogoWidth / 2, 70, Color.white, Outline, 2);
        return canvas;
    }
}
