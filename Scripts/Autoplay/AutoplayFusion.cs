using System.Collections;
using System.Globalization;
using KestoEngine;

// The scenario "fusion", on a save whose party can fuse (KESTO_AUTOPLAY_SAVE): area 2's stage,
// every marker tapped until the first member's gauge is full from its charges, the member
// tapped during the enemy's turn (the hint's plate answers), its button again on the player's
// turn, the fusion list's ready row, then the reveal: the ingredient cards, the two
// swipes (asked of the touch screen as drags: "autoplay: drag NAME TO") that fill the detail's
// gauges, and the result card; at the end the special attack's damage on the enemy.
public class AutoplayFusion : MonoBehaviour
{
    public const string Scenario = "fusion";
    public const string FusionRow = "mk0032";
    // The panel's frames in the battle: its list over the page, then the reveal's first card
    // slid in, the left gauge filled, the result enlarged.
    public const string ListShot = "battle-fusion-list.png";
    public const string CardsShot = "battle-fusion-cards.png";
    public const string SwipeShot = "battle-fusion-swipe.png";
    public const string ResultShot = "battle-fusion-result.png";
    public const string HintShot = "battle-fusion-hint.png";
    public const string WaitShot = "battle-fusion-wait.png";
    public const int HintFrames = 6;

    public bool failed;

    IEnumerator WaitFor(string what, System.Func<bool> done)
    {
        float start = Time.time;
        while (!done())
        {
            if (Time.time - start > Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at fusion, waiting for " + what);
                yield break;
            }
            yield return null;
        }
    }

    static BattleScreen Screen()
    {
        return AutoplayBattle.Screen();
    }

    // A length along the enemy's bar, in screen pixels.
    static float BarPixels(BattleScreen screen, float length)
    {
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Transform parent = screen.enemyBar.transform.parent;
        return Mathf.Abs(camera.WorldToScreenPoint(parent.TransformPoint(length, 0f, 0f)).x - camera.WorldToScreenPoint(parent.position).x);
    }

    static string Number(float value)
    {
        return value.ToString("0", CultureInfo.InvariantCulture);
    }

    public IEnumerator Run()
    {
        // Area 2's one stage.
        AutoplayBattle battle = GetComponent<AutoplayBattle>();
        yield return StartCoroutine(battle.EnterFromHome(1));
        if (battle.failed)
            yield break;
        Autoplay.Log("battle stage=" + Screen().stage.number);

        yield return StartCoroutine(ChargeTheGauge());
        if (failed)
            yield break;
        yield return StartCoroutine(TapDuringTheEnemysTurn());
        if (failed)
            yield break;
        yield return StartCoroutine(Reveal());
    }

    // Taps the markers as they show until the first gauge is full; each step of the gauge logged.
    IEnumerator ChargeTheGauge()
    {
        BattleScreen screen = Screen();
        float logged = -1f, start = Time.time;
        while (screen.partyStatus.gauges[0] < 100f)
        {
            if (screen.state == BattleState.Victory || screen.state == BattleState.Defeat || Time.time - start > 4 * Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at fusion, waiting for a full gauge (state " + screen.state + ")");
                yield break;
            }
            if (screen.partyStatus.gauges[0] != logged)
            {
                logged = screen.partyStatus.gauges[0];
                Autoplay.Log("gauge " + Number(logged));
            }
            if (screen.state == BattleState.Playing)
                foreach (GameObject marker in GameObject.FindGameObjectsWithTag(TapMarker.Tag))
                {
                    TapMarker tap = marker.GetComponent<TapMarker>();
                    if (tap != null && tap.state == (int)TapMarkerState.Running && !tap.tapped)
                        AutoplayQuest.Click(marker);
                }
            yield return null;
        }
        Autoplay.Log("gauge full " + Number(screen.partyStatus.gauges[0]));
        yield return StartCoroutine(WaitFor("the playing state", () => screen.state == BattleState.Playing));
        if (failed)
            yield break;
        // The page as a new player sees it then: the hint over the pulsing member.
        yield return StartCoroutine(Autoplay.Rest(HintFrames));
        Autoplay.LogLabel("hint", screen.fusionHint.GetComponentInChildren<UILabelWidget>());
        Autoplay.Log("hint shown=" + screen.fusionHint.activeInHierarchy);
        AutoplayQuest.Capture(HintShot);
        yield return null;
    }

