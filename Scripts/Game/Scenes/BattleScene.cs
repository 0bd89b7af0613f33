using System.Collections;
using KestoEngine;

// The scene script of the battle.
public class BattleScene : SceneScript
{
    public const string BattlePage = "BattlePage";
    public const string PagePathPrefix = "Pages/";
    // The check row of the marker odds: the first and the last four texts the same.
    public static readonly string[] MarkerOddsCheckRow = { "10", "20", "10", "10", "10", "10", "10", "10", "10" };

    public GameObject page;

    public void Enter()
    {
        EnterScene();
    }

    void Update()
    {
        DispatchPending();
    }

    public void OpenDefault(string argument)
    {
        page = GetOrCreatePanel(BattlePage, PagePathPrefix + BattlePage, contentPanel);
        SetFrameVisible(false);
        ShowPage(page);
        page.GetComponent<BattleScreen>().Open(argument);
    }

    // A check of the marker odds that no screen sends.
    public void TestMarkerOdds()
    {
        new MarkerOdds(MarkerOddsCheckRow).FillMarkerArgs(new Hashtable());
    }
}
