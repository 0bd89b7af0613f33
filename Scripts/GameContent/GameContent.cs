using KestoEngine;

// The game sample's start-up scene: the UI root with its two layout roots, the scene switcher,
// the data table loader with the tables as resources. The autoplay build's content adds its
// driver through AddDriver; the game's own build has none.
public static partial class GameContent
{
    static partial void AddDriver(ContentBuilder content);

    public static void Build(ContentBuilder content)
    {
        // The debug build keeps its saves and settings apart from the game's; the game's players'
        // saves and settings lay in the folder every game once shared, moved once to its own.
        bool debug = content.Option("debugmode") == "1";
        content.Settings.productName = debug ? "Kesto Game Sample Debug" : "Kesto Game Sample";
        if (!debug)
            content.Settings.formerUserFolders = new string[] { "Kesto" };
        content.Settings.screenWidth = 640;
        content.Settings.screenHeight = 960;
        content.Settings.layers[0] = "UI";
        content.TextResources(GameNames.TableFolder, "Tables");
        // Tables of their own for the tests, under their own folder.
        if (content.Option("fixtures") == "1")
            content.TextResources(DataTableLoader.FixtureTableFolder, "Fixtures");
        GameStateContent.AddSettings(content);
        BattleHelpersContent.AddSettings(content);
        ViewerContent.AddSettings(content);

        content.Scene("Main");
        GameObject root = new GameObject(GameNames.UIRoot);
        foreach (string name in new[] { GameNames.LayoutRootA, GameNames.LayoutRootB })
            BuildLayoutRoot(root, name);
        BuildScreenParts(content, root);
        SceneSwitcher switcher = new GameObject("SceneSwitcher").AddComponent<SceneSwitcher>();
        switcher.switchMode = 1;
        switcher.layoutIndex = 0;
        new GameObject("DataTableLoader").AddComponent<DataTableLoader>();
        GameStateContent.AddObjects();
        RoadContent.AddObjects(content);
        PartyContent.AddObjects(content);
        BattleHelpersContent.AddObjects(content);
        BattleContent.AddObjects(content);
        SettingsContent.AddObjects(content);
        HelpContent.AddObjects(content);
        DebugContent.AddObjects(content);
        ViewerContent.AddObjects(content);
        AddDriver(content);
        VariantContent.Apply(content);
        ShowcaseContent.Build(content);
        InventoryContent.BuildLevel(content);
        ScreenContent.FinishUIAtlas();
    }

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        go.transform.parent = parent.transform;
        go.layer = parent.layer;
        return go;
    }

    // A layout root: the content panel for the screens and the frame with its confirm button.
    // The frame starts hidden: the logo and the introduction show none, and each page's handler
    // shows or hides it.
    static void BuildLayoutRoot(GameObject uiRoot, string name)
    {
        GameObject layout = Child(uiRoot, name);
        Child(layout, "Content");
        GameObject frame = Child(layout, "Frame");
        GameObject confirm = Child(Child(frame, SceneScript.ConfirmHolderName), SceneScript.ConfirmButtonName);
        confirm.AddComponent<UIMessageOnEvent>();
        frame.SetActive(false);
    }

    // The kit's screen root with its scaler, the UI camera, the overlay, the dimmer,
    // the input blocker and the screen helper wired to them.
    static void BuildScreenParts(ContentBuilder content, GameObject uiRoot)
    {
        uiRoot.layer = 0;
        uiRoot.AddComponent<UIScreenRoot>();
        uiRoot.AddComponent<UIRootScaler>();
        uiRoot.AddComponent<UIWidgetPanel>();
        GameObject cameraObject = Child(uiRoot, "UICamera");
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 1f;
        camera.nearClipPlane = -10f;
        camera.farClipPlane = 10f;
        camera.cullingMask = 1 << uiRoot.layer;
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = Color.black;
        cameraObject.AddComponent<UICamera>();
        GameObject overlay = Child(uiRoot, "Overlay");
        overlay.AddComponent<ScreenCover>();
        GameObject dimmer = Child(uiRoot, "Dimmer");
        dimmer.AddComponent<ScreenCover>();
        GameObject blocker = Child(uiRoot, "InputBlocker");
        blocker.SetActive(false);
        KeepScriptsAddedByName();
        ScreenHelper helper = new GameObject("ScreenHelper").AddComponent<ScreenHelper>();
        helper.uiCamera = camera;
        helper.overlay = overlay;
        helper.dimmer = dimmer;
        helper.inputBlocker = blocker;
        ScreenContent.Build(content, uiRoot, camera);
        new GameObject("LabelFontCheck").AddComponent<LabelFontCheck>().font = GameFont.font;
    }

    // The helper adds the scene scripts by class name, which finds only classes the data holds
    // a script asset of: adding each once to an object that is not kept stores them.
    static void KeepScriptsAddedByName()
    {
        var holder = new GameObject("ScriptAssets");
        holder.AddComponent<BattleScene>();
        holder.AddComponent<BrowseScene>();
        holder.AddComponent<StaticPageScene>();
        holder.AddComponent<HelpScene>();
        holder.AddComponent<StaticPanelScene>();
        holder.AddComponent<HomeScene>();
        holder.AddComponent<QuestScene>();
        holder.AddComponent<SettingsScene>();
        holder.AddComponent<ViewerScene>();
        holder.AddComponent<PartyScene>();
        holder.AddComponent<FirstPlayScene>();
        holder.AddComponent<NamedValueHolder>();
        holder.AddComponent<MotionTween>();
        Object.DestroyImmediate(holder);
    }
}
