using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class AudioFilterTests
    {
        // Filters need a source (or listener) on their game object.
        static T NewComponent<T>(string name) where T : Component
        {
            if (typeof(T) == typeof(AudioReverbZone))
                return (T)new GameObject(name, typeof(T)).GetComponent(typeof(T));
            return (T)new GameObject(name, typeof(AudioSource), typeof(T)).GetComponent(typeof(T));
        }

        static void Gone(Component component)
        {
            KestoEngine.Object.DestroyImmediate(component.gameObject);
        }

        public static void TestEveryZoneSetterClampsEveryProperty()
        {
            AudioReverbZone zone = NewComponent<AudioReverbZone>("Zone Clamps");
            zone.room = 500;
            Check.Equal(0, zone.room, "room above 0");
            zone.room = -20000;
            Check.Equal(-10000, zone.room, "room below -10000");
            zone.decayTime = 0.0f;
            Check.Near(0.1, zone.decayTime, 1e-6, "decayTime below 0.1");
            zone.decayTime = 50.0f;
            Check.Equal(20.0f, zone.decayTime, "decayTime above 20");
            zone.reflectionsDelay = 0.2f;
            Check.Equal(0.2f, zone.reflectionsDelay, "reflectionsDelay within range");
            zone.reverbDelay = 1.0f;
            Check.Near(0.1, zone.reverbDelay, 1e-6, "reverbDelay above 0.1");
            zone.HFReference = 10.0f;
            Check.Equal(1000.0f, zone.HFReference, "HFReference");
            zone.LFReference = 5000.0f;
            Check.Equal(1000.0f, zone.LFReference, "LFReference");
            zone.density = 500.0f;
            Check.Equal(100.0f, zone.density, "density");
            zone.minDistance = -1.0f;
            Check.Equal(0.0f, zone.minDistance, "minDistance below 0");
            zone.minDistance = 8.0f;
            zone.maxDistance = 3.0f;
            Check.Equal(8.0f, zone.maxDistance, "maxDistance below minDistance");
            Gone(zone);
        }

        public static void TestAZonePresetCopiesItsValuesOnlyWhenItChanges()
        {
            AudioReverbZone zone = NewComponent<AudioReverbZone>("Zone Presets");
            zone.reverbPreset = AudioReverbPreset.User;
            zone.room = -1234;
            zone.roomRolloffFactor = 5.0f;
            zone.reverbPreset = AudioReverbPreset.User;
            Check.Equal(-1234, zone.room, "the current preset changes nothing");
            Check.Equal(5.0f, zone.roomRolloffFactor, "nor the rolloff factor");
            zone.reverbPreset = AudioReverbPreset.Cave;
            Check.Equal(AudioReverbPreset.Cave, zone.reverbPreset, "the preset");
            Check.Equal(AudioProbe.PresetRoom(9), zone.room, "the preset's room");
            Check.Equal(AudioProbe.PresetRoomHF(9), zone.roomHF, "the preset's roomHF");
            Check.Equal(AudioProbe.PresetDecayTime(9), zone.decayTime, "the preset's decay time");
            Check.Equal(0.0f, zone.roomRolloffFactor, "no rolloff factor");
            Gone(zone);
        }

        public static void TestAReverbFilterPresetOverwritesScriptValues()
        {
            AudioReverbFilter filter = NewComponent<AudioReverbFilter>("Reverb Presets");
            filter.reverbPreset = AudioReverbPreset.Off;
            filter.room = -5000.0f;
            Check.Equal((float)AudioProbe.PresetRoom(0), filter.room, "a built-in preset's room wins");
            filter.dryLevel = -5000.0f;
            Check.Equal(-5000.0f, filter.dryLevel, "dryLevel is not in the preset");
            filter.roomRolloff = -3.0f;
            Check.Equal(-3.0f, filter.roomRolloff, "nor roomRolloff");
            filter.reverbPreset = AudioReverbPreset.Cave;
            Check.Equal(AudioProbe.PresetDecayTime(9), filter.decayTime, "the new preset's decay time");
            foreach (int user in new[] { 27, -1 })
            {
                filter.reverbPreset = (AudioReverbPreset)user;
                filter.room = -5000.0f;
                Check.Equal(-5000.0f, filter.room, "the user preset " + user + " keeps it");
            }
            filter.hfReference = 3000.0f;
            filter.lFReference = 200.0f;
            filter.roomLF = -100.0f;
            Check.True(filter.hfReference == 3000.0f && filter.lFReference == 200.0f && filter.roomLF == -100.0f, "the user preset's own values");
            Gone(filter);
        }

        public static void TestFilterSettersStoreUncheckedValues()
        {
            AudioLowPassFilter low = NewComponent<AudioLowPassFilter>("Low Pass");
            low.cutoffFrequency = 123456.0f;
            low.lowpassResonaceQ = 7.5f;
            Check.Equal(123456.0f, low.cutoffFrequency, "no range check");
            Check.Equal(7.5f, low.lowpassResonaceQ, "lowpassResonaceQ");
            AudioHighPassFilter high = NewComponent<AudioHighPassFilter>("High Pass");
            high.cutoffFrequency = 20.0f;
            high.highpassResonaceQ = -2.0f;
            Check.True(high.cutoffFrequency == 20.0f && high.highpassResonaceQ == -2.0f, "high pass");
            AudioDistortionFilter distortion = NewComponent<AudioDistortionFilter>("Distortion");
            distortion.distortionLevel = 2.0f;
            Check.Equal(2.0f, distortion.distortionLevel, "distortionLevel");
            AudioChorusFilter chorus = NewComponent<AudioChorusFilter>("Chorus");
            chorus.depth = 0.75f;
            chorus.wetMix3 = 0.25f;
            chorus.feedback = 0.9f;
            Check.True(chorus.depth == 0.75f && chorus.wetMix3 == 0.25f, "chorus");
            Check.Equal(0.0f, chorus.feedback, "no feedback");
            Gone(low);
            Gone(high);
            Gone(distortion);
            Gone(chorus);
        }

        public static void TestTheEchoDelayIsKeptInWholeUnits()
        {
            AudioEchoFilter echo = NewComponent<AudioEchoFilter>("Echo");
            float[][] cases = { new[] { 12.9f, 12.0f }, new[] { -4.0f, 0.0f }, new[] { float.NaN, 0.0f }, new[] { 500.7f, 500.0f }, new[] { 1e20f, 4294967295.0f } };
            foreach (float[] c in cases)
            {
                echo.delay = c[0];
                Check.Equal(c[1], echo.delay, "delay " + c[0]);
            }
            echo.wetMix = 0.5f;
            echo.decayRatio = 0.25f;
            Check.True(echo.wetMix == 0.5f && echo.decayRatio == 0.25f, "echo");
            Gone(echo);
        }

        public static void TestADestroyedComponentRaisesAnEmptyNullReferenceButFeedbackDoesNot()
        {
            AudioReverbZone zone = NewComponent<AudioReverbZone>("Zone Gone");
            AudioChorusFilter chorus = NewComponent<AudioChorusFilter>("Chorus Gone");
            AudioReverbFilter reverb = NewComponent<AudioReverbFilter>("Reverb Gone");
            Gone(zone);
            Gone(chorus);
            Gone(reverb);
            Action[] calls =
            {
                () => zone.room = 1,
                () => { float x = zone.density; },
                () => zone.reverbPreset = AudioReverbPreset.Arena,
                () => chorus.rate = 1.0f,
                () => reverb.reverbPreset = AudioReverbPreset.Arena,
                () => { float x = reverb.lFReference; },
            };
            foreach (Action call in calls)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(call, "a destroyed component");
                Check.Equal("", e.Message, "its message");
            }
            chorus.feedback = 1.0f;
            Check.Equal(0.0f, chorus.feedback, "feedback never looks at the filter");
        }
    }
}
