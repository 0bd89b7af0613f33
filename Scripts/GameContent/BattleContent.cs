using KestoEngine;

// The battle page with every field its screen reads, the small prefabs it clones, its sprites
// in the UI atlas, and the shake event on the layouts' content panels.
//
// One unit is one pixel from the screen's centre, y up. The background has its own panel at z 2;
// the enemy's picture (depth 0) stands behind the page parts (depth 2 to 5); the tap markers go
// beside the page under the layout root.
public static class BattleContent
{
    public const string PagePath = "Screens/" + BattleScene.PagePathPrefix + BattleScene.BattlePage;
    static readonly string[] Cells = {
        "bar_enemy", "bar_party", "timer", "pause", "wave",
        BattleNames.CurrentBossSprite, BattleNames.BossWaveSprite, "boss_icon", "gauge_frame", "gauge_bar", "gauge_full",
        "glow", BattleNames.ReadyFrameSprite, BattleNames.ReadyTextSprite, BattleNames.GoTextSprite, "dialog", BattleNames.HitSprite, "heal", "charge",
    };
    static readonly Color[] Colours = {
        new Color(0.9f, 0.2f, 0.2f), new Color(0.2f, 0.8f, 0.3f), new Color(1f, 1f, 1f), HudPictures.PauseFace,
        new Color(0.6f, 0.6f, 0.6f), new Color(1f, 0.3f, 0.6f), new Color(0.7f, 0.2f, 0.4f), new Color(0.5f, 0.2f, 0.3f),
        new Color(0.3f, 0.3f, 0.3f), new Color(0.3f, 0.7f, 1f), new Color(1f, 1f, 0.5f), new Color(1f, 1f, 0.8f),
        new Color(0.2f, 0.2f, 0.5f), new Color(1f, 0.8f, 0.2f), new Color(0.2f, 1f, 0.4f), new Color(0.25f, 0.25f, 0.3f),
        new Color(1f, 1f, 0.9f), new Color(0.3f, 1f, 1f), new Color(0.9f, 0.9f, 0.3f),
    };
    static PageBuilder parts;

    // A child at that place of its parent.
    static GameObject Child(GameObject parent, string name, float x = 0f, float y = 0f)
    {
        GameObject go = parts.Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        return go;
    }

    static GameObject Button(GameObject parent, string name, string sprite, float x, float y, float w, float h)
    {
        GameObject go = parts.Sprite(parent, name, sprite, x, y, w, h, 4);
        go.AddComponent<BoxCollider>().size = Vector3.one;
        go.AddComponent<UIMessageOnEvent>();
        return go;
    }

    // A frame that keeps its rim at any size.
    static void Sliced(GameObject go)
    {
        CellPictures.SliceIfStretched(go.GetComponent<UISpriteWidget>());
    }

    static GameObject Prefab(ContentBuilder content, string name, GameObject go)
    {
        content.Prefab("Battle/Page/" + name, go);
        return go;
    }

    static GameObject Effect(ContentBuilder content, string name)
    {
        GameObject go = Child(null, name);
        go.AddComponent<ParticleSystem>();
        return Prefab(content, name, go);
    }

    public static void AddObjects(ContentBuilder content)
    {
        ScreenContent.AddUISprites(Cells, Colours);
        parts = new PageBuilder(ScreenContent.UIAtlas, 4, true);
        AddShake();
        content.Prefab(PagePath, BattlePage(content));
    }

    // The page's kick when the enemy strikes or a bomb goes off, in units of the 960-unit-high
    // page at its peak (the punch curve's highest swing is 0.627 of its strength; the UI root
    // makes the page's height two world units): a few pixels, well inside the backdrop's bleed.
    public const float ShakePeakX = 12f, ShakePeakY = 8f;
    public const float PunchPeak = 0.627f, WorldPerPageUnit = 2f / 960f;
    public const float BackdropBleed = PagePictures.BattleBleed * 640f / PagePictures.BackgroundWidth;

    // The screen's parent shakes by this event.
    static void AddShake()
    {
        GameObject uiRoot = GameObject.Find(GameNames.UIRoot);
        foreach (string layout in new[] { GameNames.LayoutRootA, GameNames.LayoutRootB })
        {
            GameObject panel = uiRoot.transform.Find(layout + "/Content").gameObject;
            MotionTweenEvent shake = panel.AddComponent<MotionTweenEvent>();
            shake.eventName = BattleNames.ShakeEvent;
            shake.playOnStart = false;
            shake.tweenType = MotionTweenEvent.TweenType.KickPlace;
            shake.Parameters["xaxis"] = ShakePeakX * WorldPerPageUnit / PunchPeak;
            shake.Parameters["yaxis"] = ShakePeakY * WorldPerPageUnit / PunchPeak;
            shake.Parameters["duration"] = 0.3f;
            shake.StoreParameters();
        }
    }

