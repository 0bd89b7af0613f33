using KestoEngine;

// The help menu page with its row template, the help topic page (title, body on a scrolling
// clip panel, the picture's place) and the topic pictures "Help/<n>". The body wraps to the
// page's width below the title; its printed height gives the topic's scroll stops.
public static class HelpContent
{
    public const float BodyWidth = 560f;
    public const float BodyTop = 340f;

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
            content.Prefab(PageNames.PicturePrefix + i, parts.Sprite(null, "HelpPicture" + i, pictures[i], 0f, -260f, 240f, 160f, 4));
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
        // Down to the body's top at the first stop: a stop scrolls five whole lines under it.
        parts.Sprite(header, "Band", PagePictures.TopBandSprite, 0f, 406f, 640f, 148f, 1);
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
