using KestoEngine;

// The battle's head-up icons: the pause button's sign, the wave plates (breaking waves; the boss
// wave's with a crowned skull), the stages' progress stones by their number (ahead grey, current
// gold, cleared green with a tick; a blank one for a stone the stage does not use) and the boss's
// icon: a skull under a crown, dim while ahead, bright in a white ring while it is fought.
public static class HudPictures
{
    public const int PauseSize = 60, WaveWidth = 80, WaveHeight = 30, StoneSize = 30, BossSize = 40;
    // The pause button's face is nearly white and its bars blue: the battle's grey tint, which
    // halves every colour while the button takes no tap, turns the face a plain mid grey.
    public static readonly Color PauseFace = new Color(0.94f, 0.95f, 0.97f, 1f);
    static readonly Color PauseBars = new Color(0.2f, 0.55f, 1f, 1f);
    static readonly Color WavePlate = new Color(0.85f, 0.85f, 0.88f, 1f);
    static readonly Color[] StoneColours = {
        new Color(0.35f, 0.35f, 0.4f, 1f), new Color(1f, 0.9f, 0.3f, 1f), new Color(0.2f, 0.5f, 0.2f, 1f),
    };
    static readonly Color BossOn = new Color(1f, 0.3f, 0.6f, 1f);
    static readonly Color BossIcon = new Color(0.5f, 0.2f, 0.3f, 1f);

    // The stones numbered 1 to stones in each of their three looks.
    public static void Paint(int stones)
    {
        CellPictures.Add("pause", Pause(), 0, PauseFace);
        CellPictures.Add("wave", Plate(false), 0, WavePlate);
        CellPictures.Add(BattleNames.BossWaveSprite, Plate(true), 0, WavePlate);
        string[] prefixes = { BattleNames.ProgressSpriteAhead, BattleNames.ProgressSpriteCurrent, BattleNames.ProgressSpriteCleared };
        for (int state = 0; state < 3; ++state)
            for (int number = 1; number <= stones; ++number)
                CellPictures.Add(prefixes[state] + number.ToString(System.Globalization.CultureInfo.InvariantCulture),
                    Stone(state, number), 0, StoneColours[state]);
        // Clear even with the pictures off: the stone is not there.
        CellPictures.Add(BattleNames.BlankWaveSprite, new PictureCanvas(StoneSize, StoneSize));
        CellPictures.Add(BattleNames.CurrentBossSprite, Boss(BossOn, true), 0, BossOn);
        CellPictures.Add("boss_icon", Boss(BossIcon, false), 0, BossIcon);
    }

    // A round light button lit at its top with the two blue bars of a pause sign.
    static PictureCanvas Pause()
    {
        var c = new PictureCanvas(PauseSize, PauseSize);
        const int mid = PauseSize / 2;
        c.Disc(mid, mid, 29, CellPictures.Ink);
        c.Disc(mid, mid, 27, CellPictures.Darker(PauseFace, 0.3f));
        c.Disc(mid, mid - 1, 25, PauseFace);
        c.Disc(mid - 8, mid - 12, 5, Color.white);
        foreach (int x in new[] { mid - 11, mid + 3 })
        {
            c.Rect(x - 1, mid - 13, 10, 26, CellPictures.Ink);
            c.Rect(x, mid - 12, 8, 24, PauseBars);
            c.Rect(x, mid - 12, 2, 22, CellPictures.Lighter(PauseBars, 0.45f));
        }
        return c;
    }

    // The wave plate: light, as the battle tints it by the wave's state, with waves breaking
    // over its water; the boss wave's carries the boss's crowned skull between them.
    static PictureCanvas Plate(bool boss)
    {
        const int w = WaveWidth, h = WaveHeight;
        var c = new PictureCanvas(w, h);
        c.RoundedBlock(2, CellPictures.Ink);
        c.Rect(2, 2, w - 4, h - 4, WavePlate);
        c.Rect(2, 2, w - 4, 2, Color.white);
        c.Rect(2, h - 4, w - 4, 2, CellPictures.Darker(WavePlate, 0.3f));
        var water = new Color(0.55f, 0.7f, 0.95f, 1f);
        var deep = new Color(0.3f, 0.45f, 0.75f, 1f);
        for (int x = 3; x < w - 3; ++x)
        {
            if (x > w / 2 - 13 && x < w / 2 + 13)
                continue;
            // Crests curling to the right, four along the plate.
            double phase = (x - 3) / (double)(w - 6) * 2.0 * System.Math.PI * 4.0;
            int top = 14 + (int)System.Math.Round(5.0 * System.Math.Sin(phase - 1.2));
            c.Rect(x, top, 1, h - 4 - top, water);
            c.Rect(x, top + 5, 1, System.Math.Max(0, h - 9 - top), deep);
            c.Rect(x, top - 1, 1, 2, Color.white);
            c.Rect(x, top - 2, 1, 1, CellPictures.Ink);
        }
        if (boss)
            Skull(c, w / 2, 6, true);
        else
        {
            // A single crest in the middle, tall.
            c.Disc(w / 2, 17, 9, CellPictures.Ink);
            c.Disc(w / 2, 17, 8, water);
            c.Disc(w / 2 + 3, 14, 5, WavePlate);
            c.Rect(w / 2 - 8, 17, 16, 8, water);
            c.Rect(w / 2 - 7, 21, 14, 4, deep);
            c.Rect(w / 2 - 6, 9, 4, 2, Color.white);
        }
        return c;
    }

