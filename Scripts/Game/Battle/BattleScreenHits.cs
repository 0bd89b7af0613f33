using System.Collections;
using KestoEngine;

// What a hit shows: the two strength bars in ten steps, the numbers, hit effects and sounds,
// the shakes, the heal's flight, and the enemy's own attack at a time-out.
public partial class BattleScreen
{
    float Wait(float seconds)
    {
        return seconds * speedFactor;
    }

    static void SetScaleX(GameObject bar, float x)
    {
        Vector3 s = bar.transform.localScale;
        bar.transform.localScale = new Vector3(x, s.y, s.z);
    }

    public IEnumerator AnimatePartyBar(int amount)
    {
        partyBarToken += 1;
        int token = partyBarToken;
        float f0 = (float)partyStatus.amountLeft / partyStatus.amount;
        SetScaleX(partyBar, partyBarWidth * f0);
        int before = partyStatus.amountLeft;
        partyStatus.amountLeft = partyStatus.amountLeft - amount;
        if (partyStatus.amountLeft > partyStatus.amount)
            partyStatus.amountLeft = partyStatus.amount;
        for (int i = 1; i <= 10; ++i)
        {
            if (token != partyBarToken)
                yield break;
            float f = Mathf.Clamp01((before - amount * 0.1f * i) / partyStatus.amount);
            SetScaleX(partyBar, partyBarWidth * f);
            yield return new WaitForSeconds(0.05f);
        }
    }

    public IEnumerator AnimateEnemyBar(int amount)
    {
        enemyBarToken += 1;
        int token = enemyBarToken;
        NamedValueRecord r = EnemyRecord();
        float f0 = (float)r.baseValue / r.value;
        SetScaleX(enemyBar, enemyBarWidth * f0);
        int before = r.baseValue;
        EnemyRecord().baseValue = EnemyRecord().baseValue - amount;
        for (int i = 1; i <= 10; ++i)
        {
            if (token != enemyBarToken)
                yield break;
            float f = (before - amount * 0.1f * i) / EnemyRecord().value;
            if (f < 0f)
                f = 0f;
            SetScaleX(enemyBar, enemyBarWidth * f);
            yield return new WaitForSeconds(0.05f);
        }
    }

    static void TintSprites(GameObject target, Color c)
    {
        foreach (UISpriteWidget sprite in target.GetComponentsInChildren<UISpriteWidget>())
            sprite.color = c;
    }

    public IEnumerator ShowPartyPopup(int amount, bool heal)
    {
        GameObject popup = CloneUnder(numberPrefab, partyBar.transform.parent.gameObject);
        popup.transform.localPosition = new Vector3(0f, 0f, -450f);
        popup.GetComponent<FigureCounter>().ShowNumber(amount, false);
        Color c;
        if (heal)
        {
            popup.SetActive(false);
            yield return new WaitForSeconds(0.5f);
            popup.SetActive(true);
            c = new Color(0f, 1f, 1f, 1f);
        }
        else
        {
            c = new Color(1f, 0.8f, 0.8f, 1f);
        }
        TintSprites(popup, c);
        LayoutUtil.ScaleBy(popup, 0.5f, true);
        yield return new WaitForSeconds(0.5f);
        Destroy(popup);
    }

    public IEnumerator ShowEnemyPopup(int damage, TapRating rating)
    {
        GameObject label = (GameObject)Instantiate(hitLabelPrefab);
        Vector3 p = label.transform.position;
        Vector3 s = label.transform.localScale;
        label.transform.parent = OuterHolder().transform;
        label.transform.localPosition = p;
        GameObject number = CloneUnder(numberPrefab, OuterHolder());
        number.transform.localPosition = new Vector3(0f, 0f, -2f);
        Rect place = new Rect();
        bool placed = false;
        if (rating.multiplier > 0f)
        {
            label.SetActive(false);
            if (specialHit)
            {
                number.GetComponent<FigureCounter>().ShowNumber(damage, true);
                LayoutUtil.ScaleBy(number, 1.25f, true);
            }
            else
            {
                int x = Random.Range(-50, 50);
                int y = Random.Range(-50, 50);
                number.transform.localPosition = new Vector3(x, y, -2f);
                number.GetComponent<FigureCounter>().ShowNumber(damage, false);
                LayoutUtil.ScaleBy(number, rating.multiplier, true);
                // Moved off the numbers of the same burst still shown, each with the whole
                // reach of its figures' kick.
                Transform holder = OuterHolder().transform;
                Rect rest = HitNumberPlaces.Drawn(number.GetComponent<FigureCounter>(), holder);
                place = HitNumberPlaces.WithKick(rest, FigureCounter.KickHeight, holder.lossyScale.y);
                Vector2 shift = HitNumberPlaces.Shift(place, shownHitNumbers, rest.height * 0.5f, HitNumberArea(holder));
                place.x += shift.x;
                place.y += shift.y;
                LayoutUtil.MoveX(number, shift.x, true);
                LayoutUtil.MoveY(number, shift.y, true);
                shownHitNumbers.Add(place);
                placed = true;
            }
            yield return new WaitForSeconds(0.2f);
            yield return new WaitForSeconds(0.3f);
            if (placed)
                shownHitNumbers.Remove(place);
        }
        else
        {
            number.SetActive(false);
            label.transform.localScale = s;
            label.GetComponent<UILabelWidget>().text = BattleNames.MissText;
            yield return new WaitForSeconds(0.3f);
        }
        Destroy(number);
        Destroy(label);
    }

