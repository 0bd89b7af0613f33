using System;
using System.Globalization;
using System.Threading;
using KestoEngine;

// Reaches the audio kit's decoders, a filter, a reverb zone, the microphone, a streamed clip and
// PlayClipAtPosition, and the legacy animation's cross-fade, and logs "features" lines. The
// compressed clips start at frame 3, the filtered tone plays from frame 8 to 16 (its filter off
// from frame 12) and the reverb zone's burst starts at frame 8. The player's WAV writer mixes in
// real time, so what fades is read on the DSP clock, at the first frame far enough after its
// start however long frames take: the 0.3 s clips' spectra 0.1 s after they began (about frame 7
// at 30 frames a second), the reverb's tail 0.45 s after the burst and, on the same clock, 0.1 s
// and three frames after the filtered tone stopped, so that the stop's click has left the spectrum's
// window however short the frames were (about frame 23). Each such line says how long after its
// start it was read. Nothing sounds in frames 1 and 2.
public class SampleAudioFeatures : MonoBehaviour
{
    const int kBins = 1024;
    const int kRate = 48000;
    const int kPlayFrame = 3;
    const double kDecodedAfter = 0.1;
    const int kFilterFrame = 8;
    const int kFilterOffFrame = 12;
    const int kFilterEndFrame = 16;
    const double kTailAfter = 0.45;
    const double kClickClear = 0.1;
    const double kFilterTone = 6000.0;
    const double kBurstTone = 2500.0;
    const double kReaderTone = 1000.0;

    AudioSource[] decoded = new AudioSource[3];
    AudioClip readerClip;
    int readerCalls;
    double readerPhase;
    Vector3 listenerPosition;
    GameObject clipAtPosition;
    bool clipAtPositionGone;
    AudioSource filteredTone;
    AudioLowPassFilter lowPass;
    Animation crossFade;
    bool crossFadeDone;
    int frame;
    double burstStart;
    double toneStopped = double.MaxValue;
    double decodedStart;
    bool decodedRead;
    bool tailRead;

    static string F(float value, string format)
    {
        return value.ToString(format, CultureInfo.InvariantCulture);
    }

    static float BinHz()
    {
        return AudioSettings.outputSampleRate / 2.0f / kBins;
    }

    static int Bin(double hz)
    {
        return (int)Math.Round(hz / BinHz());
    }

    void Start()
    {
        string[] names = { "Sample Vorbis Source", "Sample MPEG Source", "Sample Tracker Source" };
        for (int i = 0; i < names.Length; ++i)
        {
            Transform child = transform.Find(names[i]);
            decoded[i] = child != null ? child.audio : null;
            if (decoded[i] == null || decoded[i].clip == null)
            {
                Debug.LogError("features: no source " + names[i]);
                continue;
            }
            AudioClip clip = decoded[i].clip;
            decoded[i].bypassReverbZones = true;
            Debug.Log("features clip name=" + clip.name + " length=" + F(clip.length, "0.000") + " frequency=" + clip.frequency +
                " channels=" + clip.channels + " samples=" + clip.samples);
        }

        GameObject listener = GameObject.Find("Main Camera");
        listenerPosition = listener != null ? listener.transform.position : Vector3.zero;

        Debug.Log("features microphone devices=" + Microphone.devices.Length);
        AudioClip recording = Microphone.Start(null, false, 1, 44100);
        Debug.Log("features microphone clip=" + (recording == null ? "null" : recording.name));

        readerClip = AudioClip.Create("Sample Streamed Sine", kRate / 10, 1, kRate, false, true, ReadSine);
        // The kit keeps the last samples of the mix (and of a channel) once they are first asked for.
        AudioListener.GetSpectrumData(kBins, 0, FFTWindow.BlackmanHarris);
        StartCrossFade();
    }

    // Runs on the thread that mixes: a 1 kHz sine, continued across requests.
    void ReadSine(float[] data)
    {
        double step = 2.0 * Math.PI * kReaderTone / kRate;
        for (int i = 0; i < data.Length; ++i)
        {
            data[i] = 0.25f * (float)Math.Sin(readerPhase);
            readerPhase += step;
        }
        readerPhase %= 2.0 * Math.PI;
        Interlocked.Increment(ref readerCalls);
    }

