using System.Collections;
using KestoEngine;

// The driver's walk from the logo through the home menu and the quest screens to the briefing.
// It clicks as the event camera does (the entry gets "OnUiClick", its click message turns it
// into the screen's handler), logs "autoplay: page <page>" as each page opens and captures it
// once the screen is open plus a fixed number of frames.
public class AutoplayQuest : MonoBehaviour
{
    public const int LogoShotFrame = 100;
    public const int RestFrames = 30;
    public const string ClickEvent = UIEventNames.Click;

    public bool failed;
    // When set, the file a capture is written to (the session numbers its captures).
    public static System.Func<string, string> captureName;

    public static void Click(GameObject entry)
    {
        UICamera.SendUiMessage(entry, ClickEvent, null);
    }

    public static void Capture(string file)
    {
        if (captureName != null)
            file = captureName(file);
        Application.CaptureScreenshot(file);
        Autoplay.Log("captured " + file + " frame=" + Time.frameCount);
    }

    public IEnumerator Road()
    {
        while (Time.frameCount < LogoShotFrame)
            yield return null;
        Capture("logo.png");
        yield return null;
        yield return StartCoroutine(ToBriefing(0));
    }

    // From the home menu through area 1's stage list (the stage on the given row) and its entry
    // to the briefing.
    public IEnumerator ToBriefing(int stageRow)
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(OpenedPage(HomeScene.PageName, "home.png", () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (failed)
            yield break;
        Click(home.menuEntry1);
        yield return StartCoroutine(FromAreaList(stageRow));
    }

    // From the area list (opening or open) through area 1's stage list to the briefing.
    public IEnumerator FromAreaList(int stageRow)
    {
        AreaListScreen areas = null;
        yield return StartCoroutine(OpenedPage(QuestScene.AreaListPage, "areas.png", () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0 && !areas.busy));
        if (failed)
            yield break;
        Autoplay.LogLabel("area", areas.builtRows[0].GetComponentInChildren<UILabelWidget>());
        Click(areas.builtRows[0]);

        StageListScreen stages = null;
        yield return StartCoroutine(OpenedPage(QuestScene.StageListPage, "stages.png", () =>
            (stages = Autoplay.Opened<StageListScreen>(QuestScene.StageListPage)) != null && stages.state == StageListState.Ready));
        if (failed)
            yield break;
        Click(stages.builtRows[stageRow]);

        StageEntryScreen entry = null;
        yield return StartCoroutine(OpenedPage(QuestScene.StageEntryPage, "entry.png", () =>
            (entry = Autoplay.Opened<StageEntryScreen>(QuestScene.StageEntryPage)) != null && entry.state == StageEntryState.Choosing));
        if (failed)
            yield break;
        Click(entry.goEntry);

        StageBriefingScreen briefing = null;
        yield return StartCoroutine(OpenedPage(QuestScene.BriefingPage, "briefing.png", () =>
            (briefing = Autoplay.Opened<StageBriefingScreen>(QuestScene.BriefingPage)) != null && briefing.state == StageBriefingState.Ready));
        if (failed)
            yield break;
        // The reserve slots the briefing shows open (the others keep the content's locked plate).
        int open = 0;
        foreach (GameObject slot in briefing.reserveSlots)
            if (slot.GetComponent<UISpriteWidget>().spriteName != LockedReservePlate)
                ++open;
        Autoplay.Log("briefing open-reserves=" + open);
    }

    const string LockedReservePlate = "reserve_locked";

    // From the area list (opening or open) through the area on that row, its stage list's newest
    // row (the stage to clear) and its entry to the briefing, capturing none of them.
    public IEnumerator AreaToBriefing(int areaRow)
    {
        AreaListScreen areas = null;
        yield return StartCoroutine(OpenedPage(QuestScene.AreaListPage, null, () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.builtRows.Count > areaRow && !areas.busy));
        if (failed)
            yield break;
        Click(areas.builtRows[areaRow]);
        StageListScreen stages = null;
        yield return StartCoroutine(OpenedPage(QuestScene.StageListPage, null, () =>
            (stages = Autoplay.Opened<StageListScreen>(QuestScene.StageListPage)) != null && stages.state == StageListState.Ready));
        if (failed)
            yield break;
        Click(stages.builtRows[stages.builtRows.Count - 1]);
        StageEntryScreen entry = null;
        yield return StartCoroutine(OpenedPage(QuestScene.StageEntryPage, null, () =>
            (entry = Autoplay.Opened<StageEntryScreen>(QuestScene.StageEntryPage)) != null && entry.state == StageEntryState.Choosing));
        if (failed)
            yield break;
        Click(entry.goEntry);
        yield return StartCoroutine(OpenedPage(QuestScene.BriefingPage, null, () =>
        {
            StageBriefingScreen briefing = Autoplay.Opened<StageBriefingScreen>(QuestScene.BriefingPage);
            return briefing != null && briefing.state == StageBriefingState.Ready;
        }));
    }

    // The scenario "figures": from the home page to the quest scene's counter check.
    public IEnumerator Figures()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(OpenedPage(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        // The check's page waits inactive under the UI root.
        GameObject.Find(GameNames.UIRoot).transform.Find(QuestScene.FigureCheckPage).gameObject.SetActive(true);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, "TestFigureCounter", "");
        for (int i = 0; i < RestFrames; ++i)
            yield return null;
        Capture("figures.png");
        yield return null;
    }

    // The scenario "touch": the point of the home menu's first entry, then a real tap.
    public IEnumerator Touch()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(OpenedPage(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Vector3 point = camera.WorldToScreenPoint(home.menuEntry1.transform.position);
        Autoplay.LogPoint("menuEntry1", new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
        yield return StartCoroutine(OpenedPage(QuestScene.AreaListPage, null, () =>
            Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage) != null, 60f));
    }

    // The scenario "touch-middle": taps under the frame's dial. The home menu's middle entry's
    // point, a real tap to the party page; then the quest scene and the point of the area list's
    // first row (scrolled to the list's top), a real tap to the stage list; the point of the
    // frame's confirm button, a real tap to the first stage's entry. It ends on a fixed frame.
    public IEnumerator TouchMiddle()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(OpenedPage(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        LogPoint(camera, "menuEntry3", home.menuEntry3);
        yield return StartCoroutine(OpenedPage(PartyScene.PartyPage, null, () =>
            Autoplay.Opened<PartyScreen>(PartyScene.PartyPage) != null, 60f));
        if (failed)
            yield break;
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.QuestScene, RoadNames.OpenDefault, "");
        AreaListScreen areas = null;
        yield return StartCoroutine(OpenedPage(QuestScene.AreaListPage, null, () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0 && !areas.busy));
        if (failed)
            yield break;
        // The list springs to its cursor row.
        for (int i = 0; i < RestFrames; ++i)
            yield return null;
        LogPoint(camera, "areaRow", areas.builtRows[0]);
        StageListScreen stages = null;
        yield return StartCoroutine(OpenedPage(QuestScene.StageListPage, null, () =>
            (stages = Autoplay.Opened<StageListScreen>(QuestScene.StageListPage)) != null && stages.state == StageListState.Ready, 60f));
        if (failed)
            yield break;
        for (int i = 0; i < RestFrames; ++i)
            yield return null;
        // The frame's confirm button acts on the cursor's row, the first stage.
        LogPoint(camera, "confirm", stages.confirmButton);
        yield return StartCoroutine(OpenedPage(QuestScene.StageEntryPage, null, () =>
            Autoplay.Opened<StageEntryScreen>(QuestScene.StageEntryPage) != null, 60f));
        // The test polls for the points up to this frame.
        while (Time.frameCount < TouchMiddleEndFrame)
            yield return null;
    }

    public const int TouchMiddleEndFrame = 900;

    static void LogPoint(Camera camera, string name, GameObject entry)
    {
        Vector3 point = camera.WorldToScreenPoint(entry.transform.position);
        Autoplay.LogPoint(name, new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
    }

    public IEnumerator OpenedPage(string page, string shot, System.Func<bool> open, float limit = Autoplay.StepLimit)
    {
        float start = Time.time;
        while (!open())
        {
            if (Time.time - start > limit)
            {
                failed = true;
                Autoplay.Log("failed at page " + page + ", waiting for " + page);
                yield break;
            }
            yield return null;
        }
        Autoplay.Log("page " + page);
        if (shot != null)
            yield return StartCoroutine(RestAndCapture(shot));
    }

    // The page at rest: a fixed number of frames, then the capture.
    public static IEnumerator RestAndCapture(string shot)
    {
        for (int i = 0; i < RestFrames; ++i)
            yield return null;
        Capture(shot);
        yield return null;
    }
}
