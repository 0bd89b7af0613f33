using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The scenario "scan", on the new game's save: home, the viewer's new scan, the four cells of the
// scanned creature's code touched by a second finger while a first one is held (the touches come
// from outside: the driver logs the points and gestures it wants), the model revealed, dragged,
// and the partners as saved.
public class AutoplayScan : MonoBehaviour
{
    public const string Scenario = "scan";
    public const string BackScenario = "scan-back";
    public const string ClicksScenario = "scan-clicks";
    public const string UnknownScenario = "scan-unknown";
    public const string BackPoint = "Back";
    public const string HoldPoint = "Hold";
    public const string SecondHoldPoint = "HoldAgain";
    public const string ModelPoint = "Model";
    public const string ModelEndPoint = "ModelEnd";
    public const string ScannedCreature = "mk0002";
    public const float RevealLimit = 20f;

    public bool failed;

    static T Find<T>(string page) where T : Component
    {
        GameObject found = GameObject.Find(page);
        return found != null ? found.GetComponent<T>() : null;
    }

    IEnumerator WaitFor(string step, float limit, System.Func<bool> ready)
    {
        float start = Time.time;
        while (!ready())
        {
            if (Time.time - start > limit)
            {
                failed = true;
                Autoplay.Log("failed at " + step + ", waiting for " + step);
                yield break;
            }
            yield return null;
        }
    }

    // The model fading in.
    public const string FadeShot = "viewer-fade.png";
    const int FadeFrames = 60;

    static bool Fading(CreatureViewerScreen viewer)
    {
        foreach (Renderer r in viewer.model.GetComponentsInChildren<Renderer>())
            if (r.sharedMaterial != null && r.sharedMaterial.shader == viewer.fadeShader)
                return true;
        return false;
    }

    // The home page with the viewer's sub-menu open over its dimmed list.
    public const string OptionsShot = "viewer-options.png";

    IEnumerator Rest(string shot)
    {
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        AutoplayQuest.Capture(shot);
        yield return null;
    }

    static string CodeOf(string name)
    {
        foreach (CodePair pair in CodeTable.Load())
            if (pair.name == name)
                return pair.code;
        return "";
    }

    // The centre of the first grid cell, scanning rows from the bottom, that gives the symbol.
    static Vector2 CellOf(CodeScanner scanner, string symbol, out string key)
    {
        for (int r = 0; r < CodeScanner.Rows; ++r)
            for (int c = 0; c < CodeScanner.Columns; ++c)
                if ((string)scanner.cellSymbols[CodeScanner.CellKey(c, r)] == symbol)
                {
                    key = CodeScanner.CellKey(c, r);
                    return new Vector2(scanner.gridLeft + (c + 0.5f) * scanner.cellWidth, scanner.gridBottom + (r + 0.5f) * scanner.cellHeight);
                }
        key = "";
        return Vector2.zero;
    }

    static string Saved(string key)
    {
        byte[] bytes = SaveFileStore.ReadFile(GameSettings.saveName, StorageFolder.Persistent);
        var root = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        var names = new List<string>();
        foreach (object o in (List<object>)root[key])
            if (!string.IsNullOrEmpty((string)o))
                names.Add((string)o);
        return string.Join(",", names.ToArray());
    }

    HomeMenuScreen home;
    CreatureViewerScreen viewer;
    CodeScanner scanner;

