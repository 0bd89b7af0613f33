using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The driver's battle: from the briefing's start entry into stage 0's battle, a tap on each
// marker, the level-up window's OK and the result's next button, back to the area list, and
// the save read back with the game's own code. The scenario "pause" pauses the same battle,
// asks to retire, cancels by a second tap where Retire was and resumes before it plays on,
// capturing the dialog in both modes.
public class AutoplayBattle : MonoBehaviour
{
    public const string BattleShot = "battle.png";
    public const string VictoryShot = "victory.png";
    public const string AfterShot = "after.png";
    public const string LevelUpShot = "levelup.png";
    public const string PauseShot = "pause.png";
    public const string PauseConfirmShot = "pause-confirm.png";
    public const int MarkerShotFrames = 5;
    // The battle's draws (effect places, number offsets) pinned, so that its captures repeat.
    public const int BattleSeed = 5;

    public bool failed;

    IEnumerator WaitFor(string what, System.Func<bool> done, float limit = Autoplay.StepLimit)
    {
        float start = Time.time;
        while (!done())
        {
            if (Time.time - start > limit)
            {
                failed = true;
                Autoplay.Log("failed at battle, waiting for " + what);
                yield break;
            }
            yield return null;
        }
    }

    // The battle page's screen; null while there is none.
    public static BattleScreen Screen()
    {
        GameObject page = GameObject.Find(BattleScene.BattlePage);
        return page != null ? page.GetComponent<BattleScreen>() : null;
    }

    public static List<TapMarker> Markers()
    {
        var found = new List<TapMarker>();
        foreach (GameObject marker in GameObject.FindGameObjectsWithTag(TapMarker.Tag))
        {
            TapMarker tap = marker.GetComponent<TapMarker>();
            if (tap != null && tap.state == (int)TapMarkerState.Running && !tap.tapped)
                found.Add(tap);
        }
        return found;
    }

    // From the home page through the quest's area list (the area on the given row) and its stage
    // to a battle in its first turn; failed is set when a page or the battle does not come.
    public IEnumerator EnterFromHome(int areaRow)
    {
        yield return StartCoroutine(HomeToBriefing(areaRow));
        if (failed)
            yield break;
        yield return StartCoroutine(Enter());
    }