    // The glowing member tapped while the enemy attacks: the hint's plate answers, and says the
    // hint again once the player's turn is back.
    IEnumerator TapDuringTheEnemysTurn()
    {
        BattleScreen screen = Screen();
        yield return StartCoroutine(WaitFor("the enemy's turn", () => screen.state == BattleState.EnemyTurn));
        if (failed)
            yield break;
        AutoplayQuest.Click(screen.memberIcons[0]);
        yield return StartCoroutine(Autoplay.Rest(3));
        UILabelWidget hint = screen.fusionHint.transform.Find(BattleNames.FusionHintTextChild).GetComponent<UILabelWidget>();
        Autoplay.Log("enemy turn tap state=" + screen.state + " shown=" + screen.fusionHint.activeInHierarchy);
        Autoplay.LogLabel("wait", hint);
        AutoplayQuest.Capture(WaitShot);
        yield return StartCoroutine(WaitFor("the player's turn", () => screen.state == BattleState.Playing));
        if (failed)
            yield break;
        yield return null;
        Autoplay.Log("turn back hint=" + hint.text + " shown=" + screen.fusionHint.activeInHierarchy);
    }

    // The flip-book's light in every frame of its loop, by the frame it shows: its lowest and
    // highest brightness (0-255) and the frames whose brightness jumped by more than a tenth.
    IEnumerator SampleTheFlipBook(FusionListPanel panel)
    {
        FusionEffect effect = panel.effectObject.GetComponent<FusionEffect>();
        UIWidget widget = panel.effectObject.GetComponent<UIWidget>();
        int frames = 0, jumps = 0;
        float low = 255f, high = 0f, last = -1f;
        while (!panel.isOpen)
            yield return null;
        while (panel.isOpen)
        {
            Texture shown = panel.effectObject.activeInHierarchy && !effect.finished && widget.material != null ? widget.material.mainTexture : null;
            int frame;
            if (shown != null && shown.name.StartsWith("frame", System.StringComparison.Ordinal)
                && int.TryParse(shown.name.Substring(5), NumberStyles.Integer, CultureInfo.InvariantCulture, out frame))
            {
                float b = FusionEffect.FrameBrightness(frame);
                low = Mathf.Min(low, b);
                high = Mathf.Max(high, b);
                if (last >= 0f && Mathf.Abs(b - last) > 25.5f)
                    ++jumps;
                last = b;
                ++frames;
            }
            yield return null;
        }
        Autoplay.Log("reveal flipbook frames=" + frames + " low=" + Number(low) + " high=" + Number(high) + " jumps=" + jumps);
    }

