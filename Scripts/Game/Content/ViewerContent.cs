using KestoEngine;

// The first-play introduction's page and the creature viewer's page with their prefabs (the
// stage, the particle effect, the intro object) and the scan panel; the viewer's tag; their
// sprites in the UI atlas.
//
// One unit is one pixel from the screen's centre, y up; page parts at depth 2 to 5 in the root
// panel, each page's "Background" in a panel of its own at z 2, as the other pages.
public static class ViewerContent
{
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
        new Color(0.1f, 0.6f, 0.1f), new Color(0.1f, 0.7f, 0.1f), new Color(0.9f, 0.9f, 0.9f), new Color(0.5f, 0.7f, 0.5f),
    };
    static UISpriteAtlas atlas;

    // The viewer removes the objects of its tag, which the stored settings must know.
    public static void AddSettings(ContentBuilder content)
    {
        string[] tags = content.Settings.tags ?? new string[0];
        string[] more = new string[tags.Length + 1];
        tags.CopyTo(more, 0);
        more[tags.Length] = GameNames.ViewerTag;
        content.Settings.tags = more;
    }

    public static void AddObjects(ContentBuilder content)
    {
        ScreenContent.AddUISprites(UICells, UIColours);
        atlas = ScreenContent.UIAtlas;
        content.Prefab(SceneScript.ScreenPrefabPrefix + FirstPlayScene.PagePath, IntroPage());
        content.Prefab(SceneScript.ScreenPrefabPrefix + ViewerScene.PagePath, ViewerPage(content));
    }

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        if (parent != null)
        {
            go.transform.parent = parent.transform;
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
        Sprite(go, "Face", "btn", 0f, 0f, w, h, 3);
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

    static GameObject Darkening(GameObject parent, string name, string sprite, float x, float y, float w, float h)
    {
        GameObject go = Sprite(parent, name, sprite, x, y, w, h, 2);
        UIColorTween tween = go.AddComponent<UIColorTween>();
        tween.durationSeconds = 0.5f;
        tween.startValue = Color.white;
        tween.endValue = Color.black;
        tween.enabled = false;
        return go;
    }

    static GameObject IntroPage()
    {
        GameObject page = Page(FirstPlayScene.PageName);
        IntroScreen screen = page.AddComponent<IntroScreen>();
        screen.deviceSprite = Sprite(page, "Device", "intro_device", 0f, 400f, 240f, 60f, 2);
        screen.mainPicture = Darkening(Child(page, "MainHolder"), "Main", "intro_main", 0f, 120f, 480f, 360f);
        screen.firstHint = Sprite(page, "FirstHint", "intro_hint", 0f, -120f, 360f, 40f, 3);
        screen.markerA = Sprite(page, "MarkerA", "intro_marker", -150f, 200f, 50f, 50f, 4);
        screen.markerB = Sprite(page, "MarkerB", "intro_marker", 150f, 200f, 50f, 50f, 4);
        GameObject spinHolder = Child(page, "SpinHolder");
        screen.spinPicture = Sprite(spinHolder, "Spin", "intro_spin", 0f, 60f, 140f, 140f, 4);
        UIRotationTween spin = screen.spinPicture.AddComponent<UIRotationTween>();
        spin.durationSeconds = 0.5f;
        spin.endValue = new Vector3(0f, 0f, 180f);
        GameObject cycle = Child(page, "Cycle");
        for (int i = 0; i < 3; ++i)
            screen.cycleItems.Add(Sprite(cycle, "Cycle" + i, "intro_cycle", -160f + 160f * i, -200f, 120f, 80f, 4));
        screen.pageFourObject = Sprite(page, "PageFour", "intro_part", 0f, -200f, 400f, 60f, 4);
        screen.pageNineObject = Sprite(page, "PageNine", "intro_part", 0f, -320f, 400f, 40f, 4);
        screen.choiceGroup = Child(page, "Choices");
        for (int i = 0; i < 3; ++i)
            Sprite(screen.choiceGroup, "Choice" + i, "intro_choice", -180f + 180f * i, -140f, 140f, 100f, 4);
        screen.chosenChild = screen.choiceGroup.transform.Find("Choice1").gameObject;
        screen.revealCover = Sprite(page, "RevealCover", "intro_cover", 0f, 120f, 480f, 360f, 5);
        screen.revealObject = Sprite(page, "Reveal", "intro_reveal", 0f, 300f, 200f, 60f, 5);
        GameObject secondHolder = Child(page, "SecondHolder");
        screen.secondPicture = Darkening(secondHolder, "Second", "intro_second", 0f, 120f, 480f, 360f);
        screen.secondHint = Sprite(secondHolder, "SecondHint", "intro_hint", 0f, -100f, 360f, 40f, 3);
        for (int i = 0; i < 4; ++i)
        {
            screen.highlightsA.Add(Sprite(page, "HighA" + i, "intro_high", -225f + 150f * i, 330f, 100f, 30f, 4));
            screen.highlightsB.Add(Sprite(page, "HighB" + i, "intro_marker", -225f + 150f * i, -60f, 30f, 30f, 4));
        }
        screen.gauge = Sprite(page, "Gauge", "intro_gauge", 0f, -260f, 300f, 30f, 4);
        screen.nextButton = Entry(page, "Next", 220f, -420f, 140f, 70f);
        return page;
    }

    static GameObject ViewerPage(ContentBuilder content)
    {
        GameObject page = Page(ViewerScene.PageName);
        CreatureViewerScreen screen = page.AddComponent<CreatureViewerScreen>();

        GameObject intro = Sprite(null, "ScanIntro", "viewer_banner", 0f, 380f, 300f, 40f, 4);
        content.Prefab(IntroPrefab, intro);
        screen.introPrefab = intro;

        GameObject stage = Child(null, "Stage");
        // Behind the creature's picture, which gets a panel of its own: the backdrop and the
        // platform in a panel farther away.
        GameObject backdrop = Child(stage, CreatureViewerScreen.TintChildName);
        backdrop.transform.localPosition = new Vector3(0f, 0f, 1f);
        backdrop.AddComponent<UIWidgetPanel>();
        Sprite(backdrop, "Face", "viewer_stage", 0f, 0f, 640f, 700f, 2);
        GameObject platform = Child(stage, CreatureViewerScreen.PlatformName);
        platform.transform.localPosition = new Vector3(0f, 0f, 1f);
        platform.AddComponent<UIWidgetPanel>();
        Sprite(platform, "Face", "viewer_platform", 0f, -300f, 500f, 80f, 3);
        content.Prefab(StagePrefab, stage);
        screen.stagePrefab = stage;

        GameObject effect = Child(null, "Effect");
        ParticleSystem particles = effect.AddComponent<ParticleSystem>();
        particles.enableEmission = true;
        content.Prefab(EffectPrefab, effect);
        screen.effectPrefab = effect;

        screen.sourceBanner = Sprite(page, "SourceBanner", "viewer_banner", 0f, 430f, 400f, 50f, 4);
        screen.sourceBanner.SetActive(false);
        GameObject picker = Child(page, CreatureViewerScreen.PickerName);
        picker.transform.localPosition = new Vector3(-200f, 380f, 0f);
        picker.AddComponent<UIDropDownList>().atlas = atlas;
        screen.animationPicker = picker;
        GameObject slider = Child(page, CreatureViewerScreen.SliderName);
        slider.transform.localPosition = new Vector3(0f, -360f, 0f);
        slider.AddComponent<BoxCollider>().size = new Vector3(400f, 40f, 1f);
        UISliderControl control = slider.AddComponent<UISliderControl>();
        control.fillTarget = Sprite(slider, "Fill", "intro_gauge", 0f, 0f, 400f, 20f, 4).transform;
        screen.zoomSlider = slider;
        screen.waitIndicator = Sprite(Child(page, "WaitHolder"), "Wait", "viewer_wait", 0f, 0f, 120f, 120f, 5);
        GameObject holder = Child(page, "ConfirmHolder");
        holder.AddComponent<UIScreenAnchor>();
        screen.confirmButton = Entry(holder, "ViewerConfirm", 0f, -40f, 1f, 1f);
        screen.confirmButton.SetActive(false);
        screen.backEntry = Entry(page, RoadNames.BackEntry, -220f, -420f, 140f, 70f);
        screen.sourcePanel = ScanPanel(page);
        return page;
    }

    // The scan panel: frame, number, guide, scan area with its fade, the result and the retry.
    static CodeScanPanel ScanPanel(GameObject page)
    {
        GameObject root = Child(page, CodeScanner.PanelName);
        CodeScanPanel panel = root.AddComponent<CodeScanPanel>();
        panel.frameObject = Sprite(root, "Frame", "scan_frame", 280f, 440f, 20f, 20f, 2);
        panel.numberObject = Sprite(root, "Number", "1", 250f, 380f, 40f, 40f, 4);
        panel.guideObject = Sprite(root, "Guide", "scan_guide", 0f, 330f, 300f, 30f, 4);
        panel.scanArea = Sprite(root, "ScanArea", CodeScanPanel.ScanAreaSprite, 0f, 0f, 1f, 1f, 2);
        UIAlphaTween fade = panel.scanArea.AddComponent<UIAlphaTween>();
        fade.durationSeconds = 1f;
        fade.enabled = false;
        panel.resultLabelObject = Child(root, "Result");
        panel.resultLabelObject.AddComponent<UILabelWidget>().depth = 5;
        panel.retryObject = Sprite(root, "Retry", "scan_guide", 0f, 280f, 200f, 30f, 4);
        foreach (GameObject go in new[] { panel.numberObject, panel.guideObject, panel.scanArea, panel.resultLabelObject, panel.retryObject })
            go.SetActive(false);
        return panel;
    }
}