    // From the home page to the briefing of the area's newest stage.
    public IEnumerator HomeToBriefing(int areaRow)
    {
        AutoplayQuest quest = GetComponent<AutoplayQuest>();
        HomeMenuScreen home = null;
        yield return StartCoroutine(quest.OpenedPage(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (quest.failed)
        {
            failed = true;
            yield break;
        }
        AutoplayQuest.Click(home.menuEntry1);
        yield return StartCoroutine(quest.AreaToBriefing(areaRow));
        if (quest.failed)
            failed = true;
    }

    // From the briefing to a battle in its first turn.
    public IEnumerator Enter()
    {
        yield return StartCoroutine(TapStart());
        if (failed)
            yield break;
        yield return StartCoroutine(Started());
    }

    // The briefing's start entry tapped, the battle's draws pinned before.
    public IEnumerator TapStart()
    {
        GameObject start = null;
        yield return StartCoroutine(WaitFor(RoadNames.StartEntry, () => (start = GameObject.Find(RoadNames.StartEntry)) != null));
        if (failed)
            yield break;
        Random.seed = BattleSeed;
        AutoplayQuest.Click(start);
    }

    // Waits for the battle in its first turn, entered by the last click (the driver pins the
    // battle's draws with BattleSeed before it).
    public IEnumerator Started()
    {
        BattleScreen screen = null;
        yield return StartCoroutine(WaitFor(BattleScene.BattlePage, () => (screen = Screen()) != null && screen.state == BattleState.Playing));
        if (failed)
            yield break;
        Autoplay.Log("page " + BattleScene.BattlePage);
    }

    // Taps every marker that shows until the battle is won; the first marker is captured once.
    IEnumerator PlayToVictory(bool capture)
    {
        return PlayToVictory(capture, null);
    }

    // The same, tapping a marker only once ready says so (null: as soon as it shows).
    public IEnumerator PlayToVictory(bool capture, System.Func<TapMarker, bool> ready)
    {
        bool captured = !capture;
        // Each tap and each next enemy starts the step limit again.
        float start = Time.time;
        int enemy = Screen().currentEnemy;
        while (Screen().state != BattleState.Victory)
        {
            if (Screen().currentEnemy != enemy)
            {
                enemy = Screen().currentEnemy;
                start = Time.time;
            }
            if (Time.time - start > Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at battle, waiting for the victory");
                yield break;
            }
            List<TapMarker> markers = Markers();
            if (markers.Count > 0 && Screen().state == BattleState.Playing)
            {
                if (!captured)
                {
                    for (int i = 0; i < MarkerShotFrames; ++i)
                        yield return null;
                    AutoplayQuest.Capture(BattleShot);
                    LogMark(Markers()[0]);
                    yield return null;
                    captured = true;
                    markers = Markers();
                }
                foreach (TapMarker marker in markers)
                    if (ready == null || ready(marker))
                    {
                        AutoplayQuest.Click(marker.gameObject);
                        start = Time.time;
                    }
            }
            yield return null;
        }
    }

    // The result: the level-up window's OK, then the next button once it shows.
    public IEnumerator LeaveResult()
    {
        return LeaveResult(false);
    }

    // The same, capturing the first level-up window at rest when asked.
    public IEnumerator LeaveResult(bool capturePopup)
    {
        ResultPanel result = null;
        yield return StartCoroutine(WaitFor("the result", () => (result = (ResultPanel)Object.FindObjectOfType(typeof(ResultPanel))) != null
            && result.gameObject.activeInHierarchy && result.started));
        if (failed)
            yield break;
        if (watchResult)
            StartCoroutine(WatchResultRows(result));
        float start = Time.time;
        while (!result.nextButton.activeInHierarchy)
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at battle, waiting for the next button");
                yield break;
            }
            LevelUpPopup popup = (LevelUpPopup)Object.FindObjectOfType(typeof(LevelUpPopup));
            if (result.popupOpen && popup != null && popup.owner == result)
            {
                Autoplay.Log("level-up A=" + popup.levelLabelA.GetComponent<UILabelWidget>().text
                    + " B=" + popup.levelLabelB.GetComponent<UILabelWidget>().text);
                if (capturePopup)
                {
                    capturePopup = false;
                    Autoplay.Log("level-up window");
                    for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
                        yield return null;
                    AutoplayQuest.Capture(LevelUpShot);
                    // The capture is taken at the frame's end: OK waits for the next one.
                    yield return null;
                }
                AutoplayQuest.Click(popup.okButton);
            }
            yield return null;
        }
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        AutoplayQuest.Capture(VictoryShot);
        yield return null;
        AutoplayQuest.Click(result.nextButton);
    }

    // The road from the briefing on: the battle, the result (its frames captured from its opening)
    // and the area list after it.
    public IEnumerator Road()
    {
        watchResult = true;
        return Fight(true, false, null);
    }

    // When set, the result's frames are captured from its opening until its first drop shows.
    public bool watchResult;
    public const string ResultFrameShot = "result-open-{0:00}.png";
    const int ResultFrameLimit = 300;

    // Every frame of the result from its opening to its end: what its drop and departure rows
    // say beside what they hold. The frames before the first drop, and the drop's, are captured.
    // "autoplay: result rows frames=N captured=N first-drop=F no-drop-lines=N early-no-departure-lines=N"
    // counts the frames with the no-drop line shown, and those with the no-departure line shown
    // before the panel finished.
    IEnumerator WatchResultRows(ResultPanel result)
    {
        Autoplay.LogLabel("result-no-drop", result.noDropObject.GetComponent<UILabelWidget>());
        int frame = 0, captured = 0, firstDrop = -1, noDropLines = 0, earlyNoDeparture = 0;
        bool finished = false;
        while (!finished && frame < 10 * ResultFrameLimit)
        {
            finished = result.state == (int)ResultPanelState.Finished;
            bool dropShown = result.dropIconParent.transform.childCount > 0;
            if (dropShown && firstDrop < 0)
                firstDrop = frame;
            if (result.noDropObject.activeInHierarchy)
                ++noDropLines;
            if (!finished && result.noDepartureObject.activeInHierarchy)
                ++earlyNoDeparture;
            if ((firstDrop < 0 || firstDrop == frame) && captured < ResultFrameLimit)
                Application.CaptureScreenshot(string.Format(CultureInfo.InvariantCulture, ResultFrameShot, captured++));
            ++frame;
            yield return null;
        }
        Autoplay.Log("result rows frames=" + frame + " captured=" + captured + " first-drop=" + firstDrop + " no-drop-lines=" + noDropLines
            + " early-no-departure-lines=" + earlyNoDeparture);
    }

