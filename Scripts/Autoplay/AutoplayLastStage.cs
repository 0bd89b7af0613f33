using System.Collections;
using System.Globalization;
using KestoEngine;

// The scenario "last-stage": from the save's progress, every stage still ahead won in a row with
// real taps (on a save one win short of the end, the last stage alone), each through the area
// list, the area's newest stage, its entry and briefing; the last battle captured mid-shake when
// the enemy strikes, its result and the page its next button leads to ("last-stage-*.png"). Then
// the area list and the last area's stage list as the end of the road shows them, and back home.
// On a save at the end already, only the lists and the way home.
public class AutoplayLastStage : MonoBehaviour
{
    public const string Scenario = "last-stage";
    public const string Prefix = "last-stage-";
    public const string ShakeShot = "shake.png";
    public const string StagesShot = Prefix + "stages.png";
    // The frame of the shake the golden pins: its first, the kick at its widest.
    public const int ShakeShotFrame = 0;
    public const int ShakeFramesLeast = 4;
    // The shake's frames, captured one by one ("last-stage-shake-NN.png"), at most this many.
    public const string ShakeFrameShot = "shake-{0:00}.png";
    public const int ShakeFramesMost = 40;
    // Squared, in the page's units: the kick's sums leave a rounding's worth behind.
    const float RestDistance = 0.01f;

    public const string BannerShot = "banner.png";
    public const string ChargeShot = "charge.png";

    public bool failed;
    bool shakeCaptured, finalPlayed;

