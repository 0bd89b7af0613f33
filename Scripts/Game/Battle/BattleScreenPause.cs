using System.Collections;
using KestoEngine;

// The pause dialog in its two modes, the ways out of the battle, and the enemy bundle download.
public partial class BattleScreen
{
    public void OnPauseClicked(GameObject sender)
    {
        if (state != BattleState.Playing)
            return;
        state = BattleState.Paused;
        StartCoroutine(PauseSequence());
    }

    public void OnResumeClicked(GameObject sender)
    {
        if (state == BattleState.Paused)
            StartCoroutine(ResumeSequence());
    }

    public void OnRetireClicked(GameObject sender)
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        SetDialogMode(true);
    }

    public void OnRetireCancelled(GameObject sender)
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        SetDialogMode(false);
    }

    public void OnRetireConfirmed(GameObject sender)
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        StartCoroutine(RetireSequence());
    }

    public void OnRetryClicked(GameObject sender)
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        StartCoroutine(RetrySequence());
    }

    public void OnQuitClicked(GameObject sender)
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(BattleNames.HomeScene, BattleNames.OpenDefault, "");
    }

    IEnumerator PauseSequence()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        ClearMarkers();
        yield return new WaitForSeconds(Wait(0.5f));
        pauseDialog.SetActive(true);
    }

    IEnumerator ResumeSequence()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        yield return new WaitForSeconds(Wait(0.5f));
        pauseDialog.SetActive(false);
        state = BattleState.Playing;
    }

    public void SetDialogMode(bool confirm)
    {
        Transform dialog = pauseDialog.transform;
        GameObject buttonA = dialog.FindChild(BattleNames.DialogButtonA).gameObject;
        if (confirm)
        {
            buttonA.SetActive(false);
            buttonA.GetComponent<UIMessageOnEvent>().messageName = BattleNames.ResumeMessage;
        }
        else
        {
            buttonA.SetActive(true);
        }
        SetLabelText(dialog.FindChild(BattleNames.DialogTitle).gameObject, confirm ? BattleNames.ConfirmTitle : BattleNames.MainTitle);
        // Asked, the answer No stands where Retire was: a second tap there keeps the battle.
        SetDialogButton(BattleNames.DialogButtonB, confirm ? BattleNames.ConfirmTextC : BattleNames.MainTextB,
            confirm ? BattleNames.RetireCancelledMessage : BattleNames.RetireMessage);
        SetDialogButton(BattleNames.DialogButtonC, confirm ? BattleNames.ConfirmTextB : BattleNames.MainTextC,
            confirm ? BattleNames.RetireConfirmedMessage : BattleNames.RetryMessage);
    }

    void SetDialogButton(string name, string text, string message)
    {
        GameObject button = pauseDialog.transform.FindChild(name).gameObject;
        SetLabelText(button, text);
        UIMessageOnEvent click = button.GetComponent<UIMessageOnEvent>();
        click.messageTarget = gameObject;
        click.messageName = message;
    }

    IEnumerator RetireSequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(BattleNames.QuestScene, BattleNames.OpenStageReturn,
            GameController.GetGameController().sceneArgument);
    }

    IEnumerator RetrySequence()
    {
        yield return new WaitForSeconds(0.5f);
        ScreenHelper.GetScreenHelper().SendCloseMessage();
        yield return new WaitForSeconds(0.5f);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(BattleNames.BattleScene, BattleNames.OpenDefault,
            GameController.GetGameController().sceneArgument);
    }

    // Fetches the enemy bundle from the scene's address only; nothing is fetched while it is
    // empty. The bundle's main object is data placed as one more enemy object.
    public void StartDownload(object ignored)
    {
        if (string.IsNullOrEmpty(downloadUrl))
        {
            Debug.Log(BattleNames.DownloadRefusedLine);
            return;
        }
        download = WWW.LoadFromCacheOrDownload(downloadUrl, BattleNames.BundleVersion);
        StartCoroutine(DownloadSequence());
    }

    IEnumerator DownloadSequence()
    {
        ScriptLog.Log(BattleNames.DownloadStartLine + downloadUrl);
        yield return download;
        ScriptLog.Log(BattleNames.DownloadDoneLine + downloadUrl);
        GameObject obj = PlaceDownloaded();
        if (obj != null)
            ScriptLog.Log(obj);
    }

    // The downloaded main object placed under the screen; a failed download or a main object
    // that is no game object ends here with one error line.
    GameObject PlaceDownloaded()
    {
        GameObject obj;
        try
        {
            if (!string.IsNullOrEmpty(download.error))
                throw new System.InvalidOperationException(download.error);
            AssetBundle bundle = download.assetBundle;
            obj = (GameObject)Instantiate(bundle.mainAsset);
        }
        catch (System.Exception e)
        {
            Debug.LogError(BattleNames.DownloadFailedLine + e.Message);
            return null;
        }
        Vector3 p = obj.transform.position;
        obj.transform.parent = transform;
        obj.transform.localPosition = new Vector3(p.x, -50f, -400f);
        obj.transform.localScale = new Vector3(200f, 200f, 1f);
        enemyObjects.Add(obj);
        return obj;
    }
}
