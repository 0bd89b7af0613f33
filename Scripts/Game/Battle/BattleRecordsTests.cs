using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class BattleRecordsTests
    {
        public static void TestPartyStatusFromTheParty()
        {
            using (var state = new GameStateTests())
            {
                GameController manager = state.StartManager();
                PartyStatus empty = new PartyStatus();
                Check.Equal(0, empty.amount);
                Check.Equal(0, empty.amountLeft);
                Check.Equal("0,0,0,0", string.Join(",", Array.ConvertAll(empty.kindTotalsA, x => x.ToString())));
                Check.Equal("0,0,0,0", string.Join(",", Array.ConvertAll(empty.kindTotalsB, x => x.ToString())));
                Check.Equal("0,0,0", string.Join(",", Array.ConvertAll(empty.gauges, x => x.ToString())));

                // mk0001 (kind 0: 10, 50, 5), mk0002 (kind 1: 30, 40, 6), mk0004 (kind 0: 30, 10, 8).
                manager.party.SetSlotByName(0, "mk0001");
                manager.party.SetSlotByName(1, "mk0002");
                manager.party.SetSlotByName(9, "mk0004");
                manager.debugStatusSwitch = true;
                PartyStatus full = new PartyStatus();
                Check.Equal(70, full.amount);
                Check.Equal(70, full.amountLeft);
                Check.Equal("60,40,0,100", string.Join(",", Array.ConvertAll(full.kindTotalsA, x => x.ToString())));
                Check.Equal("13,6,0,19", string.Join(",", Array.ConvertAll(full.kindTotalsB, x => x.ToString())));
                Check.Equal("100,100,100", string.Join(",", Array.ConvertAll(full.gauges, x => x.ToString())));
            }
        }

        public static void TestPartyStatusFromFields()
        {
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("ar-SA");
            try
            {
                PartyStatus status = new PartyStatus(new[] { "250" });
                Check.Equal(250, status.amount);
                Check.Equal(250, status.amountLeft);
                Check.Equal(4, status.kindTotalsA.Length);
                Check.Equal(4, status.kindTotalsB.Length);
                Check.Equal("100,100,100", string.Join(",", Array.ConvertAll(status.gauges, x => x.ToString())));
                // Each record has its own tables.
                status.kindTotalsA[0] = -1;
                Check.True(new PartyStatus(new[] { "1" }).kindTotalsA[0] != -1);
            }
            finally
            {
                TestCulture.Reset();
            }
            Check.Throws<FormatException>(() => new PartyStatus(new[] { "lots" }));

            using (var scene = new UIKitTestScene())
            {
                PartyStatusHolder holder = scene.Make("Holder").AddComponent<PartyStatusHolder>();
                holder.SendMessage("SetFromFields", new[] { "40" });
                Check.Equal(40, holder.status.amountLeft);
            }
        }

        public static void TestPlayLogJsonAndReset()
        {
            PlayLog log = new PlayLog();
            Check.False(log.sent);
            Check.Equal(SystemInfo.deviceModel + PlayLog.DeviceSeparator + SystemInfo.operatingSystem, log.deviceText);
            var fresh = (Dictionary<string, object>)JsonCodec.Decode(log.ToJson());
            Check.True(log.sent);
            Check.Equal(8, fresh.Count);
            Check.Equal("", (string)fresh[PlayLog.EnemyKeyKey]);
            Check.Equal(log.deviceText, (string)fresh[PlayLog.DeviceTextKey]);
            foreach (string key in new[] { PlayLog.ShownCountKey, PlayLog.TapCountKey, PlayLog.FirstRatingKey,
                PlayLog.SecondRatingKey, PlayLog.ThirdRatingKey, PlayLog.MissCountKey })
                Check.Equal(0, Convert.ToInt32(fresh[key]), key);

            log.enemyKey = "t0";
            log.shownCount = 6;
            log.tapCount = 5;
            log.firstRatingCount = 1;
            log.secondRatingCount = 2;
            log.thirdRatingCount = 3;
            log.missCount = 4;
            var counted = (Dictionary<string, object>)JsonCodec.Decode(log.ToJson());
            Check.Equal("t0", (string)counted[PlayLog.EnemyKeyKey]);
            int[] expected = { 6, 5, 1, 2, 3, 4 };
            string[] keys = { PlayLog.ShownCountKey, PlayLog.TapCountKey, PlayLog.FirstRatingKey,
                PlayLog.SecondRatingKey, PlayLog.ThirdRatingKey, PlayLog.MissCountKey };
            for (int i = 0; i < keys.Length; ++i)
                Check.Equal(expected[i], Convert.ToInt32(counted[keys[i]]), keys[i]);

            log.Reset();
            Check.False(log.sent);
            Check.Equal("", log.enemyKey);
            Check.Equal(0, log.missCount + log.tapCount + log.shownCount);
        }

        public static void TestTapRatingBounds()
        {
            var cases = new[] {
                new { f = 0f, label = TapRating.FirstText, m = 1.2f },
                new { f = 0.2f, label = TapRating.FirstText, m = 1.2f },
                new { f = 0.25f, label = TapRating.SecondText, m = 1.0f },
                new { f = 0.75f, label = TapRating.ThirdText, m = 0.8f },
                new { f = 0.99f, label = TapRating.ThirdText, m = 0.8f },
                new { f = 1.0f, label = TapRating.MissText, m = 0f },
                new { f = float.NaN, label = TapRating.MissText, m = 0f },
            };
            foreach (var c in cases)
            {
                TapRating r = new TapRating(c.f);
                Check.Equal(c.label, r.label, "f=" + c.f);
                Check.Same(c.m, r.multiplier, "f=" + c.f);
            }
        }

        public static void TestTapGridCells()
        {
            using (var scene = new UIKitTestScene())
            {
                TapGrid grid = scene.Make("Grid").AddComponent<TapGrid>();
                Check.True(grid.GetCellPosition(5) == new Vector3(-80f, 100f, -20f), "cell 5 " + grid.GetCellPosition(5));
                Check.True(grid.GetCellPosition(0) == new Vector3(-240f, 260f, -20f));
                Check.True(grid.GetCellPosition(11) == new Vector3(240f, -60f, -20f));
                Check.Throws<IndexOutOfRangeException>(() => grid.GetCellPosition(12));
                grid.offsetY = 0;
                grid.ComputeCells();
                Check.True(grid.GetCellPosition(1) == new Vector3(-80f, 160f, -20f));
                Check.True(grid.GetCellPosition(5) == new Vector3(-80f, 0f, -20f));
                Check.True(grid.GetCellPosition(9) == new Vector3(-80f, -160f, -20f));
            }
        }
            static AudioClip Tone(string name)
        {
            const int rate = 8000;
            AudioClip clip = AudioClip.Create(name, 2 * rate, 1, rate, false, false);
            float[] data = new float[2 * rate];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f * (float)Math.Sin(i * 0.3);
            clip.SetData(data, 0);
            return clip;
        }

        public static void TestModelReactionOnAPicture()
        {
            using (var state = new GameStateTests())
            {
                UIKitFrame.KeepDelayedCalls();
                ScreenHelper helper = state.Make("Helper").AddComponent<ScreenHelper>();
                helper.enabled = false;
                ScreenHelper.instance = helper;
                SoundManager sound = state.Make("Sound").AddComponent<SoundManager>();
                sound.voiceClips = new[] { Tone("v0"), Tone("v1"), Tone("v2") };
                GameObject picture = state.Make(GameNames.PicturePrefix + "mk0001");
                ModelReaction reaction = picture.AddComponent<ModelReaction>();
                try
                {
                    // A seed whose first draw is the roar, the one action a picture does not animate.
                    int seed = 0;
                    do
                    {
                        KestoEngine.Random.seed = ++seed;
                    } while (KestoEngine.Random.Range(0, ModelReaction.PictureClips.Length) != 2);
                    KestoEngine.Random.seed = seed;
                    reaction.OnTapped();
                    Check.Equal(0, picture.GetComponents<MotionTween>().Length, "the action itself moves nothing");
                    UIKitFrames.Steps(7, 0.05);
                    Check.Equal(0, picture.GetComponents<MotionTween>().Length, "not idle before 0.4 s");
                    UIKitFrames.Steps(3, 0.05);
                    Check.Equal(1, picture.GetComponents<MotionTween>().Length, "idle 0.4 s after the tap");
                    Check.True(picture.transform.localScale == new Vector3(640f, 640f, 1f));

                    // Voices 0 and 1 only.
                    var heard = new System.Collections.Generic.HashSet<string>();
                    for (int i = 0; i < 40; ++i)
                    {
                        sound.StopVoices();
                        reaction.PlayRandomVoice();
                        foreach (AudioSource source in sound.voiceSources)
                            if (source.isPlaying)
                                heard.Add(source.clip.name);
                    }
                    Check.True(heard.Contains("v0") && heard.Contains("v1"), string.Join(",", new System.Collections.Generic.List<string>(heard).ToArray()));
                    Check.False(heard.Contains("v2"));
                }
                finally
                {
                    ScreenHelper.instance = null;
                }
            }
        }

        // Outside the battle a picture answers a tap only with the actions a picture plays: hit
        // and down need the battle enemy's record and fail on a plain picture. A model and a
        // battle enemy's picture keep all five.
        public static void TestAPictureOutsideTheBattleReactsOnlyWithItsOwnActions()
        {
            using (var state = new GameStateTests())
            {
                UIKitFrame.KeepDelayedCalls();
                ScreenHelper helper = state.Make("Helper").AddComponent<ScreenHelper>();
                helper.enabled = false;
                ScreenHelper.instance = helper;
                try
                {
                    GameObject picture = state.Make(GameNames.PicturePrefix + "mk0001");
                    picture.transform.localScale = new Vector3(640f, 640f, 1f);
                    GameObject enemy = state.Make(GameNames.PicturePrefix + "mk0002");
                    enemy.AddComponent<NamedValueHolder>();
                    GameObject model = state.Make("mk0003");
                    var cases = new[] {
                        new { target = picture, clips = ModelReaction.PictureClips },
                        new { target = enemy, clips = ModelReaction.ActionClips },
                        new { target = model, clips = ModelReaction.ActionClips },
                    };
                    foreach (var c in cases)
                    {
                        ModelReaction reaction = c.target.AddComponent<ModelReaction>();
                        var seen = new System.Collections.Generic.HashSet<string>();
                        KestoEngine.Random.seed = 7;
                        for (int i = 0; i < 200; ++i)
                            seen.Add(reaction.PickActionClip());
                        Check.Equal(c.clips.Length, seen.Count, c.target.name + ": every action that applies");
                        foreach (string clip in c.clips)
                            Check.True(seen.Contains(clip), c.target.name + " plays " + clip);
                    }
                    // Every tap on the plain picture plays out to idle without a failure.
                    ModelReaction tapped = picture.GetComponent<ModelReaction>();
                    for (int seed = 1; seed <= 20; ++seed)
                    {
                        KestoEngine.Random.seed = seed;
                        tapped.OnTapped();
                        UIKitFrames.Steps(10, 0.05);
                        Check.True(System.Array.IndexOf(ModelReaction.PictureClips, tapped.lastClip) >= 0, tapped.lastClip);
                    }
                }
                finally
                {
                    ScreenHelper.instance = null;
                }
            }
        }
    }
}