    public IEnumerator Run()
    {
        AutoplayQuest quest = GetComponent<AutoplayQuest>();
        AutoplayBattle battle = GetComponent<AutoplayBattle>();
        int last = DataTableLoader.LastStage();
        GameController manager = GameController.GetGameController();
        Autoplay.Log("road last=" + last + " progress=" + manager.stageProgress);
        HomeMenuScreen home = null;
        yield return StartCoroutine(quest.OpenedPage(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (quest.failed)
            yield break;
        AutoplayQuest.Click(home.menuEntry1);
        while (manager.stageProgress <= last)
        {
            int stage = manager.stageProgress;
            bool final = stage == last;
            StageData data = DataTableLoader.FindStageData(stage.ToString(CultureInfo.InvariantCulture));
            yield return StartCoroutine(quest.AreaToBriefing(int.Parse(data.areaId, CultureInfo.InvariantCulture) - 1));
            if (quest.failed)
                yield break;
            // The last battle's captures carry the scenario's prefix; the earlier ones another, which no check reads.
            AutoplayQuest.captureName = final ? (System.Func<string, string>)(f => Prefix + f) : (f => "last-stage-road-" + f);
            // The last battle's markers wait for the enemy's first strike, captured mid-shake.
            if (final)
            {
                finalPlayed = true;
                StartCoroutine(CaptureTheBanner());
                StartCoroutine(CaptureTheShake());
                StartCoroutine(CaptureACharge());
            }
            yield return StartCoroutine(battle.Fight(true, false, final ? (System.Func<TapMarker, bool>)(m => shakeCaptured) : null));
            AutoplayQuest.captureName = null;
            if (battle.failed)
                yield break;
            Autoplay.Log("won stage=" + stage + " progress=" + manager.stageProgress);
            if (manager.stageProgress != stage + 1)
            {
                failed = true;
                Autoplay.Log("failed at last-stage, waiting for the progress " + (stage + 1));
                yield break;
            }
        }
        if (finalPlayed && !shakeCaptured)
            Autoplay.Log("shake none");
        yield return StartCoroutine(TheEnd(last));
    }

    // The start banner with its first word at full size.
    IEnumerator CaptureTheBanner()
    {
        BattleScreen screen = null;
        while ((screen = AutoplayBattle.Screen()) == null)
            yield return null;
        Transform text = screen.startBanner.transform.Find(BattleNames.BannerText);
        while (true)
        {
            if (screen == null || screen.state == BattleState.Playing)
            {
                Autoplay.Log("banner none");
                yield break;
            }
            UIScaleTween grow = text.GetComponent<UIScaleTween>();
            if (grow != null && grow.progress >= 1f && text.GetComponent<UISpriteWidget>().spriteName == BattleNames.ReadyTextSprite)
                break;
            yield return null;
        }
        AutoplayQuest.Capture(BannerShot);
        Autoplay.Log("banner " + text.GetComponent<UISpriteWidget>().spriteName + " frame " + screen.startBanner.transform.Find(BattleNames.BannerFrame).GetComponent<UISpriteWidget>().spriteName);
    }

    // The first charge on its way to its member, two frames after it left its marker.
    IEnumerator CaptureACharge()
    {
        while (!shakeCaptured)
            yield return null;
        BattleScreen screen = AutoplayBattle.Screen();
        while (screen != null && screen.state != BattleState.Victory)
        {
            foreach (UISpriteWidget sprite in screen.transform.parent.parent.GetComponentsInChildren<UISpriteWidget>())
                if (sprite.spriteName == "charge" && sprite.gameObject.activeInHierarchy)
                {
                    yield return null;
                    yield return null;
                    AutoplayQuest.Capture(ChargeShot);
                    yield break;
                }
            yield return null;
        }
        Autoplay.Log("charge none");
    }

    // Once the enemy strikes, a few frames into the page's shake.
    IEnumerator CaptureTheShake()
    {
        BattleScreen screen = null;
        while ((screen = AutoplayBattle.Screen()) == null)
            yield return null;
        Transform holder = screen.transform.parent;
        while (screen != null && holder.localPosition == Vector3.zero)
        {
            if (screen.state == BattleState.Victory)
                yield break;
            yield return null;
        }
        if (screen == null)
            yield break;
        // Every frame of the shake, from its first kick until the page is back at rest, with the
        // page's offset on the screen in pixels.
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Vector3 rest = camera.WorldToScreenPoint(holder.parent.TransformPoint(Vector3.zero));
        float most = 0f;
        int frame = 0;
        for (; frame < ShakeFramesMost && (frame < ShakeFramesLeast || holder.localPosition.sqrMagnitude > RestDistance); ++frame)
        {
            Vector3 shift = camera.WorldToScreenPoint(holder.position) - rest;
            most = Mathf.Max(most, Mathf.Max(Mathf.Abs(shift.x), Mathf.Abs(shift.y)));
            AutoplayQuest.Capture(string.Format(CultureInfo.InvariantCulture, ShakeFrameShot, frame));
            Autoplay.Log("shake frame " + frame + " offset " + Pixels(shift.x) + "," + Pixels(shift.y));
            if (frame == ShakeShotFrame)
            {
                Vector3 at = holder.localPosition;
                AutoplayQuest.Capture(ShakeShot);
                Autoplay.Log("shake at " + at.x.ToString("0.##", CultureInfo.InvariantCulture) + "," + at.y.ToString("0.##", CultureInfo.InvariantCulture));
            }
            yield return null;
        }
        shakeCaptured = true;
        Autoplay.Log("shake frames=" + frame + " most=" + Pixels(most) + " rest=" + (holder.localPosition.sqrMagnitude <= RestDistance));
    }

    static string Pixels(float value)
    {
        return value.ToString("0.#", CultureInfo.InvariantCulture);
    }

    // The lists at the end of the road, then home.
    IEnumerator TheEnd(int last)
    {
        AutoplayQuest quest = GetComponent<AutoplayQuest>();
        AreaListScreen areas = null;
        yield return StartCoroutine(quest.OpenedPage(QuestScene.AreaListPage, null, () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0 && !areas.busy));
        if (quest.failed)
            yield break;
        var rows = new System.Text.StringBuilder();
        foreach (GameObject row in areas.builtRows)
            rows.Append(rows.Length > 0 ? " " : "").Append(row.name).Append(row.transform.Find(RoadNames.NewMark).gameObject.activeSelf ? "+new" : "");
        Autoplay.Log("areas cleared=" + areas.allCleared + " rows=" + rows);
        StageData lastStage = DataTableLoader.FindStageData(last.ToString(CultureInfo.InvariantCulture));
        AutoplayQuest.Click(areas.builtRows[int.Parse(lastStage.areaId, CultureInfo.InvariantCulture) - 1]);
        StageListScreen stages = null;
        yield return StartCoroutine(quest.OpenedPage(QuestScene.StageListPage, StagesShot, () =>
            (stages = Autoplay.Opened<StageListScreen>(QuestScene.StageListPage)) != null && stages.state == StageListState.Ready));
        if (quest.failed)
            yield break;
        int marks = 0, news = 0;
        foreach (GameObject row in stages.builtRows)
        {
            foreach (Transform mark in row.transform.Find(RoadNames.MarksGroup))
                if (mark.gameObject.activeSelf)
                    ++marks;
            if (row.transform.Find(RoadNames.NewMark).gameObject.activeSelf)
                ++news;
        }
        Autoplay.Log("stages cleared=" + stages.allCleared + " rows=" + stages.builtRows.Count + " marks=" + marks + " new=" + news);
        AutoplayQuest.Click(stages.backEntry);
        yield return StartCoroutine(quest.OpenedPage(QuestScene.AreaListPage, null, () =>
            (areas = Autoplay.Opened<AreaListScreen>(QuestScene.AreaListPage)) != null && areas.cursorEntries.Count > 0 && !areas.busy));
        if (quest.failed)
            yield break;
        AutoplayQuest.Click(areas.backEntry);
        HomeMenuScreen home = null;
        yield return StartCoroutine(quest.OpenedPage(HomeScene.PageName, null, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (quest.failed)
            yield break;
        Autoplay.Log("home progress=" + GameController.GetGameController().stageProgress);
    }
}
