using System.Collections;
using System.Collections.Generic;
using System.Text;
using KestoEngine;

// The scenario "waves", on a save one stage in (KESTO_AUTOPLAY_SAVE): area 1's newest stage, the
// one with two enemies, from its start to the area list after its result. While the battle starts
// ("Ready", "Go!") every frame's pause button, counted when drawn grey and taking no tap
// ("autoplay: waves start frames=N greyed=N"), the start banner captured with its first word at
// full size ("waves-start.png"); the progress row left to right as the first enemy is fought and
// once the second is ("autoplay: waves row enemy=N icons=SPRITE ... pause=LOOK", "-" for a stone
// drawn blank), the second captured ("waves-second.png").
public class AutoplayWaves : MonoBehaviour
{
    public const string Scenario = "waves";
    public const string StartShot = "waves-start.png";
    public const string SecondShot = "waves-second.png";

    public bool failed;

    // The row's stones and the boss's icon left to right, each by the sprite it shows.
    static string Row(BattleScreen screen)
    {
        var icons = new List<Transform>();
        foreach (Transform child in screen.stageIconRoot.transform)
            if (child.name != BattleNames.BossPicture)
                icons.Add(child);
        icons.Sort((a, b) => a.localPosition.x.CompareTo(b.localPosition.x));
        var row = new StringBuilder();
        foreach (Transform icon in icons)
        {
            UISpriteWidget sprite = icon.GetComponent<UISpriteWidget>();
            bool shown = icon.gameObject.activeInHierarchy && sprite.color.a > 0f && sprite.spriteName != BattleNames.BlankWaveSprite;
            row.Append(row.Length > 0 ? " " : "").Append(shown ? sprite.spriteName : "-");
        }
        return row.ToString();
    }

    // Greyed: drawn in the battle's grey and taking no tap.
    static bool Greyed(BattleScreen screen)
    {
        Color c = screen.pauseButton.GetComponent<UISpriteWidget>().color;
        bool grey = Mathf.Abs(c.r - Color.gray.r) < 0.01f && Mathf.Abs(c.g - Color.gray.g) < 0.01f && Mathf.Abs(c.b - Color.gray.b) < 0.01f;
        return grey && !screen.pauseButton.collider.enabled;
    }

    static string Look(BattleScreen screen)
    {
        return Greyed(screen) ? "greyed" : screen.pauseButton.collider.enabled ? "live" : "untappable";
    }

    public IEnumerator Run()
    {
        AutoplayBattle battle = GetComponent<AutoplayBattle>();
        yield return StartCoroutine(battle.HomeToBriefing(0));
        if (battle.failed)
            yield break;
        yield return StartCoroutine(battle.TapStart());
        if (battle.failed)
            yield break;
        BattleScreen screen = null;
        yield return StartCoroutine(Autoplay.WaitFor(BattleScene.BattlePage, () => (screen = AutoplayBattle.Screen()) != null
            && screen.state == BattleState.Starting, () => failed = true));
        if (failed)
            yield break;
        Autoplay.Log("waves stage enemies=" + screen.enemyCount);

        // Every frame of the start as drawn.
        int frames = 0, greyed = 0;
        bool captured = false;
        Transform word = screen.startBanner.transform.Find(BattleNames.BannerText);
        while (true)
        {
            yield return new WaitForEndOfFrame();
            if (screen.state != BattleState.Starting)
                break;
            ++frames;
            if (Greyed(screen))
                ++greyed;
            if (!captured && screen.startBanner.activeInHierarchy && word.GetComponent<UIScaleTween>() != null
                && word.GetComponent<UIScaleTween>().progress >= 1f)
            {
                AutoplayQuest.Capture(StartShot);
                Autoplay.Log("waves banner " + word.GetComponent<UISpriteWidget>().spriteName);
                captured = true;
            }
        }
        Autoplay.Log("waves start frames=" + frames + " greyed=" + greyed);
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        Autoplay.Log("waves row enemy=" + screen.currentEnemy + " icons=" + Row(screen) + " pause=" + Look(screen));

        // The first enemy beaten, the second one fought. Each tap, each change of state and the
        // next enemy start the step limit again.
        float since = Time.time;
        BattleState seen = screen.state;
        int fought = screen.currentEnemy;
        while (!(screen.currentEnemy == 1 && screen.state == BattleState.Playing))
        {
            if (screen.state != seen || screen.currentEnemy != fought)
            {
                seen = screen.state;
                fought = screen.currentEnemy;
                since = Time.time;
            }
            if (Time.time - since > Autoplay.StepLimit)
            {
                failed = true;
                Autoplay.Log("failed at waves, waiting for the second enemy");
                yield break;
            }
            if (screen.state == BattleState.Playing)
                foreach (TapMarker marker in AutoplayBattle.Markers())
                {
                    AutoplayQuest.Click(marker.gameObject);
                    since = Time.time;
                }
            yield return null;
        }
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        Autoplay.Log("waves row enemy=" + screen.currentEnemy + " icons=" + Row(screen) + " pause=" + Look(screen));
        AutoplayQuest.Capture(SecondShot);
        yield return null;
        yield return StartCoroutine(battle.PlayToVictory(false, null));
        if (battle.failed)
            yield break;
        yield return StartCoroutine(battle.LeaveResult());
        if (battle.failed)
            yield break;
        yield return StartCoroutine(battle.AreaListAfter());
    }
}
