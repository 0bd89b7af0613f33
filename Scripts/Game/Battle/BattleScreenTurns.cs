using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The turn: markers spawned on free cells, taps turned into damage and marker effects, and the
// turn timer with its time-out.
public partial class BattleScreen
{
    public void CountMarkers()
    {
        markerCount = GameObject.FindGameObjectsWithTag(TapMarker.Tag).Length;
    }

    public List<int> FreeCells()
    {
        TurnData t = turns[currentEnemy];
        var list = new List<int>();
        for (int c = t.firstCell; c <= t.lastCell; ++c)
            list.Add(c);
        GameObject[] tagged = GameObject.FindGameObjectsWithTag(TapMarker.Tag);
        for (int c = 0; c < 12; ++c)
            foreach (GameObject marker in tagged)
            {
                TapMarker tap = marker.GetComponent<TapMarker>();
                if (tap != null && tap.data != null && tap.data.startCell == c)
                    list.Remove(c);
            }
        return list;
    }

    public Hashtable BuildMarkerArgs()
    {
        var args = new Hashtable();
        markerOdds.FillMarkerArgs(args);
        List<int> cells = FreeCells();
        args[TapMarkerData.StartCellKey] = cells[Random.Range(0, cells.Count)];
        TurnData t = turns[currentEnemy];
        if (t.moving)
        {
            args[TapMarkerData.MovesKey] = true;
            args[TapMarkerData.EndCellKey] = Random.Range(t.minEndCell, t.maxEndCell + 1);
            args[TapMarkerData.MoveValueKey] = t.moveValue;
        }
        else
        {
            args[TapMarkerData.MovesKey] = false;
            args[TapMarkerData.EndCellKey] = 0;
            args[TapMarkerData.MoveValueKey] = 0f;
        }
        args[TapMarkerData.LifetimeKey] = t.lifetime;
        return args;
    }

    public void SpawnMarkerIfRoom()
    {
        if (markerCount <= markerLimit)
            SpawnMarker(BuildMarkerArgs());
    }

    public void SpawnMarker(Hashtable args)
    {
        GameObject marker = (GameObject)Instantiate(markerPrefab);
        LayoutUtil.AttachChild(OuterHolder(), marker);
        marker.GetComponent<TapMarker>().Init(args, tapGrid);
        markers.Add(marker);
        if (sendPlayLog)
            playLog.shownCount += 1;
    }

    public void ClearMarkers()
    {
        foreach (GameObject marker in markers)
        {
            if (marker == null)
                continue;
            if (sendPlayLog && !playLog.sent && !marker.GetComponent<TapMarker>().tapped)
                playLog.shownCount -= 1;
            Destroy(marker);
        }
    }

    public void ProcessTaps()
    {
        for (int i = 0; i < markers.Count; ++i)
        {
            GameObject m = markers[i];
            if (m == null)
                continue;
            TapMarker tap = m.GetComponent<TapMarker>();
            if (!tap.tapped)
                continue;
            bool noDamage = false;
            TapRating rating = tap.rating;
            TapMarkerData data = tap.data;
            if (sendPlayLog)
                CountTap(rating.label);
            StartCoroutine(ShowRatingSequence(rating.label));
            tap.tapped = false;

            int v = data.variant;
            int d = TapDamage(v, rating.multiplier);
            GameObject holder = m.transform.parent.gameObject;
            if (data.kind == 1)
            {
                d = HeavyDamage(d);
            }
            else if (data.kind == 2 && rating.multiplier > 0f)
            {
                if (v == 3)
                    for (int g = 0; g < 3; ++g)
                        partyStatus.gauges[g] += 10f;
                else
                    partyStatus.gauges[v] += 10f;
                for (int element = v == 3 ? 0 : v; element <= (v == 3 ? 2 : v); ++element)
                {
                    GameObject e = CloneUnder(chargeEffectPrefabs[element], holder);
                    e.transform.localPosition = m.transform.localPosition;
                    StartCoroutine(ChargeFlySequence(e, element));
                }
                RefreshGauges();
            }
            else if (data.kind == 3 && rating.multiplier > 0f)
            {
                int h = (int)(partyStatus.amount * ScreenMetrics.healRate);
                GameObject e = CloneUnder(healEffectPrefab, holder);
                e.transform.localPosition = m.transform.localPosition;
                StartCoroutine(HealFlySequence(e));
                StartCoroutine(AnimatePartyBar(-h));
                StartCoroutine(ShowPartyPopup(h, true));
            }
            else if (data.kind == 4 && rating.multiplier > 0f)
            {
                noDamage = true;
                StartCoroutine(BombSequence());
            }
            if (!noDamage && state == BattleState.Playing)
                StartCoroutine(PartyAttackSequence(v, rating, d));
        }
    }

