using System.Collections;
using System.Globalization;
using KestoEngine;

// The "helpers" scenario: once the home page is open, on the other layout root it places the
// tap grid and one marker of stage 0's turn and taps it; shows the result panel of a won stage 0 and closes its level-up
// window; builds the fusion panel of the starter and closes it; shows the result panel of a lost
// stage with its two buttons. Captures result.png, fusions.png and defeat.png.
public static class AutoplayHelpers
{
    public const string ResultShot = "result.png";
    public const string FusionsShot = "fusions.png";
    public const string DefeatShot = "defeat.png";

    static GameObject AddFrom(string path, GameObject parent)
    {
        Object prefab = Resources.Load(path);
        if (prefab == null)
        {
            Autoplay.Log("failed at helpers, waiting for " + path);
            return null;
        }
        GameObject clone = (GameObject)Object.Instantiate(prefab);
        LayoutUtil.AttachChild(parent, clone);
        return clone;
    }

    static void Click(GameObject entry)
    {
        UIMessageOnEvent click = entry.GetComponent<UIMessageOnEvent>();
        click.messageTarget.SendMessage(click.messageName, entry);
    }

    static HomeMenuScreen FindHome()
    {
        GameObject found = GameObject.Find(HomeScene.PageName);
        HomeMenuScreen home = found != null ? found.GetComponent<HomeMenuScreen>() : null;
        return home != null && home.mainEntries.Count > 0 ? home : null;
    }

    public static IEnumerator Run()
    {
        // The start-up flow first settles on the home page (its switches clear the layouts'
        // contents); the helpers then show on the other layout root, the home's hidden.
        float start = Time.time;
        HomeMenuScreen home = null;
        while ((home = FindHome()) == null)
        {
            if (Time.time - start > 2f * Autoplay.StepLimit)
            {
                Autoplay.Log("failed at helpers, waiting for " + HomeScene.PageName);
                yield break;
            }
            yield return null;
        }
        yield return null;
        Transform uiRoot = GameObject.Find(GameNames.UIRoot).transform;
        Transform rootA = uiRoot.Find(GameNames.LayoutRootA);
        bool homeOnA = home.transform.IsChildOf(rootA);
        GameObject layout = uiRoot.Find(homeOnA ? GameNames.LayoutRootB : GameNames.LayoutRootA).gameObject;
        uiRoot.Find(homeOnA ? GameNames.LayoutRootA : GameNames.LayoutRootB).gameObject.SetActive(false);
        layout.SetActive(true);
        // As in a battle, the frame (the dial, the confirm button) is hidden under the panels.
        layout.transform.Find("Frame").gameObject.SetActive(false);
        GameObject content = layout.transform.Find("Content").gameObject;

        // A marker of stage 0's turn on its grid, tapped the next frame.
        GameObject gridObject = AddFrom(BattleResources.GridPrefab, content);
        GameObject markerObject = AddFrom(BattleResources.MarkerPrefab, content);
        if (gridObject == null || markerObject == null)
            yield break;
        TurnData turn = DataTableLoader.FindTurnData(DataTableLoader.LoadStageEnemies("0")[0].turnKey);
        Hashtable args = TapMarkerData.FromTurn(turn, turn.firstCell, turn.minEndCell);
        DataTableLoader.FindMarkerOdds("0").FillMarkerArgs(args);
        TapMarker marker = markerObject.GetComponent<TapMarker>();
        marker.Init(args, gridObject.GetComponent<TapGrid>());
        yield return null;
        Click(markerObject);
        Autoplay.Log("tap rating=" + marker.rating.label + " multiplier=" + marker.rating.multiplier.ToString(CultureInfo.InvariantCulture));
        yield return null;

        // The result of a won stage 0.
        GameObject resultObject = AddFrom(BattleResources.ResultPrefab, content);
        if (resultObject == null)
            yield break;
        ResultPanel result = resultObject.GetComponent<ResultPanel>();
        result.ShowVictory(120, "0");
        start = Time.time;
        while (result.state != (int)ResultPanelState.Finished && Time.time - start < Autoplay.StepLimit)
        {
            if (result.popupOpen)
            {
                LevelUpPopup popup = (LevelUpPopup)Object.FindObjectOfType(typeof(LevelUpPopup));
                if (popup != null && popup.owner == result)
                    Click(popup.okButton);
            }
            yield return null;
        }
        if (result.state != (int)ResultPanelState.Finished)
        {
            Autoplay.Log("failed at result, waiting for the count");
            yield break;
        }
        GameController manager = GameController.GetGameController();
        Autoplay.Log("result level=" + manager.level + " experience=" + manager.experience + " drops=" + string.Join(",", result.drops.ToArray()));
        Application.CaptureScreenshot(ResultShot);
        yield return null;
        resultObject.SetActive(false);

        // The fusion list of the starter, then closed.
        GameObject fusionObject = AddFrom(BattleResources.FusionPrefab, content);
        if (fusionObject == null)
            yield break;
        FusionListPanel fusions = fusionObject.GetComponent<FusionListPanel>();
        fusions.Build(GameNames.StarterId);
        FusionEffect effect = fusions.effectObject.GetComponent<FusionEffect>();
        int loaded = 0;
        foreach (Texture frame in effect.frames)
            if (frame != null)
                loaded++;
        Autoplay.Log("fusion effect frames=" + loaded + "/" + effect.frames.Count);
        yield return null;
        yield return null;
        Application.CaptureScreenshot(FusionsShot);
        yield return null;
        Click(fusions.closeButton);
        Autoplay.Log("fusions rows=" + fusions.listContent.transform.childCount + " open=" + fusions.isOpen + " closed=" + fusions.closedByUser);
        yield return null;
        fusionObject.SetActive(false);

        // The result of a lost stage: once its departure draw is over, its back and retry buttons.
        GameObject defeatObject = AddFrom(BattleResources.ResultPrefab, content);
        if (defeatObject == null)
            yield break;
        ResultPanel defeat = defeatObject.GetComponent<ResultPanel>();
        defeat.ShowDefeat();
        start = Time.time;
        while (!(defeat.defeatBackButton.activeSelf && defeat.defeatRetryButton.activeSelf) && Time.time - start < Autoplay.StepLimit)
            yield return null;
        if (!defeat.defeatBackButton.activeSelf)
        {
            Autoplay.Log("failed at defeat, waiting for its buttons");
            yield break;
        }
        yield return null;
        yield return null;
        Application.CaptureScreenshot(DefeatShot);
        yield return null;
        Autoplay.Log("defeat buttons back=" + defeat.defeatBackButton.activeSelf + " retry=" + defeat.defeatRetryButton.activeSelf);
    }
}
