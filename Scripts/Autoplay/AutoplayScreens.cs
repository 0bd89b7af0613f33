using System.Collections;
using KestoEngine;

// The driver's screen part: `frame` closes and opens the overlay over the frame, capturing both;
// `dial` logs the shown dial's zones as touch points and then every cursor move it reports.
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

    IEnumerator Dial()
    {
        // The dial makes its zones in its Start.
        yield return null;
        MenuDial dial = ShownDial();
        if (dial == null)
        {
            Autoplay.Log("failed at dial, waiting for a shown dial");
            yield break;
        }
        for (int i = 0; i < dial.segments.Length; ++i)
        {
            Vector3 p = dial.touchCamera.WorldToScreenPoint(dial.segments[i].transform.position);
            Autoplay.LogPoint(GameNames.DialZonePrefix + i, new Vector2(Mathf.Round(p.x), Mathf.Round(p.y)));
        }
        MenuDial.CheckCursorMoved();
        LogIndicator(dial);
        int moves = 0;
        float end = Time.time + DialLimit;
        while (moves < DialMoves && Time.time < end)
        {
            if (MenuDial.CheckCursorMoved())
            {
                Autoplay.Log("cursor " + MenuDial.cursorIndex);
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
    }

    static void LogIndicator(MenuDial dial)
    {
        Autoplay.Log("indicator " + (dial.indicator.GetComponent<UISpriteWidget>().enabled ? "shown" : "hidden"));
    }
}
