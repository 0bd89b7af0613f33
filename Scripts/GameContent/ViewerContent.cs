using KestoEngine;

// The first-play introduction's page and the creature viewer's page with their prefabs (the
// stage, the particle effect, the intro object) and the scan panel; the viewer's tag; their
// sprites in the UI atlas.
//
// One unit is one pixel from the screen's centre, y up; page parts at depth 2 to 5 in the root
// panel, each page's "Background" in a panel of its own at z 2, as the other pages.
public static class ViewerContent
{
    // The scanner's planes and markers, drawn by its camera; a creature's model, drawn by the
    // stage's camera over the UI.
    public const int ScannerLayer = 14;
    public const int CreatureLayer = 15;
    public const string ScannedCreature = "mk0002";
    public const string CoverTextureName = "cover";
    public const string MarkerTexturePath = "Scanner/MarkerTexture";
    public static readonly Color MarkerColor = new Color(1f, 0.5f, 0f, 1f);
    public static readonly Color[] CoverColors = { new Color(0.1f, 0.2f, 0.4f, 1f), new Color(0.2f, 0.3f, 0.6f, 1f) };
    public const float ModelSize = 200f;
    // The card's place on the screen: see-through, the page and the stage show under it.
    public static readonly Color ScanAreaColor = new Color(0.9f, 0.9f, 0.9f, 0.25f);
    public const string IntroPrefab = "Screens/Viewer/Intro";
    public const string StagePrefab = "Screens/Viewer/Stage";
    public const string EffectPrefab = "Screens/Viewer/Effect";

    static readonly string[] UICells = {
        "intro_device", IntroScreen.TabletDeviceSprite, "intro_main", IntroScreen.PhonePictureSprite,
        IntroScreen.TabletPictureSprite, IntroScreen.PageFourSprite, "intro_second", IntroScreen.PageFiveSprite,
        IntroScreen.PageSixSprite, IntroScreen.PageTwelveSprite, "intro_hint", "intro_marker",
        "intro_spin", "intro_cycle", "intro_part", "intro_gauge",
        "intro_high", "intro_choice", "intro_cover", "intro_reveal",
        "viewer_stage", "viewer_platform", "viewer_banner", "viewer_wait",
        "scan_frame", "1", "2", "3", "4", "5", CodeScanPanel.ScanAreaSprite, "scan_guide",
    };
    static readonly Color[] UIColours = {
        new Color(0.3f, 0.3f, 0.6f), new Color(0.3f, 0.6f, 0.6f), new Color(0.9f, 0.6f, 0.2f), new Color(0.2f, 0.7f, 0.9f),
        new Color(0.2f, 0.9f, 0.7f), new Color(0.9f, 0.3f, 0.6f), new Color(0.6f, 0.9f, 0.3f), new Color(0.7f, 0.4f, 0.9f),
        new Color(0.9f, 0.8f, 0.3f), new Color(0.3f, 0.9f, 0.9f), new Color(0.8f, 0.8f, 0.8f), new Color(1f, 0.2f, 0.2f),
        new Color(0.2f, 0.4f, 1f), new Color(0.5f, 0.9f, 0.5f), new Color(0.9f, 0.5f, 0.9f), new Color(1f, 0.7f, 0f),
        new Color(1f, 1f, 0.4f), new Color(0.4f, 0.8f, 0.4f), new Color(0.2f, 0.2f, 0.2f), new Color(1f, 0.5f, 0.5f),
        new Color(0.35f, 0.25f, 0.45f), new Color(0.55f, 0.45f, 0.3f), new Color(0.9f, 0.9f, 0.1f), new Color(0.6f, 0.6f, 0.9f),
        new Color(0.7f, 0.7f, 0.9f), new Color(0.1f, 0.3f, 0.1f), new Color(0.1f, 0.4f, 0.1f), new Color(0.1f, 0.5f, 0.1f),
        new Color(0.1f, 0.6f, 0.1f), new Color(0.1f, 0.7f, 0.1f), ScanAreaColor, new Color(0.5f, 0.7f, 0.5f),
    };
    static PageBuilder parts;
    static Shader planeShader;
    static Shader fadeShader;

    // The viewer removes the objects of its tag, which the stored settings must know.
    public static void AddSettings(ContentBuilder content)
    {
        string[] tags = content.Settings.tags ?? new string[0];
        string[] more = new string[tags.Length + 1];
        tags.CopyTo(more, 0);
        more[tags.Length] = GameNames.ViewerTag;
        content.Settings.tags = more;
        content.Settings.layers[ScannerLayer - 8] = "Scanner";
        content.Settings.layers[CreatureLayer - 8] = "Creature";
    }

