using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The scenario "clicks": a new player's session in which every step is a real click of the test
// that runs it: the logo (it hands over by itself), the thirteen introduction pages, the starter
// in the viewer, home, the quest to stage 0, the battle's markers, the result, home. The driver
// never clicks: for each target it logs "autoplay: point NAME X Y" (screen pixels from the lower
// left), then "autoplay: down NAME" once a button or finger is down, and waits for the page the
// click leads to. While it waits for a battle marker's click the marker's time left is held, so
// the marker is there however long the click takes (the turn waits for its markers). Each wait
// is limited in wall time, not in frames: the test's clicks take as long as they take.
public class AutoplayClicks : MonoBehaviour
{
    public const string Scenario = "clicks";
    public const float WallLimit = 60f;

    public bool failed;

    public IEnumerator Run()
    {
        LogoScreen logo = null;
        yield return StartCoroutine(Wait("page " + AutoplayGame.LogoPage, () =>
            (logo = Autoplay.Opened<LogoScreen>(AutoplayGame.LogoPage)) != null && logo.state == LogoState.HoldFirst));
        if (failed)
            yield break;
        Autoplay.Log("page " + AutoplayGame.LogoPage);

        IntroScreen intro = null;
        yield return StartCoroutine(Wait("page " + FirstPlayScene.PageName, () =>
            (intro = Autoplay.Opened<IntroScreen>(FirstPlayScene.PageName)) != null && !intro.busy && intro.nextButton.activeSelf));
        if (failed)
            yield break;
        Autoplay.Log("page " + FirstPlayScene.PageName);
        CreatureViewerScreen viewer = null;
        for (int page = 1; page <= 13; ++page)
        {
            int shown = page;
            System.Func<bool> next = page < 13
                ? (System.Func<bool>)(() => intro.step == shown && !intro.busy && intro.nextButton.activeSelf)
                : () => (viewer = Autoplay.Opened<CreatureViewerScreen>(ViewerScene.PageName)) != null;
            yield return StartCoroutine(Click("next" + page, intro.nextButton, next, null));
            if (failed)
                yield break;
            if (page < 13)
                Autoplay.Log("intro " + page);
        }

        yield return StartCoroutine(Wait("reveal", () => viewer.model != null && viewer.revealed));
        if (failed)
            yield break;
        Autoplay.Log("page " + ViewerScene.PageName + " " + viewer.creatureName);
        HomeMenuScreen home = null;
        yield return StartCoroutine(Click("viewerBack", viewer.backEntry, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);

        AreaListScreen areas = null;
        yield return StartCoroutine(Click("menuEntry1", home.menuEntry1, () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0 && !areas.busy, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + QuestScene.AreaListPage);
        // The list springs to its cursor row before its row is pointed at.
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        StageListScreen stages = null;
        yield return StartCoroutine(Click("areaRow", areas.builtRows[0], () =>
            (stages = Autoplay.Opened<StageListScreen>(QuestScene.StageListPage)) != null && stages.state == StageListState.Ready, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + QuestScene.StageListPage);
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        // The frame's confirm button acts on the cursor's row, stage 0.
        StageEntryScreen entry = null;
        yield return StartCoroutine(Click("stageConfirm", stages.confirmButton, () =>
            (entry = Autoplay.Opened<StageEntryScreen>(QuestScene.StageEntryPage)) != null && entry.state == StageEntryState.Choosing, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + QuestScene.StageEntryPage);
        StageBriefingScreen briefing = null;
        yield return StartCoroutine(Click("go", entry.goEntry, () =>
            (briefing = Autoplay.Opened<StageBriefingScreen>(QuestScene.BriefingPage)) != null && briefing.state == StageBriefingState.Ready, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + QuestScene.BriefingPage);

        // The battle's draws pinned as in the other battles.
        Random.seed = AutoplayBattle.BattleSeed;
        BattleScreen battle = null;
        yield return StartCoroutine(Click("start", GameObject.Find(RoadNames.StartEntry), () =>
            (battle = Autoplay.Opened<BattleScreen>(BattleScene.BattlePage)) != null && battle.state == BattleState.Playing, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + BattleScene.BattlePage);
        yield return StartCoroutine(Markers(battle));
        if (failed)
            yield break;
        Autoplay.Log("battle " + battle.state);

        ResultPanel result = null;
        yield return StartCoroutine(Wait("the result", () => (result = (ResultPanel)Object.FindObjectOfType(typeof(ResultPanel))) != null
            && result.gameObject.activeInHierarchy && result.started));
        if (failed)
            yield break;
        // Each level-up window's OK, then the next button.
        int popups = 0;
        while (true)
        {
            LevelUpPopup popup = null;
            yield return StartCoroutine(Wait("the result's buttons", () => result.nextButton.activeInHierarchy
                || (result.popupOpen && (popup = (LevelUpPopup)Object.FindObjectOfType(typeof(LevelUpPopup))) != null && popup.owner == result)));
            if (failed)
                yield break;
            if (result.nextButton.activeInHierarchy)
                break;
            ++popups;
            LevelUpPopup shown = popup;
            yield return StartCoroutine(Click("levelUpOk" + popups, popup.okButton, () => shown == null || !result.popupOpen, null));
            if (failed)
                yield break;
        }
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        yield return StartCoroutine(Click("resultNext", result.nextButton, () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0 && !areas.busy, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + QuestScene.AreaListPage);
        yield return StartCoroutine(Click("areasBack", GameObject.Find(RoadNames.BackEntry), () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy, null));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);
        AutoplayViewer.LogSave();
    }

    // Every marker of the battle as it shows, until the battle is won.
    IEnumerator Markers(BattleScreen battle)
    {
        int taps = 0;
        var watch = System.Diagnostics.Stopwatch.StartNew();
        while (battle.state != BattleState.Victory)
        {
            if (watch.Elapsed.TotalSeconds > WallLimit)
            {
                Fail("battle", "the victory");
                yield break;
            }
            TapMarker marker = null;
            foreach (GameObject found in GameObject.FindGameObjectsWithTag(TapMarker.Tag))
            {
                TapMarker tap = found.GetComponent<TapMarker>();
                if (tap != null && tap.state == (int)TapMarkerState.Running && !tap.tapped)
                {
                    marker = tap;
                    break;
                }
            }
            if (marker != null && battle.state == BattleState.Playing)
            {
                ++taps;
                TapMarker target = marker;
                GameObject mark = marker.transform.Find(TapMarker.MarkChildName).gameObject;
                float left = target.timeLeft;
                yield return StartCoroutine(Click("marker" + taps, mark, () => target == null || target.tapped, () => {
                    if (target != null)
                        target.timeLeft = Mathf.Max(target.timeLeft, left);
                }));
                if (failed)
                    yield break;
                watch = System.Diagnostics.Stopwatch.StartNew();
            }
            yield return null;
        }
    }

    // Logs the target's point, waits for a button or finger to go down ("autoplay: down NAME")
    // and then for what the click leads to; hold, when given, runs every frame meanwhile.
    IEnumerator Click(string name, GameObject target, System.Func<bool> reached, System.Action hold)
    {
        if (target == null)
        {
            Fail(name, "its target");
            yield break;
        }
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Vector3 point = camera.WorldToScreenPoint(target.transform.position);
        Autoplay.LogPoint(name, new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
        var watch = System.Diagnostics.Stopwatch.StartNew();
        bool down = false;
        while (true)
        {
            if (!down && (Input.GetMouseButton(0) || Input.touchCount > 0))
            {
                down = true;
                Autoplay.Log("down " + name);
            }
            if (down && reached())
                break;
            if (hold != null)
                hold();
            if (watch.Elapsed.TotalSeconds > WallLimit)
            {
                Fail(name, down ? "the page it leads to" : "the click");
                yield break;
            }
            yield return null;
        }
    }

    IEnumerator Wait(string step, System.Func<bool> ready)
    {
        var watch = System.Diagnostics.Stopwatch.StartNew();
        while (!ready())
        {
            if (watch.Elapsed.TotalSeconds > WallLimit)
            {
                Fail(step, step);
                yield break;
            }
            yield return null;
        }
    }

    void Fail(string step, string waitingFor)
    {
        failed = true;
        Autoplay.Log("failed at " + step + ", waiting for " + waitingFor);
    }
}
