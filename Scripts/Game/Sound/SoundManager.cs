using System.Collections;
using KestoEngine;

// The game's sounds: one looping music source and pools of 16 effect and 16 voice sources on
// the manager's object, clips by number; settings applied to every source each frame.
public class SoundManager : MonoBehaviour
{
    public const string ManagerTag = "SoundManager";
    public const string MissingText = "SoundManager: no sound manager in the scene";
    public const string LoadingText = "SoundManager: loading the clip bundle ";
    public const string LoadedText = "SoundManager: clip bundle loaded ";
    public const string NoAddressText = "SoundManager: no clip bundle address is set";
    public const int PoolSize = 16;

    public SoundSettings settings = new SoundSettings();
    public AudioSource musicSource;
    public AudioSource[] effectSources = new AudioSource[PoolSize];
    public AudioSource[] voiceSources = new AudioSource[PoolSize];
    public AudioClip[] musicClips;
    public AudioClip[] effectClips;
    public AudioClip[] voiceClips;
    public WWW clipBundleDownload;
    public string clipBundleUrl = "";
    public string[] clipAssetNames = { "music0", "music1", "music2", "effect0", "effect1" };

    public static SoundManager instance;

    public static SoundManager GetSoundManager()
    {
        if (instance == null)
        {
            instance = (SoundManager)Object.FindObjectOfType(typeof(SoundManager));
            if (instance == null)
                ScriptLog.LogError(MissingText);
        }
        return instance;
    }

    void Awake()
    {
        if (GameObject.FindGameObjectsWithTag(ManagerTag).Length > 1)
            Object.Destroy(gameObject);
        else
            Object.DontDestroyOnLoad(gameObject);
        musicSource = gameObject.AddComponent<AudioSource>();
        musicSource.loop = true;
        for (int i = 0; i < effectSources.Length; i++)
            effectSources[i] = gameObject.AddComponent<AudioSource>();
        for (int i = 0; i < voiceSources.Length; i++)
            voiceSources[i] = gameObject.AddComponent<AudioSource>();
    }

    void Update()
    {
        bool mute = settings.mute;
        musicSource.mute = mute;
        foreach (AudioSource source in effectSources)
            source.mute = mute;
        foreach (AudioSource source in voiceSources)
            source.mute = mute;
        musicSource.volume = settings.musicVolume * 0.5f;
        foreach (AudioSource source in effectSources)
            source.volume = settings.effectVolume * 0.8f;
        foreach (AudioSource source in voiceSources)
            source.volume = settings.voiceVolume;
    }

    static bool InRange(AudioClip[] clips, int id)
    {
        return clips != null && id >= 0 && id < clips.Length;
    }

    public void PlayMusic(int musicId)
    {
        if (!InRange(musicClips, musicId) || musicSource.clip == musicClips[musicId])
            return;
        musicSource.Stop();
        musicSource.clip = musicClips[musicId];
        musicSource.Play();
    }

    public void StopMusic()
    {
        musicSource.Stop();
        musicSource.clip = null;
    }

    static void PlayOnIdle(AudioSource[] pool, AudioClip[] clips, int id)
    {
        if (!InRange(clips, id))
            return;
        foreach (AudioSource source in pool)
        {
            if (!source.isPlaying)
            {
                source.clip = clips[id];
                source.Play();
                return;
            }
        }
    }

    static void StopAll(AudioSource[] pool)
    {
        foreach (AudioSource source in pool)
        {
            source.Stop();
            source.clip = null;
        }
    }

    public void PlaySound(int effectId) { PlayOnIdle(effectSources, effectClips, effectId); }
    public void StopSounds() { StopAll(effectSources); }
    public void PlayVoice(int voiceId) { PlayOnIdle(voiceSources, voiceClips, voiceId); }
    public void StopVoices() { StopAll(voiceSources); }

    // Replaces the music and effect tables from the bundle at clipBundleUrl. Nothing is
    // contacted, and the download cache is left alone, while no address is set.
    public void LoadClipBundle()
    {
        if (string.IsNullOrEmpty(clipBundleUrl))
        {
            Debug.Log(NoAddressText);
            return;
        }
        Caching.CleanCache();
        clipBundleDownload = WWW.LoadFromCacheOrDownload(clipBundleUrl, 1);
        StartCoroutine(WaitForClipBundle());
    }

    public IEnumerator WaitForClipBundle()
    {
        ScriptLog.Log(LoadingText + clipBundleUrl);
        yield return clipBundleDownload;
        ScriptLog.Log(LoadedText + clipBundleUrl);
        musicClips = new AudioClip[10];
        effectClips = new AudioClip[10];
        AssetBundle bundle = clipBundleDownload.assetBundle;
        if (bundle == null)
            yield break;
        musicClips[0] = bundle.Load(clipAssetNames[1], typeof(AudioClip)) as AudioClip;
        musicClips[1] = bundle.Load(clipAssetNames[0], typeof(AudioClip)) as AudioClip;
        musicClips[2] = bundle.Load(clipAssetNames[2], typeof(AudioClip)) as AudioClip;
        effectClips[0] = bundle.Load(clipAssetNames[3], typeof(AudioClip)) as AudioClip;
        effectClips[1] = bundle.Load(clipAssetNames[4], typeof(AudioClip)) as AudioClip;
        ScriptLog.Log(LoadedText);
    }
}