    // A round stone with the stage's number; a cleared one carries a tick instead.
    static PictureCanvas Stone(int state, int number)
    {
        Color colour = StoneColours[state];
        var c = new PictureCanvas(StoneSize, StoneSize);
        const int mid = StoneSize / 2;
        c.Disc(mid, mid, 14, CellPictures.Ink);
        c.Disc(mid, mid, 12, CellPictures.Darker(colour, 0.3f));
        c.Disc(mid, mid - 1, 11, colour);
        c.Disc(mid - 5, mid - 6, 2, CellPictures.Lighter(colour, 0.5f));
        if (state == 2)
        {
            c.Line(8f, 15f, 13f, 20f, 5f, CellPictures.Ink);
            c.Line(13f, 20f, 22f, 9f, 5f, CellPictures.Ink);
            c.Line(8f, 15f, 13f, 20f, 3f, Color.white);
            c.Line(13f, 20f, 22f, 9f, 3f, Color.white);
        }
        else
        {
            Color figure = state == 1 ? Color.white : new Color(0.75f, 0.75f, 0.8f, 1f);
            if (number < 10)
                FigurePictures.Draw(c, number, mid - 6, mid - 7, 2, figure, figure);
            else
            {
                // Two figures at half the size.
                FigurePictures.Draw(c, number / 10 % 10, mid - 6, mid - 4, 1, figure, figure);
                FigurePictures.Draw(c, number % 10, mid + 1, mid - 4, 1, figure, figure);
            }
        }
        return c;
    }

    // A skull under a gold crown on a disc of the boss's colour; the fought boss in a bright
    // ring.
    static PictureCanvas Boss(Color colour, bool fought)
    {
        var c = new PictureCanvas(BossSize, BossSize);
        const int mid = BossSize / 2;
        c.Disc(mid, mid, 19, CellPictures.Ink);
        c.Disc(mid, mid, 17, fought ? Color.white : CellPictures.Darker(colour, 0.35f));
        c.Disc(mid, mid, 15, colour);
        Skull(c, mid, 3, false);
        return c;
    }

    // A crowned skull 20 pixels wide, its crown's top at (x, top); small: two thirds the size.
    static void Skull(PictureCanvas c, int x, int top, bool small)
    {
        float k = small ? 0.65f : 1f;
        var bone = new Color(0.95f, 0.93f, 0.85f, 1f);
        var gold = new Color(1f, 0.8f, 0.2f, 1f);
        System.Func<float, float> X = dx => x + dx * k;
        System.Func<float, float> Y = dy => top + dy * k;
        c.Polygon(new[] { X(-10f), Y(10f), X(-10f), Y(2f), X(-5f), Y(6f), X(0f), Y(0f), X(5f), Y(6f), X(10f), Y(2f), X(10f), Y(10f) }, CellPictures.Ink);
        c.Polygon(new[] { X(-8.5f), Y(9f), X(-8.5f), Y(4.5f), X(-5f), Y(7.5f), X(0f), Y(2f), X(5f), Y(7.5f), X(8.5f), Y(4.5f), X(8.5f), Y(9f) }, gold);
        int head = (int)System.Math.Round(9 * k), cy = (int)System.Math.Round(Y(18f));
        c.Disc(x, cy, head, CellPictures.Ink);
        c.Rect(x - (int)(6 * k), cy + (int)(4 * k), (int)(13 * k) + 1, (int)(9 * k), CellPictures.Ink);
        c.Disc(x, cy, head - 1, bone);
        c.Rect(x - (int)(5 * k), cy + (int)(5 * k), (int)(11 * k) + 1, (int)(7 * k), bone);
        int eye = System.Math.Max(1, (int)System.Math.Round(2 * k)), apart = (int)System.Math.Round(4 * k);
        c.Disc(x - apart, cy, eye, CellPictures.Ink);
        c.Disc(x + apart, cy, eye, CellPictures.Ink);
        c.Rect(x, cy + (int)(4 * k), 1, 2, CellPictures.Ink);
        for (int t = -2; t <= 2; ++t)
            c.Rect(x + (int)System.Math.Round(t * 2 * k), cy + (int)(9 * k), 1, System.Math.Max(1, (int)(3 * k)), CellPictures.Ink);
    }
}