    // The progress row: the boss's icon at its place, the stones to its left a spacing apart.
    const float BossIconX = 160f, StoneSpacing = 40f;

    // The most enemies a stage of the enemy table fights (a row's enemies are joined by "#"),
    // one at the least.
    public static int LongestStage(string enemyTable)
    {
        int most = 1;
        string[] rows = enemyTable.Replace("\r", "").Split('\n');
        for (int i = 1; i < rows.Length; ++i)
        {
            string[] columns = rows[i].Split(',');
            if (columns.Length > 1 && columns[1].Length > 0)
                most = System.Math.Max(most, columns[1].Split('#').Length);
        }
        return most;
    }

    // The numbered stones the page holds: one for each enemy of the longest stage but its boss.
    public static int ProgressIcons(ContentBuilder content)
    {
        return LongestStage(content.ReadText("Tables/" + GameNames.EnemyTable + ".txt")) - 1;
    }

    // The stone's name, its number written to the width of the largest, so that the names sort
    // as the numbers do.
    public static string ProgressIconName(int number, int stones)
    {
        string digits = stones.ToString(System.Globalization.CultureInfo.InvariantCulture);
        return BattleNames.ProgressIconText + number.ToString("D" + digits.Length, System.Globalization.CultureInfo.InvariantCulture);
    }

    // The time read-out right of the timer gauge; the background's sky keeps its stars off it.
    public static readonly Vector2 TimerLabelPlace = new Vector2(240f, 345f);