    public static void AddObjects(ContentBuilder content)
    {
        IntroPictures.Build(content);
        ScreenContent.AddUISprites(UICells, UIColours);
        parts = new PageBuilder(ScreenContent.UIAtlas, 3, false);
        planeShader = content.Shader("Shaders/ScanPlane.shader");
        fadeShader = content.Shader("Shaders/CreatureFade.shader");
        AddScannerResources(content);
        CreatureModels.Build(content, content.Shader("Shaders/CreatureVoxels.shader"), CreatureLayer, ModelSize);
        content.Prefab(SceneScript.ScreenPrefabPrefix + FirstPlayScene.PagePath, IntroPage());
        content.Prefab(SceneScript.ScreenPrefabPrefix + ViewerScene.PagePath, ViewerPage(content));
    }

    static GameObject Darkening(GameObject parent, string name, string sprite, float x, float y, float w, float h)
    {
        GameObject go = parts.Sprite(parent, name, sprite, x, y, w, h, 2);
        UIColorTween tween = go.AddComponent<UIColorTween>();
        tween.durationSeconds = 0.5f;
        tween.startValue = Color.white;
        tween.endValue = Color.black;
        tween.enabled = false;
        return go;
    }

    // The words of each page of the introduction, by the page the screen has reached.
    public static readonly string[] IntroTexts = {
        "Welcome! Creatures hide in codes all around you.",
        "Hold your phone over a code to scan it.",
        "A creature jumps out of the code!",
        "Creatures come in three kinds: red, green and yellow.",
        "The colour of its frame tells a creature's kind.",
        "In battle, tap the markers before time runs out.",
        "Each hit takes away some of the enemy's strength.",
        "Tap the markers as they come up.",
        "Keep going: the enemy's bar gets shorter.",
        "Every hit also fills your members' gauges.",
        "A member with a full gauge is ready to fuse.",
        "Pick a fusion of two members from the list.",
        "Fused, they strike with a special attack!",
    };
    public const string IntroTextName = "PageText";
    public static readonly Vector3 IntroTextPlace = new Vector3(0f, -60f, 0f);
    public const int IntroTextWidth = 560;

    static GameObject IntroPage()
    {
        GameObject page = parts.Page(FirstPlayScene.PageName);
        IntroScreen screen = page.AddComponent<IntroScreen>();
        screen.deviceSprite = parts.Sprite(page, "Device", "intro_device", 0f, 410f, 240f, 60f, 2);
        GameObject mainHolder = parts.Child(page, "MainHolder");
        screen.mainPicture = Darkening(mainHolder, "Main", "intro_main", 0f, 170f, 480f, 360f);
        screen.firstHint = parts.Sprite(page, "FirstHint", "intro_hint", 0f, -150f, 360f, 40f, 3);
        screen.markerA = parts.Sprite(page, "MarkerA", "intro_marker", -150f, 200f, 68f, 68f, 4);
        screen.markerB = parts.Sprite(page, "MarkerB", "intro_marker", 150f, 200f, 68f, 68f, 4);
        GameObject spinHolder = parts.Child(page, "SpinHolder");
        screen.spinPicture = parts.Sprite(spinHolder, "Spin", "intro_spin", 0f, 110f, 144f, 144f, 4);
        UIRotationTween spin = screen.spinPicture.AddComponent<UIRotationTween>();
        spin.durationSeconds = 0.5f;
        spin.endValue = new Vector3(0f, 0f, 180f);
        GameObject cycle = parts.Child(page, "Cycle");
        for (int i = 0; i < 3; ++i)
            screen.cycleItems.Add(parts.Sprite(cycle, "Cycle" + i, IntroPictures.CycleSprite + i, -160f + 160f * i, -180f, 120f, 80f, 4));
        // Under the main picture's holder: it goes with the picture on page 5.
        screen.pageFourObject = parts.Sprite(mainHolder, "PageFour", "intro_part", 0f, -170f, 400f, 60f, 4);
        screen.pageNineObject = parts.Sprite(page, "PageNine", IntroPictures.PageNineSprite, 0f, -310f, 300f, 30f, 5);
        screen.choiceGroup = parts.Child(page, "Choices");
        for (int i = 0; i < 3; ++i)
            parts.Sprite(screen.choiceGroup, "Choice" + i, IntroPictures.ChoiceSprite + i, -180f + 180f * i, -170f, 140f, 100f, 4);
        screen.chosenChild = screen.choiceGroup.transform.Find("Choice1").gameObject;
        screen.revealCover = parts.Sprite(page, "RevealCover", "intro_cover", 0f, 170f, 480f, 360f, 5);
        screen.revealObject = parts.Sprite(page, "Reveal", "intro_reveal", 0f, 320f, 200f, 60f, 5);
        GameObject secondHolder = parts.Child(page, "SecondHolder");
        screen.secondPicture = Darkening(secondHolder, "Second", "intro_second", 0f, 170f, 480f, 360f);
        screen.secondHint = parts.Sprite(secondHolder, "SecondHint", "intro_hint", 0f, -150f, 360f, 40f, 3);
        for (int i = 0; i < 4; ++i)
        {
            screen.highlightsA.Add(parts.Sprite(page, "HighA" + i, "intro_high", -225f + 150f * i, 380f, 100f, 30f, 4));
            screen.highlightsB.Add(parts.Sprite(page, "HighB" + i, "intro_marker", -225f + 150f * i, -170f, 40f, 40f, 4));
        }
        screen.gauge = parts.Sprite(page, "Gauge", "intro_gauge", 0f, -260f, 300f, 30f, 4);
        // Above the bottom right corner, where the debug build's jump button stands.
        screen.nextButton = parts.Entry(page, "Next", 220f, -345f, 140f, 70f);
        parts.Caption(screen.nextButton, "Next");
        // The page's words, two lines at most, under its picture.
        GameObject text = parts.Label(page, IntroTextName, IntroTextPlace.x, IntroTextPlace.y);
        UILabelWidget label = text.GetComponent<UILabelWidget>();
        label.wrapWidth = IntroTextWidth;
        label.lineLimit = 2;
        IntroPageText words = text.AddComponent<IntroPageText>();
        words.screen = screen;
        words.label = label;
        words.texts = IntroTexts;
        return page;
    }

