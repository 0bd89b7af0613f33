using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class BattleScreenTests
    {
        static string Sprite(GameObject go) { return go.GetComponent<UISpriteWidget>().spriteName; }

        // A hit number as the battle shows one: a counter of five 40 x 60 figures a slot apart
        // under a holder of the page's scale (two world units for its 960), its number shown and
        // scaled by the rating.
        static FigureCounter HitNumber(GameObject holder, Vector3 at, int value, float scale)
        {
            var number = new GameObject("Number");
            number.transform.parent = holder.transform;
            number.transform.localPosition = at;
            number.transform.localScale = Vector3.one;
            FigureCounter counter = number.AddComponent<FigureCounter>();
            for (int i = 0; i < 5; ++i)
            {
                var figure = new GameObject("Figure" + i);
                figure.transform.parent = number.transform;
                figure.transform.localPosition = new Vector3(FigureCounter.SlotWidth * i, 0f, 0f);
                figure.transform.localScale = new Vector3(40f, 60f, 1f);
                figure.AddComponent<UISpriteWidget>();
                counter.figureSlots.Add(figure);
            }
            counter.ShowNumber(value, false);
            LayoutUtil.ScaleBy(number, scale, true);
            return counter;
        }

        // A burst's numbers, one every 0.3 s drawn on nearly the same spot: each placed with the
        // whole reach of its kick stays clear of every other in every frame of its life, as the
        // figures move (the punch curve sampled at the game's 30 frames a second).
        public static void TestHitNumbersOfABurstNeverOverlapInAnyFrame()
        {
            using (var scene = new UIKitTestScene())
            {
                MotionTween.runningTweens.Clear();
                const float worldPerUnit = 2f / 960f;
                GameObject holder = scene.Make("Holder");
                holder.transform.localScale = new Vector3(worldPerUnit, worldPerUnit, 1f);

                // Drawn where its figures are: a two-figure number scaled 1.2 stands at its
                // counter's place less the three hidden slots, its first figure a scaled slot on.
                FigureCounter two = HitNumber(holder, new Vector3(10f, 20f, -2f), 79, 1.2f);
                Rect rest = HitNumberPlaces.Drawn(two, holder.transform);
                Check.Near(10.0 - 150.0 + 1.2 * (150.0 - 20.0), rest.xMin, 1e-3, "the first shown figure's left edge");
                Check.Near(1.2 * 90.0, rest.width, 1e-3, "two figures a slot apart");
                Check.Near(1.2 * 60.0, rest.height, 1e-3);
                Vector2 reach = HitNumberPlaces.KickReach();
                Check.True(reach.y > 0.6f && reach.y < 0.65f && reach.x > 0.15f && reach.x < 0.3f, "the punch's swing up, then down: " + reach);
                Rect kicked = HitNumberPlaces.WithKick(rest, FigureCounter.KickHeight, worldPerUnit);
                Check.Near(rest.yMax + reach.y * FigureCounter.KickHeight / worldPerUnit, kicked.yMax, 1e-2, "about 90 units up at its highest");
                Check.Near(rest.yMin - reach.x * FigureCounter.KickHeight / worldPerUnit, kicked.yMin, 1e-2);
                KestoEngine.Object.DestroyImmediate(two.gameObject);

                const int frames = 15, every = 9;
                var area = new Rect(-310f, -125f, 620f, 450f);
                var shown = new List<Rect>();
                var places = new List<Rect>();
                var starts = new List<int>();
                int[] values = { 79, 61, 64, 73, 5, 120, 88, 9 };
                for (int n = 0; n < values.Length; ++n)
                {
                    int frame = n * every;
                    for (int i = shown.Count - 1; i >= 0; --i)
                        if (frame - starts[i] >= frames)
                        {
                            shown.RemoveAt(i);
                            starts.RemoveAt(i);
                        }
                    float scale = 1f + 0.1f * (n % 3);
                    FigureCounter counter = HitNumber(holder, new Vector3(n % 2 == 0 ? 3f : -4f, n % 3 - 1f, -2f), values[n], scale);
                    Rect drawn = HitNumberPlaces.Drawn(counter, holder.transform);
                    Rect place = HitNumberPlaces.WithKick(drawn, FigureCounter.KickHeight, worldPerUnit);
                    Vector2 shift = HitNumberPlaces.Shift(place, shown, drawn.height * 0.5f, area);
                    drawn.x += shift.x;
                    drawn.y += shift.y;
                    place.x += shift.x;
                    place.y += shift.y;
                    Check.True(place.xMin >= area.xMin && place.xMax <= area.xMax && place.yMin >= area.yMin && place.yMax <= area.yMax,
                        "number " + values[n] + " inside the area over the enemy");
                    shown.Add(place);
                    starts.Add(frame);
                    places.Add(drawn);
                    KestoEngine.Object.DestroyImmediate(counter.gameObject);
                }
                // Every frame: each live number at its rest place plus its kick of that frame.
                for (int f = 0; f < values.Length * every + frames; ++f)
                    for (int a = 0; a < places.Count; ++a)
                        for (int b = a + 1; b < places.Count; ++b)
                        {
                            int ageA = f - a * every, ageB = f - b * every;
                            if (ageA < 0 || ageA > frames || ageB < 0 || ageB > frames)
                                continue;
                            Rect ra = places[a], rb = places[b];
                            ra.y += FigureCounter.KickHeight / worldPerUnit * MotionTween.PunchCurve(1f, ageA / (float)frames);
                            rb.y += FigureCounter.KickHeight / worldPerUnit * MotionTween.PunchCurve(1f, ageB / (float)frames);
                            Check.True(ra.xMax <= rb.xMin || rb.xMax <= ra.xMin || ra.yMax <= rb.yMin || rb.yMax <= ra.yMin,
                                "numbers " + values[a] + " and " + values[b] + " apart in frame " + f);
                            // Side by side they keep a gap of half a figure's height, so as not to read as one.
                            bool level = ra.yMin < rb.yMax && rb.yMin < ra.yMax;
                            Check.True(!level || ra.xMax + 0.5f * 60f <= rb.xMin + 1e-3f || rb.xMax + 0.5f * 60f <= ra.xMin + 1e-3f,
                                "numbers " + values[a] + " and " + values[b] + " a gap apart in frame " + f);
                        }
            }
        }

        public static void TestDamageFormulaAndScaling()
        {
            Check.Equal(52, BattleScreen.ComputeDamage(100, 40, 0.5f), "50 - 10 + 12.5");
            Check.Equal(0, BattleScreen.ComputeDamage(4, 40, 0.5f), "not above 1: attack x r / 4 only");
            Check.Equal(15, BattleScreen.ComputeDamage(21, 0, 1.0f), "the road's tap: 21 / 2 = 10, then 5.25 more");
            Check.Equal(1, BattleScreen.ComputeDamage(3, 0, 0.5f), "3 / 2 = 1, plus 0.375");
            Check.Equal(0, BattleScreen.ComputeDamage(2, 0, 0f), "exactly 1 is not above 1: 2 x 0 / 4");
            var cases = new[] {
                // base, variant, multiplier, enemy element, expected
                new { d = 40, v = 0, m = 1.2f, e = 1, want = 171, why = "48, 57, tripled" },
                new { d = 40, v = 0, m = 1.2f, e = 2, want = 114, why = "the reverse of the triangle: 48, 38, 114" },
                new { d = 40, v = 3, m = 1.2f, e = 1, want = 48, why = "all elements: neither scaled by element nor tripled" },
                new { d = 0, v = 1, m = 1.0f, e = 0, want = 1, why = "at least 1" },
                new { d = 52, v = 2, m = 0f, e = 0, want = 1, why = "a miss deals 1" },
            };
            foreach (var c in cases)
                Check.Equal(c.want, BattleScreen.ScaleTapDamage(c.d, c.v, c.m, c.e), c.why);
            Check.Equal(256, BattleScreen.HeavyDamage(171), "a kind-1 marker: 171 x 1.5");
            float[,] triangle = { { 1f, 1.2f, 0.8f, 1f }, { 0.8f, 1f, 1.2f, 1f }, { 1.2f, 0.8f, 1f, 1f }, { 1f, 1f, 1f, 1f } };
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b)
                    Check.Same(triangle[a, b], BattleScreen.ElementFactor(a, b), a + " on " + b);
        }

        public static void TestOpenBuildsIconsEnemiesMembersAndClones()
        {
            using (var w = new BattleWorld())
            {
                w.Manager.level = 2;
                w.screen.Open("2");
                BattleScreen s = w.screen;
                Check.Equal(5, s.enemyCount);
                var names = new List<string>();
                foreach (GameObject icon in s.stageIcons)
                    names.Add(icon.name);
                Check.Equal("Wave3,Wave4,Wave5,Wave6,BossIcon", string.Join(",", names.ToArray()), "the last four by name, then the boss icon once");
                Check.Equal("wave1_1", Sprite(s.stageIcons[0]));
                Check.Equal("wave0_2", Sprite(s.stageIcons[1]));
                Check.Equal("mk0002" + ScreenHelper.SpriteSuffix, Sprite(w.stageIconRoot.transform.Find(BattleNames.BossPicture).gameObject));
                // No models in the resources: substitutes, 640 x 640, filled by message.
                Check.Equal(5, s.enemyObjects.Count);
                GameObject first = s.enemyObjects[0];
                Check.Equal("P_mk0002", first.name);
                Check.True(ScreenHelper.GetScreenHelper().IsPicture(first), "the helper takes it for a picture");
                Check.True(first.transform.parent == w.page.transform);
                Check.Same(640f, first.transform.localScale.x);
                Check.Equal("mk0002" + ScreenHelper.PictureSuffix, Sprite(first));
                NamedValueRecord r = first.GetComponent<NamedValueHolder>().Record;
                Check.Equal(3, r.value);
                Check.Equal(3, r.baseValue);
                Check.Equal(1, r.extraC, "the creature's kind");
                Check.Same(30f, r.floatValue);
                Check.Equal(5, s.turns.Count);
                Check.Equal("t0", s.turns[4].key);
                // Members: slot 0 holds the starter; the others show their empty sprites.
                Check.Equal(1, s.gauges.Count);
                Check.Equal("Gauge_0", s.gauges[0].name);
                Check.True(s.gauges[0].transform.parent == w.screen.partyPanel.transform);
                Check.Same(-40f, s.gauges[0].transform.localPosition.y, "a third of the button lower");
                Check.Equal("slot_empty_1", Sprite(s.memberIcons[1]));
                Check.Equal(BattleNames.EmptyReserveSprite, Sprite(s.reserveIcons[0]));
                Check.Equal(BattleNames.EmptyReserveSprite, Sprite(s.reserveIcons[1]));
                Check.Equal("locked", Sprite(s.reserveIcons[2]), "reserves above the level keep their look");
                // The four clones outside the page, under the screen's grandparent.
                foreach (GameObject clone in new[] { s.gridHolder, s.resultPanel, s.fusionPanel, s.pauseDialog })
                {
                    Check.True(clone.transform.parent == w.outer.transform, clone.name);
                    Check.False(clone == null);
                }
                Check.False(s.resultPanel.activeSelf);
                Check.False(s.pauseDialog.activeSelf);
                UIMessageOnEvent b = s.pauseDialog.transform.Find(BattleNames.DialogButtonB).GetComponent<UIMessageOnEvent>();
                Check.True(b.messageTarget == w.page);
                Check.Equal(BattleNames.RetireMessage, b.messageName);
                Check.Equal(BattleNames.PauseMessage, s.pauseButton.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal(BattleState.Starting, s.state);
                Check.True(s.enemyObjects[0].activeSelf);
                Check.False(s.enemyObjects[1].activeSelf);
                Check.True(s.battleHud.activeSelf);
            }
        }

        public static void TestTheNextEnemyEntersAfterOneFalls()
        {
            using (var w = new BattleWorld())
            {
                w.Open("2");
                BattleScreen s = w.screen;
                s.sendPlayLog = true;
                s.playLog.tapCount = 4;
                w.Enemy.baseValue = 0;
                w.Step();
                Check.Equal(BattleState.EnemyDown, s.state, "not the last enemy");
                Check.True(s.playLog.sent, "the play log goes once per enemy");
                w.RunUntil(() => s.state == BattleState.Playing, 14.0, "the next enemy's turn");
                Check.Equal(1, s.currentEnemy);
                Check.False(s.enemyObjects[0].activeSelf);
                Check.True(s.enemyObjects[1].activeSelf);
                Check.Equal("wave2_1", Sprite(s.stageIcons[0]), "cleared");
                Check.Equal("wave1_2", Sprite(s.stageIcons[1]), "current");
                Check.Equal(0, s.playLog.tapCount, "reset for the next enemy");
                Check.False(s.playLog.sent);
                Check.Equal("t0", s.playLog.enemyKey);
                Check.Same(1f, s.enemyBar.transform.localScale.x / s.enemyBarWidth, "the new enemy's full bar");
                // The last enemy: the boss sprites and music.
                s.currentEnemy = 3;
                w.Enemy.baseValue = 0;
                w.RunUntil(() => s.state == BattleState.Playing && s.currentEnemy == 4, 14.0, "the boss");
                Check.Equal(BattleNames.CurrentBossSprite, Sprite(s.stageIcons[4]));
                Check.Equal(BattleNames.BossWaveSprite, Sprite(s.waveIndicator.transform.GetChild(0).gameObject));
                Check.Equal("m6", w.road.sound.musicSource.clip.name);
            }
        }

        public static void TestTheBossPreviewRunsBeforeTheBanner()
        {
            using (var w = new BattleWorld())
            {
                BattleScreen s = w.screen;
                s.showBossPreview = true;
                s.Open("2");
                Check.Equal(BattleState.Intro, s.state);
                Check.True(s.bossWarning.activeSelf);
                Check.False(s.battleHud.activeSelf, "the battle waits for the preview");
                w.RunUntil(() => s.enemyObjects[4].activeSelf, 5.0, "the boss shows");
                Check.False(s.enemyObjects[0].activeSelf);
                w.RunUntil(() => s.state == BattleState.Starting, 5.0, "the banner");
                Check.False(s.bossWarning.activeSelf);
                Check.False(s.enemyObjects[4].activeSelf, "the boss hidden again");
                Check.True(s.enemyObjects[0].activeSelf);
                w.RunUntil(() => s.state == BattleState.Playing, 6.0, "the first turn");
                Check.False(s.startBanner.activeSelf);
            }
        }

        public static void TestDebugModeFastForwardsTheBannerAndShowsTheStrengths()
        {
            var frames = new int[2];
            for (int held = 0; held < 2; ++held)
                using (var w = new BattleWorld())
                {
                    BattleScreen s = w.screen;
                    w.Manager.debugMode = true;
                    s.Open("0");
                    UIKitInput.SetKey((int)KeyCode.Mouse0, held == 1);
                    w.Step();
                    Check.Equal(held == 1 ? 0 : 1, s.speedFactor, "a held touch outside the turn");
                    while (s.state != BattleState.Playing && frames[held] < 300)
                    {
                        w.Step();
                        ++frames[held];
                    }
                    w.Step();
                    Check.Equal(1, s.speedFactor, "the first turn frame restores the speed");
                    UIKitInput.SetKey((int)KeyCode.Mouse0, false);
                    Check.True(s.partyDebugLabel.activeSelf);
                    Check.Equal("10", s.partyDebugLabel.GetComponent<UILabelWidget>().text);
                    Check.Equal("3", s.enemyDebugLabel.GetComponent<UILabelWidget>().text);
                }
            // The banner's waits (2.5 s of its 3.5 s) drop out; its tweens still run.
            Check.True(frames[0] - frames[1] > 30, "banner frames " + frames[0] + " normally, " + frames[1] + " held");
        }

        public static void TestTheDebugSwitchMakesOneHitEnemies()
        {
            using (var w = new BattleWorld())
            {
                w.Manager.debugBattleSwitch = true;
                w.screen.Open("1");
                NamedValueRecord r = w.screen.enemyObjects[0].GetComponent<NamedValueHolder>().Record;
                Check.Equal(1, r.value);
                Check.Equal(1, r.baseValue);
            }
        }

        public static void TestOneTapVictory()
        {
            using (var w = new BattleWorld())
            {
                w.Open("0");
                w.Step();
                Check.True(w.screen.pauseButton.GetComponent<UIButtonControl>().interactive, "the pause button works while playing");
                w.RunUntil(() => w.LiveMarkers().Count > 0, 1.0, "a marker");
                Check.Equal(1, w.LiveMarkers().Count);
                Check.Equal(5, w.LiveMarkers()[0].data.startCell, "the turn's only cell");
                w.Step();
                Check.Equal(1, w.LiveMarkers().Count, "at the limit no second marker");
                Check.Equal(1, w.TapAll());
                w.RunUntil(() => w.screen.state == BattleState.Victory, 3.0, "victory");
                Check.True(w.Enemy.baseValue <= 0);
                Check.True(w.Manager.obtainedCreatures.Counts.ContainsKey("mk0002"), "a beaten creature is obtained");
                Check.True(w.screen.pauseButton.GetComponent<UIButtonControl>().interactive, "the frame the enemy falls keeps the look");
                w.Step();
                Check.False(w.screen.pauseButton.GetComponent<UIButtonControl>().interactive);
                w.RunUntil(() => w.screen.resultPanel.activeSelf, 6.0, "the result panel");
                Check.Equal(1, w.Manager.stageProgress, "the current stage raises the progress");
                Check.Equal(120, w.screen.resultPanel.GetComponent<ResultPanel>().experienceGained);
                Check.Equal(0, w.LiveMarkers().Count);
            }
        }

        public static void TestProgressRisesOnlyForTheCurrentStageUpToTheLast()
        {
            var cases = new[] {
                new { stage = "12", progress = 12, want = 13 },
                new { stage = "12", progress = 20, want = 20 },
                // The tables' last stage ends the road: its win clears everything.
                new { stage = "69", progress = 69, want = 70 },
                new { stage = "69", progress = 70, want = 70 },
            };
            foreach (var c in cases)
                using (var w = new BattleWorld())
                {
                    w.Manager.stageProgress = c.progress;
                    w.Open(c.stage);
                    w.Enemy.baseValue = 0;
                    w.RunUntil(() => w.screen.resultPanel.activeSelf, 8.0, "stage " + c.stage);
                    Check.Equal(c.want, w.Manager.stageProgress, "stage " + c.stage + " at " + c.progress);
                }
        }

        public static void TestTimeOutDefeat()
        {
            using (var w = new BattleWorld())
            {
                w.Open("1");
                UISpriteWidget gauge = w.screen.timerGauge.GetComponent<UISpriteWidget>();
                UIScaleTween pulse = w.screen.timerGauge.GetComponent<UIScaleTween>();
                w.Step();
                Check.False(pulse.enabled, "no pulse early in the turn");
                w.RunUntil(() => w.Enemy.baseFloat < 0.25f, 1.0);
                Check.True(pulse.enabled, "the gauge pulses below 30 %");
                Check.True(gauge.color.g < 0.3f && gauge.color.r == 1f, "reddening: " + gauge.color);
                w.RunUntil(() => w.screen.state == BattleState.EnemyTurn, 1.0, "the time-out");
                Check.Equal(BattleNames.TimeOutText, w.screen.timerLabel.GetComponent<UILabelWidget>().text);
                Check.Same(1f, w.Enemy.baseFloat, "the next turn starts full");
                w.RunUntil(() => w.screen.state == BattleState.Defeat, 5.0, "the party falls");
                Check.True(w.screen.partyStatus.amountLeft < 0);
                w.RunUntil(() => w.screen.resultPanel.activeSelf, 3.0);
                Check.Equal("m4", w.road.sound.musicSource.clip.name, "the defeat music");
                Check.Equal(BattleNames.DefeatText, w.defeatLabel.GetComponent<UILabelWidget>().text);
                Check.True(w.screen.resultPanel.GetComponent<ResultPanel>().defeatPanel.activeSelf);
            }
        }

        static List<float> Steps(BattleWorld w, GameObject bar, float width, int count)
        {
            var seen = new List<float>();
            for (int i = 0; i < count; ++i)
            {
                seen.Add((float)Math.Round(bar.transform.localScale.x / width, 3));
                UIKitFrames.Step(0.05);
            }
            return seen;
        }

        static string Join(List<float> values)
        {
            var parts = new List<string>();
            foreach (float v in values)
                parts.Add(v.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture));
            return string.Join(" ", parts.ToArray());
        }

        public static void TestStrengthBarsRunInTenSteps()
        {
            using (var w = new BattleWorld())
            {
                w.Open("1");
                BattleScreen s = w.screen;
                s.state = BattleState.Paused;
                s.partyStatus.amount = 100;
                s.partyStatus.amountLeft = 100;
                s.StartCoroutine(s.AnimatePartyBar(30));
                Check.Equal(70, s.partyStatus.amountLeft, "the strength changes at once");
                Check.Equal("0.97 0.94 0.91 0.88 0.85 0.82 0.79 0.76 0.73 0.70 0.70",
                    Join(Steps(w, s.partyBar, s.partyBarWidth, 11)));

                s.partyStatus.amountLeft = 95;
                s.StartCoroutine(s.AnimatePartyBar(-10));
                Check.Equal(100, s.partyStatus.amountLeft, "a heal stops at the amount");
                Steps(w, s.partyBar, s.partyBarWidth, 11);
                Check.Same(1f, s.partyBar.transform.localScale.x / s.partyBarWidth, "the bar ends full");

                // Two hits 0.1 s apart: the first stops after two steps; the second runs from 400.
                NamedValueRecord r = w.Enemy;
                r.value = 500;
                r.baseValue = 500;
                s.StartCoroutine(s.AnimateEnemyBar(100));
                List<float> first = Steps(w, s.enemyBar, s.enemyBarWidth, 2);
                s.StartCoroutine(s.AnimateEnemyBar(100));
                Check.Equal(300, r.baseValue);
                List<float> second = Steps(w, s.enemyBar, s.enemyBarWidth, 11);
                Check.Equal("0.98 0.96", Join(first));
                Check.Equal("0.78 0.76 0.74 0.72 0.70 0.68 0.66 0.64 0.62 0.60 0.60", Join(second));

                // Below 0 the enemy's strength goes on; its bar stops at 0.
                s.StartCoroutine(s.AnimateEnemyBar(1000));
                Steps(w, s.enemyBar, s.enemyBarWidth, 11);
                Check.Equal(-700, r.baseValue);
                Check.Same(0f, s.enemyBar.transform.localScale.x);
            }
        }

        public static void TestGaugesFillPulseAndVoiceOnce()
        {
            using (var w = new BattleWorld())
            {
                w.Open("1");
                w.LongTurn();
                BattleScreen s = w.screen;
                GameObject gauge = s.gauges[0];
                GameObject bar = gauge.transform.Find(BattleNames.GaugeBar).gameObject;
                GameObject mark = gauge.transform.Find(BattleNames.GaugeMark).gameObject;
                UIMessageOnEvent click = s.memberIcons[0].GetComponent<UIMessageOnEvent>();
                s.partyStatus.gauges[0] = 50f;
                s.RefreshGauges();
                Check.Same(50f, bar.transform.localScale.x, "(130 - 30) x 0.5");
                Check.Equal("", click.messageName);
                Check.False(mark.activeSelf);

                // A charge marker of all elements: +10 on each gauge, three flights.
                s.partyStatus.gauges[0] = 90f;
                s.SpawnMarker(MarkerArgs(2, 3, 5));
                w.LastMarker().OnTapped();
                s.ProcessTaps();
                Check.Same(100f, s.partyStatus.gauges[0]);
                Check.Same(10f, s.partyStatus.gauges[1]);
                Check.Same(10f, s.partyStatus.gauges[2]);
                int flights = 0;
                foreach (Transform t in s.transform.parent.parent)
                    if (t.name.StartsWith("Charge"))
                        ++flights;
                Check.Equal(3, flights, "one flight per element");
                Check.Equal(BattleNames.GaugeMessage, click.messageName);
                Check.True(click.messageTarget == w.page);
                Check.True(mark.activeSelf);
                Check.True(bar.GetComponent<UIColorTween>().enabled);
                Check.Same(100f, bar.transform.localScale.x);
                Check.True(s.gaugeFullSoundPlayed[0]);
                Check.True(s.memberIcons[0].GetComponent<MotionTween>() != null, "the button pulses");
                s.partyStatus.gauges[0] = 110f;
                s.RefreshGauges();
                Check.True(s.gaugeFullSoundPlayed[0], "still played: no second voice for one filling");
                Check.Equal(BattleNames.GaugeMessage, click.messageName);

                // A click outside Playing does nothing.
                foreach (BattleState other in new[] { BattleState.Paused, BattleState.EnemyTurn })
                {
                    s.state = other;
                    s.OnGaugeClicked(s.memberIcons[0]);
                    w.Step();
                    Check.Equal(other, s.state);
                    Check.False(s.fusionPanel.activeSelf);
                }
            }
        }

        static Hashtable MarkerArgs(int kind, int variant, int cell)
        {
            var t = new Hashtable();
            t[TapMarkerData.KindKey] = kind;
            t[TapMarkerData.VariantKey] = variant;
            t[TapMarkerData.StartCellKey] = cell;
            t[TapMarkerData.MovesKey] = false;
            t[TapMarkerData.EndCellKey] = 0;
            t[TapMarkerData.MoveValueKey] = 0f;
            t[TapMarkerData.LifetimeKey] = 3f;
            return t;
        }

        public static void TestTapKindsAndTheMiss()
        {
            using (var w = new BattleWorld())
            {
                w.Open("1");
                BattleScreen s = w.screen;
                w.LongTurn();
                NamedValueRecord r = w.Enemy;
                // A missed bomb: nothing happens to the party; the attack shows the miss only.
                s.partyStatus.amount = s.partyStatus.amountLeft = 1000;
                s.SpawnMarker(MarkerArgs(4, 3, 2));
                TapMarker bomb = w.LastMarker();
                bomb.timeLeft = 0f;
                bomb.OnTapped();
                Check.Equal(TapRating.MissText, bomb.rating.label);
                s.ProcessTaps();
                Check.False(bomb.tapped, "handled once");
                RoadWorld.Wait(1.0);
                Check.Equal(1000, s.partyStatus.amountLeft, "a missed bomb does not hurt");
                Check.Equal(500, r.baseValue, "a miss changes nothing");

                // A tapped bomb: 4 % of the amount; a heal: a tenth, capped.
                s.SpawnMarker(MarkerArgs(4, 3, 3));
                w.LastMarker().OnTapped();
                s.ProcessTaps();
                RoadWorld.Wait(1.0);
                Check.Equal(960, s.partyStatus.amountLeft);
                Check.Equal(500, r.baseValue, "a bomb deals nothing to the enemy");
                s.SpawnMarker(MarkerArgs(3, 3, 4));
                w.LastMarker().OnTapped();
                s.ProcessTaps();
                Check.Equal(1000, s.partyStatus.amountLeft, "the heal is capped at the amount");
            }
        }

        public static void TestFusionRevealDealsItsNumber()
        {
            using (var w = new BattleWorld())
            {
                w.Open("1");
                w.LongTurn();
                BattleScreen s = w.screen;
                s.partyStatus.gauges[0] = 100f;
                s.RefreshGauges();
                // Closed by the player: no damage, the gauge stays full.
                s.OnGaugeClicked(s.memberIcons[0]);
                Check.Equal(BattleState.Special, s.state);
                w.RunUntil(() => s.fusionPanel.activeSelf, 1.0, "the fusion panel");
                Check.False(s.timerLabel.activeSelf);
                FusionListPanel panel = s.fusionPanel.GetComponent<FusionListPanel>();
                Check.True(panel.isOpen);
                panel.Close();
                w.RunUntil(() => s.state == BattleState.Playing, 1.0, "back to the turn");
                Check.True(s.timerLabel.activeSelf);
                Check.Same(100f, s.partyStatus.gauges[0]);
                Check.Equal(500, w.Enemy.baseValue);

                // A revealed fusion numbered 7: 7 damage, the gauge emptied.
                w.Manager.carriedSelection = 7;
                s.OnGaugeClicked(s.memberIcons[0]);
                w.RunUntil(() => s.fusionPanel.activeSelf, 1.0);
                panel.isOpen = false;
                w.Step();
                Check.False(s.fusionPanel.activeSelf);
                Check.True(s.specialHit);
                Check.Same(0f, s.partyStatus.gauges[0]);
                Check.False(s.gaugeFullSoundPlayed[0]);
                Check.Equal("", s.memberIcons[0].GetComponent<UIMessageOnEvent>().messageName);
                float remaining = w.Enemy.baseFloat;
                w.RunUntil(() => s.state == BattleState.Playing, 2.5, "the special attack ends");
                Check.Equal(493, w.Enemy.baseValue, "exactly the fusion's number");
                Check.Same(remaining, w.Enemy.baseFloat, "the timer stood still");
                Check.False(s.specialHit);
            }
        }

        public static void TestPauseResumeAndTheDialogModes()
        {
            using (var w = new BattleWorld())
            {
                w.Open("1");
                w.LongTurn();
                BattleScreen s = w.screen;
                w.RunUntil(() => w.LiveMarkers().Count > 0, 1.0);
                RoadWorld.Click(s.pauseButton);
                Check.Equal(BattleState.Paused, s.state);
                w.Step();
                Check.Equal(0, w.LiveMarkers().Count, "pausing clears the markers");
                Check.False(s.pauseDialog.activeSelf);
                w.RunUntil(() => s.pauseDialog.activeSelf, 0.6, "the dialog after 0.5 s");
                float left = w.Enemy.baseFloat;
                RoadWorld.Wait(1.0);
                Check.Same(left, w.Enemy.baseFloat, "the timer stands");
                Check.False(s.pauseButton.GetComponent<UIButtonControl>().interactive);

                Transform d = s.pauseDialog.transform;
                GameObject a = d.Find(BattleNames.DialogButtonA).gameObject;
                GameObject b = d.Find(BattleNames.DialogButtonB).gameObject;
                GameObject c = d.Find(BattleNames.DialogButtonC).gameObject;
                RoadWorld.Click(b);
                Check.False(a.activeSelf, "confirm mode hides A");
                Check.Equal(BattleNames.ConfirmTitle, d.Find(BattleNames.DialogTitle).GetComponent<UILabelWidget>().text);
                Check.Equal(BattleNames.RetireCancelledMessage, b.GetComponent<UIMessageOnEvent>().messageName, "No where Retire was");
                Check.Equal(BattleNames.ConfirmTextC, b.GetComponent<UILabelWidget>().text);
                Check.Equal(BattleNames.RetireConfirmedMessage, c.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal(BattleNames.ConfirmTextB, c.GetComponent<UILabelWidget>().text);
                // A double tap on Retire answers No.
                RoadWorld.Click(b);
                Check.True(a.activeSelf, "back to the main mode");
                Check.Equal(BattleNames.ResumeMessage, a.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal(BattleNames.RetireMessage, b.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal(BattleNames.RetryMessage, c.GetComponent<UIMessageOnEvent>().messageName);
                Check.Equal(BattleNames.MainTextC, c.GetComponent<UILabelWidget>().text);
                Check.Equal(BattleState.Paused, s.state);

                RoadWorld.Click(a);
                w.RunUntil(() => s.state == BattleState.Playing, 0.7, "resumed");
                Check.False(s.pauseDialog.activeSelf);
                w.RunUntil(() => w.LiveMarkers().Count > 0, 0.2, "markers again");
                // A resume outside Paused does nothing.
                s.OnResumeClicked(null);
                Check.Equal(BattleState.Playing, s.state);
            }
        }

        public static void TestWaysOutSwitchScenes()
        {
            var cases = new[] {
                new { message = BattleNames.RetryMessage, want = "Battle/OpenDefault/1", click = (Action<BattleScreen>)(s => s.OnRetryClicked(null)) },
                new { message = BattleNames.RetireConfirmedMessage, want = "Quest/OpenStageReturn/1", click = (Action<BattleScreen>)(s => s.OnRetireConfirmed(null)) },
                new { message = BattleNames.QuitMessage, want = "Home/OpenDefault/", click = (Action<BattleScreen>)(s => s.OnQuitClicked(null)) },
            };
            foreach (var c in cases)
                using (var w = new BattleWorld())
                {
                    w.Manager.sceneArgument = "1";
                    w.Open("1");
                    w.LongTurn();
                    c.click(w.screen);
                    RoadWorld.Wait(1.2);
                    Check.Equal(c.want, w.road.Switched(), c.message);
                }
        }

        public static void TestDestroyingTheScreenTakesItsOutsideClones()
        {
            using (var w = new BattleWorld())
            {
                w.Open("0");
                BattleScreen s = w.screen;
                GameObject[] clones = { s.gridHolder, s.resultPanel, s.fusionPanel, s.pauseDialog };
                KestoEngine.Object.Destroy(w.page);
                w.Step();
                foreach (GameObject clone in clones)
                    Check.True(clone == null, "destroyed with the screen");
                Check.True(w.outer.transform.Find("Result(Clone)") == null);
            }
        }

        public static void TestTheDownloadNeedsAnAddress()
        {
            using (var w = new BattleWorld())
            {
                w.Open("0");
                int enemies = w.screen.enemyObjects.Count;
                w.screen.StartDownload(null);
                w.Step();
                Check.True(w.screen.download == null, "nothing fetched without an address");
                Check.Equal(enemies, w.screen.enemyObjects.Count);
            }
        }

        public static void TestTheMarkerOddsCheckFillsATable()
        {
            var args = new Hashtable();
            new MarkerOdds(BattleScene.MarkerOddsCheckRow).FillMarkerArgs(args, 5);
            Check.Equal(0, (int)args[GameNames.MarkerKindKey], "the first option at 20 takes a roll of 5");
            Check.Equal(3, (int)args[GameNames.MarkerVariantKey]);
        }
    }
}
