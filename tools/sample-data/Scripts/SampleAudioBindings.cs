using System;
using System.Globalization;
using KestoEngine;

// Makes a one-second clip, fills it with an 880 Hz tone through SetData, loops it on the source
// of its game object at half volume, and logs one "audio" line a frame with the source's time,
// the DSP time and the game's real time.
public class SampleAudioBindings : MonoBehaviour
{
    const int kRate = 48000;
    const double kFrequency = 880.0;
    AudioSource source;
    int frame;

    void Start()
    {
        AudioClip clip = AudioClip.Create("Sample Bindings Tone", kRate, 1, kRate, false, false);
        float[] data = new float[kRate];
        for (int i = 0; i < data.Length; ++i)
            data[i] = 0.25f * (float)Math.Sin(2.0 * Math.PI * kFrequency * i / kRate);
        clip.SetData(data, 0);
        source = audio;
        source.clip = clip;
        source.loop = true;
        source.volume = 0.5f;
        source.Play();
        Debug.Log("audio clip samples=" + clip.samples + " channels=" + clip.channels + " frequency=" + clip.frequency +
            " length=" + clip.length.ToString("0.000", CultureInfo.InvariantCulture) + " playing=" + source.isPlaying);
    }

    // Reading the DSP clock brings the recorded mix up to the game's clock; the real-time clock is
    // read on both sides of it, so a stall between the reads shows as the gap between the two.
    void Update()
    {
        ++frame;
        float before = Time.realtimeSinceStartup;
        double dsp = AudioSettings.dspTime;
        float after = Time.realtimeSinceStartup;
        Debug.Log("audio frame=" + frame + " time=" + source.time.ToString("0.000", CultureInfo.InvariantCulture) +
            " samples=" + source.timeSamples + " playing=" + source.isPlaying +
            " dsp=" + dsp.ToString("0.00000", CultureInfo.InvariantCulture) +
            " clock=" + before.ToString("0.00000", CultureInfo.InvariantCulture) +
            " after=" + after.ToString("0.00000", CultureInfo.InvariantCulture));
    }
}
