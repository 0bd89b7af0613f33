using System.Collections;
using KestoEngine;

// The members' gauges: full ones pulse and open the fusion panel, whose completed fusion deals
// the special attack; the charge effect flies to its member.
public partial class BattleScreen
{
    static int SlotOf(GameObject named)
    {
        string name = named.name;
        return int.Parse(name.Substring(name.Length - 1, 1));
    }

    public void RefreshGauges()
    {
        bool anyFull = false;
        foreach (GameObject g in gauges)
        {
            Transform bar = g.transform.FindChild(BattleNames.GaugeBar);
            Transform frame = g.transform.FindChild(BattleNames.GaugeFrame);
            Transform mark = g.transform.FindChild(BattleNames.GaugeMark);
            Vector3 s = frame.localScale;
            int slot = SlotOf(g);
            GameObject button = memberIcons[slot];
            GameObject glow = button.transform.parent.FindChild(button.name + BattleNames.GlowSuffix).gameObject;
            float f = partyStatus.gauges[slot] / 100f;
            UIMessageOnEvent click = button.GetComponent<UIMessageOnEvent>();
            if (!(f < 1f))
            {
                f = 1f;
                anyFull = true;
                click.messageTarget = gameObject;
                click.messageName = BattleNames.GaugeMessage;
                var args = new Hashtable();
                args["xaxis"] = 1.082f;
                args["yaxis"] = 1.082f;
                args["easing"] = (MotionTween.EaseType)22;
                args["repeat"] = (MotionTween.LoopType)2;
                args["duration"] = 0.3f;
                MotionTween.LaunchScaleTween(button, args);
                MotionTween.LaunchScaleTween(glow, args);
                bar.GetComponent<UIColorTween>().enabled = true;
                mark.gameObject.SetActive(true);
                if (!gaugeFullSoundPlayed[slot])
                {
                    gaugeFullSoundPlayed[slot] = true;
                    SoundManager.GetSoundManager().PlayVoice(SoundIds.VoiceId0);
                }
            }
            else
            {
                click.messageTarget = null;
                click.messageName = "";
                MotionTween.Stop(button);
                MotionTween.Stop(glow);
                button.GetComponent<UISpriteWidget>().SnapToPixels();
                glow.transform.localScale = button.transform.localScale;
                glow.GetComponent<UISpriteWidget>().SnapToPixels();
                bar.GetComponent<UIColorTween>().enabled = false;
                bar.GetComponent<UISpriteWidget>().color = Color.white;
                mark.gameObject.SetActive(false);
            }
            LayoutUtil.SetLocalScale(bar.gameObject, (s.x - 30f) * f, s.y, s.z);
        }
        ShowFusionHint(anyFull);
    }

    // The hint over the party while a full gauge waits for its member's tap.
    public void ShowFusionHint(bool shown)
    {
        if (fusionHint != null)
            fusionHint.SetActive(shown);
    }

    public void OnGaugeClicked(GameObject button)
    {
        string last = button.name.Substring(button.name.Length - 1, 1);
        ScriptLog.Log(BattleNames.GaugeClickLine + last);
        if (state == BattleState.Playing)
            StartCoroutine(FusionAttackSequence(int.Parse(last)));
        else if (state == BattleState.EnemyTurn && !sayingEnemyTurn)
            StartCoroutine(SayEnemyTurn());
    }

    bool sayingEnemyTurn;

    // A tap on a glowing creature during the enemy's attack is answered on the hint's plate
    // until the player's turn is back, when the hint says again what the tap does then.
    IEnumerator SayEnemyTurn()
    {
        sayingEnemyTurn = true;
        Transform text = fusionHint != null ? fusionHint.transform.Find(BattleNames.FusionHintTextChild) : null;
        UILabelWidget label = text != null ? text.GetComponent<UILabelWidget>() : null;
        if (label != null)
        {
            SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
            label.text = BattleNames.EnemyTurnHintText;
            fusionHint.SetActive(true);
            while (state == BattleState.EnemyTurn)
                yield return null;
            label.text = BattleNames.FusionHintText;
            ShowFusionHint(state == BattleState.Playing && AnyGaugeFull());
        }
        sayingEnemyTurn = false;
    }

