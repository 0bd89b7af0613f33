using System.Collections;
using KestoEngine;

// The scenarios that open one page and keep it for a number of frames, for measuring what a frame
// of that page costs: "hold-collection" (home, then the collection list) and "hold-battle" (stage
// 0's battle, left to play on untouched). Once the page is open the driver logs
// "autoplay: hold PAGE frame=N" and rests KESTO_AUTOPLAY_HOLD frames (default 300), then logs the
// real time between the held frames ("autoplay: hold intervals frames=N mean=A p99=B max=C", in
// milliseconds), captures the page (hold.png) and ends; the battle must still be on at the end, or
// the scenario fails.
public class AutoplayHold : MonoBehaviour
{
    public const string CollectionScenario = "hold-collection";
    public const string BattleScenario = "hold-battle";
    public const string FramesVariable = "KESTO_AUTOPLAY_HOLD";
    public const int DefaultFrames = 300;
    public const string Shot = "hold.png";

    public bool failed;

    public static bool Holds(string scenario)
    {
        return scenario == CollectionScenario || scenario == BattleScenario;
    }

    static int Frames()
    {
        int frames;
        string text = System.Environment.GetEnvironmentVariable(FramesVariable);
        return int.TryParse(text, out frames) && frames >= 0 ? frames : DefaultFrames;
    }

    public IEnumerator Run(string scenario)
    {
        AutoplayQuest quest = GetComponent<AutoplayQuest>();
        string page;
        System.Func<bool> stillOpen;
        if (scenario == CollectionScenario)
        {
            HomeMenuScreen home = null;
            yield return StartCoroutine(quest.OpenedPage(HomeScene.PageName, null, () =>
                (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
            if (quest.failed)
                yield break;
            AutoplayQuest.Click(home.menuEntry4);
            page = BrowseScene.CollectionListPage;
            CollectionListScreen list = null;
            yield return StartCoroutine(quest.OpenedPage(page, null, () =>
                (list = Autoplay.Opened<CollectionListScreen>(page)) != null && list.state == CollectionListState.Ready));
            if (quest.failed)
                yield break;
            stillOpen = () => list != null && list.state == CollectionListState.Ready;
        }
        else
        {
            yield return StartCoroutine(quest.ToBriefing(0));
            if (quest.failed)
                yield break;
            AutoplayBattle battle = GetComponent<AutoplayBattle>();
            yield return StartCoroutine(battle.Enter());
            if (battle.failed)
            {
                failed = true;
                yield break;
            }
            page = BattleScene.BattlePage;
            BattleScreen screen = Autoplay.Opened<BattleScreen>(page);
            stillOpen = () => screen != null && screen.state != BattleState.Victory && screen.state != BattleState.Defeat;
        }
        Autoplay.Log("hold " + page + " frame=" + Time.frameCount);
        int frames = Frames();
        float[] intervals = new float[frames];
        float last = Time.realtimeSinceStartup;
        for (int i = 0; i < frames; ++i)
        {
            yield return null;
            float now = Time.realtimeSinceStartup;
            intervals[i] = (now - last) * 1000f;
            last = now;
        }
        LogIntervals(intervals);
        if (!stillOpen())
        {
            failed = true;
            Autoplay.Log("failed at hold, waiting for " + page + " to stay open");
        }
        AutoplayQuest.Capture(Shot);
        yield return null;
    }

    static void LogIntervals(float[] intervals)
    {
        if (intervals.Length == 0)
            return;
        float sum = 0f;
        foreach (float interval in intervals)
            sum += interval;
        float[] sorted = (float[])intervals.Clone();
        System.Array.Sort(sorted);
        int p99 = System.Math.Min(sorted.Length - 1, (int)System.Math.Ceiling(sorted.Length * 0.99) - 1);
        System.Globalization.CultureInfo c = System.Globalization.CultureInfo.InvariantCulture;
        Autoplay.Log("hold intervals frames=" + intervals.Length + " mean=" + (sum / intervals.Length).ToString("F2", c)
            + " p99=" + sorted[p99].ToString("F2", c) + " max=" + sorted[sorted.Length - 1].ToString("F2", c));
    }
}
