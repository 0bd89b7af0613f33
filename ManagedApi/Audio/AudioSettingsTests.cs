using System;
using KestoEngine;

namespace KestoEngineTests
{
    // The output settings, the listener's master volume and pause, and the microphone; the DSP
    // clock moves only through the probe's mixing.
    public class AudioSettingsTests
    {
        public static void TestTheSameOutputRateRestartsNothingAndAnotherOneRestarts()
        {
            Check.Equal(48000, AudioSettings.outputSampleRate, "the mixer's rate");
            AudioProbe.Mix(10);
            double before = AudioSettings.dspTime;
            Check.Near(10 * 1024 / 48000.0, before, 1e-9, "ten blocks of the clock");
            AudioSettings.outputSampleRate = 48000;
            Check.Equal(before, AudioSettings.dspTime, "the same rate keeps the clock running");
            AudioSettings.outputSampleRate = 44100;
            Check.Equal(44100, AudioSettings.outputSampleRate, "the new rate");
            Check.Equal(0.0, AudioSettings.dspTime, "a restarted clock");
            AudioSettings.outputSampleRate = 1000;
            Check.Equal(1, LogProbe.Count("1000Hz is an invalid output samplerate for this platform"), "a refused rate");
            Check.Equal(44100, AudioSettings.outputSampleRate, "the system restarts on the rate it had");
            AudioSettings.outputSampleRate = 48000;
            Check.Equal(48000, AudioSettings.outputSampleRate, "back");
        }

        public static void TestTheDSPBufferLengthIsClampedAndARefusalReported()
        {
            int length, count;
            // length asked, length used
            int[][] cases = { new[] { 16, 64 }, new[] { 100000, 4096 }, new[] { 512, 512 } };
            foreach (int[] c in cases)
            {
                AudioSettings.SetDSPBufferSize(c[0], 4);
                AudioSettings.GetDSPBufferSize(out length, out count);
                Check.Equal(c[1], length, "length " + c[0]);
                Check.Equal(4, count, "count");
            }
            AudioSettings.SetDSPBufferSize(256, 1);
            Check.Equal(1, LogProbe.Count("DSP ringbuffer of 256 samples (x 1) is invalid for this platform"), "one buffer is refused");
            AudioSettings.GetDSPBufferSize(out length, out count);
            Check.Equal(512, length, "the previous length stays");
            AudioSettings.SetDSPBufferSize(1024, 4);
        }

        public static void TestAnotherSpeakerModeRestartsTheOutput()
        {
            Check.Equal(AudioSpeakerMode.Stereo, AudioSettings.speakerMode, "the asked speaker mode");
            AudioProbe.Mix(3);
            AudioSettings.speakerMode = AudioSpeakerMode.Stereo;
            Check.True(AudioSettings.dspTime > 0.0, "the same mode restarts nothing");
            AudioSettings.speakerMode = AudioSpeakerMode.Mono;
            Check.Equal(AudioSpeakerMode.Mono, AudioSettings.speakerMode, "the new mode");
            Check.Equal(0.0, AudioSettings.dspTime, "a restarted clock");
            AudioSettings.speakerMode = AudioSpeakerMode.Stereo;
            Check.True(AudioSettings.driverCaps >= AudioSpeakerMode.Mono, "the driver reports a mode: " + AudioSettings.driverCaps);
        }

        public static void TestTheListenerHoldsTheMasterVolumeAndPause()
        {
            AudioListener.volume = 0.5f;
            Check.Equal(0.5f, AudioListener.volume, "volume");
            AudioListener.volume = 1.0f;
            AudioProbe.Mix(4);
            double running = AudioSettings.dspTime;
            AudioListener.pause = true;
            Check.True(AudioListener.pause, "paused");
            AudioProbe.Mix(8);
            Check.Equal(running, AudioSettings.dspTime, "the clock stands still while paused");
            AudioListener.pause = false;
            AudioProbe.Mix(2);
            Check.Near(running + 2 * 1024 / 48000.0, AudioSettings.dspTime, 1e-9, "and counts only the running time");
            float[] mix = AudioListener.GetOutputData(256, 0);
            Check.Equal(256, mix.Length, "the mix's output");
            Check.False(mix == AudioListener.GetOutputData(256, 0), "a new array each call");
            AudioListener listener = (AudioListener)new GameObject("Listener Test", typeof(AudioListener)).GetComponent(typeof(AudioListener));
            listener.velocityUpdateMode = AudioVelocityUpdateMode.Dynamic;
            Check.Equal(AudioVelocityUpdateMode.Dynamic, listener.velocityUpdateMode, "velocityUpdateMode");
            KestoEngine.Object.DestroyImmediate(listener.gameObject);
            Check.Throws<NullReferenceException>(() => listener.velocityUpdateMode = AudioVelocityUpdateMode.Auto, "a destroyed listener");
        }

        // Without an input device a start fails on the caps with the kit's own text for it.
        public static void TestWithoutAnInputDeviceStartFailsOnTheCaps()
        {
            AudioProbe.RemoveRecordDevices();
            Check.Equal(0, Microphone.devices.Length, "no devices");
            LogProbe.Clear();
            Check.True(Microphone.Start(null, false, 1, 44100) == null, "no clip");
            Check.Equal(1, LogProbe.Count("Failed to get record driver caps. result=67 (No input device exists at that index: there is nothing to record from.)"), "one error");
            Check.Equal(0, LogProbe.Count("out of range or not valid"), "not the generic text");
        }

        public static void TestMicrophonesAreFoundByName()
        {
            AudioProbe.AddRecordDevices();
            string[] devices = Microphone.devices;
            Check.Equal(3, devices.Length, "three devices");
            Check.Equal("Mic", devices[0], "the first");
            Check.Equal("Mic 1", devices[1], "the repeated name");
            Check.Equal("Line", devices[2], "the third");
            AudioClip clip = Microphone.Start("Nobody", false, 1, 8000);
            Check.True(clip != null, "a recording clip");
            Check.Equal("Microphone", clip.name, "its name");
            Check.True(Microphone.IsRecording("Mic"), "an unknown name records from the first device");
            Check.False(Microphone.IsRecording("Line"), "not the others");
            AudioProbe.Mix(2);
            Check.True(Microphone.GetPosition(null) > 0, "the position moves with the mix");
            Microphone.End(null);
            Check.False(Microphone.IsRecording("Mic"), "ended");
            int low = -1, high = -1;
            Microphone.GetDeviceCaps("Line", out low, out high);
            Check.Equal(8000, low, "lowest rate");
            Check.Equal(48000, high, "highest rate");
            Check.True(Microphone.Start("Line", false, 0, 8000) == null, "no length");
            Check.Equal(1, LogProbe.Count("Length of the recording must be greater than zero (0)"), "its error");
            KestoEngine.Object.DestroyImmediate(clip);
        }
    }
}