    public IEnumerator FusionAttackSequence(int slot)
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        state = BattleState.Special;
        ClearMarkers();
        ShowFusionHint(false);
        yield return new WaitForSeconds(Wait(0.5f));
        fusionPanel.SetActive(true);
        timerLabel.SetActive(false);
        FusionListPanel panel = fusionPanel.GetComponent<FusionListPanel>();
        GameController manager = GameController.GetGameController();
        MokritData m = manager.party.GetMember(slot);
        panel.Build(m.id);
        float opened = Time.time;
        while (panel.isOpen)
        {
            // Once the panel's cover has faded in, the page under it is hidden: it would be drawn
            // for nothing, under the list and the full-screen reveal.
            if (coveredParts.Count == 0 && Time.time - opened >= PageCoverTime)
                CoverPage(true);
            // Nor is the panel's own black cover drawn while the full-screen flip-book hides it.
            SetCoverDrawn(panel, !panel.effectObject.activeInHierarchy);
            yield return 0;
        }
        SetCoverDrawn(panel, true);
        CoverPage(false);
        fusionPanel.SetActive(false);
        if (!panel.closedByUser)
        {
            int damage = manager.carriedSelection;
            specialHit = true;
            TapRating rating = new TapRating(0.8f);
            partyStatus.gauges[slot] = 0f;
            RefreshGauges();
            gaugeFullSoundPlayed[slot] = false;
            StartCoroutine(SpecialAttackSequence(rating, damage));
            yield return new WaitForSeconds(2.0f);
        }
        timerLabel.SetActive(true);
        specialHit = false;
        if (state == BattleState.Special)
        {
            state = BattleState.Playing;
            ShowFusionHint(AnyGaugeFull());
        }
    }

    // The fusion panel's cover fades to black in 0.3 s (ScreenCover); a little more.
    public const float PageCoverTime = 0.35f;
    readonly System.Collections.Generic.List<GameObject> coveredParts = new System.Collections.Generic.List<GameObject>();

    // Hides the page's shown parts while the fusion panel covers them, and shows them again.
    public void CoverPage(bool covered)
    {
        if (covered)
        {
            foreach (Transform part in transform)
                if (part.gameObject.activeSelf)
                {
                    coveredParts.Add(part.gameObject);
                    part.gameObject.SetActive(false);
                }
            return;
        }
        foreach (GameObject part in coveredParts)
            if (part != null)
                part.SetActive(true);
        coveredParts.Clear();
    }

    static void SetCoverDrawn(FusionListPanel panel, bool drawn)
    {
        UIWidget cover = panel.messageTarget != null ? panel.messageTarget.GetComponent<UIWidget>() : null;
        if (cover != null && cover.enabled != drawn)
            cover.enabled = drawn;
    }

    bool AnyGaugeFull()
    {
        foreach (float g in partyStatus.gauges)
            if (!(g < 100f))
                return true;
        return false;
    }

    public IEnumerator SpecialAttackSequence(TapRating rating, int damage)
    {
        if (state != BattleState.Playing && state != BattleState.Special)
            yield break;
        SoundManager sound = SoundManager.GetSoundManager();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        specialEffect.SetActive(true);
        sound.PlaySound(SoundIds.EffectId10);
        yield return new WaitForSeconds(0.8f);
        specialEffect.SetActive(false);
        yield return new WaitForSeconds(0.2f);
        StartCoroutine(ShowEnemyPopup(damage, rating));
        helper.PlayModelAnimation(enemyObjects[currentEnemy], BattleNames.HurtClip);
        sound.PlaySound(SoundIds.EffectId3);
        StartCoroutine(AnimateEnemyBar(damage));
        yield return new WaitForSeconds(0.7f);
        helper.PlayModelAnimation(enemyObjects[currentEnemy], BattleNames.IdleClip);
    }

    public IEnumerator ChargeFlySequence(GameObject effect, int element)
    {
        Vector3 t = memberIcons[element].transform.position;
        var args = new Hashtable();
        args["uselocal"] = false;
        args["easing"] = (MotionTween.EaseType)21;
        args["place"] = t;
        args["duration"] = 0.3f;
        MotionTween.TravelToward(effect, args);
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId18);
        yield return new WaitForSeconds(Wait(0.5f));
        Destroy(effect);
    }
}
