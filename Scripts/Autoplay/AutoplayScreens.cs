using System.Collections;
using KestoEngine;

// The driver's screen part: `frame` closes and opens the overlay over the frame, capturing both;
// `dial` logs the home page's dial zones as touch points and then every cursor move.
public class AutoplayScreens : MonoBehaviour
{
    public const string ClosedShot = "closed.png";
    public const string FrameShot = "frame.png";
    public const int DialMoves = 3;
    public const float DialLimit = 20f;

    public IEnumerator Run(string scenario)
    {
        if (scenario == "frame")
            yield return StartCoroutine(Frame());
        else
            yield return StartCoroutine(Dial());
    }

    static IEnumerator WaitSeconds(float seconds)
    {
        float end = Time.time + seconds;
        while (Time.time < end - 0.001f)
            yield return null;
    }

    IEnumerator Frame()
    {
        ScreenFader fader = (ScreenFader)Object.FindObjectOfType(typeof(ScreenFader));
        while (fader != null && fader.IsFading)
            yield return null;
        // The logo shows no frame: shown here as a page's handler shows it.
        ((SceneScript)Object.FindObjectOfType(typeof(HomeScene))).SetFrameVisible(true);
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        ShowCreature(helper);
        helper.SendCloseMessage();
        Autoplay.Log("frame close");
        yield return StartCoroutine(WaitSeconds(0.5f));
        Application.CaptureScreenshot(ClosedShot);
        yield return null;
        helper.SendOpenMessage();
        Autoplay.Log("frame open");
        yield return StartCoroutine(WaitSeconds(0.6f));
        Application.CaptureScreenshot(FrameShot);
        yield return null;
        Autoplay.Log("frame captured");
    }

    public const string ShownCreature = "mk0001";
    public static readonly Vector3 PicturePosition = new Vector3(-120f, -150f, 0f);
    public static readonly Vector3 IconPosition = new Vector3(120f, -150f, 0f);

    // The first creature's picture (its atlas loaded from the resources) and its icon (of the UI
    // atlas) in a kind frame, on the shown layout's content panel.
    static void ShowCreature(ScreenHelper helper)
    {
        Transform root = GameObject.Find(GameNames.UIRoot).transform;
        Transform layout = root.Find(GameNames.LayoutRootA);
        if (!layout.gameObject.activeSelf)
            layout = root.Find(GameNames.LayoutRootB);
        GameObject content = layout.Find("Content").gameObject;
        UISpriteWidget picture = UITools.CreateWidget<UISpriteWidget>(content);
        picture.name = "Picture";
        picture.transform.localPosition = PicturePosition;
        picture.transform.localScale = new Vector3(120f, 120f, 1f);
        helper.ShowCreatureImage(picture.gameObject, ShownCreature);
        UISpriteWidget icon = UITools.CreateWidget<UISpriteWidget>(content);
        icon.name = "Icon";
        icon.transform.localPosition = IconPosition;
        // Icons are on the UI atlas, with the frames.
        icon.atlas = helper.iconFramePrefab.GetComponent<UISpriteWidget>().atlas;
        helper.ShowCreatureIcon(icon.gameObject, ShownCreature, 1);
        Transform frame = content.transform.Find("Icon" + ScreenHelper.FrameSuffix);
        Autoplay.Log("frame picture " + picture.spriteName + " atlas=" + (picture.atlas != null ? picture.atlas.name : "none")
            + " icon " + icon.spriteName + " frame=" + (frame != null ? frame.GetComponent<UISpriteWidget>().spriteName : "none"));
    }

    // The dial of the layout root the switcher left shown.
    static MenuDial ShownDial()
    {
        foreach (MenuDial dial in Object.FindObjectsOfType(typeof(MenuDial)))
            if (dial.gameObject.activeInHierarchy)
                return dial;
        return null;
    }

    // On the home page, where the frame and its dial show: the zones' points, then each move of
    // the shared cursor (the page's own update takes the dial's moved flag, so the driver
    // compares the cursor itself).
    IEnumerator Dial()
    {
        MenuDial dial = null;
        bool failed = false;
        yield return StartCoroutine(Autoplay.WaitFor(HomeScene.PageName, () =>
            Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName) != null && (dial = ShownDial()) != null && dial.segments[0] != null,
            () => failed = true));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);
        for (int i = 0; i < dial.segments.Length; ++i)
        {
            Vector3 p = dial.touchCamera.WorldToScreenPoint(dial.segments[i].transform.position);
            Autoplay.LogPoint(GameNames.DialZonePrefix + i, new Vector2(Mathf.Round(p.x), Mathf.Round(p.y)));
        }
        LogIndicator(dial);
        int moves = 0, cursor = MenuDial.cursorIndex;
        float end = Time.time + DialLimit;
        while (moves < DialMoves && Time.time < end)
        {
            if (MenuDial.cursorIndex != cursor)
            {
                cursor = MenuDial.cursorIndex;
                Autoplay.Log("cursor " + cursor);
                ++moves;
            }
            yield return null;
        }
        if (moves < DialMoves)
        {
            Autoplay.Log("failed at dial, waiting for cursor moves");
            yield break;
        }
        // The finger is still down after its last step: the indicator shows while it turns.
        yield return null;
        LogIndicator(dial);
        // A fixed end, so that every frame the test polls on comes.
        while (Time.frameCount < DialEndFrame)
            yield return null;
    }

    public const int DialEndFrame = 700;

    static void LogIndicator(MenuDial dial)
    {
        Autoplay.Log("indicator " + (dial.indicator.GetComponent<UISpriteWidget>().enabled ? "shown" : "hidden"));
    }
}
