using System.Collections.Generic;
using KestoEngine;

// Beside a settings entry's slider: applies the slider's value to the entry's volume (picked
// by the entry's name) in the sound manager and the game manager, plays a sample of that kind
// and shows the mute icon at 0.
public class VolumeSlider : MonoBehaviour
{
    public const string Separator = " volume ";
    public const string UnknownEntryText = "VolumeSlider: not a volume entry: ";

    public GameObject barsRoot;
    public List<UIWidget> bars = new List<UIWidget>();
    public GameObject muteIcon;
    public bool initialized;
    public Color litColor = Color.white;
    public Color unlitColor = Color.gray;

    void Start()
    {
        foreach (Transform child in barsRoot.transform)
            bars.Add(child.GetComponent<UIWidget>());
    }

    public void OnSliderChanged(float value)
    {
        float v = value;
        string entry = gameObject.name;
        bool known = entry == PageNames.MusicEntry || entry == PageNames.EffectEntry || entry == PageNames.VoiceEntry;
        if (!known)
        {
            ScriptLog.Log(UnknownEntryText + entry);
        }
        else if (!initialized)
        {
            v = StoredVolume(entry);
            GetComponent<UISliderControl>().value = v;
            initialized = true;
        }
        else
        {
            Apply(entry, v);
        }
        UpdateMuteIcon(v);
        ScriptLog.Log(entry + Separator + v);
    }

    static float StoredVolume(string entry)
    {
        GameController manager = GameController.GetGameController();
        if (entry == PageNames.MusicEntry)
            return manager.musicVolume;
        if (entry == PageNames.EffectEntry)
            return manager.effectVolume;
        return manager.voiceVolume;
    }

    static void Apply(string entry, float v)
    {
        SoundManager sound = SoundManager.GetSoundManager();
        GameController manager = GameController.GetGameController();
        if (entry == PageNames.MusicEntry)
        {
            sound.settings.musicVolume = v;
            manager.musicVolume = v;
        }
        else if (entry == PageNames.EffectEntry)
        {
            sound.settings.effectVolume = v;
            manager.effectVolume = v;
            sound.PlaySound(SoundIds.EffectId2);
        }
        else
        {
            sound.settings.voiceVolume = v;
            manager.voiceVolume = v;
            sound.PlayVoice(SoundIds.VoiceId0);
        }
    }

    public static int LevelFromValue(float value)
    {
        if (value == 1.0f)
            return 5;
        if (value >= 0.8f)
            return 4;
        if (value >= 0.6f)
            return 3;
        if (value >= 0.4f)
            return 2;
        if (value >= 0.2f)
            return 1;
        return 0;
    }

    public static float ValueFromLevel(int level)
    {
        switch (level)
        {
            case 1: return 0.2f;
            case 2: return 0.4f;
            case 3: return 0.6f;
            case 4: return 0.8f;
            case 5: return 1.0f;
            default: return 0f;
        }
    }

    // Only the bar at the level is lit.
    public void ColorBars(int level)
    {
        for (int i = 0; i < bars.Count; ++i)
            bars[i].color = i == level ? litColor : unlitColor;
    }

    public void UpdateMuteIcon(float value)
    {
        muteIcon.SetActive(value <= 0f);
    }
}
