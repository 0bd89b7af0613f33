using System.Collections.Generic;
using KestoEngine;

// The small cells of the pages and the battle as pictures, painted at build time from fixed
// values alone: the tap marks, the bars and their frames, the numerals, the menu dial's indicator,
// the entries' faces, the area icons, the briefing's preview, the road's marks and the confirm
// button, the battle's icons, panels and rows. Each replaces the flat cell of
// the same sprite name in the UI atlas; sprites that stretch keep a border that slicing holds at
// its size. Also the creature pages' marks, the hit burst and the viewer's scan page.
public static class CellPictures
{
    static readonly Dictionary<string, int> s_Borders = new Dictionary<string, int>();

    // After the page pictures, before the screens make their pages and add their flat cells.
    // (Not named Build: the data builder runs the content's first static Build.)
    public static void Paint(ContentBuilder content)
    {
        MarkerPictures.Build();
        GaugePictures.Build();
        FigurePictures.Build();
        MenuPictures.Paint(content);
        BadgePictures.Paint();
        HudPictures.Paint(BattleContent.ProgressIcons(content));
        PanelPictures.Paint();
        SlotPictures.Paint();
        MarkPictures.Paint();
        ScanPictures.Paint();
        RevealPictures.Paint();
        BannerPictures.Paint(content);
    }

    // A picture as the sprite of that name; border > 0: the sprite is sliced with that border.
    // With the pictures off it is flat in its plain colour, or else its middle's.
    public static void Add(string name, PictureCanvas picture, int border = 0, Color? plain = null)
    {
        if (plain.HasValue && PlainLooks.PicturesOff)
            picture.Fill(plain.Value);
        ScreenContent.AddUIPicture(name, picture, border);
        if (border > 0)
            s_Borders[name] = border;
    }

    // Whether a widget showing the sprite is to be sliced: its border keeps its size however the
    // widget stretches.
    public static bool IsSliced(string sprite)
    {
        return sprite != null && s_Borders.ContainsKey(sprite);
    }

    public static UISpriteWidget SliceIfStretched(UISpriteWidget widget)
    {
        if (IsSliced(widget.spriteName))
            widget.type = UISpriteWidget.SpriteType.Sliced;
        return widget;
    }

    public static readonly Color Ink = new Color(0.08f, 0.06f, 0.12f, 1f);
    public static readonly Color Clear = new Color(0f, 0f, 0f, 0f);

    public static Color Lighter(Color c, float t)
    {
        Color l = Color.Lerp(c, Color.white, t);
        l.a = c.a;
        return l;
    }

    public static Color Darker(Color c, float t)
    {
        Color d = Color.Lerp(c, Color.black, t);
        d.a = c.a;
        return d;
    }
}