    static GameObject ViewerPage(ContentBuilder content)
    {
        GameObject page = parts.Page(ViewerScene.PageName);
        CreatureViewerScreen screen = page.AddComponent<CreatureViewerScreen>();

        GameObject intro = ScannerRig();
        content.Prefab(IntroPrefab, intro);
        screen.introPrefab = intro;
        screen.fadeShader = fadeShader;

        GameObject stage = parts.Child(null, "Stage");
        // Behind the creature's picture, which gets a panel of its own: the backdrop and the
        // platform in a panel farther away.
        GameObject backdrop = parts.Child(stage, CreatureViewerScreen.TintChildName);
        backdrop.transform.localPosition = new Vector3(0f, 0f, 1f);
        backdrop.AddComponent<UIWidgetPanel>();
        parts.Sprite(backdrop, "Face", "viewer_stage", 0f, 0f, 640f, 700f, 2);
        GameObject platform = parts.Child(stage, CreatureViewerScreen.PlatformName);
        platform.transform.localPosition = new Vector3(0f, 0f, 1f);
        platform.AddComponent<UIWidgetPanel>();
        parts.Sprite(platform, "Face", "viewer_platform", 0f, -300f, 500f, 80f, 3);
        // The model's camera: the UI camera's view of the creature layer, drawn after it.
        Camera modelCamera = parts.Child(stage, "ModelCamera").AddComponent<Camera>();
        modelCamera.orthographic = true;
        modelCamera.orthographicSize = 1f;
        modelCamera.nearClipPlane = -10f;
        modelCamera.farClipPlane = 10f;
        modelCamera.cullingMask = 1 << CreatureLayer;
        modelCamera.clearFlags = CameraClearFlags.Depth;
        modelCamera.depth = 1f;
        // An event camera too: its ray reaches the model's tap box on the creature layer.
        modelCamera.gameObject.AddComponent<UICamera>();
        content.Prefab(StagePrefab, stage);
        screen.stagePrefab = stage;

        GameObject effect = parts.Child(null, "Effect");
        ParticleSystem particles = effect.AddComponent<ParticleSystem>();
        particles.enableEmission = true;
        content.Prefab(EffectPrefab, effect);
        screen.effectPrefab = effect;

        screen.sourceBanner = parts.Sprite(page, "SourceBanner", ScanPictures.BannerSprite, 0f, 430f, ScanPictures.BannerWidth, ScanPictures.BannerHeight, 4);
        GameFont.Caption(screen.sourceBanner, BannerText, 5).color = new Color(0.25f, 0.15f, 0.05f, 1f);
        screen.sourceBanner.SetActive(false);
        GameObject picker = parts.Child(page, CreatureViewerScreen.PickerName);
        picker.transform.localPosition = new Vector3(-200f, 380f, 0f);
        picker.AddComponent<UIDropDownList>().atlas = parts.atlas;
        screen.animationPicker = picker;
        screen.zoomSlider = ZoomBar(page);
        screen.waitIndicator = parts.Sprite(parts.Child(page, "WaitHolder"), "Wait", ScanPictures.WaitSprite, 0f, 0f, 120f, 120f, 5);
        GameObject holder = parts.Child(page, "ConfirmHolder");
        holder.AddComponent<UIScreenAnchor>();
        screen.confirmButton = parts.Entry(holder, "ViewerConfirm", 0f, -40f, 1f, 1f);
        screen.confirmButton.SetActive(false);
        screen.backEntry = parts.BackEntry(page, -220f, -420f, 140f, 70f);
        screen.sourcePanel = ScanPanel(page);
        return page;
    }