    void Update()
    {
        ++frame;
        if (frame == kPlayFrame)
            PlayDecoded();
        if (frame > kPlayFrame && !decodedRead && AudioSettings.dspTime - decodedStart >= kDecodedAfter)
        {
            decodedRead = true;
            ReadDecoded();
        }
        if (frame == kFilterFrame)
        {
            StartFilteredTone();
            StartReverbBurst();
        }
        if (frame == kFilterOffFrame || frame == kFilterEndFrame)
            ReadFilteredTone();
        if (frame == kFilterFrame + 3)
            ReadReverbTail("burst");
        // The tail is read three frames and 0.1 s or more after the filtered tone stopped, clear of its click.
        else if (frame >= kFilterEndFrame + 3 && !tailRead && AudioSettings.dspTime - burstStart >= kTailAfter &&
            AudioSettings.dspTime - toneStopped >= kClickClear)
        {
            tailRead = true;
            ReadReverbTail("tail");
        }
        if (frame > kPlayFrame && !clipAtPositionGone && clipAtPosition == null)
        {
            clipAtPositionGone = true;
            Debug.Log("features clip at position gone frame=" + frame);
        }
        LogCrossFade();
    }

    void PlayDecoded()
    {
        foreach (AudioSource source in decoded)
        {
            if (source == null)
                continue;
            source.Play();
            source.GetSpectrumData(kBins, 0, FFTWindow.BlackmanHarris);
        }
        decodedStart = AudioSettings.dspTime;
        AudioSource oneShots = gameObject.AddComponent<AudioSource>();
        oneShots.bypassReverbZones = true;
        oneShots.PlayOneShot(readerClip, 0.5f);
        if (decoded[0] != null)
        {
            AudioSource.PlayClipAtPosition(decoded[0].clip, listenerPosition);
            clipAtPosition = GameObject.Find("Audio Clip At Position");
            Debug.Log("features clip at position found=" + (clipAtPosition != null) + " clip=" +
                (clipAtPosition != null && clipAtPosition.audio != null && clipAtPosition.audio.clip != null ? clipAtPosition.audio.clip.name : "none"));
        }
    }

    void ReadDecoded()
    {
        foreach (AudioSource source in decoded)
        {
            if (source == null)
                continue;
            float[] spectrum = source.GetSpectrumData(kBins, 0, FFTWindow.BlackmanHarris);
            int peak = 0;
            for (int i = 1; i < spectrum.Length; ++i)
                if (spectrum[i] > spectrum[peak])
                    peak = i;
            Debug.Log("features spectrum clip=" + source.clip.name + " playing=" + source.isPlaying + " peak=" + peak + " hz=" +
                F(peak * BinHz(), "0.0") + " value=" + F(spectrum[peak], "0.000000") + " after=" + F((float)(AudioSettings.dspTime - decodedStart), "0.000"));
            source.Stop();
        }
        Debug.Log("features reader samples=" + readerClip.samples + " ran=" + (Thread.VolatileRead(ref readerCalls) > 0));
    }

    static float MixBin(double hz)
    {
        float[] spectrum = AudioListener.GetSpectrumData(kBins, 0, FFTWindow.BlackmanHarris);
        return spectrum[Bin(hz)];
    }

    void StartFilteredTone()
    {
        GameObject go = new GameObject("Sample Filtered Tone");
        filteredTone = go.AddComponent<AudioSource>();
        lowPass = go.AddComponent<AudioLowPassFilter>();
        lowPass.cutoffFrequency = 500.0f;
        AudioClip tone = AudioClip.Create("Sample Filtered Tone", kRate / 10, 1, kRate, false, false);
        float[] data = new float[kRate / 10];
        for (int i = 0; i < data.Length; ++i)
            data[i] = 0.25f * (float)Math.Sin(2.0 * Math.PI * kFilterTone * i / kRate);
        tone.SetData(data, 0);
        filteredTone.clip = tone;
        filteredTone.loop = true;
        filteredTone.bypassReverbZones = true;
        filteredTone.Play();
    }