    // A battle to the area list after its result: from the briefing's start entry (enter), or
    // from the click that already entered it; the level-up window captured when asked; markers
    // tapped once ready says so (null: as soon as they show).
    public IEnumerator Fight(bool enter, bool capturePopup, System.Func<TapMarker, bool> ready)
    {
        yield return StartCoroutine(enter ? Enter() : Started());
        if (failed)
            yield break;
        yield return StartCoroutine(PlayToVictory(true, ready));
        if (failed)
            yield break;
        yield return StartCoroutine(LeaveResult(capturePopup));
        if (failed)
            yield break;
        yield return StartCoroutine(AreaListAfter());
    }

    // The area list the result leads to, captured at rest, and the save.
    public IEnumerator AreaListAfter()
    {
        AreaListScreen areas = null;
        yield return StartCoroutine(WaitFor(QuestScene.AreaListPage, () =>
            (areas = Found<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0));
        if (failed)
            yield break;
        Autoplay.Log("page " + QuestScene.AreaListPage);
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        AutoplayQuest.Capture(AfterShot);
        yield return null;
        LogSave();
    }

    // The scenario "pause": the same battle with a pause, retire, cancel and resume first.
    public IEnumerator Pause()
    {
        yield return StartCoroutine(GetComponent<AutoplayQuest>().Road());
        if (GetComponent<AutoplayQuest>().failed)
            yield break;
        yield return StartCoroutine(Enter());
        if (failed)
            yield break;
        BattleScreen screen = Screen();
        AutoplayQuest.Click(screen.pauseButton);
        yield return StartCoroutine(WaitFor("the pause dialog", () => screen.pauseDialog.activeInHierarchy));
        if (failed)
            yield break;
        Autoplay.Log("battle " + screen.state + " " + DialogMode(screen));
        yield return StartCoroutine(AutoplayQuest.RestAndCapture(PauseShot));
        Transform dialog = screen.pauseDialog.transform;
        AutoplayQuest.Click(dialog.Find(BattleNames.DialogButtonB).gameObject);
        yield return null;
        Autoplay.Log("battle " + screen.state + " " + DialogMode(screen));
        yield return StartCoroutine(AutoplayQuest.RestAndCapture(PauseConfirmShot));
        // A second tap where Retire was: the answer No.
        AutoplayQuest.Click(dialog.Find(BattleNames.DialogButtonB).gameObject);
        yield return null;
        Autoplay.Log("battle " + screen.state + " " + DialogMode(screen));
        AutoplayQuest.Click(dialog.Find(BattleNames.DialogButtonA).gameObject);
        yield return StartCoroutine(WaitFor("the resume", () => screen.state == BattleState.Playing));
        if (failed)
            yield break;
        Autoplay.Log("battle " + screen.state);
        yield return StartCoroutine(PlayToVictory(false));
        if (failed)
            yield break;
        Autoplay.Log("battle " + screen.state);
    }

    // Where the marker's mark is on the screen, in pixels from the lower left.
    static void LogMark(TapMarker marker)
    {
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Transform mark = marker.transform.Find(TapMarker.MarkChildName);
        Vector3 point = camera.WorldToScreenPoint(mark.position);
        Autoplay.LogPoint("mark cell=" + marker.data.startCell + " sprite=" + mark.GetComponent<UISpriteWidget>().spriteName,
            new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
    }

    static string DialogMode(BattleScreen screen)
    {
        return screen.pauseDialog.transform.Find(BattleNames.DialogButtonA).gameObject.activeSelf ? "main" : "confirm";
    }

    static T Found<T>(string name) where T : Component
    {
        GameObject found = GameObject.Find(name);
        return found != null ? found.GetComponent<T>() : null;
    }

    // The save as the game reads it.
    static void LogSave()
    {
        byte[] stored = SaveFileStore.ReadFile(GameSettings.saveName, StorageFolder.Persistent);
        var root = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(stored)));
        var owned = new List<string>();
        foreach (object name in (List<object>)root[SaveData.OwnedKey])
            owned.Add((string)name);
        Autoplay.Log("road passed level=" + Number(root[SaveData.LevelKey]) + " experience=" + Number(root[SaveData.ExperienceKey])
            + " progress=" + Number(root[SaveData.StageProgressKey]) + " owned=" + string.Join(",", owned.ToArray()));
    }

    static string Number(object value)
    {
        return System.Convert.ToInt32(value, CultureInfo.InvariantCulture).ToString(CultureInfo.InvariantCulture);
    }
}