    // The zoom bar: the kit's slider measures its value from the fill's left end, so the fill
    // starts at the bar's left end and grows to the right over a dark track of the bar's length;
    // a tap anywhere from the track's left end (value 0) to its right end (1) reaches the value.
    public const float ZoomBarWidth = 400f, ZoomBarY = -360f;

    static GameObject ZoomBar(GameObject page)
    {
        GameObject slider = parts.Child(page, CreatureViewerScreen.SliderName);
        slider.transform.localPosition = new Vector3(0f, ZoomBarY, 0f);
        slider.AddComponent<BoxCollider>().size = new Vector3(ZoomBarWidth, 40f, 1f);
        CellPictures.SliceIfStretched(parts.Sprite(slider, "Track", GaugePictures.BarFrameSprite, 0f, 0f, ZoomBarWidth + 12f, 32f, 3)
            .GetComponent<UISpriteWidget>());
        GameObject fill = parts.Sprite(slider, "Fill", "intro_gauge", 0f, 0f, ZoomBarWidth, 20f, 4);
        // The pivot's setter keeps the drawn place: the left end is placed after it.
        fill.GetComponent<UISpriteWidget>().pivot = UIWidget.PivotPoint.Left;
        fill.transform.localPosition = new Vector3(-ZoomBarWidth * 0.5f, 0f, 0f);
        slider.AddComponent<UISliderControl>().fillTarget = fill.transform;
        return slider;
    }

    // The banner over the scan page, and the line that tells how to scan at a desk (the desktop
    // shell makes a right click a two-finger tap under the pointer).
    public const string BannerText = "Code scan";
    public const string DeskHint = "At a desk: right-click 4 spots in a row, spaced as above";
    // The scan panel's parts: the viewfinder round the stage, the step's number at its top right,
    // the guide (the taps in a row and the desk's line) and, once a code is read, the result
    // between the banner and the viewfinder, clear of the revealed creature. After an unknown
    // code the scanner shows the guide again beside the retry: the retry stands between the
    // desk's line and the grid (the middle 360 units at the screen's 320 dpi), clear of both.
    public static readonly Vector3 StepPlace = new Vector3(250f, 340f, 0f);
    public const float GuideY = 340f, HintY = 290f, ResultY = 380f, RetryY = 230f;
    public const string RetryText = "Scan again";
    const float RetryCaptionShift = 12f;

