using System.Collections;
using System.Globalization;
using KestoEngine;

// The scenario "debug", on the data built with -option debugmode=1: the read-out's rate after
// two seconds and its capture, the debug data page opened as the jump button does, the level
// stepped up twice and the progress once, the full preset (home), then the reset (the
// introduction of a new game).
public class AutoplayDebug : MonoBehaviour
{
    public bool failed;

    const float HudSystemMemoryMB = 2048f;

    public IEnumerator Debug()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        GameController manager = GameController.GetGameController();
        Autoplay.Log("debug mode=" + manager.debugMode);
        while (Time.time < 2f)
            yield return null;
        DebugHud hud = DebugHud.GetInstance();
        Autoplay.Log("hud rate=" + hud.framesPerSecond.ToString(CultureInfo.InvariantCulture));
        // The machine's memory is the test's figure in the capture; the label's printed rectangle
        // is logged for the comparison to leave out (the heap is the run's own).
        hud.systemMemoryMB = HudSystemMemoryMB;
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        AutoplayQuest.Capture("hud.png");
        Rect printed = hud.printedRect;
        Autoplay.Log("hud label=" + Mathf.FloorToInt(printed.x) + "," + Mathf.FloorToInt(printed.y) + ","
            + Mathf.CeilToInt(printed.xMax - Mathf.Floor(printed.x)) + "," + Mathf.CeilToInt(printed.yMax - Mathf.Floor(printed.y))
            + " text=" + hud.ReadOut());
        yield return null;

        // The static page, then the debug page over it, whose back action returns to it.
        yield return StartCoroutine(OpenStaticPage());
        if (failed)
            yield break;
        DebugDataScreen page = null;
        yield return StartCoroutine(OpenDebugPage(s => page = s));
        if (failed)
            yield break;
        Press(page, "GoBack");
        yield return StartCoroutine(Wait(PageNames.StaticPage, () => GameObject.Find(PageNames.StaticPage) != null
            && Object.FindObjectOfType(typeof(DebugDataScreen)) == null));
        if (failed)
            yield break;
        Autoplay.Log("page " + PageNames.StaticPage + " again");
        yield return StartCoroutine(OpenDebugPage(s => page = s));
        if (failed)
            yield break;
        Press(page, "LevelUp");
        Press(page, "LevelUp");
        Press(page, "ProgressUp");
        Autoplay.Log("debug level=" + Label(page.levelLabel) + " progress=" + Label(page.progressLabel));
        yield return null;
        Press(page, "FillFullData");
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        LogState(manager);

        yield return StartCoroutine(OpenDebugPage(s => page = s));
        if (failed)
            yield break;
        Press(page, "ResetData");
        yield return StartCoroutine(Autoplay.Rest(2));
        Autoplay.Log("switched " + SceneSwitcher.GetSceneSwitcher().currentScene + "/" + SceneSwitcher.GetSceneSwitcher().currentMessage);
        LogState(manager);
    }

    // The scenario "jump": the home page, then a real tap on the debug jump button opens the
    // debug data page (up to 60 s of game time).
    public IEnumerator Jump()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);
        DebugDataScreen page = null;
        yield return StartCoroutine(Wait("DebugDataPage", () =>
            (page = (DebugDataScreen)Object.FindObjectOfType(typeof(DebugDataScreen))) != null && page.levelRows != null, 60f));
        if (failed)
            yield break;
        Autoplay.Log("page DebugDataPage");
        yield return StartCoroutine(AutoplayQuest.RestAndCapture(DataShot));
    }

    // The debug data page as the jump button opened it.
    public const string DataShot = "debug-data.png";

    IEnumerator OpenStaticPage()
    {
        SceneSwitcher.GetSceneSwitcher().SwitchScene(PageNames.StaticPageScene, RoadNames.OpenDefault, "");
        yield return StartCoroutine(Wait(PageNames.StaticPage, () => GameObject.Find(PageNames.StaticPage) != null));
        if (!failed)
            Autoplay.Log("page " + PageNames.StaticPage);
    }

    // As the jump button does.
    IEnumerator OpenDebugPage(System.Action<DebugDataScreen> found)
    {
        SceneSwitcher.GetSceneSwitcher().SwitchScene(GameController.DebugScene, GameController.DefaultMessage, "");
        DebugDataScreen page = null;
        yield return StartCoroutine(Wait("DebugDataPage", () =>
            (page = (DebugDataScreen)Object.FindObjectOfType(typeof(DebugDataScreen))) != null && page.levelRows != null));
        if (failed)
            yield break;
        Autoplay.Log("page DebugDataPage");
        found(page);
    }

    static void Press(DebugDataScreen page, string button)
    {
        AutoplayQuest.Click(page.transform.Find(button).gameObject);
    }

    static string Label(GameObject label)
    {
        return label.GetComponent<UILabelWidget>().text;
    }

    static void LogState(GameController manager)
    {
        Autoplay.Log("state new=" + manager.isNewGame + " level=" + manager.level + " experience=" + manager.experience
            + " progress=" + manager.stageProgress);
    }

    IEnumerator Wait(string page, System.Func<bool> open, float limit = Autoplay.StepLimit)
    {
        return Autoplay.WaitFor(page, open, () => failed = true, limit);
    }
}
