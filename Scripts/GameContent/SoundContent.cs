using KestoEngine;

// The game's sounds, synthesised at build time: music loops (a bar of arpeggiated chords, each
// note fading to silence so the loop joins without a click), short effects (pitch sweeps, noise
// bursts for hits) and creature voices (warbling chirps). Deterministic: the same clips each build.
public static class SoundContent
{
    public const int Rate = 22050;
    public const int MusicCount = 7, EffectCount = 20, VoiceCount = 16;
    public const float MusicLevel = 0.35f, EffectLevel = 0.7f, VoiceLevel = 0.6f;

    public static AudioClip[] music;
    public static AudioClip[] effects;
    public static AudioClip[] voices;

    public static void Make(ContentBuilder content)
    {
        music = new AudioClip[MusicCount];
        effects = new AudioClip[EffectCount];
        voices = new AudioClip[VoiceCount];
        for (int i = 0; i < MusicCount; ++i)
            music[i] = content.SynthesisedClip("music" + i, Music(i), Rate, 0);
        for (int i = 0; i < EffectCount; ++i)
            effects[i] = content.SynthesisedClip("effect" + i, Effect(i), Rate, 0);
        for (int i = 0; i < VoiceCount; ++i)
            voices[i] = content.SynthesisedClip("voice" + i, Voice(i), Rate, 0);
    }

    // Semitones above the root of each loop's four chords.
    static readonly int[][] Progressions = {
        new[] { 0, 5, 7, 5 }, new[] { 0, 7, 9, 5 }, new[] { 0, 3, 5, 7 }, new[] { 0, 8, 3, 10 },
        new[] { 0, 5, 3, 7 }, new[] { 0, -2, -4, -5 }, new[] { 0, 4, 7, 12 },
    };

    static float Note(float semitones) { return 220f * (float)System.Math.Pow(2.0, semitones / 12.0); }

    // Two seconds: four chords, four notes each, of a soft triangle tone with a lower fifth.
    public static float[] Music(int id)
    {
        int[] chords = Progressions[id % Progressions.Length];
        bool minor = id == 2 || id == 3 || id == 5;
        int[] arpeggio = { 0, minor ? 3 : 4, 7, 12 };
        const int notes = 16;
        int noteLength = Rate * 2 / notes;
        var samples = new float[noteLength * notes];
        for (int n = 0; n < notes; ++n)
        {
            float f = Note(chords[n / 4] + arpeggio[n % 4] + (id % 3) * 2);
            float bass = Note(chords[n / 4] - 12 + (id % 3) * 2);
            for (int i = 0; i < noteLength; ++i)
            {
                float t = i / (float)Rate;
                float envelope = Fade(i, noteLength, 0.01f);
                float v = 0.6f * Triangle(f * t) + 0.4f * Triangle(bass * (n * noteLength + i) / (float)Rate) * Fade(i, noteLength, 0.002f);
                samples[n * noteLength + i] = MusicLevel * envelope * v;
            }
        }
        return samples;
    }

    // 0.1 to 0.35 s: a sweep up or down; effects 10 to 14 (the hits) and 18 add a noise burst.
    public static float[] Effect(int id)
    {
        int length = (int)(Rate * (0.1f + 0.05f * (id % 6)));
        var samples = new float[length];
        float from = 300f + 90f * id, to = id % 2 == 0 ? from * 2f : from * 0.5f;
        bool noisy = (id >= 10 && id <= 14) || id == 18;
        uint state = 0x9e3779b9u + (uint)id;
        double phase = 0;
        for (int i = 0; i < length; ++i)
        {
            float k = i / (float)length;
            phase += (from + (to - from) * k) / Rate;
            float v = Square(phase) * 0.5f + Sine(phase) * 0.5f;
            if (noisy)
                v = 0.5f * v + 0.5f * Noise(ref state);
            samples[i] = EffectLevel * v * (1f - k) * Fade(i, length, 0.004f);
        }
        return samples;
    }

    // 0.3 s: a voice's pitch wobbling around its own centre.
    public static float[] Voice(int id)
    {
        int length = (int)(Rate * 0.3f);
        var samples = new float[length];
        float centre = 400f + 45f * id;
        double phase = 0;
        for (int i = 0; i < length; ++i)
        {
            float t = i / (float)Rate;
            float f = centre * (1f + 0.15f * (float)System.Math.Sin(2 * System.Math.PI * (6f + id % 4) * t));
            phase += f / Rate;
            samples[i] = VoiceLevel * Fade(i, length, 0.02f) * (0.7f * Sine(phase) + 0.3f * Sine(2 * phase));
        }
        return samples;
    }

    // Rises over `attack` seconds and falls to zero at the end.
    static float Fade(int i, int length, float attack)
    {
        int rise = System.Math.Max(1, (int)(attack * Rate));
        float up = i < rise ? i / (float)rise : 1f;
        float down = 1f - i / (float)length;
        return up * down;
    }

    static float Sine(double phase) { return (float)System.Math.Sin(2 * System.Math.PI * phase); }

    static float Triangle(double phase)
    {
        double f = phase - System.Math.Floor(phase);
        return (float)(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    }

    static float Square(double phase) { return phase - System.Math.Floor(phase) < 0.5 ? 1f : -1f; }

    static float Noise(ref uint state)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state >> 8) / 8388608f - 1f;
    }
}
