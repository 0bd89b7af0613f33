using System.Collections;
using KestoEngine;

// The scenario "help": home, the help menu, topic 1 and through its scroll stops, back to the
// menu with the cursor on topic 1, the first-play row under the cursor, then home.
public class AutoplayHelp : MonoBehaviour
{
    public bool failed;

    public IEnumerator Help()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        AutoplayQuest.Click(home.menuEntry5);

        HelpMenuScreen menu = null;
        yield return StartCoroutine(Wait(HelpScene.MenuPageName, () =>
            (menu = Autoplay.Opened<HelpMenuScreen>(HelpScene.MenuPageName)) != null && menu.state == HelpMenuState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("page " + HelpScene.MenuPageName + " rows=" + menu.cursorEntries.Count);
        // A topic's key is its row index: the table's picture numbers must be 0 .. n-1 in order.
        var keys = new System.Text.StringBuilder();
        foreach (HelpPageData row in menu.topicRows)
            keys.Append(keys.Length > 0 ? " " : "").Append(row.pictureId);
        Autoplay.Log("help keys=" + keys);
        yield return null;
        AutoplayQuest.Click(menu.cursorEntries[1]);

        HelpPageScreen topic = null;
        yield return StartCoroutine(Wait(HelpScene.TopicPageName, () =>
            (topic = Autoplay.Opened<HelpPageScreen>(HelpScene.TopicPageName)) != null && topic.state == HelpPageState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("page " + HelpScene.TopicPageName + " stops=" + (topic.cursorEntries.Count - 1));
        UILabelWidget body = topic.bodyLabel.GetComponent<UILabelWidget>();
        Autoplay.Log("help height=" + topic.textHeight.ToString(System.Globalization.CultureInfo.InvariantCulture)
            + " lines=" + body.layoutText.Split('\n').Length);
        Autoplay.LogLabel("title", topic.titleLabel.GetComponent<UILabelWidget>());
        // Every stop as a person reads it: the first, then each further one.
        for (int stop = 0; stop < topic.cursorEntries.Count - 1; ++stop)
        {
            MenuDial.cursorIndex = stop;
            yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
            yield return StartCoroutine(CaptureTopic(topic, stop == 0 ? "help-page-top.png" : "help-page.png"));
        }
        yield return null;
        MenuDial.cursorIndex = topic.cursorEntries.Count - 1;
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        // On the back entry the panel is back at its origin: the body's lines there too.
        yield return StartCoroutine(CaptureTopic(topic, "help-page-back.png"));
        AutoplayQuest.Click(topic.confirmButton);

        // Wait for the new menu object: the page is made again on every entry.
        yield return StartCoroutine(Wait(HelpScene.MenuPageName, () =>
            (menu = Autoplay.Opened<HelpMenuScreen>(HelpScene.MenuPageName)) != null && menu.state == HelpMenuState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("page " + HelpScene.MenuPageName + " cursor=" + MenuDial.cursorIndex);
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        AutoplayQuest.Capture("help-menu.png");
        yield return null;

        // The first topic, shorter than a stop: the cursor starts on the back entry.
        AutoplayQuest.Click(menu.cursorEntries[0]);
        yield return StartCoroutine(Wait(HelpScene.TopicPageName, () =>
            (topic = Autoplay.Opened<HelpPageScreen>(HelpScene.TopicPageName)) != null && topic.state == HelpPageState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("page " + HelpScene.TopicPageName + " stops=" + (topic.cursorEntries.Count - 1));
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        yield return StartCoroutine(CaptureTopic(topic, "help-tips.png"));
        AutoplayQuest.Click(topic.confirmButton);
        yield return StartCoroutine(Wait(HelpScene.MenuPageName, () =>
            (menu = Autoplay.Opened<HelpMenuScreen>(HelpScene.MenuPageName)) != null && menu.state == HelpMenuState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("page " + HelpScene.MenuPageName + " cursor=" + MenuDial.cursorIndex);
        yield return null;
        MenuDial.cursorIndex = menu.cursorEntries.Count - 2;
        yield return null;
        Autoplay.Log("help confirm=" + menu.confirmButton.GetComponent<UIMessageOnEvent>().messageName);

        // The first-play row through the confirm button: the overlay closes, then the introduction.
        AutoplayQuest.Click(menu.confirmButton);
        SceneSwitcher switcher = SceneSwitcher.GetSceneSwitcher();
        yield return StartCoroutine(Wait(RoadNames.FirstPlayScene, () => switcher.currentScene == RoadNames.FirstPlayScene));
        if (failed)
            yield break;
        Autoplay.Log("switched " + switcher.currentScene + "/" + switcher.currentMessage);
        yield return StartCoroutine(Autoplay.Rest(10));
        // Back in help as the introduction's end brings a returning player (the introduction
        // itself comes with its own screen): the cursor from the history.
        GameController.GetGameController().isReturning = true;
        switcher.SwitchScene(PageNames.HelpScene, RoadNames.OpenDefault, "");
        yield return StartCoroutine(Wait(HelpScene.MenuPageName, () =>
            (menu = Autoplay.Opened<HelpMenuScreen>(HelpScene.MenuPageName)) != null && menu.state == HelpMenuState.Ready));
        if (failed)
            yield break;
        Autoplay.Log("page " + HelpScene.MenuPageName + " cursor=" + MenuDial.cursorIndex);

        yield return null;
        AutoplayQuest.Click(menu.cursorEntries[menu.cursorEntries.Count - 1]);
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (!failed)
            Autoplay.Log("page " + HomeScene.PageName);
    }

    // A capture of the topic page with the body's printed rectangle, its line count and the
    // title band's lower edge (screen pixels from the top): "help lines FILE=X,Y,W,H count=N band=B".
    IEnumerator CaptureTopic(HelpPageScreen topic, string file)
    {
        UILabelWidget body = topic.bodyLabel.GetComponent<UILabelWidget>();
        AutoplayQuest.Capture(file);
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Transform band = topic.transform.Find(PageNames.HelpBandPath);
        float edge = band.position.y - band.lossyScale.y * 0.5f;
        int bandBottom = Mathf.RoundToInt(Screen.height - camera.WorldToScreenPoint(new Vector3(0f, edge, 0f)).y);
        Autoplay.Log("help lines " + file + "=" + Autoplay.LabelRect(body) + " count=" + body.layoutText.Split('\n').Length
            + " band=" + bandBottom);
        yield return null;
    }

    IEnumerator Wait(string page, System.Func<bool> open)
    {
        return Autoplay.WaitFor(page, open, () => failed = true);
    }
}
