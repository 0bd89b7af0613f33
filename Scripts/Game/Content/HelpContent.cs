using KestoEngine;

// The help menu page with its row template, the help topic page (title, body on a scrolling
// clip panel, the picture's place) and the topic pictures "Help/<n>". Without a font a label
// measures one unit, so the body label's height is its scale: 300 units, two scroll stops.
public static class HelpContent
{
    public const float BodyHeight = 300f;

    static UISpriteAtlas atlas;

    public static void AddObjects(ContentBuilder content)
    {
        atlas = ScreenContent.UIAtlas;
        GameObject row = Entry(null, "HelpRow", 0f, 0f, 440f, 80f);
        GameObject caption = Child(row, "Caption");
        caption.AddComponent<UILabelWidget>().depth = 5;
        content.Prefab("Screens/Rows/HelpRow", row);
        content.Prefab("Screens/" + HelpScene.MenuPagePath, MenuPage(row));
        content.Prefab("Screens/" + HelpScene.TopicPagePath, TopicPage());
        string[] pictures = { "area1", "area2" };
        for (int i = 0; i < pictures.Length; ++i)
            content.Prefab(PageNames.PicturePrefix + i, Sprite(null, "HelpPicture" + i, pictures[i], 0f, -260f, 240f, 160f, 4));
    }

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        if (parent != null)
        {
            // Setting the parent keeps the world place: put it back at the parent's origin.
            go.transform.parent = parent.transform;
            go.transform.localPosition = Vector3.zero;
            go.layer = parent.layer;
        }
        return go;
    }

    static GameObject Sprite(GameObject parent, string name, string sprite, float x, float y, float w, float h, int depth)
    {
        GameObject go = Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.transform.localScale = new Vector3(w, h, 1f);
        UISpriteWidget widget = go.AddComponent<UISpriteWidget>();
        widget.atlas = atlas;
        widget.spriteName = sprite;
        widget.depth = depth;
        return go;
    }

    static GameObject Entry(GameObject parent, string name, float x, float y, float w, float h)
    {
        GameObject go = Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.AddComponent<BoxCollider>().size = new Vector3(w, h, 1f);
        go.AddComponent<UIMessageOnEvent>();
        Sprite(go, "Face", "btn", 0f, 0f, w, h, 2);
        return go;
    }

    static GameObject Page(string name)
    {
        GameObject page = Child(null, name);
        GameObject background = Child(page, "Background");
        background.transform.localPosition = new Vector3(0f, 0f, 2f);
        background.AddComponent<UIWidgetPanel>();
        Sprite(background, "Face", "bg", 0f, 0f, 640f, 960f, 1);
        return page;
    }

    // The rows go below the frame's dial: 20, -80, -180 for two topics and the first-play row.
    static GameObject MenuPage(GameObject row)
    {
        GameObject page = Page(HelpScene.MenuPageName);
        HelpMenuScreen screen = page.AddComponent<HelpMenuScreen>();
        screen.rowPrefab = row;
        screen.firstRowY = 20f;
        screen.rowSpacing = 100f;
        Entry(page, RoadNames.BackEntry, 0f, -280f, 300f, 70f);
        return page;
    }

    static GameObject TopicPage()
    {
        GameObject page = Page(HelpScene.TopicPageName);
        HelpPageScreen screen = page.AddComponent<HelpPageScreen>();
        GameObject title = Child(page, "Title");
        title.transform.localPosition = new Vector3(0f, 420f, 0f);
        title.AddComponent<UILabelWidget>().depth = 5;
        screen.titleLabel = title;
        GameObject scroll = Child(page, PageNames.ScrollPanel);
        UIWidgetPanel panel = scroll.AddComponent<UIWidgetPanel>();
        panel.clipArea = new Vector4(0f, 0f, 640f, 700f);
        scroll.AddComponent<SpringPosition>().enabled = false;
        GameObject content = Child(scroll, "Content");
        GameObject body = Child(content, "Body");
        body.transform.localPosition = new Vector3(0f, 120f, 0f);
        body.transform.localScale = new Vector3(560f, BodyHeight, 1f);
        body.AddComponent<UILabelWidget>().depth = 5;
        screen.bodyLabel = body;
        // Where the body's text would be: a block of its size.
        Sprite(content, "BodyBox", "num_3", 0f, 120f, 560f, BodyHeight, 3);
        Entry(page, RoadNames.BackEntry, 0f, -400f, 300f, 70f);
        return page;
    }
}