    void ReadFilteredTone()
    {
        bool on = lowPass.enabled;
        Debug.Log("features filter frame=" + frame + " lowpass=" + (on ? "on" : "off") + " cutoff=" + F(lowPass.cutoffFrequency, "0") +
            " bin6k=" + F(MixBin(kFilterTone), "0.000000E+00"));
        if (on)
            lowPass.enabled = false;
        else
        {
            filteredTone.Stop();
            toneStopped = AudioSettings.dspTime;
        }
    }

    void StartReverbBurst()
    {
        GameObject zoneObject = new GameObject("Sample Reverb Zone");
        zoneObject.transform.position = listenerPosition;
        AudioReverbZone zone = zoneObject.AddComponent<AudioReverbZone>();
        zone.reverbPreset = AudioReverbPreset.Hangar;
        zone.minDistance = 5.0f;
        zone.maxDistance = 20.0f;

        int length = kRate / 10;
        AudioClip burst = AudioClip.Create("Sample Reverb Burst", length, 1, kRate, true, false);
        float[] data = new float[length];
        for (int i = 0; i < length; ++i)
        {
            // A Hann envelope keeps the burst's energy near its tone.
            double envelope = 0.5 - 0.5 * Math.Cos(2.0 * Math.PI * i / (length - 1));
            data[i] = (float)(0.5 * envelope * Math.Sin(2.0 * Math.PI * kBurstTone * i / kRate));
        }
        burst.SetData(data, 0);
        GameObject sourceObject = new GameObject("Sample Reverb Burst");
        sourceObject.transform.position = listenerPosition + new Vector3(0.0f, 0.0f, 0.5f);
        AudioSource source = sourceObject.AddComponent<AudioSource>();
        source.clip = burst;
        source.Play();
        burstStart = AudioSettings.dspTime;
        Debug.Log("features zone preset=" + zone.reverbPreset + " decay=" + F(zone.decayTime, "0.00") + " burst3d=" + (source.panLevel > 0.0f));
    }

    void ReadReverbTail(string moment)
    {
        float[] spectrum = AudioListener.GetSpectrumData(kBins, 0, FFTWindow.BlackmanHarris);
        int centre = Bin(kBurstTone);
        float tail = 0.0f;
        for (int i = centre - 2; i <= centre + 2; ++i)
            tail = Math.Max(tail, spectrum[i]);
        // The neighbours 12 to 24 bins away on both sides.
        float floor = 0.0f;
        int count = 0;
        for (int d = 12; d <= 24; ++d, count += 2)
            floor += spectrum[centre - d] + spectrum[centre + d];
        floor /= count;
        Debug.Log("features zone " + moment + " frame=" + frame + " bin=" + F(tail, "0.000000E+00") + " floor=" + F(floor, "0.000000E+00") +
            " above=" + (tail > 4.0f * floor) + " after=" + F((float)(AudioSettings.dspTime - burstStart), "0.000"));
    }

    void StartCrossFade()
    {
        GameObject go = new GameObject("Sample Cross Fade");
        go.transform.position = new Vector3(0.0f, -100.0f, 0.0f);
        crossFade = go.AddComponent<Animation>();
        AnimationClip first = new AnimationClip();
        first.name = "Sample Fade First";
        first.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0, 0, 1, 1));
        first.wrapMode = WrapMode.Loop;
        crossFade.AddClip(first, "first");
        crossFade.Play("first");
        AnimationClip second = new AnimationClip();
        second.name = "Sample Fade Second";
        second.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.CreateLinear(0, -100, 1, -99));
        second.wrapMode = WrapMode.Loop;
        crossFade.AddClip(second, "second");
        crossFade.CrossFade("second");
        LogCrossFade();
    }

    void LogCrossFade()
    {
        if (crossFadeDone)
            return;
        string states = "";
        float secondWeight = 0.0f;
        foreach (AnimationState state in crossFade)
        {
            states += (states.Length > 0 ? "," : "") + state.name + ":" + F(state.weight, "0.000");
            if (state.name == "second")
                secondWeight = state.weight;
        }
        Debug.Log("features crossfade frame=" + frame + " states=" + states);
        if (secondWeight >= 1.0f)
        {
            crossFadeDone = true;
            Debug.Log("features crossfade done frame=" + frame + " clip=" + crossFade.GetClip("second").name);
        }
    }
}