    static GameObject BattlePage(ContentBuilder content)
    {
        GameObject page = Child(null, BattleScene.BattlePage);
        GameObject background = Child(page, "Background");
        background.transform.localPosition = new Vector3(0f, 0f, 2f);
        background.AddComponent<UIWidgetPanel>();
        // The screen's 640 by 960 and the picture's bleed round it, at the picture's own scale.
        const float bleed = 2f * BackdropBleed;
        parts.Sprite(background, "Face", PagePictures.BattleBackgroundSprite, 0f, 0f, 640f + bleed, 960f + bleed, 1);
        BattleScreen screen = page.AddComponent<BattleScreen>();
        screen.showBossPreview = false;
        screen.sendPlayLog = false;
        screen.downloadUrl = "";

        // The head-up display: strength and time of the enemy, progress, pause.
        GameObject hud = Child(page, "Hud");
        screen.battleHud = hud;
        // The strength bars over their frames, which keep the full width as the bars run down.
        Sliced(parts.Sprite(hud, "EnemyBarFrame", GaugePictures.BarFrameSprite, 0f, 380f, 412f, 32f, 2));
        screen.enemyBar = parts.Sprite(hud, "EnemyBar", "bar_enemy", 0f, 380f, 400f, 20f, 3);
        screen.timerGauge = parts.Sprite(hud, "TimerGauge", "timer", 0f, 345f, 400f, 10f, 3);
        UIScaleTween pulse = screen.timerGauge.AddComponent<UIScaleTween>();
        pulse.startValue = new Vector3(400f, 10f, 1f);
        pulse.endValue = new Vector3(400f, 16f, 1f);
        pulse.durationSeconds = 0.25f;
        pulse.repeat = UITweener.TweenRepeat.BackAndForth;
        pulse.enabled = false;
        screen.timerLabel = parts.Label(hud, "TimerLabel", TimerLabelPlace.x, TimerLabelPlace.y);
        screen.pauseButton = Button(hud, "PauseButton", "pause", 270f, 430f, 60f, 60f);
        screen.pauseButton.AddComponent<UIButtonControl>();
        screen.waveIndicator = Child(hud, "WaveIndicator", -260f, 430f);
        parts.Sprite(screen.waveIndicator, "WaveLabel", "wave", 0f, 0f, 80f, 30f, 3);
        // A stage's enemies but its boss, each a numbered stone, left of the boss's icon: as many
        // stones as the longest stage needs, blank until the battle numbers those of its own
        // stage, the last ones by name.
        screen.stageIconRoot = Child(hud, "StageIcons", -160f, 430f);
        int stones = ProgressIcons(content);
        for (int i = 1; i <= stones; ++i)
            parts.Sprite(screen.stageIconRoot, ProgressIconName(i, stones), BattleNames.BlankWaveSprite,
                BossIconX - StoneSpacing * (stones + 1 - i), 0f, 30f, 30f, 4);
        parts.Sprite(screen.stageIconRoot, BattleNames.BossIcon, "boss_icon", BossIconX, 0f, 40f, 40f, 4);
        parts.Sprite(screen.stageIconRoot, BattleNames.BossPicture, "white", 230f, 0f, 60f, 60f, 4);

        // The party: three member buttons with their glows, eight reserves, the strength bar.
        GameObject party = Child(page, "PartyPanel", 0f, -300f);
        screen.partyPanel = party;
        Sliced(parts.Sprite(party, "PartyBarFrame", GaugePictures.BarFrameSprite, 0f, 100f, 512f, 32f, 2));
        screen.partyBar = parts.Sprite(party, "PartyBar", "bar_party", 0f, 100f, 500f, 20f, 3);
        for (int i = 0; i < 3; ++i)
        {
            float x = -200f + 200f * i;
            parts.Sprite(party, BattleNames.MemberButtonPrefix + i + BattleNames.GlowSuffix, "glow", x, 0f, 130f, 130f, 2);
            Button(party, BattleNames.MemberButtonPrefix + i, "white", x, 0f, 120f, 120f);
        }
        for (int j = 0; j < 8; ++j)
            parts.Sprite(party, BattleNames.ReserveIconPrefix + j, "reserve_locked", -280f + 80f * j, -110f, 60f, 60f, 4);
        Child(page, BattleNames.PartyBarAnchor, 0f, -200f);

        // Shown at times: the start banner, the boss warning, the debug labels.
        screen.startBanner = Child(page, "StartBanner");
        parts.Sprite(screen.startBanner, BattleNames.BannerFrame, BattleNames.ReadyFrameSprite, 0f, 0f, 640f, 160f, 4);
        parts.Sprite(screen.startBanner, BattleNames.BannerText, BattleNames.ReadyTextSprite, 0f, 0f, 320f, 100f, 5);
        screen.bossWarning = parts.Label(page, "BossWarning", 0f, 200f);
        // Over the members while a gauge is full; hidden until then.
        screen.fusionHint = Child(page, BattleNames.FusionHintName, 0f, -150f);
        // The plate and the words each on a layer of their own, the words in front.
        PageBuilder.Layer(parts.Sprite(screen.fusionHint, "Plate", "white", 0f, 0f, 520f, 40f, 4), -1f).GetComponent<UISpriteWidget>().color = new Color(0f, 0f, 0f, 0.6f);
        PageBuilder.Layer(parts.Label(screen.fusionHint, BattleNames.FusionHintTextChild, 0f, 0f), -3f).GetComponent<UILabelWidget>().text = BattleNames.FusionHintText;
        screen.fusionHint.SetActive(false);
        screen.partyDebugLabel = parts.Label(page, "PartyDebug", -250f, -200f);
        screen.enemyDebugLabel = parts.Label(page, "EnemyDebug", -250f, 300f);
        screen.ratingDebugLabel = parts.Label(page, "RatingDebug", 0f, 250f);
        screen.ratingDebugLabel.SetActive(false);

        // The prefabs it clones.
        GameObject number = Child(null, "Number");
        FigureCounter counter = number.AddComponent<FigureCounter>();
        for (int i = 0; i < 3; ++i)
            counter.figureSlots.Add(parts.Sprite(number, "Figure" + i, "num_0", 50f * i, 0f, 40f, 60f, 5));
        screen.numberPrefab = Prefab(content, "Number", number);
        screen.hitLabelPrefab = Prefab(content, "HitLabel", parts.Label(null, "HitLabel", 0f, 150f));
        GameObject gauge = Child(null, "Gauge");
        Sliced(parts.Sprite(gauge, BattleNames.GaugeFrame, "gauge_frame", 0f, 0f, 130f, 16f, 4));
        parts.Sprite(gauge, BattleNames.GaugeBar, "gauge_bar", 0f, 0f, 100f, 12f, 5).AddComponent<UIColorTween>().enabled = false;
        parts.Sprite(gauge, BattleNames.GaugeMark, "gauge_full", 60f, 0f, 16f, 16f, 5).SetActive(false);
        screen.gaugePrefab = Prefab(content, "Gauge", gauge);
        screen.partyFrame = Prefab(content, "PartyFrame", Child(null, "PartyFrame"));
        for (int i = 0; i < 4; ++i)
            screen.hitEffectPrefabs[i] = Prefab(content, "Hit" + i, HitEffect("Hit" + i));
        screen.healEffectPrefab = Prefab(content, "Heal", parts.Sprite(null, "Heal", "heal", 0f, 0f, 60f, 60f, 5));
        for (int i = 0; i < 3; ++i)
            screen.chargeEffectPrefabs[i] = Prefab(content, "Charge" + i, parts.Sprite(null, "Charge" + i, "charge", 0f, 0f, 40f, 40f, 5));
        screen.appearEffect = Effect(content, "AppearEffect");
        screen.defeatEffect = Effect(content, "DefeatEffect");
        screen.spareEffect = Effect(content, "SpareEffect");
        screen.specialEffect = Effect(content, "SpecialEffect");
        screen.markerPrefab = BattleHelpersContent.MarkerPrefab;
        screen.gridHolder = BattleHelpersContent.GridPrefab;
        screen.resultPanel = BattleHelpersContent.ResultPrefab;
        screen.fusionPanel = BattleHelpersContent.FusionPrefab;
        screen.pauseDialog = Prefab(content, "PauseDialog", PauseDialog());
        return page;
    }

