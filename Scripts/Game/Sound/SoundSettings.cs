// Volumes and mute that the sound manager applies to its sources every frame.
public class SoundSettings
{
    public float musicVolume = 1f;
    public float voiceVolume = 1f;
    public float effectVolume = 1f;
    public bool mute;

    public void Reset()
    {
        musicVolume = 1f;
        voiceVolume = 1f;
        effectVolume = 1f;
        mute = false;
    }
}
