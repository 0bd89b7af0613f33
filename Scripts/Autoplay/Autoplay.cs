using System;
using System.Collections;
using System.Globalization;
using KestoEngine;

// Plays a scenario of the game by itself and logs each step as "autoplay: ..."; it ends with
// "autoplay: done <scenario>" and quits. A step that waits longer than its limit of game time
// (and of real time, see RealLimit) logs "autoplay: failed at <step>, waiting for <object>" and quits.
public class Autoplay : MonoBehaviour
{
    public const string Prefix = "autoplay: ";
    public const float StepLimit = 10f;
    // Downloads, the cache's writes and level loads run on real time, not on the stepped clock: a
    // wait gives up only once both its game time and RealLimit seconds of real time are past, so a
    // loaded machine's slow disk is not a failed step. A run that must fail at a step sets
    // KESTO_AUTOPLAY_REAL_LIMIT (seconds, 0 for none): its wait then ends on game time, without
    // minutes of frames played while the real time runs out.
    public const float RealLimit = 60f;
    public const string RealLimitVariable = "KESTO_AUTOPLAY_REAL_LIMIT";
    static float realLimit = -1f;

    // The road's quest pages alone, up to the briefing: without the battle, and without the road's
    // own reads of the tables (a check of a broken table sees the pages fail, not the driver).
    public const string QuestScenario = "quest";
    // The start alone (the state, the sounds, the opening fade) and the save the game wrote at its
    // start, for checks of how a start reads the save it finds.
    public const string StartScenario = "start";

    // Set in the debug build: started without a scenario, the driver leaves the game to the
    // player (the road is played only when asked for).
    public bool idleWhenUnasked;

    string scenario;
    bool failed;

    // The scenario KESTO_AUTOPLAY names; with none, the road, or null when the driver idles.
    public static string AskedScenario(bool idleWhenUnasked)
    {
        string asked = Environment.GetEnvironmentVariable("KESTO_AUTOPLAY");
        if (!string.IsNullOrEmpty(asked))
            return asked;
        return idleWhenUnasked ? null : "road";
    }

    void Start()
    {
        scenario = AskedScenario(idleWhenUnasked);
        if (scenario == null)
        {
            enabled = false;
            return;
        }
        Time.captureFramerate = 30;
        Log("scenario " + scenario);
        StartCoroutine(Run());
    }

    public static void Log(string text)
    {
        Debug.Log(Prefix + text);
    }

    // Logs a touch point (screen pixels).
    public static void LogPoint(string name, Vector2 point)
    {
        Log("point " + name + " " + point.x.ToString(CultureInfo.InvariantCulture) + " " + point.y.ToString(CultureInfo.InvariantCulture));
    }

    // Logs a label's printed rectangle in screen pixels from the top left (X,Y,W,H) and its
    // text: "autoplay: label NAME=X,Y,W,H text=TEXT".
    public static void LogLabel(string name, UILabelWidget label)
    {
        Log("label " + name + "=" + LabelRect(label) + " text=" + label.layoutText);
    }

    // A label's printed rectangle in screen pixels from the top left: "X,Y,W,H"; a sprite's, its
    // drawn one.
    public static string LabelRect(UIWidget widget)
    {
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Vector2 size = widget.quadScale;
        Vector2 o = UIWidget.PivotShift(widget);
        Transform t = widget.ownTransform;
        Vector3 a = camera.WorldToScreenPoint(t.TransformPoint(o.x * size.x, o.y * size.y, 0f));
        Vector3 b = camera.WorldToScreenPoint(t.TransformPoint((o.x + 1f) * size.x, (o.y - 1f) * size.y, 0f));
        float left = Mathf.Min(a.x, b.x), right = Mathf.Max(a.x, b.x);
        float top = Screen.height - Mathf.Max(a.y, b.y), bottom = Screen.height - Mathf.Min(a.y, b.y);
        int x = Mathf.FloorToInt(left), y = Mathf.FloorToInt(top);
        return x + "," + y + "," + (Mathf.CeilToInt(right) - x) + "," + (Mathf.CeilToInt(bottom) - y);
    }

    // The component of the page object of that name; null while there is none.
    public static T Opened<T>(string page) where T : Component
    {
        GameObject found = GameObject.Find(page);
        return found != null ? found.GetComponent<T>() : null;
    }

    // Waits until open holds; past the limit of game time, logs the failure at the page and ends
    // after fail.
    public static IEnumerator WaitFor(string page, Func<bool> open, Action fail, float limit = StepLimit)
    {
        float start = Time.time, realStart = Time.realtimeSinceStartup;
        while (!open())
        {
            if (PastLimit(start, realStart, limit))
            {
                fail();
                Log("failed at page " + page + ", waiting for " + page);
                yield break;
            }
            yield return null;
        }
    }

