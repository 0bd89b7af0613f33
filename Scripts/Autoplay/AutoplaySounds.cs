using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KestoEngine;

// Notes when each of the game's sounds starts (the music, each effect and voice source) on the
// game's real-time clock, and logs them when the player quits, with the clock then:
// "autoplay: sound starts clock=SECONDS music=T,... effects=T,... voices=T,..." (times in
// seconds, three decimals). A recorded mix (-audiooutputfile) holds the same clock.
public class AutoplaySounds : MonoBehaviour
{
    class Watch
    {
        public AudioSource source;
        public bool playing;
        public AudioClip clip;
        public int samples;
    }

    readonly List<Watch> music = new List<Watch>(), effects = new List<Watch>(), voices = new List<Watch>();
    readonly List<float> musicStarts = new List<float>(), effectStarts = new List<float>(), voiceStarts = new List<float>();
    SoundManager watched;

    // Idle with the driver: a build started without a scenario is the player's.
    void Start()
    {
        Autoplay driver = GetComponent<Autoplay>();
        if (driver != null && Autoplay.AskedScenario(driver.idleWhenUnasked) == null)
            enabled = false;
    }

    void LateUpdate()
    {
        SoundManager sound = SoundManager.instance;
        if (sound == null || sound.musicSource == null)
            return;
        if (sound != watched)
        {
            watched = sound;
            Fill(music, new AudioSource[] { sound.musicSource });
            Fill(effects, sound.effectSources);
            Fill(voices, sound.voiceSources);
        }
        float now = Time.realtimeSinceStartup;
        Note(music, musicStarts, now, false);
        Note(effects, effectStarts, now, true);
        Note(voices, voiceStarts, now, true);
    }

    static void Fill(List<Watch> watches, AudioSource[] sources)
    {
        watches.Clear();
        foreach (AudioSource source in sources)
            if (source != null)
                watches.Add(new Watch { source = source });
    }

    // A source starts when it begins to play, takes another clip, or (a one-shot pool source)
    // goes back to its beginning; the music's loop is not a start.
    static void Note(List<Watch> watches, List<float> starts, float now, bool restarts)
    {
        foreach (Watch w in watches)
        {
            if (w.source == null)
                continue;
            bool playing = w.source.isPlaying;
            int samples = playing ? w.source.timeSamples : 0;
            if (playing && (!w.playing || w.source.clip != w.clip || (restarts && samples < w.samples)))
                starts.Add(now);
            w.playing = playing;
            w.clip = w.source.clip;
            w.samples = samples;
        }
    }

    void OnApplicationQuit()
    {
        if (!enabled)
            return;
        Autoplay.Log("sound starts clock=" + Time.realtimeSinceStartup.ToString("0.000", CultureInfo.InvariantCulture)
            + " music=" + Join(musicStarts) + " effects=" + Join(effectStarts) + " voices=" + Join(voiceStarts));
    }

    static string Join(List<float> times)
    {
        var text = new StringBuilder();
        foreach (float t in times)
            text.Append(text.Length > 0 ? "," : "").Append(t.ToString("0.000", CultureInfo.InvariantCulture));
        return text.ToString();
    }
}
