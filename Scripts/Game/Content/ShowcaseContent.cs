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

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        go.transform.parent = parent.transform;
        return go;
    }

    // Objects of the current (start-up) scene, then the level.
    public static void Build(ContentBuilder content)
    {
        GameObject root = Child(new GameObject(PageName), RootName);
        BuildFollowers(root);
        BuildMotion(root);
        BuildButtons(root);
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
        GameObject late = Child(parent, "Follower");
        late.transform.localPosition = new Vector3(1f, 0f, 0f);
        late.AddComponent<LagPositionFollower>();
        GameObject real = Child(parent, "RealTimeFollower");
        real.transform.localPosition = new Vector3(1f, 0f, 0f);
        real.AddComponent<LagPositionFollower>().ignoreTimeScale = true;
        Child(parent, "Turner").AddComponent<LagRotationFollower>();
        GameObject looker = Child(root, "Looker");
        looker.transform.position = new Vector3(0f, 0f, -5f);
        looker.AddComponent<SmoothLookAt>().target = parent.transform;
        Child(root, "DestroyLater");
    }

    static void BuildMotion(GameObject root)
    {
        GameObject window = Child(root, "Window");
        window.AddComponent<WindowTiltByMotion>();
        window.AddComponent<WindowYawByPosition>();
        GameObject backdrop = Child(root, "Backdrop");
        GameObject tile = Child(backdrop, "Tile");
        tile.transform.localScale = new Vector3(640f, 100f, 1f);
        backdrop.AddComponent<ScrollingBackdrop>();
        Child(root, "Spinner").AddComponent<ConstantSpin>();
        Child(root, "DragSpinner").AddComponent<DragSpin>();
        Child(root, "Pan").AddComponent<MousePanRotation>();
        GameObject panels = Child(root, "Panels");
        foreach (string name in new[] { "PanelFirst", "PanelSecond" })
        {
            UIScaleTween tween = Child(panels, name).AddComponent<UIScaleTween>();
            tween.startValue = Vector3.zero;
            tween.endValue = Vector3.one;
            tween.durationSeconds = 0.5f;
        }
        TwoPanelSwitch switcher = panels.AddComponent<TwoPanelSwitch>();
        switcher.firstPanel = panels.transform.Find("PanelFirst").gameObject;
        switcher.secondPanel = panels.transform.Find("PanelSecond").gameObject;
    }

    static void BuildButtons(GameObject root)
    {
        GameObject closer = Child(root, "ClosePanel");
        closer.AddComponent<UIMessageOnEvent>();
        closer.AddComponent<CloseOnClick>();
        GameObject home = Child(root, "HomeButton");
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
        holder.AddComponent<AutoplayPageProbe>();
        Object.DestroyImmediate(holder);
    }
}