    // Where the hit numbers may stand, in the holder's space: over the enemy, between the timer
    // bar and the fusion hint's plate above the party, clear of the page's sides.
    public static readonly Rect HitNumberPageArea = new Rect(-310f, -125f, 620f, 450f);

    Rect HitNumberArea(Transform holder)
    {
        Rect r = HitNumberPageArea;
        Vector3 a = holder.InverseTransformPoint(transform.TransformPoint(r.xMin, r.yMin, 0f));
        Vector3 b = holder.InverseTransformPoint(transform.TransformPoint(r.xMax, r.yMax, 0f));
        return new Rect(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Abs(b.x - a.x), Mathf.Abs(b.y - a.y));
    }

    static int HitSound(int element)
    {
        switch (element)
        {
            case 0: return SoundIds.EffectId11;
            case 1: return SoundIds.EffectId12;
            case 2: return SoundIds.EffectId13;
            default: return SoundIds.EffectId2;
        }
    }

    public IEnumerator PartyAttackSequence(int element, TapRating rating, int damage)
    {
        if (state != BattleState.Playing && state != BattleState.Special)
            yield break;
        SoundManager sound = SoundManager.GetSoundManager();
        if (rating.multiplier > 0f)
        {
            GameObject fx = CloneUnder(hitEffectPrefabs[element], gameObject);
            int x = Random.Range(-50, 50);
            int y = Random.Range(50, 150);
            LayoutUtil.SetLocalPosition(fx, x, y, -15f);
            sound.PlaySound(HitSound(element));
            yield return new WaitForSeconds(Wait(0.5f));
        }
        StartCoroutine(ShowEnemyPopup(damage, rating));
        if (rating.multiplier > 0f)
        {
            ScreenHelper helper = ScreenHelper.GetScreenHelper();
            helper.PlayModelAnimation(enemyObjects[currentEnemy], BattleNames.HurtClip);
            sound.PlaySound(SoundIds.EffectId3);
            StartCoroutine(AnimateEnemyBar(damage));
            yield return new WaitForSeconds(Wait(0.7f));
            helper.PlayModelAnimation(enemyObjects[currentEnemy], BattleNames.IdleClip);
        }
    }

    // The screen's parent back in place, then its shake event.
    void Shake()
    {
        Transform holder = transform.parent;
        holder.localPosition = Vector3.zero;
        MotionTweenEvent.FindEvent(holder.gameObject, BattleNames.ShakeEvent).PlayEvent();
    }

    public IEnumerator BombSequence()
    {
        if (EnemyRecord().baseValue <= 0)
            yield break;
        SoundManager sound = SoundManager.GetSoundManager();
        sound.PlaySound(SoundIds.EffectId19);
        Shake();
        yield return new WaitForSeconds(Wait(0.3f));
        sound.PlaySound(SoundIds.EffectId6);
        int d = BombDamage();
        if (d <= 0)
            d = 1;
        StartCoroutine(AnimatePartyBar(d));
        StartCoroutine(ShowPartyPopup(d, false));
        yield return new WaitForSeconds(0.5f);
    }

    public IEnumerator HealFlySequence(GameObject effect)
    {
        Vector3 t = transform.parent.FindChild(BattleNames.AnchorHolder).FindChild(BattleNames.PartyBarAnchor).localPosition;
        var args = new Hashtable();
        args["uselocal"] = true;
        args["easing"] = (MotionTween.EaseType)21;
        args["place"] = new Vector3(t.x, t.y + 200f, -20f);
        args["duration"] = 0.3f;
        MotionTween.TravelToward(effect, args);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId17);
        yield return new WaitForSeconds(Wait(0.5f));
        Destroy(effect);
    }

    public IEnumerator EnemyTurnSequence()
    {
        ClearMarkers();
        GameObject enemy = enemyObjects[currentEnemy];
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        SoundManager sound = SoundManager.GetSoundManager();
        helper.PlayModelAnimation(enemy, BattleNames.IdleClip);
        yield return new WaitForSeconds(Wait(1.5f));
        NamedValueRecord r = enemy.GetComponent<NamedValueHolder>().Record;
        if (r.baseValue <= 0)
            yield break;
        sound.PlaySound(SoundIds.EffectId5);
        helper.PlayModelAnimation(enemy, BattleNames.AttackClip);
        while (helper.IsPlayingAnimation(enemy, BattleNames.AttackClip))
            yield return 0;
        Shake();
        sound.PlaySound(SoundIds.EffectId6);
        int d = ComputeDamage(r.extraA, partyStatus.kindTotalsB[3]);
        if (d <= 0)
            d = 1;
        StartCoroutine(AnimatePartyBar(d));
        StartCoroutine(ShowPartyPopup(d, false));
        yield return new WaitForSeconds(0.5f);
        helper.PlayModelAnimation(enemy, BattleNames.IdleClip);
        state = BattleState.Playing;
    }
}