    // From the home page through the viewer's sub-menu (captured once open, when a shot is
    // named) to the new scan, waiting for its code.
    IEnumerator OpenTheScan(string optionsShot)
    {
        yield return StartCoroutine(WaitFor("page " + HomeScene.PageName, Autoplay.StepLimit, () =>
            (home = Find<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);
        AutoplayQuest.Click(home.mainEntries[HomeMenuScreen.ViewerPosition]);
        yield return StartCoroutine(WaitFor("viewer options", Autoplay.StepLimit, () => home.subMenuOpen && !home.busy));
        if (failed)
            yield break;
        if (optionsShot != null)
            yield return StartCoroutine(Rest(optionsShot));
        AutoplayQuest.Click(home.viewerOptionB);
        yield return StartCoroutine(WaitFor("scanner", Autoplay.StepLimit, () =>
            (viewer = Find<CreatureViewerScreen>(ViewerScene.PageName)) != null && viewer.state == CreatureViewerState.WaitingForSource
            && (scanner = viewer.introPrefab.GetComponent<CodeScanner>()) != null && scanner.accepting));
        if (failed)
            yield break;
        Autoplay.Log("page " + ViewerScene.PageName + " scan keep=" + viewer.keepSourceState);
    }

    // The scanned creature's code tapped by a second finger while a first is held (captured after
    // three taps, when a shot is named), until the scanner has read it.
    IEnumerator TapTheCode(string gridShot, string hold = HoldPoint)
    {
        var cells = new List<string>();
        foreach (char symbol in CodeOf(ScannedCreature))
        {
            string key;
            Vector2 at = CellOf(scanner, symbol.ToString(), out key);
            Autoplay.LogPoint(key, at);
            cells.Add(key);
        }
        return TapTheCells(cells, gridShot, hold);
    }

    // The cells, whose points are logged, tapped so, the first finger held under its own name
    // (the test lets go of a name once released).
    IEnumerator TapTheCells(List<string> cells, string gridShot, string hold)
    {
        // The first finger, away from the grid and the page's entries.
        Autoplay.LogPoint(hold, new Vector2(Screen.width * 0.875f, Screen.height * 0.8f));
        Autoplay.Log("hold " + hold);
        for (int i = 0; i < 3; ++i)
            Autoplay.Log("tap " + cells[i]);
        yield return StartCoroutine(WaitFor("three taps", Autoplay.StepLimit, () => scanner.tapCount == 3));
        if (failed)
            yield break;
        if (gridShot != null)
            yield return StartCoroutine(Rest(gridShot));
        Autoplay.Log("tap " + cells[3]);
        // The fourth tap submits the code: the scanner stops taking taps while it is looked up.
        yield return StartCoroutine(WaitFor("the code", Autoplay.StepLimit, () => !scanner.accepting && scanner.tapCount == 0));
        if (failed)
            yield break;
        Autoplay.Log("release " + hold);
        Autoplay.Log("code " + scanner.submittedCode);
    }

    // A real tap on the page's back entry, then the home page it leads to.
    IEnumerator TapBack(string when)
    {
        Vector3 point = ScreenHelper.GetScreenHelper().uiCamera.WorldToScreenPoint(viewer.backEntry.transform.position);
        Autoplay.LogPoint(BackPoint, new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
        Autoplay.Log("tap " + BackPoint);
        CreatureViewerScreen left = viewer;
        yield return StartCoroutine(WaitFor("the back entry " + when, Autoplay.StepLimit, () => left.leaving));
        if (failed)
            yield break;
        string state = left.state.ToString();
        yield return StartCoroutine(WaitFor("home " + when, Autoplay.StepLimit, () =>
            (home = Find<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (failed)
            yield break;
        // Long enough for a follow-up left running to build and register the scanned creature.
        yield return StartCoroutine(Autoplay.Rest(60));
        Autoplay.Log("back " + when + " state=" + state + " partners=" + Saved(SaveData.PartnersKey));
    }

    // The scenario "scan-back": Back on the scan page while it waits for a code, then again once a
    // code is read while its creature is still to be built.
    public IEnumerator RunBack()
    {
        yield return StartCoroutine(OpenTheScan(null));
        if (failed)
            yield break;
        yield return StartCoroutine(TapBack("before the code"));
        if (failed)
            yield break;
        yield return StartCoroutine(OpenTheScan(null));
        if (failed)
            yield break;
        yield return StartCoroutine(TapTheCode(null));
        if (failed)
            yield break;
        yield return StartCoroutine(WaitFor("the follow-up", Autoplay.StepLimit, () => viewer.state == CreatureViewerState.Building));
        if (failed)
            yield break;
        yield return StartCoroutine(TapBack("after the code"));
    }

    // The scenario "scan-unknown": four cells in a row that make no code (the fourth row from the
    // bottom, from its fifth column on), the page once the scanner has taken the result away and
    // waits for the next code ("scan-retry.png", with the desk's line and the retry's caption and
    // plate: "autoplay: label NAME=X,Y,W,H ..."), then the scanned creature's code, read.
    public const string RetryShot = "scan-retry.png";
    const int UnknownRow = 3, UnknownFirstColumn = 4;

    public IEnumerator RunUnknown()
    {
        yield return StartCoroutine(OpenTheScan(null));
        if (failed)
            yield break;
        var cells = new List<string>();
        for (int c = UnknownFirstColumn; c < UnknownFirstColumn + 4; ++c)
        {
            cells.Add(CodeScanner.CellKey(c, UnknownRow));
            Autoplay.LogPoint(cells[cells.Count - 1], new Vector2(scanner.gridLeft + (c + 0.5f) * scanner.cellWidth,
                scanner.gridBottom + (UnknownRow + 0.5f) * scanner.cellHeight));
        }
        yield return StartCoroutine(TapTheCells(cells, null, HoldPoint));
        if (failed)
            yield break;
        CodeScanPanel panel = viewer.sourcePanel;
        yield return StartCoroutine(WaitFor("the result", Autoplay.StepLimit, () => panel.resultLabelObject.activeInHierarchy));
        if (failed)
            yield break;
        Autoplay.Log("result " + panel.resultLabelObject.GetComponent<UILabelWidget>().text + " known=" + CodeTable.ContainsCode(scanner.submittedCode));
        // The result taken away: the guide back with the retry.
        yield return StartCoroutine(WaitFor("the retry", Autoplay.StepLimit, () =>
            panel.retryObject.activeInHierarchy && panel.guideObject.activeInHierarchy && scanner.accepting));
        if (failed)
            yield break;
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        Autoplay.LogLabel("desk-hint", panel.guideObject.transform.Find("DeskHint").GetComponent<UILabelWidget>());
        Autoplay.LogLabel("retry", panel.retryObject.GetComponentInChildren<UILabelWidget>());
        Autoplay.Log("label retry-plate=" + Autoplay.LabelRect(panel.retryObject.GetComponent<UISpriteWidget>()));
        Autoplay.Log("grid=" + Mathf.RoundToInt(scanner.gridLeft) + "," + Mathf.RoundToInt(Screen.height - scanner.gridTop) + ","
            + Mathf.RoundToInt(scanner.gridRight - scanner.gridLeft) + "," + Mathf.RoundToInt(scanner.gridTop - scanner.gridBottom));
        AutoplayQuest.Capture(RetryShot);
        yield return null;
        yield return StartCoroutine(TapTheCode(null, SecondHoldPoint));
    }

    // The scenario "scan-clicks", played through a window by a test's right-clicks (two fingers
    // under the pointer): for each cell of the code the driver logs its point, waits for the
    // fingers ("autoplay: down CELL") and captures every frame from the press to a few frames
    // after the release ("scan-click-N-NN.png"), then the code the scanner read.
    public const string ClickShot = "scan-click-{0}-{1:00}.png";
    const int FramesAfterRelease = 6;
    const float ClickWallLimit = 60f;

    public IEnumerator RunClicks()
    {
        yield return StartCoroutine(OpenTheScan(null));
        if (failed)
            yield break;
        string code = CodeOf(ScannedCreature);
        for (int i = 0; i < code.Length; ++i)
        {
            string key;
            Vector2 at = CellOf(scanner, code[i].ToString(), out key);
            Autoplay.LogPoint(key, at);
            var watch = System.Diagnostics.Stopwatch.StartNew();
            while (Input.touchCount < 2)
            {
                if (watch.Elapsed.TotalSeconds > ClickWallLimit)
                {
                    failed = true;
                    Autoplay.Log("failed at " + key + ", waiting for the click");
                    yield break;
                }
                yield return null;
            }
            Autoplay.Log("down " + key);
            int frames = 0, after = 0;
            while (after < FramesAfterRelease)
            {
                if (Input.touchCount == 0)
                    ++after;
                Application.CaptureScreenshot(string.Format(CultureInfo.InvariantCulture, ClickShot, i, frames++));
                yield return null;
            }
            Autoplay.Log("scan-click " + key + " frames=" + frames + " taps=" + scanner.tapCount);
        }
        yield return StartCoroutine(WaitFor("the code", Autoplay.StepLimit, () => scanner.submittedCode.Length == 4));
        if (failed)
            yield break;
        Autoplay.Log("code " + scanner.submittedCode);
    }

    // A second and more of the revealed model's idle bob: in each frame, whether its head has
    // risen off its body's top (a seam across the model) and by how much, in model units.
    public const int BobFrames = 36;

    public static IEnumerator WatchTheBob(GameObject model, int frames)
    {
        GeneratedClips clips = model.GetComponent<GeneratedClips>();
        Transform head = model.transform.Find(GeneratedClips.HeadName), body = model.transform.Find(GeneratedClips.BodyName);
        int seams = 0;
        float lowest = float.MaxValue, highest = float.MinValue, widest = 0f;
        for (int i = 0; i < frames; ++i)
        {
            float gap = head.localPosition.y - clips.HeadOnBody(body.localScale.y / GeneratedClips.BodyScale.y);
            widest = Mathf.Max(widest, gap);
            if (gap > 1e-3f)
                ++seams;
            lowest = Mathf.Min(lowest, head.localPosition.y);
            highest = Mathf.Max(highest, head.localPosition.y);
            yield return null;
        }
        Autoplay.Log("bob frames=" + frames + " moved=" + (highest - lowest > 1e-3f) + " seams=" + seams
            + " widest=" + widest.ToString("0.###", CultureInfo.InvariantCulture));
    }

    public IEnumerator Run()
    {
        yield return StartCoroutine(OpenTheScan(OptionsShot));
        if (failed)
            yield break;
        yield return StartCoroutine(TapTheCode("scan-grid.png"));
        if (failed)
            yield break;

        // Two seconds into the fade in (its edge at the top, the white's share of the mix near its
        // least): the model in its own colours, still see-through.
        yield return StartCoroutine(WaitFor("fade", RevealLimit, () => viewer.model != null && viewer.model.activeInHierarchy && Fading(viewer)));
        if (failed)
            yield break;
        yield return StartCoroutine(Autoplay.Rest(FadeFrames));
        AutoplayQuest.Capture(FadeShot);
        yield return StartCoroutine(WaitFor("reveal", RevealLimit, () =>
            viewer.model != null && viewer.revealed && viewer.state == CreatureViewerState.Rotating));
        if (failed)
            yield break;
        Autoplay.Log("model " + viewer.model.name + " picture=" + viewer.IsPictureModel);
        Autoplay.Log("partners=" + Saved(SaveData.PartnersKey));
        yield return StartCoroutine(Rest("viewer-model.png"));
        yield return StartCoroutine(WatchTheBob(viewer.model, BobFrames));

        // A drag to the right turns the model to the left.
        Vector2 centre = new Vector2(Screen.width / 2f, Screen.height / 4f);
        Autoplay.LogPoint(ModelPoint, centre);
        Autoplay.LogPoint(ModelEndPoint, centre + new Vector2(100f, 0f));
        Autoplay.Log("drag " + ModelPoint + " " + ModelEndPoint);
        yield return StartCoroutine(WaitFor("drag", Autoplay.StepLimit, () => Input.GetMouseButton(0)));
        if (failed)
            yield break;
        yield return StartCoroutine(WaitFor("drop", Autoplay.StepLimit, () => !Input.GetMouseButton(0)));
        if (failed)
            yield break;
        float yaw = viewer.model.transform.localEulerAngles.y;
        Autoplay.Log("turned " + (yaw > 180f ? yaw - 360f : yaw).ToString("0", CultureInfo.InvariantCulture));
        yield return StartCoroutine(TapBack("after the reveal"));
    }
}
