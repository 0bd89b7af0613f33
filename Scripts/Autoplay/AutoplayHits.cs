using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The scenario "hits", on a save whose last stage's enemy takes many taps (KESTO_AUTOPLAY_SAVE):
// area 2's battle, a marker tapped every 0.3 s at most while the turns run out and the enemy
// strikes, and in every frame the rectangle each shown number's figures cover on the screen,
// kick and all; two numbers that cover each other in any frame are logged ("autoplay: hits
// overlap ..."), and two side by side too close to read apart ("autoplay: hits side by side
// ..."); at the end "autoplay: hits taps=N shortest=F frames=F numbers=N together=N timeups=N
// overlaps=N touching=N".
public class AutoplayHits : MonoBehaviour
{
    public const string Scenario = "hits";
    public const int TapEvery = 9;
    public const float PlayTime = 24f;
    const int LoggedOverlaps = 5;
    // Two numbers side by side closer than this (page units) would read as one.
    const float SideGap = 20f;

    public bool failed;

    // The figures a counter shows, and the screen rectangle they cover in this frame.
    static bool Covered(FigureCounter counter, Camera camera, out Rect covered, out string text)
    {
        covered = new Rect();
        text = "";
        bool any = false;
        foreach (GameObject slot in counter.figureSlots)
        {
            if (slot == null || !slot.activeInHierarchy)
                continue;
            Transform t = slot.transform;
            Vector3 a = camera.WorldToScreenPoint(t.TransformPoint(-0.5f, -0.5f, 0f));
            Vector3 b = camera.WorldToScreenPoint(t.TransformPoint(0.5f, 0.5f, 0f));
            Rect r = Span(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
            covered = any ? Span(Mathf.Min(covered.xMin, r.xMin), Mathf.Min(covered.yMin, r.yMin),
                Mathf.Max(covered.xMax, r.xMax), Mathf.Max(covered.yMax, r.yMax)) : r;
            string sprite = slot.GetComponent<UISpriteWidget>().spriteName;
            text += sprite.Substring(sprite.Length - 1);
            any = true;
        }
        return any;
    }

    static Rect Span(float left, float bottom, float right, float top)
    {
        return new Rect(left, bottom, right - left, top - bottom);
    }

    static bool Overlap(Rect a, Rect b)
    {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    }

    static string Place(Rect r)
    {
        return Mathf.RoundToInt(r.xMin) + "," + Mathf.RoundToInt(Screen.height - r.yMax) + "," + Mathf.RoundToInt(r.width) + "," + Mathf.RoundToInt(r.height);
    }

    public IEnumerator Run()
    {
        // Area 2's one stage.
        AutoplayBattle battle = GetComponent<AutoplayBattle>();
        yield return StartCoroutine(battle.EnterFromHome(1));
        if (battle.failed)
            yield break;

        BattleScreen screen = AutoplayBattle.Screen();
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        int frames = 0, taps = 0, timeUps = 0, overlaps = 0, touching = 0, most = 0, lastTap = -TapEvery, shortest = int.MaxValue;
        var seen = new HashSet<int>();
        BattleState was = screen.state;
        float start = Time.time;
        while (Time.time - start < PlayTime && screen != null && screen.state != BattleState.Victory && screen.state != BattleState.Defeat)
        {
            if (screen.state == BattleState.EnemyTurn && was != BattleState.EnemyTurn)
                ++timeUps;
            was = screen.state;
            if (screen.state == BattleState.Playing && frames - lastTap >= TapEvery)
                foreach (GameObject marker in GameObject.FindGameObjectsWithTag(TapMarker.Tag))
                {
                    TapMarker tap = marker.GetComponent<TapMarker>();
                    if (tap == null || tap.state != (int)TapMarkerState.Running || tap.tapped)
                        continue;
                    AutoplayQuest.Click(marker);
                    if (taps > 0)
                        shortest = Mathf.Min(shortest, frames - lastTap);
                    lastTap = frames;
                    ++taps;
                    break;
                }
            // The numbers as this frame draws them.
            var rects = new List<Rect>();
            var texts = new List<string>();
            foreach (FigureCounter counter in screen.transform.root.GetComponentsInChildren<FigureCounter>())
            {
                Rect r;
                string text;
                if (counter.gameObject.activeInHierarchy && Covered(counter, camera, out r, out text))
                {
                    rects.Add(r);
                    texts.Add(text);
                    seen.Add(counter.GetInstanceID());
                }
            }
            most = Mathf.Max(most, rects.Count);
            float gap = SideGap * Screen.height / 960f;
            for (int a = 0; a < rects.Count; ++a)
                for (int b = a + 1; b < rects.Count; ++b)
                    if (Overlap(rects[a], rects[b]))
                    {
                        if (++overlaps <= LoggedOverlaps)
                            Autoplay.Log("hits overlap frame=" + frames + " " + texts[a] + "=" + Place(rects[a]) + " " + texts[b] + "=" + Place(rects[b]));
                    }
                    else if (Overlap(Span(rects[a].xMin - gap, rects[a].yMin, rects[a].xMax + gap, rects[a].yMax), rects[b]))
                    {
                        if (++touching <= LoggedOverlaps)
                            Autoplay.Log("hits side by side frame=" + frames + " " + texts[a] + "=" + Place(rects[a]) + " " + texts[b] + "=" + Place(rects[b]));
                    }
            ++frames;
            yield return null;
        }
        Autoplay.Log("hits taps=" + taps + " shortest=" + (taps > 1 ? shortest : 0) + " frames=" + frames + " numbers=" + seen.Count
            + " together=" + most + " timeups=" + timeUps + " overlaps=" + overlaps + " touching=" + touching);
    }
}
