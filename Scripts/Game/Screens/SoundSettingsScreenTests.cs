using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class SoundSettingsScreenTests
    {
        // The settings page as its prefab makes it: three volume entries (slider of six steps,
        // volume slider with bars and mute icon, the level child's collider off, a label) and
        // the exit entry.
        sealed class SettingsPage
        {
            public readonly GameObject page;
            public readonly SoundSettingsScreen screen;
            public readonly GameObject[] entries = new GameObject[4];

            public SettingsPage(RoadWorld world)
            {
                page = world.Make(SettingsScene.PageName);
                screen = page.AddComponent<SoundSettingsScreen>();
                string[] names = { PageNames.MusicEntry, PageNames.EffectEntry, PageNames.VoiceEntry };
                for (int i = 0; i < 3; ++i)
                    entries[i] = VolumeEntry(world, page, names[i]);
                entries[3] = world.Entry(page, RoadNames.BackEntry);
                screen.volumeEntry1 = entries[0];
                screen.volumeEntry2 = entries[1];
                screen.volumeEntry3 = entries[2];
                screen.exitEntry = entries[3];
                screen.confirmButton = world.Confirm;
            }

            public static GameObject VolumeEntry(RoadWorld world, GameObject parent, string name)
            {
                GameObject entry = world.Entry(parent, name);
                UISliderControl slider = entry.AddComponent<UISliderControl>();
                slider.stepCount = 6;
                slider.notifyTarget = entry;
                VolumeSlider volume = entry.AddComponent<VolumeSlider>();
                volume.barsRoot = RoadWorld.Child(entry, "Bars");
                for (int i = 0; i < 6; ++i)
                    world.Sprite(volume.barsRoot, "btn");
                volume.muteIcon = RoadWorld.Child(entry, "Mute");
                RoadWorld.Child(entry, PageNames.LevelChild).AddComponent<BoxCollider>().enabled = false;
                world.Sprite(RoadWorld.Child(entry, PageNames.LabelChild), "btn");
                return entry;
            }

            public UISliderControl Slider(int i) { return entries[i].GetComponent<UISliderControl>(); }
            public bool LevelCollider(int i) { return entries[i].transform.Find(PageNames.LevelChild).collider.enabled; }
            public Color LabelColor(int i) { return entries[i].transform.Find(PageNames.LabelChild).GetComponentInChildren<UISpriteWidget>().color; }
            public string ConfirmMessage() { return screen.confirmButton.GetComponent<UIMessageOnEvent>().messageName; }
        }

        static void GiveSamples(RoadWorld world)
        {
            world.sound.effectClips = new AudioClip[] { Tone("e0"), Tone("e1"), Tone("e2") };
            world.sound.voiceClips = new AudioClip[] { Tone("v0") };
        }

        static AudioClip Tone(string name)
        {
            AudioClip clip = AudioClip.Create(name, 8000, 1, 8000, false, false);
            clip.SetData(new float[8000], 0);
            return clip;
        }

        static string Playing(RoadWorld world)
        {
            var names = new List<string>();
            foreach (AudioSource source in world.sound.effectSources)
                if (source.isPlaying)
                    names.Add(source.clip.name);
            foreach (AudioSource source in world.sound.voiceSources)
                if (source.isPlaying)
                    names.Add(source.clip.name);
            names.Sort();
            return string.Join(" ", names.ToArray());
        }

        static void StopAll(RoadWorld world)
        {
            world.sound.StopSounds();
            world.sound.StopVoices();
        }

        static float Saved(string key)
        {
            byte[] bytes = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);
            var tree = (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
            return SaveData.ToSingle(tree[key]);
        }

        public static void TestTheFirstChangeShowsTheStoredVolumeLaterOnesApplyIt()
        {
            using (var world = new RoadWorld())
            {
                GiveSamples(world);
                world.manager.effectVolume = 0.6f;
                world.manager.voiceVolume = 0f;
                var settings = new SettingsPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Same(0.6f, settings.Slider(1).value, "the stored volume on the slider");
                Check.Same(1f, world.sound.settings.effectVolume, "the first message applies nothing");
                Check.Same(0.6f, world.manager.effectVolume);
                Check.Equal("", Playing(world), "no sample");
                Check.False(settings.entries[1].GetComponent<VolumeSlider>().muteIcon.activeSelf, "heard");
                Check.True(settings.entries[2].GetComponent<VolumeSlider>().muteIcon.activeSelf, "the stored 0 is muted");
                Check.Equal(6, settings.entries[0].GetComponent<VolumeSlider>().bars.Count, "a bar per child");

                settings.Slider(1).value = 0.4f;
                Check.Same(0.4f, world.sound.settings.effectVolume);
                Check.Same(0.4f, world.manager.effectVolume);
                Check.Equal("e2", Playing(world));
                Check.False(settings.entries[1].GetComponent<VolumeSlider>().muteIcon.activeSelf);
                settings.Slider(1).value = 0f;
                Check.Same(0f, world.manager.effectVolume);
                Check.True(settings.entries[1].GetComponent<VolumeSlider>().muteIcon.activeSelf, "muted at 0");

                StopAll(world);
                settings.Slider(2).value = 0.8f;
                Check.Same(0.8f, world.sound.settings.voiceVolume);
                Check.Same(0.8f, world.manager.voiceVolume);
                Check.Equal("v0", Playing(world));
                StopAll(world);
                settings.Slider(0).value = 0.2f;
                Check.Same(0.2f, world.sound.settings.musicVolume);
                Check.Same(0.2f, world.manager.musicVolume);
                Check.Equal("", Playing(world), "music has no sample");
            }
        }

        public static void TestAnEntryOfAnotherNameOnlyShowsItsMuteIcon()
        {
            using (var world = new RoadWorld())
            {
                GameObject entry = SettingsPage.VolumeEntry(world, null, "Brightness");
                RoadWorld.Wait(RoadWorld.Frame);
                VolumeSlider volume = entry.GetComponent<VolumeSlider>();
                volume.OnSliderChanged(0f);
                Check.True(volume.muteIcon.activeSelf);
                volume.OnSliderChanged(0.4f);
                Check.False(volume.muteIcon.activeSelf);
                Check.False(volume.initialized, "never takes a stored volume");
                Check.Same(1f, world.manager.musicVolume);
                Check.Same(1f, world.manager.effectVolume);
                Check.Same(1f, world.manager.voiceVolume);
            }
        }

        public static void TestLevelsAndValues()
        {
            var levels = new[] {
                new { value = 0f, level = 0 }, new { value = 0.19f, level = 0 }, new { value = 0.2f, level = 1 },
                new { value = 0.4f, level = 2 }, new { value = 0.7f, level = 3 }, new { value = 0.8f, level = 4 },
                new { value = 0.99f, level = 4 }, new { value = 1.0f, level = 5 }, new { value = 1.5f, level = 4 },
            };
            foreach (var row in levels)
                Check.Equal(row.level, VolumeSlider.LevelFromValue(row.value), "" + row.value);
            float[] values = { 0f, 0.2f, 0.4f, 0.6f, 0.8f, 1f };
            for (int level = 0; level < 6; ++level)
                Check.Same(values[level], VolumeSlider.ValueFromLevel(level), "level " + level);
            Check.Same(0f, VolumeSlider.ValueFromLevel(6));
            Check.Same(0f, VolumeSlider.ValueFromLevel(-1));
        }

        public static void TestTheBarsLightOnlyTheLevel()
        {
            using (var world = new RoadWorld())
            {
                GameObject entry = SettingsPage.VolumeEntry(world, null, PageNames.MusicEntry);
                RoadWorld.Wait(RoadWorld.Frame);
                VolumeSlider volume = entry.GetComponent<VolumeSlider>();
                volume.litColor = Color.red;
                volume.unlitColor = Color.blue;
                volume.ColorBars(2);
                for (int i = 0; i < 6; ++i)
                    Check.True(volume.bars[i].color == (i == 2 ? Color.red : Color.blue), "bar " + i);
            }
        }

        // The level shower beside the volume slider: the stored volume's bar lit once the entry
        // has started, the new level's bar after every change of the slider.
        public static void TestTheLevelShowerLightsTheSlidersLevel()
        {
            using (var world = new RoadWorld())
            {
                world.manager.effectVolume = 0.4f;
                GameObject entry = SettingsPage.VolumeEntry(world, null, PageNames.EffectEntry);
                VolumeSlider volume = entry.GetComponent<VolumeSlider>();
                volume.litColor = Color.red;
                volume.unlitColor = Color.blue;
                entry.AddComponent<VolumeLevelShow>();
                RoadWorld.Wait(RoadWorld.Frame);
                System.Func<int> lit = () => volume.bars.FindIndex(bar => bar.color == Color.red);
                Check.Equal(2, lit(), "the stored 0.4");
                Check.Equal(5, volume.bars.FindAll(bar => bar.color == Color.blue).Count, "the others dim");
                entry.GetComponent<UISliderControl>().value = 1f;
                Check.Equal(5, lit(), "full");
                entry.GetComponent<UISliderControl>().value = 0f;
                Check.Equal(0, lit(), "muted");
                Check.True(volume.muteIcon.activeSelf);
            }
        }

        public static void TestOpeningTwiceWiresOnceAndTheTappedEntryIsAdjusted()
        {
            using (var world = new RoadWorld())
            {
                var settings = new SettingsPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                settings.screen.Open();
                MenuDial.cursorIndex = 2;
                settings.screen.Open();
                Check.Equal(4, settings.screen.entries.Count, "wired once");
                Check.Equal(0, MenuDial.cursorIndex);
                Check.Equal(4, MenuDial.itemCount);
                Check.Equal(SoundSettingsState.ChoosingEntry, settings.screen.state);
                Check.Equal("OnBackClicked", settings.entries[3].GetComponent<UIMessageOnEvent>().messageName);

                // A tap on the second entry with the cursor on the first.
                // A slider without steps can stand between two levels.
                settings.Slider(1).stepCount = 0;
                settings.Slider(1).value = 0.7f;
                RoadWorld.Click(settings.entries[1]);
                Check.Equal(SoundSettingsState.AdjustingLevel, settings.screen.state);
                Check.Equal(1, settings.screen.selectedIndex, "the tapped entry");
                Check.True(settings.screen.selectedEntry == settings.entries[1]);
                Check.True(settings.LevelCollider(1), "its slider can be dragged");
                Check.False(settings.LevelCollider(0));
                Check.True(settings.LabelColor(1) == new Color(1f, 1f, 0.5f, 1f), "tinted");
                Check.Equal(new Vector3(1f, 1f, 1f), settings.entries[1].transform.localScale, "not pulsing");
                Check.Equal(3, MenuDial.cursorIndex, "0.7 is level 3");
                Check.Equal(6, MenuDial.itemCount);
                Check.Equal("ConfirmLevel", settings.ConfirmMessage());
            }
        }

        public static void TestTheDialMovesTheSliderAndATapConfirmsAndSaves()
        {
            using (var world = new RoadWorld())
            {
                GiveSamples(world);
                var settings = new SettingsPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                settings.screen.Open();
                RoadWorld.Wait(RoadWorld.Frame);
                MenuDial.cursorIndex = 1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnEntryClicked", settings.ConfirmMessage(), "a volume entry under the cursor");
                settings.Slider(1).value = 0.6f;
                // The confirm press adjusts the entry under the cursor.
                RoadWorld.Click(world.Confirm);
                Check.Equal(1, settings.screen.selectedIndex);
                Check.Equal(3, MenuDial.cursorIndex);
                RoadWorld.Wait(RoadWorld.Frame);
                StopAll(world);

                // Level 3 stays: no write, no sample.
                MenuDial.lastCursorIndex = -1;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("", Playing(world), "no write when equal");
                MenuDial.cursorIndex = 4;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Same(0.8f, settings.Slider(1).value, "one step up");
                Check.Same(0.8f, world.manager.effectVolume);
                Check.Equal("e2", Playing(world));
                Check.Same(1f, Saved(SaveData.EffectVolumeKey), "not saved while adjusting");

                // A tap on another entry confirms this one and selects the tapped one: one tap.
                RoadWorld.Click(settings.entries[2]);
                Check.Equal(SoundSettingsState.AdjustingLevel, settings.screen.state);
                Check.Equal(2, settings.screen.selectedIndex, "the tapped entry");
                Check.False(settings.LevelCollider(1));
                Check.True(settings.LevelCollider(2));
                Check.True(settings.LabelColor(1) == Color.white, "white again");
                Check.Same(0.8f, Saved(SaveData.EffectVolumeKey), "saved");
                Check.Equal("ConfirmLevel", settings.ConfirmMessage());

                // A tap on the entry being adjusted confirms it alone.
                RoadWorld.Click(settings.entries[2]);
                Check.Equal(SoundSettingsState.ChoosingEntry, settings.screen.state);
                Check.Equal(2, MenuDial.cursorIndex, "back on the entry");
                Check.Equal(4, MenuDial.itemCount);
                Check.False(settings.LevelCollider(2));
                Check.Equal("OnEntryClicked", settings.ConfirmMessage());
                Check.True(settings.screen.confirmButton.GetComponent<UIMessageOnEvent>().messageTarget == settings.page);
            }
        }

        public static void TestTwoExitsPlayOneSoundAndSwitchOnce()
        {
            using (var world = new RoadWorld())
            {
                var settings = new SettingsPage(world);
                RoadWorld.Wait(RoadWorld.Frame);
                settings.screen.Open();
                MenuDial.cursorIndex = 3;
                RoadWorld.Wait(RoadWorld.Frame);
                Check.Equal("OnBackClicked", settings.ConfirmMessage(), "the exit under the cursor");
                RoadWorld.Click(settings.entries[3]);
                RoadWorld.Click(world.Confirm);
                Check.Equal(1, world.EffectsPlaying(), "one sound");
                RoadWorld.Wait(0.4);
                Check.Equal("//", world.Switched(), "not before 0.5 s");
                RoadWorld.Wait(0.2);
                Check.Equal("Home/OpenDefault/", world.Switched());
                Check.True(world.manager.isReturning);
                string first = world.switcher.previousScene;
                RoadWorld.Wait(0.6);
                Check.Equal(first, world.switcher.previousScene, "switched once");
            }
        }
    }
}
