using KestoEngine;

// The debug read-out, the static page, and the static panel scene's page: the debug data page,
// whose buttons name its actions in their click messages. -option debugmode=1 sets the
// manager's debug mode (the read-out and the debug jump button show).
public static class DebugContent
{
    public static readonly string[] Actions = {
        "LevelUp", "LevelDown", "ProgressUp", "ProgressDown", "ToggleBattleSwitch", "ToggleStatusSwitch",
        "FillFullData", "ResetData", "GoBack",
    };

    static UISpriteAtlas atlas;

    public static void AddObjects(ContentBuilder content)
    {
        atlas = ScreenContent.UIAtlas;
        new GameObject("DebugHud").AddComponent<DebugHud>();
        if (content.Option("debugmode") == "1")
            GameObject.Find("GameController").GetComponent<GameController>().debugMode = true;
        content.Prefab("Screens/" + PageNames.StaticPagePath, StaticPage());
        content.Prefab("Screens/" + PageNames.DebugDataPage, DebugDataPage());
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

    static GameObject Page(string name)
    {
        GameObject page = Child(null, name);
        GameObject background = Child(page, "Background");
        background.transform.localPosition = new Vector3(0f, 0f, 2f);
        background.AddComponent<UIWidgetPanel>();
        Sprite(background, "Face", "bg", 0f, 0f, 640f, 960f, 1);
        return page;
    }

    static GameObject StaticPage()
    {
        GameObject page = Page(PageNames.StaticPage);
        Sprite(page, "Picture", "preview", 0f, 0f, 300f, 300f, 2);
        return page;
    }

    // Nine buttons in three rows, each sending its action to the page.
    static GameObject DebugDataPage()
    {
        GameObject page = Page(PageNames.DebugDataPage);
        DebugDataScreen screen = page.AddComponent<DebugDataScreen>();
        screen.progressLabel = Child(page, "Progress");
        screen.progressLabel.transform.localPosition = new Vector3(-150f, 380f, 0f);
        screen.progressLabel.AddComponent<UILabelWidget>().depth = 5;
        screen.levelLabel = Child(page, "Level");
        screen.levelLabel.transform.localPosition = new Vector3(150f, 380f, 0f);
        screen.levelLabel.AddComponent<UILabelWidget>().depth = 5;
        for (int i = 0; i < Actions.Length; ++i)
        {
            GameObject button = Child(page, Actions[i]);
            button.transform.localPosition = new Vector3(-200f + 200f * (i % 3), -20f - 110f * (i / 3), 0f);
            button.AddComponent<BoxCollider>().size = new Vector3(180f, 90f, 1f);
            UIMessageOnEvent click = button.AddComponent<UIMessageOnEvent>();
            click.messageTarget = page;
            click.messageName = Actions[i];
            Sprite(button, "Face", "btn", 0f, 0f, 180f, 90f, 2);
        }
        return page;
    }
}
