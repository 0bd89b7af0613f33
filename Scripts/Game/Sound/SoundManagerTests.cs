using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class SoundManagerTests
    {
        const int Rate = 44100;

        // Clips that play for their length (empty slots never play, so pools would not fill).
        static AudioClip Tone(string name)
        {
            AudioClip clip = AudioClip.Create(name, 2 * Rate, 1, Rate, false, false);
            float[] data = new float[2 * Rate];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f * (float)Math.Sin(2.0 * Math.PI * 440.0 * i / Rate);
            clip.SetData(data, 0);
            return clip;
        }

        static SoundManager Make(GameStateTests state)
        {
            SoundManager manager = state.Make("Sound").AddComponent<SoundManager>();
            manager.musicClips = new AudioClip[] { Tone("m0"), Tone("m1") };
            manager.effectClips = new AudioClip[] { Tone("e0"), null };
            manager.voiceClips = new AudioClip[] { Tone("v0") };
            return manager;
        }

        public static void TestAwakeAddsTheSourcesAndUpdateAppliesTheSettings()
        {
            using (var state = new GameStateTests())
            {
                SoundManager manager = Make(state);
                Check.Equal(33, manager.GetComponents(typeof(AudioSource)).Length);
                Check.True(manager.musicSource.loop);
                Check.False(manager.effectSources[15].loop);
                Check.True(manager.voiceSources[15] != null && manager.voiceSources[15] != manager.effectSources[15]);
                Check.True(UIKitFrame.IsKeptOnLoad(manager.gameObject));
                manager.SendMessage("Update");
                Check.Same(0.5f, manager.musicSource.volume);
                Check.Same(0.8f, manager.effectSources[3].volume);
                Check.Same(1f, manager.voiceSources[3].volume);
                manager.settings.mute = true;
                manager.settings.effectVolume = 0.5f;
                manager.SendMessage("Update");
                Check.True(manager.musicSource.mute && manager.effectSources[0].mute && manager.voiceSources[15].mute);
                Check.Same(0.4f, manager.effectSources[0].volume);
                manager.settings.mute = false;
                manager.SendMessage("Update");
                Check.False(manager.musicSource.mute || manager.effectSources[0].mute || manager.voiceSources[15].mute);
                Check.True(SoundManager.GetSoundManager() == manager);
            }
        }

        public static void TestMusicIsNotRestarted()
        {
            using (var state = new GameStateTests())
            {
                SoundManager manager = Make(state);
                manager.PlayMusic(0);
                Check.True(manager.musicSource.isPlaying);
                manager.musicSource.time = 1f;
                manager.PlayMusic(0);
                Check.Near(1.0, manager.musicSource.time, 0.05, "the same music goes on");
                manager.PlayMusic(1);
                Check.True(manager.musicSource.clip == manager.musicClips[1]);
                manager.PlayMusic(2);
                manager.PlayMusic(-1);
                Check.True(manager.musicSource.clip == manager.musicClips[1], "out of range: nothing");
                manager.StopMusic();
                Check.True(manager.musicSource.clip == null);
                manager.PlayMusic(1);
                Check.True(manager.musicSource.isPlaying, "after a stop the same id plays again");
            }
        }

        public static void TestASeventeenthSoundIsDropped()
        {
            using (var state = new GameStateTests())
            {
                SoundManager manager = Make(state);
                for (int i = 0; i < 16; i++)
                    manager.PlaySound(0);
                foreach (AudioSource source in manager.effectSources)
                    Check.True(source.isPlaying && source.clip == manager.effectClips[0]);
                AudioClip other = Tone("e2");
                manager.effectClips[1] = other;
                manager.PlaySound(1);
                foreach (AudioSource source in manager.effectSources)
                    Check.True(source.clip != other, "the 17th is dropped");
                manager.PlaySound(5);
                manager.PlayVoice(0);
                manager.PlayVoice(1);
                Check.True(manager.voiceSources[0].isPlaying);
                Check.False(manager.voiceSources[1].isPlaying);
                manager.StopSounds();
                manager.StopVoices();
                Check.False(manager.effectSources[0].isPlaying || manager.voiceSources[0].isPlaying);
                Check.True(manager.effectSources[15].clip == null);
            }
        }

        public static void TestASecondTaggedCopyRemovesItself()
        {
            using (var state = new GameStateTests())
            {
                UIKitFrame.KeepDelayedCalls();
                GameObject first = state.Make("Sound");
                first.tag = SoundManager.ManagerTag;
                first.AddComponent<SoundManager>();
                GameObject second = state.Make("Sound copy");
                second.tag = SoundManager.ManagerTag;
                second.SetActive(false);
                second.AddComponent<SoundManager>();
                second.SetActive(true);
                UIKitFrame.RunDelayedCalls();
                Check.True(first != null);
                Check.True(second == null, "destroyed at the end of the frame");
            }
        }

        public static void TestAClipBundleWithoutAnAddressContactsNothing()
        {
            using (var state = new GameStateTests())
            {
                SoundManager manager = Make(state);
                LogProbe.Clear();
                manager.LoadClipBundle();
                Check.Equal(1, LogProbe.Count(SoundManager.NoAddressText));
                Check.True(manager.clipBundleDownload == null);
                Check.Equal(2, manager.musicClips.Length, "the tables stay");
            }
        }

        public static void TestSoundIds()
        {
            using (new GameStateTests())
            {
                Check.Equal(6, SoundIds.MusicId6);
                Check.Equal(19, SoundIds.EffectId19);
                Check.Equal(0, SoundIds.VoiceId0);
                SoundIds.RegisterVoiceIds();
                Check.Equal(15, SoundIds.voiceIdsByName.Count);
                List<int> values = new List<int>(SoundIds.voiceIdsByName.Values);
                values.Sort();
                for (int i = 0; i < 15; i++)
                    Check.Equal(i + 1, values[i]);
                Check.Equal(1, SoundIds.voiceIdsByName["mk0001"]);
                Check.Equal(15, SoundIds.voiceIdsByName["mk0015"]);
                Check.Throws<ArgumentException>(() => SoundIds.RegisterVoiceIds(), "once per run");
            }
        }
    }
}
