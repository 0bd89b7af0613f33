using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// The scenario "settings": home, the settings page, the effects entry adjusted to level 2 by
// the dial, confirmed and saved, then the exit back home. The session adjusts another entry to
// another level the same way.
public class AutoplaySettings : MonoBehaviour
{
    public bool failed;

    public IEnumerator Settings()
    {
        return Settings(2, 2);
    }

    // Entry 1 music, 2 effects, 3 voice; level 0 to 5.
    public IEnumerator Settings(int entry, int level)
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        AutoplayQuest.Click(home.menuEntry6);

        SoundSettingsScreen settings = null;
        yield return StartCoroutine(Wait(SettingsScene.PageName, () =>
            (settings = Autoplay.Opened<SoundSettingsScreen>(SettingsScene.PageName)) != null && settings.state == SoundSettingsState.ChoosingEntry));
        if (failed)
            yield break;
        Autoplay.Log("page " + SettingsScene.PageName);
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        AutoplayQuest.Capture("settings.png");
        yield return null;

        AutoplayQuest.Click(entry == 1 ? settings.volumeEntry1 : entry == 2 ? settings.volumeEntry2 : settings.volumeEntry3);
        yield return null;
        MenuDial.cursorIndex = level;
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        AutoplayQuest.Capture("settings-adjust.png");
        yield return null;
        AutoplayQuest.Click(settings.confirmButton);
        yield return null;
        LogSavedVolumes();

        AutoplayQuest.Click(settings.exitEntry);
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (!failed)
            Autoplay.Log("page " + HomeScene.PageName);
    }

    public const string TouchScenario = "touch-settings";
    public const int TouchEndFrame = 900;

    // The scenario "touch-settings": the music entry's name, for a real tap that chooses it
    // (the music plays on as before); then the dial's cursor on level 4 and the confirm button's
    // point, for a real tap that saves it; then the effects entry's third bar, for a real tap
    // that sets and saves level 2 at once. It ends on a fixed frame: the test polls for the points.
    public IEnumerator TouchSettings()
    {
        HomeMenuScreen home = null;
        yield return StartCoroutine(Wait(HomeScene.PageName, () =>
            (home = Autoplay.Opened<HomeMenuScreen>(HomeScene.PageName)) != null && home.mainEntries.Count > 0));
        if (failed)
            yield break;
        AutoplayQuest.Click(home.menuEntry6);
        SoundSettingsScreen settings = null;
        yield return StartCoroutine(Wait(SettingsScene.PageName, () =>
            (settings = Autoplay.Opened<SoundSettingsScreen>(SettingsScene.PageName)) != null && settings.state == SoundSettingsState.ChoosingEntry));
        if (failed)
            yield break;
        Autoplay.Log("page " + SettingsScene.PageName);
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        Camera camera = ScreenHelper.GetScreenHelper().uiCamera;
        Autoplay.Log("music " + GameController.GetGameController().musicVolume.ToString(CultureInfo.InvariantCulture));
        LogPoint(camera, "musicEntry", settings.volumeEntry1.transform.Find(PageNames.LabelChild).GetChild(0).gameObject);
        yield return StartCoroutine(Wait("the music entry's adjustment", () => settings.state == SoundSettingsState.AdjustingLevel));
        if (failed)
            yield break;
        Autoplay.Log("adjusting " + settings.selectedEntry.name + " music " + GameController.GetGameController().musicVolume.ToString(CultureInfo.InvariantCulture));
        MenuDial.cursorIndex = 4;
        yield return StartCoroutine(Autoplay.Rest(AutoplayQuest.RestFrames));
        LogPoint(camera, "confirm", settings.confirmButton);
        yield return StartCoroutine(Wait("the confirmed level", () => settings.state == SoundSettingsState.ChoosingEntry));
        if (failed)
            yield break;
        LogSavedVolumes();
        // One tap on the effects entry's third bar: that level, saved at once.
        GameObject bar = settings.volumeEntry2.GetComponent<VolumeSlider>().bars[2].gameObject;
        LogPoint(camera, "effectLevel2", bar);
        yield return StartCoroutine(Wait("the effects' level 2", () =>
            settings.state == SoundSettingsState.ChoosingEntry && Mathf.Abs(GameController.GetGameController().effectVolume - VolumeSlider.ValueFromLevel(2)) < 0.01f));
        if (failed)
            yield break;
        LogSavedVolumes();
        // The page with every entry's level after the save, for the test to read its bars.
        yield return StartCoroutine(AutoplayQuest.RestAndCapture(LevelsShot));
        while (Time.frameCount < TouchEndFrame)
            yield return null;
    }

    public const string LevelsShot = "touch-settings-levels.png";

    static void LogPoint(Camera camera, string name, GameObject target)
    {
        Vector3 point = camera.WorldToScreenPoint(target.transform.position);
        Autoplay.LogPoint(name, new Vector2(Mathf.Round(point.x), Mathf.Round(point.y)));
    }

    // The volumes as the save file holds them.
    static void LogSavedVolumes()
    {
        byte[] bytes = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);
        var tree = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        Autoplay.Log("volumes music=" + Text(tree[SaveData.MusicVolumeKey]) + " effect=" + Text(tree[SaveData.EffectVolumeKey])
            + " voice=" + Text(tree[SaveData.VoiceVolumeKey]));
    }

    static string Text(object value)
    {
        return SaveData.ToSingle(value).ToString(CultureInfo.InvariantCulture);
    }

    IEnumerator Wait(string page, System.Func<bool> open)
    {
        return Autoplay.WaitFor(page, open, () => failed = true);
    }
}
