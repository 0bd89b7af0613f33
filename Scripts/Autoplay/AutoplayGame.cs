using System.Collections;
using System.Globalization;
using KestoEngine;

// The scenario "game": one session of a new player, each screen starting from the state the one
// before left: the logo, the first play up to home, stage 0 through the briefing's party entry
// (arrange, proceed) with its level-up, stage 1 with its gliding markers, back home, the
// settings' music to level 3 and the collection's detail of stage 0's drop with its picture,
// back home; the save after the first play, each result and at the end. On a
// returning player's start (a save exists) it goes from the logo to home only. Captures are
// numbered in session order: game-<nn>-<name>.png (game-return-<nn>-<name>.png on a return).
public class AutoplayGame : MonoBehaviour
{
    public const string Scenario = "game";
    public const string LogoPage = "Logo";
    // The first stage's certain drop.
    public const string StageZeroDrop = "mk0020";
    // How far a gliding marker goes from its start cell before the session taps it.
    public const float GlideDistance = 10f;

    int captures;
    string capturePrefix;

    public IEnumerator Run()
    {
        bool returning = !GameController.GetGameController().isNewGame;
        captures = 0;
        capturePrefix = returning ? "game-return-" : "game-";
        AutoplayQuest.captureName = Numbered;
        AutoplayQuest quest = GetComponent<AutoplayQuest>();
        LogoScreen logo = null;
        yield return StartCoroutine(quest.OpenedPage(LogoPage, "logo.png", () =>
            (logo = Autoplay.Opened<LogoScreen>(LogoPage)) != null && logo.state == LogoState.HoldFirst));
        if (quest.failed)
            yield break;
        if (returning)
        {
            yield return StartCoroutine(quest.OpenedPage(HomeScene.PageName, "home.png", HomeReady));
            if (!quest.failed)
                AutoplayViewer.LogSave();
            LogLength();
            yield break;
        }

        AutoplayViewer viewer = GetComponent<AutoplayViewer>();
        yield return StartCoroutine(viewer.NewGame());
        if (viewer.failed)
            yield break;

        // The first stage, its party arranged from the briefing's party entry.
        AutoplayBattle battle = GetComponent<AutoplayBattle>();
        yield return StartCoroutine(quest.ToBriefing(0));
        if (quest.failed)
            yield break;
        yield return StartCoroutine(PartyFromBriefing(quest));
        if (quest.failed)
            yield break;
        yield return StartCoroutine(battle.Fight(false, true, null));
        if (battle.failed)
            yield break;
        AutoplayViewer.LogSave();

        // The second stage: two enemies whose markers glide; each is tapped where it is then.
        yield return StartCoroutine(quest.FromAreaList(1));
        if (quest.failed)
            yield break;
        yield return StartCoroutine(battle.Fight(true, false, Glided));
        if (battle.failed)
            yield break;
        AutoplayViewer.LogSave();
        AutoplayQuest.Click(GameObject.Find(RoadNames.BackEntry));
        yield return StartCoroutine(quest.OpenedPage(HomeScene.PageName, "home.png", HomeReady));
        if (quest.failed)
            yield break;

        AutoplaySettings settings = GetComponent<AutoplaySettings>();
        yield return StartCoroutine(settings.Settings(1, 3));
        if (settings.failed)
            yield break;
        AutoplayParty party = GetComponent<AutoplayParty>();
        yield return StartCoroutine(party.Collection(StageZeroDrop, true));
        if (party.failed)
            yield break;
        yield return StartCoroutine(AutoplayQuest.RestAndCapture("home.png"));
        AutoplayViewer.LogSave();
        LogLength();
    }

    // The session's length in frames and game seconds (the benchmark reads it).
    static void LogLength()
    {
        Autoplay.Log("session frames=" + Time.frameCount + " seconds=" + Time.time.ToString("0.0", CultureInfo.InvariantCulture));
    }

    static bool HomeReady()
    {
        HomeMenuScreen home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName);
        return home != null && home.mainEntries.Count > 0 && !home.busy;
    }

    // From the briefing through its party entry: the party page in its stage mode (the proceed
    // entry live), arranged, then proceed into the battle.
    IEnumerator PartyFromBriefing(AutoplayQuest quest)
    {
        AutoplayQuest.Click(GameObject.Find(RoadNames.PartyEntry));
        yield return StartCoroutine(quest.OpenedPage(PartyScene.PartyPage, "party.png", PartyReady));
        if (quest.failed)
            yield break;
        GameObject proceed = GameObject.Find(PartyNames.ProceedEntry);
        Autoplay.Log("party returnWithArgument=" + GameController.GetGameController().returnWithArgument
            + " proceed=" + Autoplay.Opened<PartyScreen>(PartyScene.PartyPage).entries.Contains(proceed));
        AutoplayQuest.Click(GameObject.Find(PartyNames.ArrangeEntry));
        yield return StartCoroutine(quest.OpenedPage(PartyScene.PartyPage, "arranged.png", PartyReady));
        if (quest.failed)
            yield break;
        Random.seed = AutoplayBattle.BattleSeed;
        AutoplayQuest.Click(GameObject.Find(PartyNames.ProceedEntry));
    }

    static bool PartyReady()
    {
        PartyScreen party = Autoplay.Opened<PartyScreen>(PartyScene.PartyPage);
        return party != null && party.state == PartyScreenState.Ready && !party.leaving;
    }

    // A marker that has left its start cell on its way to the end cell; logged once, when tapped.
    static bool Glided(TapMarker marker)
    {
        if (!marker.data.moves || !marker.moveStarted)
            return false;
        Vector3 start = marker.grid.GetCellPosition(marker.data.startCell);
        if ((marker.transform.localPosition - start).magnitude < GlideDistance)
            return false;
        Autoplay.Log("glide cell=" + marker.data.startCell + " to=" + marker.data.endCell);
        return true;
    }

    string Numbered(string file)
    {
        if (file.EndsWith(".png", System.StringComparison.Ordinal))
            file = file.Substring(0, file.Length - 4);
        return capturePrefix + (++captures).ToString("00", CultureInfo.InvariantCulture) + "-" + file + ".png";
    }
}