    // Whether a wait begun at these game and real times has outlasted its limit.
    public static bool PastLimit(float gameStart, float realStart, float limit)
    {
        return Time.time - gameStart > limit && Time.realtimeSinceStartup - realStart > RealTimeLimit();
    }

    // RealLimit, or the seconds that KESTO_AUTOPLAY_REAL_LIMIT names.
    static float RealTimeLimit()
    {
        if (realLimit < 0f)
        {
            float given;
            string text = Environment.GetEnvironmentVariable(RealLimitVariable);
            realLimit = !string.IsNullOrEmpty(text) && float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out given) && given >= 0f
                ? given : RealLimit;
        }
        return realLimit;
    }

    public static IEnumerator Rest(int frames)
    {
        for (int i = 0; i < frames; ++i)
            yield return null;
    }

    IEnumerator Run()
    {
        yield return StartCoroutine(GetComponent<AutoplayGameState>().Report());
        yield return StartCoroutine(LogSceneObjects());
        if (failed)
        {
            Application.Quit();
            yield break;
        }
        if (scenario == "road" || scenario == QuestScenario)
            yield return StartCoroutine(Road());
        else if (scenario == "figures" || scenario == "touch")
            yield return StartCoroutine(scenario == "touch" ? GetComponent<AutoplayQuest>().Touch() : GetComponent<AutoplayQuest>().Figures());
        else if (scenario == AutoplayViewer.TouchScenario)
            yield return StartCoroutine(GetComponent<AutoplayViewer>().TouchViewer());
        else if (scenario == AutoplaySettings.TouchScenario)
            yield return StartCoroutine(GetComponent<AutoplaySettings>().TouchSettings());
        else if (scenario == "touch-middle")
            yield return StartCoroutine(GetComponent<AutoplayQuest>().TouchMiddle());
        else if (scenario == "fixtures")
            Fixtures();
        else if (scenario == StartScenario)
            AutoplayViewer.LogSave();
        else if (scenario == "frame" || scenario == "dial")
            yield return StartCoroutine(GetComponent<AutoplayScreens>().Run(scenario));
        else if (scenario == "showcase")
            yield return StartCoroutine(GetComponent<AutoplayShowcase>().Run(this));
        else if (scenario == "showcase-drag")
            yield return StartCoroutine(GetComponent<AutoplayShowcase>().RunDrag(this));
        else if (scenario == "inventory")
            yield return StartCoroutine(GetComponent<AutoplayInventory>().Run());
        else if (scenario == AutoplayParty.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayParty>().Run());
        else if (scenario == AutoplayParty.EmptySlotsScenario)
            yield return StartCoroutine(GetComponent<AutoplayParty>().RunEmptySlots());
        else if (scenario == "helpers")
            yield return StartCoroutine(AutoplayHelpers.Run());
        else if (scenario == "settings")
            yield return StartCoroutine(GetComponent<AutoplaySettings>().Settings());
        else if (scenario == "help")
            yield return StartCoroutine(GetComponent<AutoplayHelp>().Help());
        else if (scenario == "debug" || scenario == "jump")
            yield return StartCoroutine(scenario == "jump" ? GetComponent<AutoplayDebug>().Jump() : GetComponent<AutoplayDebug>().Debug());
        else if (scenario == "pause")
            yield return StartCoroutine(GetComponent<AutoplayBattle>().Pause());
        else if (scenario == "new")
            yield return StartCoroutine(GetComponent<AutoplayViewer>().NewGame());
        else if (scenario == AutoplayScan.Scenario || scenario == AutoplayScan.BackScenario)
            yield return StartCoroutine(scenario == AutoplayScan.Scenario ? GetComponent<AutoplayScan>().Run() : GetComponent<AutoplayScan>().RunBack());
        else if (scenario == AutoplayScan.ClicksScenario)
            yield return StartCoroutine(GetComponent<AutoplayScan>().RunClicks());
        else if (scenario == AutoplayScan.UnknownScenario)
            yield return StartCoroutine(GetComponent<AutoplayScan>().RunUnknown());
        else if (scenario == AutoplayClicks.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayClicks>().Run());
        else if (scenario == AutoplayGame.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayGame>().Run());
        else if (scenario == AutoplayFusion.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayFusion>().Run());
        else if (scenario == AutoplayLastStage.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayLastStage>().Run());
        else if (scenario == AutoplayHits.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayHits>().Run());
        else if (scenario == AutoplayWaves.Scenario)
            yield return StartCoroutine(GetComponent<AutoplayWaves>().Run());
        else if (AutoplayHold.Holds(scenario))
            yield return StartCoroutine(GetComponent<AutoplayHold>().Run(scenario));
        else
            Fail("start", "scenario " + scenario);
        if (!failed && !GetComponent<AutoplayQuest>().failed && !GetComponent<AutoplaySettings>().failed && !GetComponent<AutoplayHelp>().failed && !GetComponent<AutoplayDebug>().failed && !GetComponent<AutoplayViewer>().failed && !GetComponent<AutoplayBattle>().failed
            && !GetComponent<AutoplayScan>().failed && !GetComponent<AutoplayParty>().failed && !GetComponent<AutoplayInventory>().failed
            && !GetComponent<AutoplayShowcase>().failed && !GetComponent<AutoplayClicks>().failed && !GetComponent<AutoplayFusion>().failed
            && !GetComponent<AutoplayHold>().failed && !GetComponent<AutoplayLastStage>().failed && !GetComponent<AutoplayHits>().failed
            && !GetComponent<AutoplayWaves>().failed)
            Log("done " + scenario);
        Application.Quit();
    }

    public void Fail(string step, string waitingFor)
    {
        failed = true;
        Log("failed at " + step + ", waiting for " + waitingFor);
    }

    // The scene script objects the screen helper made under the UI root, in child order.
    IEnumerator LogSceneObjects()
    {
        yield return StartCoroutine(WaitForObject("start-up", GameNames.UIRoot));
        if (failed)
            yield break;
        yield return null;
        var names = new System.Text.StringBuilder();
        foreach (Transform child in GameObject.Find(GameNames.UIRoot).transform)
            if (child.GetComponent<SceneScript>() != null)
                names.Append(names.Length > 0 ? " " : "").Append(child.name);
        Log("scenes " + names);
    }

    // Waits until the named object exists, at most StepLimit seconds of game time.
    IEnumerator WaitForObject(string step, string name)
    {
        float start = Time.time, realStart = Time.realtimeSinceStartup;
        while (GameObject.Find(name) == null)
        {
            if (PastLimit(start, realStart, StepLimit))
            {
                Fail(step, name);
                yield break;
            }
            yield return null;
        }
    }

    // The levels of the fixture tables, when the data was built with them.
    void Fixtures()
    {
        DataTableLoader.tableFolderPrefix = DataTableLoader.FixtureTableFolder;
        System.Collections.Generic.List<LevelData> levels = DataTableLoader.LoadLevelList();
        DataTableLoader.tableFolderPrefix = GameNames.TableFolder;
        Log("fixtures levels=" + (levels == null ? "none" : levels.Count + " first=" + levels[0].experience));
    }

    IEnumerator Road()
    {
        yield return StartCoroutine(WaitForObject("start-up", GameNames.UIRoot));
        if (failed)
            yield break;
        if (scenario == QuestScenario)
        {
            yield return StartCoroutine(GetComponent<AutoplayQuest>().Road());
            yield break;
        }
        // The switcher hides the unused layout root in its Start.
        yield return null;
        Transform root = GameObject.Find(GameNames.UIRoot).transform;
        Log("roots " + GameNames.LayoutRootA + "=" + root.Find(GameNames.LayoutRootA).gameObject.activeSelf
            + " " + GameNames.LayoutRootB + "=" + root.Find(GameNames.LayoutRootB).gameObject.activeSelf);
        int stages = DataTableLoader.LoadStagesOfArea("1").Count + DataTableLoader.LoadStagesOfArea("2").Count;
        Log("tables creatures=" + DataTableLoader.LoadMokritDataList().Count + " menu=" + DataTableLoader.LoadMenuEntryList().Count
            + " areas=" + DataTableLoader.LoadAreaList().Count + " stages=" + stages + " levels=" + DataTableLoader.LoadLevelList().Count);
        Log("metrics layout=" + ScreenMetrics.layoutWidth + "x" + ScreenMetrics.layoutHeight
            + " aspect=" + ScreenMetrics.aspect.ToString(CultureInfo.InvariantCulture));
        Log("code ABCD=" + CodeTable.FindName("ABCD"));
        yield return StartCoroutine(GetComponent<AutoplayQuest>().Road());
        if (!GetComponent<AutoplayQuest>().failed)
            yield return StartCoroutine(GetComponent<AutoplayBattle>().Road());
    }
}
