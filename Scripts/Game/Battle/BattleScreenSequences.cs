using System.Collections;
using KestoEngine;

// The sequences between the turns: the boss preview, the start banner, a beaten enemy with the
// next one's entrance or the victory, and the party's defeat.
public partial class BattleScreen
{
    static void SetEmission(GameObject effect, bool on)
    {
        ParticleSystem system = effect.particleSystem;
        if (system != null)
            system.enableEmission = on;
    }

    static void Restart(GameObject effect)
    {
        effect.SetActive(false);
        effect.SetActive(true);
    }

    public IEnumerator BossPreviewSequence()
    {
        SoundManager sound = SoundManager.GetSoundManager();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        bossWarning.SetActive(true);
        sound.PlayMusic(SoundIds.MusicId5);
        yield return new WaitForSeconds(Wait(1.5f));
        Restart(appearEffect);
        sound.PlaySound(SoundIds.EffectId4);
        yield return new WaitForSeconds(Wait(2.5f));
        SetEmission(appearEffect, false);
        GameObject boss = enemyObjects[enemyObjects.Count - 1];
        boss.SetActive(true);
        helper.PlayModelAnimation(boss, BattleNames.IdleClip);
        sound.PlaySound(SoundIds.EffectId6);
        yield return new WaitForSeconds(Wait(1.5f));
        helper.PlayModelAnimation(boss, BattleNames.RoarClip);
        sound.PlaySound(SoundIds.EffectId5);
        while (helper.IsPlayingAnimation(boss, BattleNames.RoarClip))
            yield return 0;
        yield return new WaitForSeconds(Wait(0.8f));
        boss.SetActive(false);
        appearEffect.SetActive(false);
        bossWarning.SetActive(false);
        StartBattle();
    }

    static void PlayScale(UIScaleTween tween, Vector3 from, Vector3 to, GameObject receiver)
    {
        tween.durationSeconds = 0.2f;
        tween.startValue = from;
        tween.endValue = to;
        if (receiver != null)
            tween.finishReceiver = receiver;
        tween.Play(true);
    }

    public IEnumerator StartBannerSequence()
    {
        float w = ScreenMetrics.widthScale;
        SoundManager sound = SoundManager.GetSoundManager();
        startBanner.SetActive(false);
        yield return new WaitForSeconds(Wait(1.0f));
        startBanner.SetActive(true);
        UISpriteWidget frame = startBanner.transform.FindChild(BattleNames.BannerFrame).GetComponent<UISpriteWidget>();
        UISpriteWidget text = startBanner.transform.FindChild(BattleNames.BannerText).GetComponent<UISpriteWidget>();
        Vector3 fs = frame.transform.localScale;
        Vector3 ts = text.transform.localScale;

        frame.spriteName = BattleNames.ReadyFrameSprite;
        UIScaleTween ft = frame.gameObject.AddComponent<UIScaleTween>();
        PlayScale(ft, new Vector3(fs.x * w, 0f, 1f), new Vector3(fs.x * w, fs.y * w, 1f), gameObject);

        text.spriteName = BattleNames.ReadyTextSprite;
        UIScaleTween tt = text.gameObject.AddComponent<UIScaleTween>();
        PlayScale(tt, Vector3.forward, new Vector3(ts.x * w, ts.y * w, 1f), gameObject);

        while (ft.progress < 1f && tt.progress < 1f)
            yield return 0;
        sound.PlaySound(SoundIds.EffectId7);
        yield return new WaitForSeconds(Wait(0.5f));

        tt.Reset();
        PlayScale(tt, tt.endValue, tt.endValue * 2.5f, null);
        while (tt.progress < 1f)
            yield return 0;

        text.spriteName = BattleNames.GoTextSprite;
        tt.Reset();
        PlayScale(tt, Vector3.forward, new Vector3(ts.x * w, ts.y * w, 1f), gameObject);
        while (tt.progress < 1f)
            yield return 0;
        sound.PlaySound(SoundIds.EffectId7);
        yield return new WaitForSeconds(Wait(0.5f));

        tt.Reset();
        PlayScale(tt, tt.endValue, tt.endValue * 2.5f, null);
        while (tt.progress < 1f)
            yield return 0;

        text.gameObject.SetActive(false);
        ft.Reset();
        PlayScale(ft, ft.endValue, new Vector3(ft.endValue.x, 0f, 1f), gameObject);
        while (ft.progress < 1f)
            yield return 0;

        yield return new WaitForSeconds(Wait(0.5f));
        startBanner.SetActive(false);
        state = BattleState.Playing;
    }

