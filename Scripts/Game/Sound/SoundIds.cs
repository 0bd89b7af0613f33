using System.Collections.Generic;

// The numbers by which the scripts ask the sound manager for music, effects and voices, and
// the creatures that have a voice.
public static class SoundIds
{
    public static readonly int MusicId0, MusicId1, MusicId2, MusicId3, MusicId4, MusicId5, MusicId6;
    public static readonly int EffectId0, EffectId1, EffectId2, EffectId3, EffectId4, EffectId5, EffectId6,
        EffectId7, EffectId8, EffectId9, EffectId10, EffectId11, EffectId12, EffectId13, EffectId14,
        EffectId15, EffectId16, EffectId17, EffectId18, EffectId19;
    public static readonly int VoiceId0;

    public static Dictionary<string, int> voiceIdsByName;

    static SoundIds()
    {
        MusicId0 = 0; MusicId1 = 1; MusicId2 = 2; MusicId3 = 3; MusicId4 = 4; MusicId5 = 5; MusicId6 = 6;
        EffectId0 = 0; EffectId1 = 1; EffectId2 = 2; EffectId3 = 3; EffectId4 = 4; EffectId5 = 5;
        EffectId6 = 6; EffectId7 = 7; EffectId8 = 8; EffectId9 = 9; EffectId10 = 10; EffectId11 = 11;
        EffectId12 = 12; EffectId13 = 13; EffectId14 = 14; EffectId15 = 15; EffectId16 = 16;
        EffectId17 = 17; EffectId18 = 18; EffectId19 = 19;
        VoiceId0 = 0;
        voiceIdsByName = new Dictionary<string, int>();
    }

    // Once per run: a second call fails on the first name.
    public static void RegisterVoiceIds()
    {
        for (int i = 1; i <= 15; i++)
            voiceIdsByName.Add("mk" + i.ToString("0000", System.Globalization.CultureInfo.InvariantCulture), i);
    }
}