    // A hit's burst: it grows and fades out by itself in 0.4 s of game time, so that the hits
    // the attack leaves on the board vanish (the attack never removes them).
    static GameObject HitEffect(string name)
    {
        GameObject hit = parts.Sprite(null, name, BattleNames.HitSprite, 0f, 0f, 80f, 80f, 5);
        UIScaleTween grow = hit.AddComponent<UIScaleTween>();
        grow.startValue = new Vector3(80f, 80f, 1f);
        grow.endValue = new Vector3(120f, 120f, 1f);
        UIAlphaTween fade = hit.AddComponent<UIAlphaTween>();
        fade.startValue = 1f;
        fade.endValue = 0f;
        foreach (UITweener tween in new UITweener[] { grow, fade })
        {
            tween.durationSeconds = HitEffectSeconds;
            tween.useRealTime = false;
        }
        return hit;
    }

    public const float HitEffectSeconds = 0.4f;

    // The title and the buttons' captions in the battle's font, over the buttons' faces: the
    // two modes differ in the title, the captions and the resume button, which the confirm
    // mode hides.
    static GameObject PauseDialog()
    {
        GameObject dialog = PageBuilder.Layer(Child(null, "PauseDialog"), PageBuilder.PauseDialogZ);
        CellPictures.SliceIfStretched(parts.Sprite(dialog, "Face", "dialog", 0f, 0f, 480f, 420f, 6).GetComponent<UISpriteWidget>());
        GameObject resume = Button(dialog, BattleNames.DialogButtonA, "btn", 0f, 90f, 300f, 70f);
        CellPictures.SliceIfStretched(resume.GetComponent<UISpriteWidget>()).depth = 7;
        // A child: the button's own scale is its face's size.
        GameObject caption = Child(resume, BattleNames.ResumeCaption);
        BattleLooks.Label(caption, BattleNames.ResumeText, Vector3.zero, 8);
        caption.transform.localScale = new Vector3(24f / 300f, 24f / 70f, 1f);
        BattleLooks.Label(Child(dialog, BattleNames.DialogTitle), BattleNames.MainTitle, new Vector3(0f, 170f, 0f), 8);
        foreach (var b in new[] { new { name = BattleNames.DialogButtonB, y = 0f, text = BattleNames.MainTextB },
                                  new { name = BattleNames.DialogButtonC, y = -90f, text = BattleNames.MainTextC } })
        {
            // The caption is the button's own label: the button's scale is the glyphs' size.
            GameObject button = Child(dialog, b.name, 0f, b.y);
            BattleLooks.Label(button, b.text, new Vector3(0f, b.y, 0f), 8);
            float glyph = button.transform.localScale.x;
            button.AddComponent<BoxCollider>().size = new Vector3(300f / glyph, 70f / glyph, 1f);
            button.AddComponent<UIMessageOnEvent>();
            // The face beside the button, on the dialog: under the button, whose scale is the
            // glyphs', its sliced rim would widen as much.
            Sliced(parts.Sprite(dialog, b.name + "Face", "btn", 0f, b.y, 300f, 70f, 7));
        }
        return dialog;
    }
}