    IEnumerator Reveal()
    {
        BattleScreen screen = Screen();
        FusionListPanel panel = screen.fusionPanel.GetComponent<FusionListPanel>();
        StartCoroutine(SampleTheFlipBook(panel));
        AutoplayQuest.Click(screen.memberIcons[0]);
        yield return StartCoroutine(WaitFor("the fusion list", () => panel.isOpen && panel.listRoot.activeInHierarchy && panel.listContent != null));
        if (failed)
            yield break;
        Transform row = panel.listContent.transform.Find(FusionRow);
        Autoplay.Log("fusion list state=" + screen.state + " rows=" + panel.listContent.transform.childCount + " solo=" + panel.soloMode
            + " ready=" + (row != null && row.GetComponent<UIMessageOnEvent>().messageTarget != null));
        if (row == null)
        {
            failed = true;
            Autoplay.Log("failed at fusion, waiting for the row " + FusionRow);
            yield break;
        }
        // The cover's fade to black of 0.3 s over.
        yield return StartCoroutine(Autoplay.Rest(12));
        AutoplayQuest.Capture(ListShot);
        yield return null;
        AutoplayQuest.Click(row.gameObject);
        yield return StartCoroutine(WaitFor("the cards", () => panel.cards.Count > 0));
        if (failed)
            yield break;
        var names = new System.Collections.Generic.List<string>();
        foreach (GameObject card in panel.cards)
            names.Add(card.GetComponent<UISpriteWidget>().spriteName);
        Autoplay.Log("cards " + string.Join(",", names.ToArray()));
        GameObject first = panel.cards[0];
        yield return StartCoroutine(WaitFor("the first card", () => first.activeSelf));
        if (failed)
            yield break;
        // Its slide of 0.1 s over, well within the 0.55 s it shows.
        yield return StartCoroutine(Autoplay.Rest(6));
        AutoplayQuest.Capture(CardsShot);
        yield return StartCoroutine(WaitFor("the detail's gauges", () => panel.detailPanel.activeInHierarchy && panel.dimmer.activeInHierarchy));
        if (failed)
            yield break;
        // A swipe to the left and down, then one to the right and down (points from the bottom left).
        Autoplay.LogPoint("SwipeLeftFrom", new Vector2(440f, 560f));
        Autoplay.LogPoint("SwipeLeftTo", new Vector2(200f, 440f));
        Autoplay.LogPoint("SwipeRightFrom", new Vector2(200f, 560f));
        Autoplay.LogPoint("SwipeRightTo", new Vector2(440f, 440f));
        Autoplay.Log("drag SwipeLeftFrom SwipeLeftTo");
        yield return StartCoroutine(WaitFor("the left swipe", () => panel.leftSwipeDone));
        if (failed)
            yield break;
        Autoplay.Log("swiped left");
        UISpriteWidget left = panel.leftGauge.GetComponent<UISpriteWidget>();
        yield return StartCoroutine(WaitFor("the left gauge", () => left.fillAmount >= 1f));
        if (failed)
            yield break;
        yield return StartCoroutine(Autoplay.Rest(4));
        AutoplayQuest.Capture(SwipeShot);
        Autoplay.Log("drag SwipeRightFrom SwipeRightTo");
        yield return StartCoroutine(WaitFor("both gauges", () => panel.bothGaugesFull));
        if (failed)
            yield break;
        Autoplay.Log("swiped right, both gauges full");
        int strength = screen.enemyObjects[screen.currentEnemy].GetComponent<NamedValueHolder>().Record.baseValue;
        float barBefore = BarPixels(screen, screen.enemyBar.transform.localScale.x);
        yield return StartCoroutine(WaitFor("the result card", () => panel.overlay != null && panel.overlay.activeInHierarchy
            && panel.cards[panel.cards.Count - 1].activeSelf));
        if (failed)
            yield break;
        Autoplay.Log("result card " + panel.cards[panel.cards.Count - 1].GetComponent<UISpriteWidget>().spriteName);
        // Its growth of 0.2 s over, before its 2.5 s end.
        yield return StartCoroutine(Autoplay.Rest(10));
        AutoplayQuest.Capture(ResultShot);
        yield return StartCoroutine(WaitFor("the reveal's end", () => !panel.isOpen));
        if (failed)
            yield break;
        Autoplay.Log("revealed closed=" + panel.closedByUser + " carried=" + GameController.GetGameController().carriedSelection);
        yield return StartCoroutine(WaitFor("the special attack", () => screen.state != BattleState.Special));
        if (failed)
            yield break;
        int after = screen.enemyObjects[screen.currentEnemy].GetComponent<NamedValueHolder>().Record.baseValue;
        Autoplay.Log("enemy strength before=" + strength + " after=" + after);
        // The enemy's bar as a player sees it: its full length and its length before and after
        // the special attack, in screen pixels.
        Autoplay.Log("enemy bar full=" + Number(BarPixels(screen, screen.enemyBarWidth)) + " before=" + Number(barBefore)
            + " after=" + Number(BarPixels(screen, screen.enemyBar.transform.localScale.x)));
        Autoplay.Log("special damage=" + (strength - after) + " gauge=" + Number(screen.partyStatus.gauges[0]) + " state=" + screen.state);
    }
}
