using System.Collections;
using System.Collections.Generic;
using System.IO;
using KestoEngine;
using KestoEngine.SocialPlatforms;

// Runs the application, level-loading, log-handler, screenshot, download, form, social, caching
// and text-asset calls through the player. Logs one "app" line a check, the run's own folders once
// as an "app-paths" line (they differ between runs), and changes nothing that draws: the additive
// level holds one empty object and the downloaded textures are drawn by no one. The downloaded
// 550 Hz tone plays once on a source of its own.
public class SampleAppBindings : MonoBehaviour
{
    static readonly string[] kImages = { "sample-gradient.png", "sample-grey.jpg", "sample-damaged.png", "sample-cut.jpg" };
    const string kTone = "sample-tone-550.wav";
    // The tone starts after the first fifth of a second of sound, which the audio tests measure
    // with the sample's own tones alone.
    const int kFirstToneFrame = 12;

    int frame;
    AsyncOperation load;
    float lastProgress;
    bool progressFell;
    int loadDoneFrame = -1;
    readonly List<LogType> handledTypes = new List<LogType>();
    string refusedScreenshot = "none";
    // The checks that finish in later frames, logged together in this order once all have.
    string loadLines, downloadLines, cachingLine, toneLine, socialLine;
    WWW[] downloads;
    WWW toneDownload;
    int authenticateFrame;

    static void Check(string what, object value)
    {
        Debug.Log("app " + what + ": " + value);
    }

    // The colour in 8 bits, rounded.
    static string Bytes(Color c)
    {
        return B(c.r) + "," + B(c.g) + "," + B(c.b) + "," + B(c.a);
    }

    static int B(float component)
    {
        return (int)System.Math.Round(component * 255.0);
    }

    void Start()
    {
        Check("platform", Application.platform);
        Check("isPlaying", Application.isPlaying);
        Check("levelCount", Application.levelCount);
        Check("loadedLevel", Application.loadedLevel);
        string data = Application.dataPath;
        string persistent = Application.persistentDataPath;
        Debug.Log("app-paths dataPath=" + data + " persistentDataPath=" + persistent);
        Check("dataPath is the data folder", data.EndsWith("/Data") && File.Exists(data + "/mainData"));
        Check("streamingAssetsPath", Application.streamingAssetsPath == data + "/Raw" ? "dataPath/Raw" : Application.streamingAssetsPath);
        Check("persistentDataPath is a folder", persistent != "" && Directory.Exists(persistent));

        // The handler sees the script's entries and the engine's own errors.
        Application.RegisterLogCallback(OnLog);
        Debug.Log("app-log a plain entry");
        Debug.LogWarning("app-log a warning");
        AsyncOperation unknown = Application.LoadLevelAdditiveAsync("No Such Level");
        Application.CaptureScreenshot("../probe.png");
        Application.RegisterLogCallback(null);
        Debug.Log("app-log after the handler went");
        Check("an unknown level gives", unknown == null ? "null" : "an operation");
        Check("the log handler got the types", string.Join(" ", handledTypes.ConvertAll(t => ((int)t).ToString()).ToArray()));
        Check("the refused screenshot's error", refusedScreenshot);
        Application.CaptureScreenshot("probe.png");

        load = Application.LoadLevelAdditiveAsync(1);
        lastProgress = load.progress;
        Check("level load isDone at first", load.isDone);
        Check("level load progress at first below 1", lastProgress < 1.0f);
        Check("isLoadingLevel while loading", Application.isLoadingLevel);


        downloads = new WWW[kImages.Length];
        for (int i = 0; i < kImages.Length; ++i)
            downloads[i] = new WWW(FileUrl(kImages[i]));

        toneDownload = new WWW(FileUrl(kTone));
        AudioClip ogg = toneDownload.oggVorbis;
        Check("oggVorbis", ogg == null ? "null" : "a clip");
        Form();
        authenticateFrame = Time.frameCount;
        SocialFacade.localPlayer.Authenticate(OnAuthenticated);

        Check("Caching.enabled", Caching.enabled);
        TextAssets();
    }

    static string FileUrl(string name)
    {
        return "file://" + Application.streamingAssetsPath + "/" + name;
    }

