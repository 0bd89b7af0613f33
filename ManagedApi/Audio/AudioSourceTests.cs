using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The native side of the audio tests: the audio update and blocks of the manual mix (the DSP
    // clock moves only through these), simulated input devices, and the built-in reverb presets.
    public static class AudioProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Mix(int blocks);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddRecordDevices();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RemoveRecordDevices();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PresetRoom(int preset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PresetRoomHF(int preset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float PresetDecayTime(int preset);

        // Moves the game clock on and runs the delayed calls (delayed destroys among them).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AdvanceGameTime(double seconds);
    }

    public class AudioSourceTests
    {
        const int kRate = 48000;
        const int kBlock = 1024;

        static AudioSource NewSource(string name)
        {
            return (AudioSource)new GameObject(name, typeof(AudioSource)).GetComponent(typeof(AudioSource));
        }

        // Two seconds of a mono tone at the mixer's rate.
        static AudioClip NewTone()
        {
            AudioClip clip = AudioClip.Create("Source Test Tone", 2 * kRate, 1, kRate, false, false);
            float[] data = new float[2 * kRate];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f * (float)Math.Sin(2.0 * Math.PI * 440.0 * i / kRate);
            clip.SetData(data, 0);
            return clip;
        }

        static void Gone(Component component)
        {
            KestoEngine.Object.DestroyImmediate(component.gameObject);
        }

        public static void TestSettersKeepTheSourceWithinItsRanges()
        {
            AudioSource source = NewSource("Source Ranges");
            // property, value set, value read back
            object[][] cases =
            {
                new object[] { "volume", 2.0f, 1.0f },
                new object[] { "volume", -1.0f, 0.0f },
                new object[] { "volume", 0.25f, 0.25f },
                new object[] { "pan", -5.0f, -1.0f },
                new object[] { "pan", 0.5f, 0.5f },
                new object[] { "spread", 720.0f, 360.0f },
                new object[] { "spread", -10.0f, 0.0f },
                new object[] { "spread", 90.0f, 90.0f },
                new object[] { "dopplerLevel", 9.0f, 5.0f },
                new object[] { "panLevel", 2.0f, 1.0f },
                new object[] { "panLevel", 0.5f, 0.5f },
                new object[] { "minDistance", -3.0f, 0.0f },
                new object[] { "minDistance", float.NaN, 0.0f },
                new object[] { "minDistance", 2.0f, 2.0f },
            };
            foreach (object[] c in cases)
            {
                string property = (string)c[0];
                float value = (float)c[1];
                float read;
                if (property == "volume") { source.volume = value; read = source.volume; }
                else if (property == "pan") { source.pan = value; read = source.pan; }
                else if (property == "spread") { source.spread = value; read = source.spread; }
                else if (property == "dopplerLevel") { source.dopplerLevel = value; read = source.dopplerLevel; }
                else if (property == "panLevel") { source.panLevel = value; read = source.panLevel; }
                else { source.minDistance = value; read = source.minDistance; }
                Check.Near((float)c[2], read, 1e-5, property + " set to " + value);
            }
            source.priority = 300;
            Check.Equal(255, source.priority, "priority above 255");
            source.priority = -4;
            Check.Equal(0, source.priority, "priority below 0");
            source.minDistance = 5.0f;
            source.maxDistance = 1.0f;
            Check.Equal(5.0f, source.maxDistance, "maxDistance below minDistance");
            Gone(source);
        }

        public static void TestPlainMembersReadBackAsStored()
        {
            AudioSource source = NewSource("Source Members");
            source.loop = true;
            source.mute = true;
            source.bypassEffects = true;
            source.bypassListenerEffects = true;
            source.bypassReverbZones = true;
            source.ignoreListenerVolume = true;
            source.ignoreListenerPause = true;
            source.playOnAwake = false;
            Check.True(source.loop && source.mute && source.bypassEffects && source.bypassListenerEffects, "loop, mute, bypasses");
            Check.True(source.bypassReverbZones && source.ignoreListenerVolume && source.ignoreListenerPause, "zones and the listener");
            Check.False(source.playOnAwake, "playOnAwake");
            source.velocityUpdateMode = AudioVelocityUpdateMode.Fixed;
            Check.Equal(AudioVelocityUpdateMode.Fixed, source.velocityUpdateMode, "velocityUpdateMode");
            source.rolloffMode = AudioRolloffMode.Custom;
            Check.Equal(AudioRolloffMode.Custom, source.rolloffMode, "rolloffMode");
            source.pitch = 1.5f;
            Check.Equal(1.5f, source.pitch, "pitch");
            Check.True(source.gameObject.audio == source && source.transform.audio == source, "the audio accessors");
            Gone(source);
        }

        public static void TestAnInfiniteOrNaNPitchIsIgnoredWithItsOwnWarning()
        {
            AudioSource source = NewSource("Source Pitch");
            source.pitch = 0.75f;
            source.pitch = float.PositiveInfinity;
            source.pitch = float.NegativeInfinity;
            source.pitch = float.NaN;
            Check.Equal(0.75f, source.pitch, "the pitch is unchanged");
            Check.Equal(2, LogProbe.Count("Attempt to set pitch to infinite value from script ignored!"), "infinities");
            Check.Equal(1, LogProbe.Count("Attempt to set pitch to NaN value from script ignored!"), "NaN");
            Check.Equal(0, LogProbe.Count("in AudioSource::SetPitch ignored!"), "the source never sees them");
            Gone(source);
        }

        public static void TestPlayWithADelayInSamplesStartsThatMuchLaterAndWarns()
        {
            AudioSource source = NewSource("Source Delayed");
            source.clip = NewTone();
            source.Play(0);
            Check.Equal(0, LogProbe.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), "no delay");
            source.Stop();
            source.Play(44100);
            Check.Equal(1, LogProbe.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), "one warning");
            Check.True(source.isPlaying, "playing, scheduled");
            AudioProbe.Mix(kRate / kBlock - 1);
            Check.Equal(0, source.timeSamples, "not started before a second has passed");
            AudioProbe.Mix(2);
            Check.True(source.timeSamples > 0 && source.timeSamples <= 2 * kBlock, "started after a second: " + source.timeSamples);
            Gone(source);
        }

        public static void TestNegativeDelaysAndTimesStartAtOnce()
        {
            AudioSource source = NewSource("Source At Once");
            source.clip = NewTone();
            source.PlayDelayed(-3.0f);
            AudioProbe.Mix(2);
            Check.True(source.timeSamples >= kBlock, "PlayDelayed(-3): " + source.timeSamples);
            source.Stop();
            source.PlayScheduled(-5.0);
            AudioProbe.Mix(2);
            Check.True(source.timeSamples >= kBlock, "PlayScheduled(-5): " + source.timeSamples);
            source.Stop();
            source.PlayDelayed(0.5f);
            AudioProbe.Mix(kRate / 2 / kBlock - 1);
            Check.Equal(0, source.timeSamples, "PlayDelayed(0.5) before half a second");
            AudioProbe.Mix(2);
            Check.True(source.timeSamples > 0, "PlayDelayed(0.5) after half a second");
            Check.True(source.time > 0.0f, "time follows the samples");
            Gone(source);
        }

        public static void TestPauseStopAndTheClip()
        {
            AudioSource source = NewSource("Source Clip");
            AudioClip tone = NewTone();
            source.clip = tone;
            Check.True(source.clip == tone, "the clip");
            source.Play();
            Check.True(source.isPlaying, "playing");
            source.clip = tone;
            Check.True(source.isPlaying, "the clip it already has changes nothing");
            source.Pause();
            Check.False(source.isPlaying, "paused");
            source.Play();
            Check.True(source.isPlaying, "resumed");
            source.clip = null;
            Check.False(source.isPlaying, "no clip stops it");
            Check.True(source.clip == null, "and clears it");
            source.clip = tone;
            source.Play();
            source.Stop();
            Check.False(source.isPlaying, "stopped");
            float[] output = source.GetOutputData(1024, 0);
            Check.Equal(1024, output.Length, "an output array");
            Check.Equal(0.0f, output[0], "nothing plays");
            Gone(source);
        }

        public static void TestPlayOneShotWithoutAClipDoesNothing()
        {
            AudioSource source = NewSource("Source One Shot");
            AudioClip tone = NewTone();
            KestoEngine.Object.DestroyImmediate(tone);
            source.PlayOneShot(tone);
            source.PlayOneShot(null, 0.5f);
            Check.False(source.isPlaying, "nothing plays");
            Gone(source);
            source.PlayOneShot(null, 1.0f);
        }

        static GameObject FindClipAtPositionObject()
        {
            GameObject found = GameObject.Find("Audio Clip At Position");
            return found != null ? found : null;
        }

        // The temporary object lives for the clip's length in real time: at time scale 0.5 a
        // 2 s clip's object goes after 1 s of game time.
        public static void TestPlayClipAtPositionDestroysItsObjectAfterTheClipsLength()
        {
            float savedScale = Time.timeScale;
            object[][] cases =
            {
                // time scale, volume given (or the default), game seconds it still stands, gone by
                new object[] { 0.5f, 0.25f, 0.9, 1.1 },
                new object[] { 1.0f, -1.0f, 1.9, 2.1 },
            };
            foreach (object[] c in cases)
            {
                Time.timeScale = (float)c[0];
                float volume = (float)c[1];
                AudioClip tone = NewTone();
                if (volume < 0)
                    AudioSource.PlayClipAtPosition(tone, new Vector3(1, 2, 3));
                else
                    AudioSource.PlayClipAtPosition(tone, new Vector3(1, 2, 3), volume);
                string what = "time scale " + c[0];
                GameObject go = FindClipAtPositionObject();
                Check.True(go != null, what + ": the object is made");
                Check.Equal(new Vector3(1, 2, 3), go.transform.position, what + ": at the position");
                AudioSource source = go.audio;
                Check.True(source != null && source.clip == tone && source.isPlaying, what + ": playing the clip");
                Check.Near(volume < 0 ? 1.0 : volume, source.volume, 1e-6, what + ": volume");
                AudioProbe.AdvanceGameTime((double)c[2]);
                Check.True(go != null, what + ": still there");
                AudioProbe.AdvanceGameTime((double)c[3] - (double)c[2]);
                Check.True(go == null, what + ": gone after the clip's length");
            }
            Time.timeScale = savedScale;
        }

        // Without a clip the silent object is destroyed before the null reference is raised.
        public static void TestPlayClipAtPositionWithoutAClipRaisesAfterDestroyingItsObject()
        {
            AudioClip gone = NewTone();
            KestoEngine.Object.DestroyImmediate(gone);
            foreach (AudioClip clip in new AudioClip[] { null, gone })
            {
                Check.Throws<NullReferenceException>(() => AudioSource.PlayClipAtPosition(clip, Vector3.zero), "no clip");
                GameObject go = FindClipAtPositionObject();
                Check.True(go != null, "made first");
                AudioProbe.AdvanceGameTime(0.0);
                Check.True(go == null, "destroyed at the delayed calls");
                Check.True(FindClipAtPositionObject() == null, "none left");
            }
        }

        public static void TestTheWithdrawnMembersLogAndNeverLookAtTheSource()
        {
            AudioSource source = NewSource("Source Withdrawn");
            Gone(source);
            source.minVolume = 1.0f;
            Check.Equal(0.0f, source.minVolume, "minVolume");
            source.maxVolume = 1.0f;
            Check.Equal(0.0f, source.maxVolume, "maxVolume");
            source.rolloffFactor = 1.0f;
            Check.Equal(0.0f, source.rolloffFactor, "rolloffFactor");
            Check.Equal(2, LogProbe.Count("minVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead."), "minVolume");
            Check.Equal(2, LogProbe.Count("maxVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead."), "maxVolume");
            Check.Equal(2, LogProbe.Count("rolloffFactor is not supported anymore. Use min-, maxDistance and rolloffMode instead."), "rolloffFactor");
        }

        public static void TestADestroyedSourceRaisesAnEmptyNullReference()
        {
            AudioSource source = NewSource("Source Gone");
            Gone(source);
            Action[] calls =
            {
                () => { float x = source.volume; },
                () => source.volume = 0.5f,
                () => source.pitch = float.NaN,
                () => source.Play(44100),
                () => source.PlayDelayed(1.0f),
                () => source.Pause(),
                () => source.Stop(),
                () => { bool p = source.isPlaying; },
                () => source.spread = 1.0f,
                () => source.GetOutputData(new float[4], 0),
                () => source.PlayOneShot(NewTone()),
            };
            foreach (Action call in calls)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(call, "a destroyed source");
                Check.Equal("", e.Message, "its message");
            }
            Check.Equal(0, LogProbe.Count("Attempt to set pitch to NaN value from script ignored!"), "the pitch check waits for the source");
            Check.Equal(0, LogProbe.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), "so does the delay warning");
        }
    }
}