    static CodeScanPanel ScanPanel(GameObject page)
    {
        GameObject root = parts.Child(page, CodeScanner.PanelName);
        CodeScanPanel panel = root.AddComponent<CodeScanPanel>();
        panel.frameObject = parts.Sprite(root, "Frame", ScanPictures.FrameSprite, 0f, 0f, 630f, 690f, 3);
        CellPictures.SliceIfStretched(panel.frameObject.GetComponent<UISpriteWidget>());
        panel.numberObject = parts.Sprite(root, "Number", "1", StepPlace.x, StepPlace.y, 3 * ScanPictures.DigitWidth, 3 * ScanPictures.DigitHeight, 4);
        panel.guideObject = parts.Child(root, "Guide");
        parts.Sprite(panel.guideObject, "Taps", ScanPictures.GuideSprite, -40f, GuideY, 2 * ScanPictures.GuideWidth, 2 * ScanPictures.GuideHeight, 4);
        UILabelWidget hint = parts.Label(panel.guideObject, "DeskHint", 0f, HintY, GameFont.Small).GetComponent<UILabelWidget>();
        hint.text = DeskHint;
        GameFont.OneLine(hint, 600);
        panel.scanArea = parts.Sprite(root, "ScanArea", CodeScanPanel.ScanAreaSprite, 0f, 0f, 1f, 1f, 2);
        CellPictures.SliceIfStretched(panel.scanArea.GetComponent<UISpriteWidget>());
        UIAlphaTween fade = panel.scanArea.AddComponent<UIAlphaTween>();
        fade.durationSeconds = 1f;
        fade.enabled = false;
        panel.resultLabelObject = parts.Label(root, "Result", 0f, ResultY);
        panel.retryObject = parts.Sprite(root, "Retry", ScanPictures.RetrySprite, 0f, RetryY, 2 * ScanPictures.RetryWidth, 2 * ScanPictures.RetryHeight, 4);
        // The caption right of the plate's turning arrow, a gap between them.
        Transform caption = GameFont.Caption(panel.retryObject, RetryText, 5).transform;
        caption.localPosition = new Vector3(RetryCaptionShift / (2f * ScanPictures.RetryWidth), caption.localPosition.y, caption.localPosition.z);
        foreach (GameObject go in new[] { panel.numberObject, panel.guideObject, panel.scanArea, panel.resultLabelObject, panel.retryObject })
            go.SetActive(false);
        return panel;
    }

    static GameObject Layered(GameObject parent, string name, int layer)
    {
        GameObject go = parts.Child(parent, name);
        go.layer = layer;
        return go;
    }

    static GameObject Plane(GameObject parent, string name, bool standing, Color color, Texture texture)
    {
        GameObject go = Layered(parent, name, ScannerLayer);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        GeneratedPlane plane = go.AddComponent<GeneratedPlane>();
        plane.shader = planeShader;
        plane.standing = standing;
        plane.color = color;
        plane.texture = texture;
        return go;
    }

    // Opaque with a see-through border of one pixel in ten: markers of neighbouring cells stay
    // apart.
    static Texture2D MarkerTexture()
    {
        var texture = new Texture2D(10, 10);
        texture.name = "marker";
        texture.filterMode = FilterMode.Point;
        var pixels = new Color[100];
        for (int i = 0; i < pixels.Length; ++i)
        {
            int x = i % 10, y = i / 10;
            pixels[i] = x == 0 || y == 0 || x == 9 || y == 9 ? Color.clear : Color.white;
        }
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    static Texture2D CoverTexture(string name)
    {
        var texture = new Texture2D(16, 16);
        texture.name = name;
        var pixels = new Color[256];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = CoverColors[((i % 16) / 4 + (i / 64)) % 2];
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    // The plane and marker prefabs the scanner clones, and its cover textures (the scene's and
    // the simulated device's).
    static void AddScannerResources(ContentBuilder content)
    {
        content.Prefab(CodeScanner.PlanePrefab, Plane(null, "Plane", false, Color.white, null));
        Texture2D ring = MarkerTexture();
        content.Resource(MarkerTexturePath, ring);
        content.Prefab(CodeScanner.MarkerPrefab, Plane(null, "Marker", true, MarkerColor, ring));
        foreach (string name in new[] { CoverTextureName, CodeScanner.DebugCoverName })
            content.Resource(CodeScanner.CoverPrefix + name, CoverTexture(name));
    }

    // The scanner with the objects it finds by name: its camera (10 units a pixel once the
    // scanner scales it by the layout, drawn after the UI's), the background and grid planes and
    // the markers' parent. Tagged, so the viewer removes it with the planes.
    static GameObject ScannerRig()
    {
        GameObject rig = Layered(null, "ScanIntro", ScannerLayer);
        rig.tag = GameNames.ViewerTag;
        GameObject cameraObject = Layered(rig, CodeScanner.CameraName, ScannerLayer);
        cameraObject.transform.localPosition = new Vector3(0f, 0f, -1000f);
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 4000f;
        camera.nearClipPlane = 1f;
        camera.farClipPlane = 2000f;
        camera.cullingMask = 1 << ScannerLayer;
        camera.clearFlags = CameraClearFlags.Depth;
        camera.depth = 2f;
        Plane(rig, CodeScanner.BackgroundName, false, Color.white, null);
        Plane(rig, CodeScanner.GridName, false, Color.white, null);
        Layered(rig, CodeScanner.MarkerParentName, ScannerLayer);
        CodeScanner scanner = rig.AddComponent<CodeScanner>();
        scanner.coverTextureName = CoverTextureName;
        return rig;
    }
}