    void CountTap(string label)
    {
        playLog.tapCount += 1;
        if (label == TapRating.FirstText)
            playLog.firstRatingCount += 1;
        else if (label == TapRating.SecondText)
            playLog.secondRatingCount += 1;
        else if (label == TapRating.ThirdText)
            playLog.thirdRatingCount += 1;
        else if (label == TapRating.MissText)
            playLog.missCount += 1;
    }

    // One tap's damage to the current enemy before the marker's kind is applied.
    public int TapDamage(int variant, float multiplier)
    {
        int d = ComputeDamage(partyStatus.kindTotalsA[variant], enemies[currentEnemy].defence);
        return ScaleTapDamage(d, variant, multiplier, EnemyRecord().extraC);
    }

    // The base damage through the rating, the element triangle and the tripling.
    public static int ScaleTapDamage(int d, int variant, float multiplier, int enemyElement)
    {
        d = (int)(d * multiplier);
        d = (int)(d * ElementFactor(variant, enemyElement));
        if (variant != 3)
            d = 3 * d;
        if (d <= 0)
            d = 1;
        return d;
    }

    // A kind-1 marker's damage: half as much again.
    public static int HeavyDamage(int d)
    {
        return (int)(d * 1.5f);
    }

    public static int ComputeDamage(int attack, int defence)
    {
        return ComputeDamage(attack, defence, Random.Range(0f, 1f));
    }

    // The same with the draw given.
    public static int ComputeDamage(int attack, int defence, float r)
    {
        float d = (attack / 2 - defence / 4) + attack * r / 4f;
        if (d <= 1.0f)
            d = attack * r / 4f;
        return (int)d;
    }

    public static float ElementFactor(int attacker, int defender)
    {
        if (attacker < 0 || attacker > 2 || defender < 0 || defender > 2)
            return 1.0f;
        if (attacker == defender)
            return 1.0f;
        return (defender - attacker + 3) % 3 == 1 ? 1.2f : 0.8f;
    }

    // Four in a hundred, in integers: a float 0.04 would make 1000 give 39.
    public int BombDamage()
    {
        return partyStatus.amount * 4 / 100;
    }

    public void TickTurnTimer()
    {
        NamedValueRecord r = EnemyRecord();
        r.baseFloat -= Time.deltaTime;
        float f = r.baseFloat / r.floatValue;
        UIScaleTween pulse = timerGauge.GetComponent<UIScaleTween>();
        if (!(f > 0f))
        {
            f = 0f;
            pulse.enabled = false;
        }
        else
        {
            pulse.enabled = f < 0.3f;
        }
        Color c = new Color(1f, f, f, 1f);
        timerGauge.GetComponent<UISpriteWidget>().color = c;
        UILabelWidget label = timerLabel.GetComponent<UILabelWidget>();
        label.color = c;
        if (r.baseFloat < 0f)
        {
            ScriptLog.Log(BattleNames.TimeOutLine);
            r.baseFloat = 0f;
            label.text = BattleNames.TimeOutText;
            state = BattleState.EnemyTurn;
            StartCoroutine(EnemyTurnSequence());
            r.baseFloat = r.floatValue;
        }
        else
        {
            label.text = string.Format(BattleNames.TimerFormat, r.baseFloat);
        }
    }

    IEnumerator ShowRatingSequence(string label)
    {
        if (!GameController.GetGameController().debugMode)
        {
            ratingDebugLabel.SetActive(false);
            yield break;
        }
        GameObject clone = CloneUnder(ratingDebugLabel, ratingDebugLabel.transform.parent.gameObject);
        clone.transform.localPosition = ratingDebugLabel.transform.localPosition;
        clone.SetActive(true);
        SetLabelText(clone, label);
        yield return new WaitForSeconds(0.5f);
        Destroy(clone);
    }
}
