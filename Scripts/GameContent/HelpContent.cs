using KestoEngine;

// The help menu page with its row template, the help topic page (title, body on a scrolling
// clip panel, the picture's place) and the topic pictures "Help/<n>". The body wraps to the
// page's width below the title; its printed height gives the topic's scroll stops.
//
// The title band hides what scrolls above its lower edge, so no line may straddle that edge at
// any place the panel rests: the origin (the back entry, and a topic without stops) and every
// stop, 120 units (five lines) apart from 8 units below the origin. The body's first line
// prints 16 units below the edge at the origin, which puts a line boundary on the edge at every
// stop: a stop hides whole lines and shows the rest whole.
public static class HelpContent
{
    public const float BodyWidth = 560f;
    // The line boundary the stops bring to the band; the band reaches 2 units below it, over the
    // outline a descender casts past its line, and over none of the next line's letters.
    public const float LineEdge = 332f;
    public const float BandBottom = LineEdge - 2f, BandTop = 480f;
    // The label's place: its printed top stands half a line above it.
    public const float BodyTop = LineEdge - 16f - GameFont.Body * 0.5f;
    // The picture's frame clears the confirm button (top at -340) at the first stop.
    public const float PictureY = -240f;

    static PageBuilder parts;

    public static void AddObjects(ContentBuilder content)
    {
        parts = new PageBuilder(ScreenContent.UIAtlas, 2, true);
        GameObject row = parts.Entry(null, "HelpRow", 0f, 0f, 440f, 80f);
        GameFont.Label(parts.Child(row, "Caption"), "", Vector3.zero, GameFont.Body, 5);
        content.Prefab("Screens/Rows/HelpRow", row);
        content.Prefab("Screens/" + HelpScene.MenuPagePath, MenuPage(row));
        content.Prefab("Screens/" + HelpScene.TopicPagePath, TopicPage());
        string[] pictures = { "area1", "area2" };
        for (int i = 0; i < pictures.Length; ++i)
            content.Prefab(PageNames.PicturePrefix + i, parts.Sprite(null, "HelpPicture" + i, pictures[i], 0f, PictureY, 240f, 160f, 4));
    }

    // The rows go below the frame's dial: 20, -80, -180 for two topics and the first-play row.
    static GameObject MenuPage(GameObject row)
    {
        GameObject page = parts.Page(HelpScene.MenuPageName);
        HelpMenuScreen screen = page.AddComponent<HelpMenuScreen>();
        screen.rowPrefab = row;
        screen.firstRowY = 20f;
        screen.rowSpacing = 100f;
        parts.BackEntry(page, 0f, -280f, 300f, 70f);
        return page;
    }

    static GameObject TopicPage()
    {
        GameObject page = parts.Page(HelpScene.TopicPageName);
        HelpPageScreen screen = page.AddComponent<HelpPageScreen>();
        // The title on a band of the page's colour in front of the scrolling body, which passes
        // under it (the panel does not clip).
        GameObject header = parts.Child(page, "Header");
        header.transform.localPosition = new Vector3(0f, 0f, -10f);
        header.AddComponent<UIWidgetPanel>();
        parts.Sprite(header, "Band", PagePictures.TopBandSprite, 0f, (BandBottom + BandTop) * 0.5f, 640f, BandTop - BandBottom, 1);
        GameObject title = parts.Child(header, "Title");
        GameFont.Label(title, "", new Vector3(0f, 420f, 0f), GameFont.Title, 5);
        screen.titleLabel = title;
        GameObject scroll = parts.Child(page, PageNames.ScrollPanel);
        UIWidgetPanel panel = scroll.AddComponent<UIWidgetPanel>();
        panel.clipArea = new Vector4(0f, 0f, 640f, 700f);
        scroll.AddComponent<SpringPosition>().enabled = false;
        GameObject content = parts.Child(scroll, "Content");
        GameObject body = parts.Child(content, "Body");
        UILabelWidget text = GameFont.Label(body, "", new Vector3(0f, BodyTop, 0f), GameFont.Body, 5);
        text.pivot = UIWidget.PivotPoint.Top;
        text.wrapWidth = (int)BodyWidth;
        screen.bodyLabel = body;
        parts.BackEntry(page, ScreenContent.BackPosition.x, ScreenContent.BackPosition.y, ScreenContent.BackWidth, 70f);
        return page;
    }
}
