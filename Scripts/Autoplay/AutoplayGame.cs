using System.Collections;
using System.Globalization;
using KestoEngine;

// The scenario "game": one session of a new player, each screen starting from the state the one
// before left: the logo, the first play up to home, the settings' music to level 3 and the
// collection's detail of the first stage's drop with its picture, back home, the save. On a
// returning player's start (a save exists) it goes from the logo to home only. Captures are
// numbered in session order: game-<nn>-<name>.png (game-return-<nn>-<name>.png on a return).
public class AutoplayGame : MonoBehaviour
{
    public const string Scenario = "game";
    public const string LogoPage = "Logo";
    // The first stage's certain drop.
    public const string StageZeroDrop = "mk0020";

    public bool failed;
    int captures;
    string capturePrefix;

    public IEnumerator Run()
    {
        bool returning = !GameController.GetGameController().isNewGame;
        captures = 0;
        capturePrefix = returning ? "game-return-" : "game-";
        AutoplayQuest.captureName = Numbered;
        LogoScreen logo = null;
        yield return StartCoroutine(Page(LogoPage, () =>
            (logo = Opened<LogoScreen>(LogoPage)) != null && logo.state == LogoState.HoldFirst));
        if (failed)
            yield break;
        if (returning)
        {
            HomeMenuScreen home = null;
            yield return StartCoroutine(Page(HomeScene.PageName, () =>
                (home = Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
            if (!failed)
                AutoplayViewer.LogSave();
            LogLength();
            yield break;
        }

        AutoplayViewer viewer = GetComponent<AutoplayViewer>();
        yield return StartCoroutine(viewer.NewGame());
        if (viewer.failed)
            yield break;
        yield return StartCoroutine(Rest(HomeScene.PageName));
        AutoplaySettings settings = GetComponent<AutoplaySettings>();
        yield return StartCoroutine(settings.Settings(1, 3));
        if (settings.failed)
            yield break;
        AutoplayParty party = GetComponent<AutoplayParty>();
        yield return StartCoroutine(party.Collection("mk0001", true));
        if (party.failed)
            yield break;
        yield return StartCoroutine(Rest(HomeScene.PageName));
        AutoplayViewer.LogSave();
        LogLength();
    }

    // The session's length in frames and game seconds (the benchmark reads it).
    static void LogLength()
    {
        Autoplay.Log("session frames=" + Time.frameCount + " seconds=" + Time.time.ToString("0.0", CultureInfo.InvariantCulture));
    }

    string Numbered(string file)
    {
        if (file.EndsWith(".png", System.StringComparison.Ordinal))
            file = file.Substring(0, file.Length - 4);
        return capturePrefix + (++captures).ToString("00", CultureInfo.InvariantCulture) + "-" + file + ".png";
    }

    static T Opened<T>(string name) where T : Component
    {
        GameObject found = GameObject.Find(name);
        return found != null ? found.GetComponent<T>() : null;
    }

    // Waits for the page at most the step limit of game time, logs it and captures it at rest.
    IEnumerator Page(string page, System.Func<bool> open)
    {
        float start = Time.time;
        while (!open())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at page " + page + ", waiting for " + page);
                yield break;
            }
            yield return null;
        }
        Autoplay.Log("page " + page);
        yield return StartCoroutine(Rest(page));
    }

    static IEnumerator Rest(string page)
    {
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        AutoplayQuest.Capture(page);
        yield return null;
    }
}
