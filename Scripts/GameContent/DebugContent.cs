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

    // The buttons' captions, in the order of the actions.
    public static readonly string[] Captions = {
        "Level +", "Level -", "Stage +", "Stage -", "Battle", "Status", "Fill data", "Reset", PageBuilder.BackText,
    };

    static PageBuilder parts;

    public static void AddObjects(ContentBuilder content)
    {
        parts = new PageBuilder(ScreenContent.UIAtlas, 2, true);
        new GameObject("DebugHud").AddComponent<DebugHud>();
        if (content.Option("debugmode") == "1")
            GameObject.Find("GameController").GetComponent<GameController>().debugMode = true;
        content.Prefab("Screens/" + PageNames.StaticPagePath, StaticPage());
        content.Prefab("Screens/" + PageNames.DebugDataPage, DebugDataPage());
    }

    static GameObject StaticPage()
    {
        GameObject page = parts.Page(PageNames.StaticPage);
        parts.Sprite(page, "Picture", "preview", 0f, 0f, 300f, 300f, 2);
        return page;
    }

    // Nine buttons in three rows, each sending its action to the page.
    static GameObject DebugDataPage()
    {
        GameObject page = parts.Page(PageNames.DebugDataPage);
        DebugDataScreen screen = page.AddComponent<DebugDataScreen>();
        // Each figure under its name.
        parts.Label(page, "ProgressName", -150f, 420f).GetComponent<UILabelWidget>().text = "Stage progress";
        parts.Label(page, "LevelName", 150f, 420f).GetComponent<UILabelWidget>().text = "Level";
        screen.progressLabel = parts.Label(page, "Progress", -150f, 380f);
        screen.levelLabel = parts.Label(page, "Level", 150f, 380f);
        for (int i = 0; i < Actions.Length; ++i)
        {
            GameObject button = parts.Child(page, Actions[i]);
            button.transform.localPosition = new Vector3(-200f + 200f * (i % 3), -20f - 110f * (i / 3), 0f);
            button.AddComponent<BoxCollider>().size = new Vector3(180f, 90f, 1f);
            UIMessageOnEvent click = button.AddComponent<UIMessageOnEvent>();
            click.messageTarget = page;
            click.messageName = Actions[i];
            CellPictures.SliceIfStretched(parts.Sprite(button, "Face", "btn", 0f, 0f, 180f, 90f, 2).GetComponent<UISpriteWidget>());
            parts.Caption(button, Captions[i]);
        }
        return page;
    }
}
