using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The driver's new game after the logo: the thirteen introduction pages, the starter's picture
// revealed in the viewer, back to the home menu, and the save as the game wrote it.
public class AutoplayViewer : MonoBehaviour
{
    public bool failed;

    public IEnumerator NewGame()
    {
        IntroScreen intro = null;
        yield return StartCoroutine(WaitFor("page " + FirstPlayScene.PageName, 20f, () =>
            (intro = Find<IntroScreen>(FirstPlayScene.PageName)) != null && !intro.busy && intro.nextButton.activeSelf));
        if (failed)
            yield break;
        Autoplay.Log("page " + FirstPlayScene.PageName);
        for (int page = 1; page <= 13; ++page)
        {
            AutoplayQuest.Click(intro.nextButton);
            if (page == 13)
                break;
            yield return StartCoroutine(WaitFor("intro " + page, 10f, () => intro.step == page && !intro.busy && intro.nextButton.activeSelf));
            if (failed)
                yield break;
            Autoplay.Log("intro " + page);
            if (page == 1 || page == 6 || page == 12)
                yield return StartCoroutine(Rest("intro-" + page + ".png"));
        }

        CreatureViewerScreen viewer = null;
        yield return StartCoroutine(WaitFor("viewer", 10f, () =>
            (viewer = Find<CreatureViewerScreen>(ViewerScene.PageName)) != null && viewer.model != null));
        if (failed)
            yield break;
        Autoplay.Log("page " + ViewerScene.PageName + " " + viewer.creatureName + " picture=" + viewer.IsPictureModel);
        float start = Time.time;
        yield return StartCoroutine(WaitFor("reveal", 10f, () => viewer.revealed));
        if (failed)
            yield break;
        Autoplay.Log("reveal " + (Time.time - start).ToString("0.0", CultureInfo.InvariantCulture));
        yield return StartCoroutine(Rest("viewer-picture.png"));
        AutoplayQuest.Click(viewer.backEntry);

        HomeMenuScreen home = null;
        yield return StartCoroutine(WaitFor("home", 10f, () =>
            (home = Find<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);
        LogSave();
    }

    public const string TouchScenario = "touch-viewer";
    public const int TouchEndFrame = 900;
    public const string TouchedCreature = "mk0001";

    // The scenario "touch-viewer": from the home menu to the first creature revealed in the
    // viewer; its point, for a real tap, and the reaction the tap
    // started, which plays out to idle. It ends on a fixed frame: the test polls for the point.
    public IEnumerator TouchViewer()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(WaitFor("home", 20f, () =>
            (home = Find<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0 && !home.busy));
        if (failed)
            yield break;
        Autoplay.Log("page " + HomeScene.PageName);
        // As the collection's detail page opens it.
        SceneSwitcher.GetSceneSwitcher().SwitchScene(RoadNames.ViewerScene, PartyNames.OpenCreature, TouchedCreature);
        CreatureViewerScreen viewer = null;
        yield return StartCoroutine(WaitFor("viewer", 20f, () =>
            (viewer = Find<CreatureViewerScreen>(ViewerScene.PageName)) != null && viewer.model != null));
        if (failed)
            yield break;
        yield return StartCoroutine(WaitFor("reveal", 20f, () => viewer.revealed));
        if (failed)
            yield break;
        Autoplay.Log("page " + ViewerScene.PageName + " " + viewer.creatureName + " picture=" + viewer.IsPictureModel);
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        ModelReaction reaction = viewer.model.GetComponent<ModelReaction>();
        Vector3 point = ScreenHelper.GetScreenHelper().uiCamera.WorldToScreenPoint(viewer.model.transform.position);
        Autoplay.LogPoint("model", new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
        yield return StartCoroutine(WaitFor("the reaction", 20f, () => reaction.lastClip != null));
        if (failed)
            yield break;
        Autoplay.Log("reaction " + reaction.lastClip);

        // The zoom bar's two visible ends, a pixel inside: the fill's left end and its full
        // length to the right: the smallest and the largest size.
        UISliderControl slider = viewer.zoomSlider.GetComponent<UISliderControl>();
        Transform fill = viewer.zoomSlider.transform.Find("Fill");
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Vector3 left = camera.WorldToScreenPoint(fill.position);
        Vector3 right = camera.WorldToScreenPoint(fill.parent.TransformPoint(fill.localPosition + new Vector3(slider.fullExtent.x, 0f, 0f)));
        foreach (var end in new[] { new { name = "zoomLeft", x = left.x + 1f, small = true },
                                    new { name = "zoomRight", x = right.x - 1f, small = false } })
        {
            Autoplay.LogPoint(end.name, new Vector2(Mathf.Round(end.x), Mathf.Round(left.y)));
            bool small = end.small;
            yield return StartCoroutine(WaitFor(end.name, 20f, () => small ? slider.value < 0.01f : slider.value > 0.99f));
            if (failed)
                yield break;
            yield return null;
            float ratio = viewer.model.transform.localScale.x / viewer.modelBaseScale.x;
            Autoplay.Log("zoom " + end.name + " scale=" + ratio.ToString("0.00", CultureInfo.InvariantCulture));
        }
        while (Time.frameCount < TouchEndFrame)
            yield return null;
    }

    // The save file as the game wrote it, through its own store and codec.
    public static void LogSave()
    {
        byte[] bytes = SaveFileStore.ReadFile(GameSettings.saveName, StorageFolder.Persistent);
        var root = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        Autoplay.Log("save level=" + root[SaveData.LevelKey] + " experience=" + root[SaveData.ExperienceKey]
            + " progress=" + root[SaveData.StageProgressKey] + " party=" + Names(root[SaveData.PartyKey])
            + " owned=" + Names(root[SaveData.OwnedKey]) + " obtained=" + Names(root[SaveData.ObtainedKey])
            + " partners=" + Names(root[SaveData.PartnersKey]) + " volumes=" + Volume(root[SaveData.MusicVolumeKey])
            + "," + Volume(root[SaveData.EffectVolumeKey]) + "," + Volume(root[SaveData.VoiceVolumeKey]));
    }

    static string Volume(object value)
    {
        return SaveData.ToSingle(value).ToString(CultureInfo.InvariantCulture);
    }

    static string Names(object list)
    {
        var names = new List<string>();
        foreach (object o in (List<object>)list)
            if (!string.IsNullOrEmpty((string)o))
                names.Add((string)o);
        return string.Join(",", names.ToArray());
    }

    static T Find<T>(string page) where T : Component
    {
        GameObject found = GameObject.Find(page);
        return found != null ? found.GetComponent<T>() : null;
    }

    IEnumerator Rest(string shot)
    {
        for (int i = 0; i < AutoplayQuest.RestFrames; ++i)
            yield return null;
        AutoplayQuest.Capture(shot);
        yield return null;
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
}
