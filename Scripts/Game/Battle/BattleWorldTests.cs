// The battle screen's test world; named like a test file so that it joins the test assembly.
using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // The game around a battle page as the content builds it: the road's world (tables, manager,
    // sound, switcher, UI root, screen helper), the stage tables of a battle, the page with every
    // scene part, and the prefabs the screen clones.
    public sealed class BattleWorld : IDisposable
    {
        // Stage 0: one enemy that one tap beats; stage 1: a strong enemy with a short turn;
        // stage 2: five enemies; stage 12 and 69: one enemy each, for the progress.
        public const string Stages = "number,area,marks,experience,extra,resources\n" +
            "0,1,1,120,0\n1,1,2,10,0\n2,2,1,10,0\n12,3,1,10,0\n69,12,1,10,0\n";
        public const string Enemies = "stage,enemies\n" +
            "0,mk0002:3:1:0:30:t0\n" +
            "1,mk0003:500:200:0:1:t0\n" +
            "2,mk0002:3:1:0:30:t0#mk0003:3:1:0:30:t0#mk0004:3:1:0:30:t0#mk0005:3:1:0:30:t0#mk0002:3:1:0:30:t0\n" +
            "12,mk0002:3:1:0:30:t0\n69,mk0002:3:1:0:30:t0\n";
        public const string Turns = "key,max,first,last,lifetime,moving,minEnd,maxEnd,move\nt0,1,5,5,3,false,5,5,0\nt3,3,0,11,30,false,0,0,0\n";
        // Every stage: plain all-element markers.
        public const string Odds = "stage,plain,quick,twin,heavy,heal,common,commonQuick,commonHeavy\n" +
            "0,100,0,0,0,0,0,0,0\n1,100,0,0,0,0,0,0,0\n2,100,0,0,0,0,0,0,0\n12,100,0,0,0,0,0,0,0\n69,100,0,0,0,0,0,0,0\n";
        const string Levels = "level,experience\n1,100\n2,300\n3,700\n4,1500\n5,3000\n6,5000\n7,8000\n";
        const string Titles = "level,title\n1,T1\n2,T2\n3,T3\n4,T4\n5,T5\n6,T6\n7,T7\n8,T8\n";
        const string Drops = "stage,id1,chance1,id2,chance2,id3,chance3\n" +
            "0,mk0020,0,mk0002,0,mk0003,0\n12,mk0020,0,mk0002,0,mk0003,0\n69,mk0020,0,mk0002,0,mk0003,0\n";

        public readonly RoadWorld road;
        public readonly GameObject outer;
        public readonly GameObject content;
        public readonly GameObject page;
        public readonly BattleScreen screen;
        public readonly List<GameObject> prefabs = new List<GameObject>();
        public readonly GameObject prefabRoot;
        public readonly GameObject stageIconRoot;
        public readonly GameObject defeatLabel;

        static void Table(string name, string text)
        {
            UIKitTextAssets.Make(GameNames.TableFolder + name, text, true);
        }

        public GameObject Child(GameObject parent, string name) { return RoadWorld.Child(parent, name); }

        public GameObject Sprite(GameObject parent, string name)
        {
            UISpriteWidget s = UITools.CreateWidget<UISpriteWidget>(parent);
            s.gameObject.name = name;
            s.atlas = road.atlas;
            return s.gameObject;
        }

        public GameObject Label(GameObject parent, string name)
        {
            UILabelWidget l = UITools.CreateWidget<UILabelWidget>(parent);
            l.gameObject.name = name;
            return l.gameObject;
        }

        GameObject Button(GameObject parent, string name)
        {
            GameObject go = Child(parent, name);
            go.AddComponent<UIMessageOnEvent>();
            return go;
        }

        GameObject LabelButton(GameObject parent, string name)
        {
            GameObject go = Label(parent, name);
            go.AddComponent<UIMessageOnEvent>();
            return go;
        }

        public BattleWorld()
        {
            road = new RoadWorld(2, GameNames.StageTable, Stages, GameNames.EnemyTable, Enemies);
            Table(GameNames.TurnTable, Turns);
            Table(GameNames.MarkerOddsTable, Odds);
            Table(GameNames.LevelTable, Levels);
            Table(GameNames.LevelTitleTable, Titles);
            Table(GameNames.DropTable, Drops);
            PinRandom(7);
            road.sound.musicClips = new AudioClip[7];
            for (int i = 0; i < 7; ++i)
                road.sound.musicClips[i] = AudioClip.Create("m" + i, 8000, 1, 8000, false, false);
            road.helper.iconFramePrefab = Sprite(road.Make("IconFrame"), "IconFrame");
            road.helper.smallIconFramePrefab = Sprite(road.Make("SmallIconFrame"), "SmallIconFrame");
            foreach (string atlas in ScreenHelper.AtlasNames)
                road.Make(atlas).AddComponent<UISpriteAtlas>();

            outer = road.roots[0];
            content = road.Content;
            MotionTweenEvent shake = content.AddComponent<MotionTweenEvent>();
            shake.eventName = BattleNames.ShakeEvent;
            shake.playOnStart = false;
            defeatLabel = Label(outer, BattleNames.DefeatLabel);

            page = Child(content, BattleScene.BattlePage);
            Child(page, BattleNames.PartyBarAnchor).transform.localPosition = new Vector3(-200f, -300f, 0f);
            screen = page.AddComponent<BattleScreen>();
            prefabRoot = road.Make("Prefabs");
            prefabRoot.SetActive(false);

            screen.battleHud = Child(page, "Hud");
            screen.partyPanel = Child(page, "PartyPanel");
            screen.waveIndicator = Child(page, "WaveIndicator");
            Sprite(screen.waveIndicator, "WaveA");
            Sprite(screen.waveIndicator, "WaveB");
            for (int i = 0; i < 3; ++i)
            {
                GameObject button = Sprite(screen.partyPanel, BattleNames.MemberButtonPrefix + i);
                button.transform.localScale = new Vector3(120f, 120f, 1f);
                button.AddComponent<UIMessageOnEvent>();
                Sprite(screen.partyPanel, button.name + BattleNames.GlowSuffix);
            }
            for (int j = 0; j < 8; ++j)
                Sprite(screen.partyPanel, BattleNames.ReserveIconPrefix + j).GetComponent<UISpriteWidget>().spriteName = "locked";
            stageIconRoot = Child(page, "StageIcons");
            for (int i = 1; i <= 6; ++i)
                Sprite(stageIconRoot, BattleNames.ProgressIconText + i);
            Sprite(stageIconRoot, BattleNames.BossIcon);
            Sprite(stageIconRoot, BattleNames.BossPicture);
            screen.stageIconRoot = stageIconRoot;
            screen.bossWarning = Child(page, "BossWarning");
            screen.hitLabelPrefab = Label(page, "HitLabel");
            screen.numberPrefab = Child(page, "Number");
            FigureCounter counter = screen.numberPrefab.AddComponent<FigureCounter>();
            for (int i = 0; i < 3; ++i)
                counter.figureSlots.Add(Sprite(screen.numberPrefab, "Figure" + i));
            screen.enemyBar = Sprite(page, "EnemyBar");
            screen.enemyBar.transform.localScale = new Vector3(400f, 20f, 1f);
            GameObject partyBarHolder = Child(page, "PartyBarHolder");
            screen.partyBar = Sprite(partyBarHolder, "PartyBar");
            screen.partyBar.transform.localScale = new Vector3(500f, 20f, 1f);
            screen.timerLabel = Label(page, "Timer");
            screen.timerGauge = Sprite(page, "TimerGauge");
            screen.timerGauge.AddComponent<UIScaleTween>().enabled = false;
            screen.pauseButton = Sprite(page, "Pause");
            screen.pauseButton.AddComponent<BoxCollider>();
            screen.pauseButton.AddComponent<UIButtonControl>();
            screen.pauseButton.AddComponent<UIMessageOnEvent>();
            screen.startBanner = Child(page, "StartBanner");
            Sprite(screen.startBanner, BattleNames.BannerFrame).transform.localScale = new Vector3(600f, 100f, 1f);
            Sprite(screen.startBanner, BattleNames.BannerText).transform.localScale = new Vector3(300f, 80f, 1f);
            screen.partyDebugLabel = Label(page, "PartyDebug");
            screen.enemyDebugLabel = Label(page, "EnemyDebug");
            screen.ratingDebugLabel = Label(page, "RatingDebug");
            screen.gaugePrefab = Child(page, "Gauge");
            GameObject bar = Sprite(screen.gaugePrefab, BattleNames.GaugeBar);
            bar.AddComponent<UIColorTween>().enabled = false;
            Sprite(screen.gaugePrefab, BattleNames.GaugeFrame).transform.localScale = new Vector3(130f, 16f, 1f);
            Sprite(screen.gaugePrefab, BattleNames.GaugeMark).SetActive(false);
            screen.gaugePrefab.SetActive(false);
            screen.markerPrefab = MarkerPrefab();
            for (int i = 0; i < 4; ++i)
                screen.hitEffectPrefabs[i] = Prefab("Hit" + i);
            screen.healEffectPrefab = Prefab("Heal");
            for (int i = 0; i < 3; ++i)
                screen.chargeEffectPrefabs[i] = Prefab("Charge" + i);

            screen.partyFrame = Prefab("PartyFrame");
            screen.appearEffect = Prefab("Appear");
            screen.defeatEffect = Prefab("Defeat");
            screen.spareEffect = Prefab("Spare");
            screen.specialEffect = Prefab("Special");
            screen.gridHolder = Prefab("Grid");
            screen.gridHolder.AddComponent<TapGrid>();
            screen.resultPanel = ResultPrefab();
            screen.fusionPanel = FusionPrefab();
            screen.pauseDialog = Prefab("PauseDialog");
            Button(screen.pauseDialog, BattleNames.DialogButtonA);
            Label(screen.pauseDialog, BattleNames.DialogTitle);
            LabelButton(screen.pauseDialog, BattleNames.DialogButtonB);
            LabelButton(screen.pauseDialog, BattleNames.DialogButtonC);
            // The manager's Start, then the starter in the first slot.
            UIKitFrames.Step(RoadWorld.Frame);
            road.manager.party.SetSlotByName(0, "mk0001");
        }

        static void PinRandom(int seed)
        {
            KestoEngine.Random.seed = seed;
        }

        public GameObject Prefab(string name)
        {
            GameObject go = Child(prefabRoot, name);
            return go;
        }

        GameObject MarkerPrefab()
        {
            GameObject go = Prefab("Marker");
            go.tag = TapMarker.Tag;
            go.AddComponent<BoxCollider>();
            go.AddComponent<UIMessageOnEvent>();
            foreach (string name in new[] { TapMarker.FrameChildName, TapMarker.MarkChildName })
                Sprite(go, name).AddComponent<UISpriteFrameAnimation>();
            go.AddComponent<TapMarker>();
            return go;
        }

        GameObject ResultPrefab()
        {
            GameObject go = Prefab("Result");
            ResultPanel panel = go.AddComponent<ResultPanel>();
            panel.debugLabel = Label(go, "Debug");
            panel.gauge = Sprite(go, "Gauge");
            panel.gauge.transform.localScale = new Vector3(400f, 20f, 1f);
            panel.experienceLabel = Label(go, "Experience");
            panel.titleLabel = Label(go, "Title");
            panel.toNextLabel = Label(go, "ToNext");
            panel.dropIconParent = Child(go, "Drops");
            panel.noDropObject = Child(go, "NoDrop");
            panel.departureIconParent = Child(go, "Departures");
            panel.noDepartureObject = Child(go, "NoDeparture");
            panel.defeatDepartureIconParent = Child(go, "DefeatDepartures");
            panel.noDefeatDepartureObject = Child(go, "NoDefeatDeparture");
            panel.iconPrefab = Sprite(Prefab("ResultIcon"), "Icon");
            GameObject window = Prefab("LevelUp");
            GameObject inner = Child(window, "Window");
            LevelUpPopup popup = inner.AddComponent<LevelUpPopup>();
            popup.levelLabelA = Label(inner, "A");
            popup.levelLabelB = Label(inner, "B");
            popup.okButton = Button(inner, "OK");
            panel.levelUpPrefab = window;
            panel.victoryPanelA = Child(go, "VictoryA");
            panel.victoryPanelB = Child(go, "VictoryB");
            panel.nextButton = Button(go, "Next");
            panel.defeatPanel = Child(go, "DefeatPanel");
            panel.defeatBackButton = Button(go, "DefeatBack");
            panel.defeatRetryButton = Button(go, "DefeatRetry");
            panel.headerSprite = Sprite(go, "Header");
            return go;
        }

        GameObject FusionPrefab()
        {
            GameObject go = Prefab("Fusions");
            FusionListPanel panel = go.AddComponent<FusionListPanel>();
            panel.listRoot = Child(go, "List");
            Sprite(panel.listRoot, FusionListPanel.BackgroundChildName).transform.localScale = new Vector3(600f, 100f, 1f);
            panel.cardArea = Child(go, "Cards");
            panel.detailPanel = Child(go, "Detail");
            MotionTweenEvent fill = panel.detailPanel.AddComponent<MotionTweenEvent>();
            fill.eventName = FusionListPanel.FillEventName;
            fill.playOnStart = false;
            panel.leftGauge = Sprite(panel.detailPanel, "Left");
            panel.rightGauge = Sprite(panel.detailPanel, "Right");
            panel.dimmer = Child(go, "Dimmer");
            UITextureWidget effectWidget = UITools.CreateWidget<UITextureWidget>(go);
            effectWidget.material = UIKitTestScene.MakeMaterial("Effect");
            panel.effectObject = effectWidget.gameObject;
            panel.effectObject.AddComponent<FusionEffect>();
            panel.closeButton = Button(go, "Close");
            panel.messageTarget = road.Make("FusionCover");
            panel.cardPrefab = Sprite(prefabRoot, "Card");
            panel.listPrefab = Prefab("ListPrefab");
            panel.listPrefab.AddComponent<UIScrollArea>();
            GameObject list = Child(panel.listPrefab, "Content");
            list.AddComponent<UIGridLayout>();
            panel.rowPrefab = Label(prefabRoot, "Row");
            panel.rowPrefab.AddComponent<UIMessageOnEvent>().messageName = FusionListPanel.RowMessage;
            Label(panel.rowPrefab, FusionListPanel.NumberLabelName);
            Child(panel.rowPrefab, FusionListPanel.IconHolderName);
            panel.overlayPrefab = Prefab("Overlay");
            panel.iconPrefab = Sprite(prefabRoot, "FusionIcon");
            panel.flashObject = Prefab("Flash");
            return go;
        }

        public GameController Manager { get { return road.manager; } }

        // Opens a stage with the random draws pinned, and runs until its first turn.
        public void Open(string stage, int seed = 11)
        {
            PinRandom(seed);
            screen.Open(stage);
            RunUntil(() => screen.state == BattleState.Playing, 10.0);
        }

        public void Step() { UIKitFrames.Step(RoadWorld.Frame); }

        // The current turn made long enough that no time-out comes during a test.
        public void LongTurn()
        {
            Enemy.floatValue = 1000f;
            Enemy.baseFloat = 1000f;
        }

        public TapMarker LastMarker()
        {
            return screen.markers[screen.markers.Count - 1].GetComponent<TapMarker>();
        }

        // Frames of 1/30 s until the condition holds; fails after the given time.
        public void RunUntil(Func<bool> condition, double seconds, string what = "")
        {
            int frames = (int)Math.Ceiling(seconds / RoadWorld.Frame);
            for (int i = 0; i < frames; ++i)
            {
                if (condition())
                    return;
                Step();
            }
            Check.True(condition(), "within " + seconds + " s: " + what + " (state " + screen.state + ")");
        }

        public NamedValueRecord Enemy { get { return screen.EnemyRecord(); } }

        public List<TapMarker> LiveMarkers()
        {
            var live = new List<TapMarker>();
            foreach (GameObject m in screen.markers)
                if (m != null)
                    live.Add(m.GetComponent<TapMarker>());
            return live;
        }

        // A tap on every live marker as the event camera delivers it.
        public int TapAll()
        {
            int n = 0;
            foreach (TapMarker m in LiveMarkers())
                if (!m.tapped && m.state == (int)TapMarkerState.Running)
                {
                    m.OnTapped();
                    ++n;
                }
            return n;
        }

        public void Dispose()
        {
            if (page != null)
                DestroyNow(page);
            road.Dispose();
        }

        static void DestroyNow(GameObject go)
        {
            KestoEngine.Object.DestroyImmediate(go);
        }
    }
}
