using System.Collections;
using System.Globalization;
using KestoEngine;

// The showcase scenario: the static page's showcase of the small scene behaviours, the scene
// button to home and the level button to the level "Showcase".
public class AutoplayShowcase : MonoBehaviour
{
    public const string PageShot = "showcase.png";
    public const string LateShot = "showcase-late.png";
    public const string LevelShot = "showcase-level.png";
    // The level's bundle holds this object; its loader instantiates a clone.
    const string BundledClone = "ShowcaseBundled(Clone)";

    Autoplay driver;
    public bool failed;

    static string F1(float value)
    {
        return value.ToString("0.0", CultureInfo.InvariantCulture);
    }

    GameObject Part(string path)
    {
        Transform t = GameObject.Find(GameNames.ShowcasePage).transform.Find(GameNames.ShowcaseRoot + "/" + path);
        return t != null ? t.gameObject : null;
    }

    IEnumerator Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            yield return null;
    }

    IEnumerator WaitUntil(string step, System.Func<bool> done)
    {
        float start = Time.time, realStart = Time.realtimeSinceStartup;
        while (!done())
        {
            if (Autoplay.PastLimit(start, realStart, Autoplay.StepLimit))
            {
                failed = true;
                driver.Fail(step, step);
                yield break;
            }
            yield return null;
        }
    }

    // The static page opened with the showcase message: the game's scripts show the showcase
    // with its quads.
    IEnumerator OpenPage()
    {
        GameObject.Find("StaticPageScene").AddComponent<AutoplayPageProbe>();
        GameObject.Find("HomeScene").AddComponent<AutoplayPageProbe>();
        SceneSwitcher.GetSceneSwitcher().SwitchScene("staticPage", "OpenShowcase", "");
        Transform showcase = GameObject.Find(GameNames.ShowcasePage).transform.Find(GameNames.ShowcaseRoot);
        yield return StartCoroutine(WaitUntil("showcase", () => showcase.gameObject.activeSelf));
        yield return StartCoroutine(Frames(2));
    }

    // A finger dragged over the drag spinner (by the test that runs this scenario): the spinner's
    // turn and the pan's, once the drag has turned it.
    public IEnumerator RunDrag(Autoplay autoplay)
    {
        driver = autoplay;
        yield return StartCoroutine(OpenPage());
        if (failed)
            yield break;
        Camera view = Part("ShowcaseCamera").GetComponent<Camera>();
        Vector3 point = view.WorldToScreenPoint(Part("DragSpinner").transform.position);
        Autoplay.LogPoint("DragSpinner", new Vector2(point.x, point.y));
        Transform spinner = Part("DragSpinner").transform;
        yield return StartCoroutine(WaitUntil("drag", () => spinner.localRotation != Quaternion.identity));
        if (failed)
            yield break;
        // The finger lifts; the pan settles toward where it was.
        yield return StartCoroutine(Frames(90));
        float yaw = spinner.localRotation.eulerAngles.y;
        Autoplay.Log("spin angle=" + F1(yaw > 180f ? yaw - 360f : yaw));
        Vector3 pan = Part("Pan").transform.localRotation.eulerAngles;
        Autoplay.Log("pan x=" + F1(pan.x > 180f ? pan.x - 360f : pan.x) + " y=" + F1(pan.y > 180f ? pan.y - 360f : pan.y));
        // A tap on the scene button (its click message) leads home.
        point = view.WorldToScreenPoint(Part("HomeButton").transform.position);
        Autoplay.LogPoint("HomeButton", new Vector2(point.x, point.y));
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        yield return StartCoroutine(WaitUntil("tap", () => switcher.currentScene == "home"));
        yield return StartCoroutine(Frames(2));
    }

    public IEnumerator Run(Autoplay autoplay)
    {
        driver = autoplay;
        yield return StartCoroutine(OpenPage());
        if (failed)
            yield break;
        Autoplay.Log("showcase second=" + Part("Panels/PanelSecond").activeSelf + " first=" + Part("Panels/PanelFirst").activeSelf);

        // The close panel's click, the first panel.
        GameObject closer = Part("ClosePanel");
        closer.SendMessage(closer.GetComponent<UIMessageOnEvent>().messageName);
        Part("Panels").SendMessage("ShowFirst");
        yield return null;
        Autoplay.Log("closed=" + (Part("ClosePanel") == null) + " first=" + Part("Panels/PanelFirst").activeSelf);

        // The opening fade from white ends before the pictures.
        ScreenFader fader = (ScreenFader)Object.FindObjectOfType(typeof(ScreenFader));
        yield return StartCoroutine(WaitUntil("fade", () => fader == null || !fader.IsFading));
        if (failed)
            yield break;

        // A choice of the drop-down colours the swatch.
        Part("Swatch").GetComponent<UIDropDownList>().selection = "Magenta";
        Color swatch = Part("Swatch").GetComponent<UIWidget>().color;
        Autoplay.Log("swatch " + F1(swatch.r) + "," + F1(swatch.g) + "," + F1(swatch.b));

        // A chat line with colour tags submitted; the adjusters on the 640 x 960 layout.
        GameObject entry = Part("Chat/Entry");
        ChatInputBox chat = entry.GetComponent<ChatInputBox>();
        chat.input.text = "[FF0000]hello[-] there";
        entry.SendMessage(UIEventNames.Submit, chat.input.text);
        Autoplay.Log("chat lines=" + chat.textList.entries.Count + " last=" + chat.textList.entries[chat.textList.entries.Count - 1].text
            + " cleared=" + (chat.input.text == "") + " focused=" + chat.input.focused);
        Autoplay.Log("fit left=" + F1(Part("Fits/ShiftLeft").GetComponent<ScreenFitShiftLeft>().offset)
            + " right=" + F1(Part("Fits/ShiftRight").GetComponent<ScreenFitShiftRight>().offset)
            + " height=" + F1(Part("Fits/HeightScale").GetComponent<ScreenFitHeightScale>().factor)
            + " full=" + Part("Fits/FullLayout").transform.localScale.x + "x" + Part("Fits/FullLayout").transform.localScale.y
            + " width=" + Part("Fits/FullWidth").transform.localScale.x);

        // The followers' parent moved and a window slid: one frame later they trail and tilt.
        Part("FollowParent").transform.localPosition = new Vector3(0f, 150f, 0f);
        Part("Window").transform.localPosition = new Vector3(190f, 100f, 0f);
        yield return null;
        Application.CaptureScreenshot(PageShot);
        ScrollingBackdrop backdrop = Part("Backdrop").GetComponent<ScrollingBackdrop>();
        float backdropAtShot = backdrop.tileA.transform.localPosition.x;
        int shotFrame = Time.frameCount;
        float yaw = Part("Window").transform.localRotation.eulerAngles.y;
        Autoplay.Log("followers late=" + F1(Part("FollowParent/Follower").transform.position.x)
            + " real=" + F1(Part("FollowParent/RealTimeFollower").transform.position.x)
            + " tilt=" + F1(Part("Window/Pane").GetComponent<WindowTiltByMotion>().angle)
            + " yaw=" + F1(yaw > 180f ? yaw - 360f : yaw));

        // A destroy 2 s later.
        float start = Time.realtimeSinceStartup;
        GameObject later = Part("DestroyLater");
        UpdateManager.DestroyLater(later, 2f);
        yield return StartCoroutine(WaitUntil("destroy later", () => later == null));
        if (failed)
            yield break;
        Autoplay.Log("destroyed after " + F1(Time.realtimeSinceStartup - start) + " s");
        // 3 s (90 frames) after the first picture: the backdrop 90 units on, the window straight.
        while (Time.frameCount < shotFrame + 90)
            yield return null;
        Application.CaptureScreenshot(LateShot);
        Autoplay.Log("late backdrop moved=" + F1(backdropAtShot - backdrop.tileA.transform.localPosition.x)
            + " tilt=" + F1(Part("Window/Pane").GetComponent<WindowTiltByMotion>().angle));
        yield return null;

        // The scene button to home.
        Part("HomeButton").SendMessage("OnClicked");
        yield return StartCoroutine(Frames(2));

        // The cache opens on a thread of its own, and a download begun before it is ready is not
        // cached: the level's two downloads start once it is.
        yield return StartCoroutine(WaitUntil("cache ready", () => Caching.ready));
        if (failed)
            yield break;
        // The level button to the showcase level; the driver stays.
        DontDestroyOnLoad(gameObject);
        Part("LevelButton").SendMessage(UIEventNames.Click);
        yield return StartCoroutine(WaitUntil("level " + GameNames.ShowcaseLevel, () => GameObject.Find("ShowcaseLevel") != null));
        if (failed)
            yield break;
        yield return StartCoroutine(Frames(2));
        BundleLoader loader = GameObject.Find("ShowcaseLevel/BundleLoader").GetComponent<BundleLoader>();
        Autoplay.Log("level " + GameNames.ShowcaseLevel + " bundle state=" + loader.state);
        // The bundle's object, when the data has an address for it.
        if (!string.IsNullOrEmpty(loader.bundleUrl))
        {
            GameObject bundled = null;
            yield return StartCoroutine(WaitUntil("bundle", () => (bundled = GameObject.Find(BundledClone)) != null));
            if (failed)
                yield break;
            // The cache entry is written when its download ends, which may come after the object:
            // the sound manager asks for the same address, and either download may store it.
            yield return StartCoroutine(WaitUntil("bundle cached", () => Caching.IsVersionCached(loader.bundleUrl, 1)));
            if (failed)
                yield break;
            Autoplay.Log("bundle object " + bundled.name + " children=" + bundled.transform.childCount
                + " cached=" + Caching.IsVersionCached(loader.bundleUrl, 1));
        }
        // The downloaded picture, when the data has an address for it.
        TextureDownloader picture = GameObject.Find("ShowcaseLevel/LevelPanel/TextureDownloader").GetComponent<TextureDownloader>();
        if (!string.IsNullOrEmpty(picture.url))
        {
            yield return StartCoroutine(WaitUntil("texture", () => picture.texture != null));
            if (failed)
                yield break;
            yield return StartCoroutine(Frames(2));
            Vector3 scale = picture.transform.localScale;
            Autoplay.Log("texture " + picture.texture.width + "x" + picture.texture.height + " scale=" + F1(scale.x) + "," + F1(scale.y)
                + " shader=" + picture.material.shader.name);
            Application.CaptureScreenshot(LevelShot);
            yield return StartCoroutine(Frames(2));
        }
        else
        {
            Autoplay.Log("texture none");
        }
        // The creature's idle and two breaks, made by the level: the breaks alternate from the second.
        GameObject creature = GameObject.Find("ShowcaseLevel").transform.Find("Creature").gameObject;
        Animation animation = creature.GetComponent<Animation>();
        IdleBreakAnimator idle = creature.GetComponent<IdleBreakAnimator>();
        var breaks = new System.Text.StringBuilder();
        float due = -1f;
        int seen = 0;
        for (int frame = 0; frame < 900 && seen < 3; ++frame)
        {
            if (idle.nextBreakTime != due)
            {
                due = idle.nextBreakTime;
                ++seen;
                breaks.Append(breaks.Length > 0 ? " " : "").Append(idle.breakClips[idle.lastBreakIndex].name);
            }
            yield return null;
        }
        Autoplay.Log("idle " + (animation.IsPlaying(IdleBreakAnimator.IdleName) ? "playing" : "stopped") + " breaks " + breaks);
        QualitySettings.SetQualityLevel(2);
        yield return StartCoroutine(Frames(2));
        Autoplay.Log("lod=" + Shader.globalMaximumLOD);
    }
}