    public void OnEnemyDefeated()
    {
        GameController manager = GameController.GetGameController();
        manager.obtainedCreatures.Add(enemies[currentEnemy].name);
        ClearMarkers();
        ShowFusionHint(false);
        if (sendPlayLog && !playLog.sent)
        {
            ScriptLog.Log(BattleNames.PlayLogLine);
            PlayLogUploader.Post(playLog.ToJson());
        }
        state = currentEnemy == enemyObjects.Count - 1 ? BattleState.Victory : BattleState.EnemyDown;
        StartCoroutine(EnemyDownSequence());
    }

    public IEnumerator EnemyDownSequence()
    {
        SoundManager sound = SoundManager.GetSoundManager();
        yield return new WaitForSeconds(Wait(1.5f));
        Restart(defeatEffect);
        SetEmission(defeatEffect, true);
        ScreenHelper.GetScreenHelper().PlayModelAnimation(enemyObjects[currentEnemy], BattleNames.DownClip);
        sound.PlaySound(SoundIds.EffectId4);
        yield return new WaitForSeconds(Wait(2.5f));
        enemyObjects[currentEnemy].SetActive(false);
        SetEmission(defeatEffect, false);
        yield return new WaitForSeconds(Wait(1.2f));
        defeatEffect.SetActive(false);
        if (state == BattleState.Victory)
        {
            resultPanel.SetActive(true);
            resultPanel.GetComponent<ResultPanel>().ShowVictory(stage.experience, stage.number.ToString());
            GameController manager = GameController.GetGameController();
            if (manager.stageProgress == stage.number && stage.number <= DataTableLoader.LastStage())
                manager.stageProgress += 1;
        }
        else if (EnemyRecord().baseValue <= 0)
        {
            SetStageIcon(currentEnemy, 2);
            currentEnemy += 1;
            SetStageIcon(currentEnemy, 1);
            StartCoroutine(NextEnemySequence());
        }
    }

    public IEnumerator NextEnemySequence()
    {
        SoundManager sound = SoundManager.GetSoundManager();
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        bool last = currentEnemy == enemyObjects.Count - 1;
        if (last)
        {
            foreach (UISpriteWidget sprite in waveIndicator.GetComponentsInChildren<UISpriteWidget>())
                sprite.spriteName = BattleNames.BossWaveSprite;
            sound.PlayMusic(SoundIds.MusicId6);
        }
        yield return new WaitForSeconds(Wait(1.5f));
        Restart(appearEffect);
        SetEmission(appearEffect, true);
        if (speedFactor > 0)
            sound.PlaySound(SoundIds.EffectId15);
        yield return new WaitForSeconds(Wait(2.5f));
        SetEmission(appearEffect, false);
        GameObject enemy = enemyObjects[currentEnemy];
        enemy.SetActive(true);
        helper.PlayModelAnimation(enemy, BattleNames.IdleClip);
        if (speedFactor != 0)
        {
            sound.PlaySound(SoundIds.EffectId6);
            yield return new WaitForSeconds(Wait(1.5f));
            if (last && !helper.IsPicture(enemy))
            {
                helper.PlayModelAnimation(enemy, BattleNames.RoarClip);
                sound.PlaySound(SoundIds.EffectId5);
                while (helper.IsPlayingAnimation(enemy, BattleNames.RoarClip))
                    yield return 0;
                helper.PlayModelAnimation(enemy, BattleNames.IdleClip);
            }
        }
        appearEffect.SetActive(false);
        StartCoroutine(AnimateEnemyBar(0));
        if (sendPlayLog)
        {
            playLog.Reset();
            playLog.enemyKey = turns[currentEnemy].key;
        }
        state = BattleState.Playing;
        ShowFusionHint(AnyGaugeFull());
    }

    public void StartPartyDefeat()
    {
        ClearMarkers();
        ShowFusionHint(false);
        state = BattleState.Defeat;
        StartCoroutine(DefeatSequence());
    }

    public IEnumerator DefeatSequence()
    {
        yield return new WaitForSeconds(Wait(1.5f));
        defeatEffect.SetActive(false);
        SoundManager.GetSoundManager().PlayMusic(SoundIds.MusicId4);
        resultPanel.SetActive(true);
        resultPanel.GetComponent<ResultPanel>().ShowDefeat();
        // The result panel's defeat line (shown with its panel).
        GameObject line = GameObject.Find(BattleNames.DefeatLabel);
        if (line != null)
            line.GetComponent<UILabelWidget>().text = BattleNames.DefeatText;
    }
}
