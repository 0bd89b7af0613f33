using KestoEngine;

// The showcase of the small scene behaviours (shown by the static page), and the level
// "Showcase" its level button loads. Addresses are scene data: empty unless -option sets them,
// so nothing is contacted by default.
public static class ShowcaseContent
{
    const string PageName = GameNames.ShowcasePage;
    const string RootName = GameNames.ShowcaseRoot;
    const string LevelName = GameNames.ShowcaseLevel;
    public const string BundleFile = "showcase.bundle";
    public const string BundleObject = "ShowcaseBundled";

    // The showcase's own layer, drawn by its own camera in pixel units.
    public const int Layer = 9;

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        go.transform.parent = parent.transform;
        go.layer = parent.layer;
        return go;
    }

    // A flat quad at a place and size; the page's looks give it its material and colour as it opens.
    static GameObject Quad(GameObject go, float x, float y, float w, float h)
    {
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.transform.localScale = new Vector3(w, h, 1f);
        go.AddComponent<UITextureWidget>();
        return go;
    }

    // Objects of the current (start-up) scene, then the level.
    public static void Build(ContentBuilder content)
    {
        GameObject page = new GameObject(PageName);
        page.layer = Layer;
        page.AddComponent<ShowcaseLooks>();
        GameObject root = Child(page, RootName);
        GameObject showcaseCamera = Child(root, "ShowcaseCamera");
        showcaseCamera.transform.localPosition = new Vector3(0f, 0f, -100f);
        Camera view = showcaseCamera.AddComponent<Camera>();
        view.orthographic = true;
        view.orthographicSize = 480f;
        view.nearClipPlane = 1f;
        view.farClipPlane = 200f;
        view.depth = 10f;
        view.cullingMask = 1 << Layer;
        view.clearFlags = CameraClearFlags.SolidColor;
        view.backgroundColor = new Color(0.1f, 0.1f, 0.15f, 1f);
        // Its event camera delivers the drag to the drag spinner.
        showcaseCamera.AddComponent<UICamera>();
        root.AddComponent<UIWidgetPanel>();
        BuildFollowers(root);
        BuildMotion(root);
        BuildButtons(root);
        BuildEntries(root);
        root.SetActive(false);
        KeepScriptsAddedByName();

        // The bundle the level's loader instantiates: plain engine objects, no code.
        GameObject bundled = new GameObject(BundleObject);
        Child(bundled, "Part").transform.localPosition = new Vector3(0f, 1f, 0f);
        content.Bundle(BundleFile, bundled);
        // The widgets' shader, found by name by the downloader's material.
        content.Shader("Shaders/UIVertexColor.shader");
        content.Scene(LevelName);
        GameObject level = new GameObject("ShowcaseLevel");
        BundleLoader loader = Child(level, "BundleLoader").AddComponent<BundleLoader>();
        loader.bundleUrl = content.Option("showcase-bundle") ?? "";
        Child(level, "Detail").AddComponent<ShaderLodByQuality>();
        // The idle animator's creature: its clips are made as it wakes (the content stores no clips).
        GameObject creature = Child(level, "Creature");
        creature.AddComponent<Animation>();
        creature.AddComponent<ShowcaseCreatureClips>();
        creature.AddComponent<IdleBreakAnimator>();
        // A camera of pixel units over a panel whose texture widget shows the downloaded image.
        GameObject cameraObject = Child(level, "LevelCamera");
        cameraObject.transform.position = new Vector3(0f, 0f, -10f);
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 480f;
        camera.nearClipPlane = 0.1f;
        camera.farClipPlane = 100f;
        camera.cullingMask = 1 << 0;
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0f, 0f, 0.2f, 1f);
        GameObject panel = Child(level, "LevelPanel");
        panel.AddComponent<UIWidgetPanel>();
        GameObject picture = Child(panel, "TextureDownloader");
        picture.transform.localScale = new Vector3(100f, 100f, 1f);
        picture.AddComponent<UITextureWidget>();
        picture.AddComponent<TextureDownloader>().url = content.Option("showcase-texture") ?? "";
    }

    static void BuildFollowers(GameObject root)
    {
        GameObject parent = Child(root, "FollowParent");
        parent.transform.localPosition = new Vector3(-200f, 150f, 0f);
        Quad(Child(parent, "Follower"), 60f, 0f, 40f, 40f).AddComponent<LagPositionFollower>();
        Quad(Child(parent, "RealTimeFollower"), 60f, -60f, 40f, 40f)
            .AddComponent<LagPositionFollower>().ignoreTimeScale = true;
        Quad(Child(parent, "Turner"), 0f, 60f, 30f, 30f).AddComponent<LagRotationFollower>();
        GameObject looker = Child(root, "Looker");
        looker.transform.localPosition = new Vector3(-250f, -300f, -5f);
        looker.AddComponent<SmoothLookAt>().target = parent.transform;
        Quad(Child(root, "DestroyLater"), 250f, 250f, 50f, 50f);
        // The drop-down's choice colours the swatch.
        GameObject swatch = Quad(Child(root, "Swatch"), -200f, -20f, 80f, 80f);
        swatch.AddComponent<ColorOnSelection>();
        UIDropDownList list = swatch.AddComponent<UIDropDownList>();
        list.items.AddRange(GameNames.ColorOptions);
        list.notifyTarget = swatch;
    }

    static void BuildMotion(GameObject root)
    {
        // The window turns about y by its place; its pane tilts by its sideways motion (half a
        // degree a pixel: a slide of 40 pixels tilts it by 20 degrees before the spring).
        GameObject window = Child(root, "Window");
        window.transform.localPosition = new Vector3(150f, 100f, 0f);
        window.AddComponent<WindowYawByPosition>();
        Quad(Child(window, "Pane"), 0f, 0f, 120f, 80f).AddComponent<WindowTiltByMotion>().degrees = 0.5f;
        GameObject backdrop = Child(root, "Backdrop");
        backdrop.transform.localPosition = new Vector3(-320f, 400f, 0f);
        Quad(Child(backdrop, "Tile"), 0f, 0f, 640f, 60f);
        backdrop.AddComponent<ScrollingBackdrop>();
        Quad(Child(root, "Spinner"), -150f, -170f, 60f, 60f).AddComponent<ConstantSpin>().rotationsPerSecond =
            new Vector3(0f, 0f, 0.1f);
        GameObject dragSpinner = Quad(Child(root, "DragSpinner"), 150f, -170f, 60f, 60f);
        dragSpinner.AddComponent<BoxCollider>().size = Vector3.one;
        dragSpinner.AddComponent<DragSpin>();
        Quad(Child(root, "Pan"), 0f, -290f, 80f, 80f).AddComponent<MousePanRotation>();
        GameObject panels = Child(root, "Panels");
        string[] panelNames = { "PanelFirst", "PanelSecond" };
        for (int i = 0; i < 2; ++i)
        {
            GameObject panelObject = Quad(Child(panels, panelNames[i]), i == 0 ? -100f : 100f, -400f, 100f, 40f);
            UIScaleTween tween = panelObject.AddComponent<UIScaleTween>();
            tween.startValue = new Vector3(0f, 40f, 1f);
            tween.endValue = new Vector3(100f, 40f, 1f);
            tween.durationSeconds = 0.5f;
        }
        TwoPanelSwitch switcher = panels.AddComponent<TwoPanelSwitch>();
        switcher.firstPanel = panels.transform.Find("PanelFirst").gameObject;
        switcher.secondPanel = panels.transform.Find("PanelSecond").gameObject;
    }

    // The chat box over its message log, and the five screen-fit adjusters on sprites.
    static void BuildEntries(GameObject root)
    {
        // The chat's last lines above its entry at the bottom left, the typed greeting at the top.
        GameObject chat = Child(root, "Chat");
        UILabelWidget logLabel = GameFont.Label(Child(chat, "Log"), "", new Vector3(-300f, -340f, 0f), GameFont.Small, 5);
        logLabel.pivot = UIWidget.PivotPoint.BottomLeft;
        UIMessageLog log = logLabel.gameObject.AddComponent<UIMessageLog>();
        log.textLabel = logLabel;
        log.maxHeight = 3f * GameFont.Small;
        GameObject entry = Child(chat, "Entry");
        UITextEntry input = entry.AddComponent<UITextEntry>();
        input.label = GameFont.Label(Child(entry, "Label"), "", new Vector3(-300f, -360f, 0f), GameFont.Small, 5);
        input.label.pivot = UIWidget.PivotPoint.Left;
        UILabelWidget greeting = GameFont.Label(Child(root, "Greeting"), "Welcome to the showcase.", new Vector3(0f, 450f, 0f), GameFont.Body, 5);
        greeting.wrapWidth = 600;
        greeting.gameObject.AddComponent<TypewriterText>();
        ChatInputBox box = entry.AddComponent<ChatInputBox>();
        box.textList = log;
        box.fillWithSamples = true;
        GameObject fits = Child(root, "Fits");
        Child(fits, "ShiftLeft").AddComponent<ScreenFitShiftLeft>();
        Child(fits, "ShiftRight").AddComponent<ScreenFitShiftRight>();
        foreach (string name in new[] { "HeightScale", "FullLayout", "FullWidth" })
        {
            GameObject sprite = Child(fits, name);
            sprite.AddComponent<UISpriteWidget>();
            if (name == "HeightScale")
                sprite.AddComponent<ScreenFitHeightScale>();
            else if (name == "FullLayout")
                sprite.AddComponent<ScreenFitFullLayout>();
            else
                sprite.AddComponent<ScreenFitFullWidth>();
        }
    }

    static void BuildButtons(GameObject root)
    {
        GameObject closer = Quad(Child(root, "ClosePanel"), 0f, 250f, 80f, 30f);
        closer.AddComponent<UIMessageOnEvent>();
        closer.AddComponent<CloseOnClick>();
        // An invisible button area the event camera can hit.
        GameObject home = Child(root, "HomeButton");
        home.transform.localPosition = new Vector3(0f, 330f, 0f);
        home.transform.localScale = new Vector3(100f, 40f, 1f);
        home.AddComponent<BoxCollider>().size = Vector3.one;
        UIMessageOnEvent click = home.AddComponent<UIMessageOnEvent>();
        click.messageTarget = home;
        click.messageName = "OnClicked";
        SceneButton button = home.AddComponent<SceneButton>();
        button.sceneName = "home";
        button.openMessage = "OpenDefault";
        button.argument = "";
        Child(root, "LevelButton").AddComponent<LevelLoadButton>().levelName = LevelName;
    }

    // The update manager is added by type when first used: its script asset must be stored.
    static void KeepScriptsAddedByName()
    {
        var holder = new GameObject("ShowcaseScriptAssets");
        holder.AddComponent<UpdateManager>();
        Object.DestroyImmediate(holder);
    }
}
