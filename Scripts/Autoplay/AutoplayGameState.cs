using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// The driver's game-state part: writes the scenario's seed save in Awake (before any Start) when
// no save exists, or the crafted save a test names in KESTO_AUTOPLAY_SAVE; reports the manager's
// state, its quality settings and the sound sources once they have started, then captures the
// opening fade.
public class AutoplayGameState : MonoBehaviour
{
    public const string SeedSaveResource = "Autoplay/SeedSave";
    public const string CraftedSaveVariable = "KESTO_AUTOPLAY_SAVE";
    public const string FadeShot = "fade.png";
    public const int FadeShotFrame = 30;

    void Awake()
    {
        // A test's crafted save: its plain text as it is (not through the codec, so that values
        // the game would never write stay), enciphered as the game does, in place of any save.
        string crafted = System.Environment.GetEnvironmentVariable(CraftedSaveVariable);
        if (!string.IsNullOrEmpty(crafted))
        {
            SaveFileStore.WriteFile(GameSettings.saveName, SaveFileStore.Encrypt(System.IO.File.ReadAllBytes(crafted)), StorageFolder.Persistent);
            return;
        }
        string scenario = Autoplay.AskedScenario(GetComponent<Autoplay>().idleWhenUnasked);
        if (scenario == null)
            return;
        // The road's scenarios (and its quest part alone), the battle's pause, the showcase, the inventory, the battle helpers
        // and the settings, help and debug pages play on the road's seed.
        bool seeded = scenario == "road" || scenario == Autoplay.QuestScenario || scenario == "dial" || scenario == "figures" || scenario == "touch" || scenario == "touch-middle" || scenario == "touch-settings" || scenario == "touch-viewer" || scenario == "helpers" || scenario == "pause"
            || scenario == "settings" || scenario == "help" || scenario == "debug" || scenario == "jump"
            || scenario == "inventory" || scenario.StartsWith("scan", System.StringComparison.Ordinal) || scenario.StartsWith("showcase", System.StringComparison.Ordinal);
        if (!seeded || SaveFileStore.FileExists(GameSettings.saveName, StorageFolder.Persistent))
            return;
        TextAsset seed = Resources.Load(SeedSaveResource) as TextAsset;
        if (seed == null)
        {
            Autoplay.Log("failed at seed, waiting for " + SeedSaveResource);
            return;
        }
        // Through the game's own codec and store: the seed must read as the game writes.
        string text = JsonCodec.Encode(JsonCodec.Decode(seed.text));
        SaveFileStore.WriteFile(GameSettings.saveName, SaveFileStore.Encrypt(SaveData.EncodeText(text)), StorageFolder.Persistent);
    }

    public IEnumerator Report()
    {
        GameController manager = GameController.GetGameController();
        while (manager == null || manager.party == null)
        {
            yield return null;
            manager = GameController.GetGameController();
        }
        List<string> filled = new List<string>();
        foreach (string name in manager.party.GetNames())
            if (name.Length > 0)
                filled.Add(name);
        List<string> owned = new List<string>();
        foreach (MokritData record in manager.ownedCreatures.Creatures)
            owned.Add(record.id);
        Autoplay.Log("state new=" + manager.isNewGame + " level=" + manager.level + " experience=" + manager.experience
            + " progress=" + manager.stageProgress + " party=" + string.Join(",", filled.ToArray())
            + " owned=" + string.Join(",", owned.ToArray()));
        // What the game asked of the device; the surface follows the device, the setting stays.
        Autoplay.Log("quality antialiasing=" + QualitySettings.antiAliasing + " frameRate=" + Application.targetFrameRate);
        SoundManager sound = SoundManager.GetSoundManager();
        // The volumes reach the sources in the manager's next Update.
        yield return null;
        Autoplay.Log("sound sources=" + sound.GetComponents(typeof(AudioSource)).Length + " volumes="
            + Volume(sound.musicSource) + "," + Volume(sound.effectSources[0]) + "," + Volume(sound.voiceSources[0]));
        while (Time.frameCount < FadeShotFrame)
            yield return null;
        ScreenFader fader = (ScreenFader)Object.FindObjectOfType(typeof(ScreenFader));
        Autoplay.Log("fade frame=" + Time.frameCount + " alpha=" + fader.currentColor.a.ToString("0.000", System.Globalization.CultureInfo.InvariantCulture));
        Application.CaptureScreenshot(FadeShot);
        yield return null;
    }

    static string Volume(AudioSource source)
    {
        return source.volume.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }
}
