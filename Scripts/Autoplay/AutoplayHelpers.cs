using System.Collections;
using System.Globalization;
using KestoEngine;

// The "helpers" scenario: on the second layout root it places the tap grid and one marker of
// stage 0's turn and taps it; shows the result panel of a won stage 0 and closes its level-up
// window; builds the fusion panel of the starter and closes it. Captures result.png and
// fusions.png.
public static class AutoplayHelpers
{
    public const string ResultShot = "result.png";
    public const string FusionsShot = "fusions.png";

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

    public static IEnumerator Run()
    {
        GameObject uiRoot = null;
        while ((uiRoot = GameObject.Find(GameNames.UIRoot)) == null)
            yield return null;
        yield return null;
        GameObject layout = uiRoot.transform.Find(GameNames.LayoutRootB).gameObject;
        uiRoot.transform.Find(GameNames.LayoutRootA).gameObject.SetActive(false);
        layout.SetActive(true);
        // Beside the content panel: the screens' own entries clear the panel while the check runs.
        GameObject content = new GameObject("HelpersCheck");
        LayoutUtil.AttachChild(layout, content);
        // In front of the pages and the frame, over a black backdrop of its own panel: the check
        // shows the helpers alone, whatever screen the game has opened behind them.
        content.transform.localPosition = new Vector3(0f, 0f, -5f);
        GameObject backdrop = new GameObject("Backdrop");
        LayoutUtil.AttachChild(content, backdrop);
        backdrop.transform.localPosition = new Vector3(0f, 0f, 1f);
        backdrop.AddComponent<UIWidgetPanel>();
        GameObject atlasObject = Resources.Load("UI/Atlas") as GameObject;
        GameObject face = new GameObject("Face");
        LayoutUtil.AttachChild(backdrop, face);
        face.transform.localScale = new Vector3(640f, 960f, 1f);
        UISpriteWidget black = face.AddComponent<UISpriteWidget>();
        black.atlas = atlasObject != null ? atlasObject.GetComponent<UISpriteAtlas>() : null;
        black.spriteName = "white";
        black.color = Color.black;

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
        float start = Time.time;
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
    }
}