    // A seeded generator gives the form the same boundary in every run.
    void Form()
    {
        Random.seed = 1;
        WebForm form = new WebForm();
        form.AddTextField("name", "Kesto");
        form.AddFileField("data", new byte[] { 1, 2, 3, 4, 5 });
        Hashtable headers = form.requestHeaders;
        Check("form Content-Type", headers["Content-Type"]);
        Check("form body length", form.body.Length);
    }

    void OnAuthenticated(bool success)
    {
        socialLine = "Game Center authenticated: " + success + " in a later frame: " + (Time.frameCount > authenticateFrame) +
            " authenticated flag: " + SocialFacade.localPlayer.authenticated;
    }

    void OnLog(string message, string stackTrace, LogType type)
    {
        if (message.StartsWith("Screenshot file name"))
            refusedScreenshot = message;
        if (message.StartsWith("app-log ") || message.StartsWith("Level 'No Such Level'") || message.StartsWith("Screenshot file name"))
            handledTypes.Add(type);
    }

    void TextAssets()
    {
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
        {
            if (found.name != "Sample Text")
                continue;
            TextAsset text = (TextAsset)found;
            Check("Sample Text text", "\"" + text.text + "\"");
            Check("Sample Text bytes", text.bytes.Length);
        }
    }

    void Update()
    {
        ++frame;
        LevelLoad();
        Downloads();
        Tone();
        if (cachingLine == null && Caching.ready)
            cachingLine = "Caching.ready within the run: True";
        if (load == null && loadLines != null && downloadLines != null && cachingLine != null && toneLine != null && socialLine != null)
        {
            foreach (string line in (loadLines + downloadLines + toneLine + socialLine + "\n" + cachingLine).Split('\n'))
                Debug.Log("app " + line);
            loadLines = downloadLines = cachingLine = toneLine = socialLine = null;
            enabled = false;
        }
    }

    // The downloaded tone as a 2-D clip, played once on a new source.
    void Tone()
    {
        if (toneDownload == null || !toneDownload.isDone || frame < kFirstToneFrame)
            return;
        AudioClip clip = toneDownload.GetAudioClip(false);
        toneLine = "download " + kTone + ": clip length " + clip.length.ToString("0.000", System.Globalization.CultureInfo.InvariantCulture) +
            " channels " + clip.channels + " frequency " + clip.frequency + "\n";
        AudioSource source = gameObject.AddComponent<AudioSource>();
        source.PlayOneShot(clip);
        // A one-shot is not the source's own clip: isPlaying stays false; the WAV output shows it.
        toneLine += "tone played once on a new source, its own clip: " + (source.clip == null ? "none" : source.clip.name) +
            " isPlaying: " + source.isPlaying + "\n";
        toneDownload = null;
    }

    void LevelLoad()
    {
        if (load == null)
            return;
        if (loadDoneFrame < 0)
        {
            float progress = load.progress;
            progressFell |= progress < lastProgress;
            lastProgress = progress;
            if (!load.isDone)
                return;
            loadDoneFrame = frame;
            loadLines = "level load done in a later frame: " + (frame > 0) + "\n";
            loadLines += "level load progress rose to: " + lastProgress + (progressFell ? " (and fell)" : "") + "\n";
            loadLines += "the loaded level's object: " + (GameObject.Find("Second Scene Object") != null) + "\n";
        }
        else if (frame == loadDoneFrame + 1)
        {
            loadLines += "isLoadingLevel after the load: " + Application.isLoadingLevel + "\n";
            load = null;
        }
    }

    void Downloads()
    {
        if (downloadLines != null || downloads == null)
            return;
        foreach (WWW www in downloads)
            if (!www.isDone)
                return;
        string lines = "";
        for (int i = 0; i < downloads.Length; ++i)
        {
            WWW www = downloads[i];
            Texture2D texture = www.texture;
            string line = "download " + kImages[i] + ": texture " + texture.width + "x" + texture.height + " " + texture.format;
            line += " pixel(1,5) " + Bytes(texture.GetPixel(1, 5));
            if (texture.width > 16)
                line += " pixel(20,5) " + Bytes(texture.GetPixel(20, 5));
            line += " bytes " + www.bytes.Length + " error " + (www.error == null ? "none" : www.error);
            lines += line + "\n";
            if (i == 0)
            {
                Texture2D unreadable = www.unreadableTexture;
                lines += "download " + kImages[i] + ": unreadableTexture " + unreadable.width + "x" + unreadable.height + "\n";
            }
            www.Dispose();
        }
        downloads = null;
        downloadLines = lines;
    }
}
