// The battle screen's fixed names: children, sprites, clips, messages and texts.
public static class BattleNames
{
    // Progress icons: the named ones contain this text; the boss icon and picture do not.
    public const string ProgressIconText = "Wave";
    public const string BossIcon = "BossIcon";
    public const string BossPicture = "BossPicture";
    public const string ProgressSpriteAhead = "wave0_";
    public const string ProgressSpriteCurrent = "wave1_";
    public const string ProgressSpriteCleared = "wave2_";
    // The look of a stone that no enemy of the stage takes: nothing drawn.
    public const string BlankWaveSprite = "wave_blank";
    public const string CurrentBossSprite = "wave_boss_on";
    public const string BossWaveSprite = "wave_boss";

    // Enemy models live under this folder; the substitutes are pictures.
    public const string ModelFolder = "Models/";
    public const string SubstitutePrefix = GameNames.PicturePrefix;
    // The one creature whose model stands lower.
    public const string TallCreature = "mk0075";

    // Members and reserves are found by global name.
    public const string MemberButtonPrefix = "MemberButton";
    public const string ReserveIconPrefix = "ReserveIcon";
    public const string GaugeSeparator = "_";
    public static readonly string[] EmptySlotSprites = { "slot_empty_0", "slot_empty_1", "slot_empty_2" };
    public const string EmptyReserveSprite = "reserve_empty";

    // A gauge's children and the member button's glow.
    public const string GaugeBar = "Bar";
    public const string GaugeFrame = "Frame";
    public const string GaugeMark = "Mark";
    public const string GlowSuffix = "Glow";

    // Clips.
    public const string IdleClip = ScreenHelper.LoopingClip;
    public const string HurtClip = ScreenHelper.HitClip;
    public const string AttackClip = ScreenHelper.AttackClip;
    public const string DownClip = ScreenHelper.DownClip;
    public const string RoarClip = "roar";

    // The shake event on the screen's parent; the party bar's anchor under it.
    public const string ShakeEvent = "Shake";
    public const string AnchorHolder = "BattlePage";
    public const string PartyBarAnchor = "PartyBarAnchor";

    // The start banner.
    public const string BannerFrame = "Frame";
    public const string BannerText = "Text";
    public const string ReadyFrameSprite = "banner_frame";
    public const string HitSprite = "hit";
    public const string ReadyTextSprite = "banner_ready";
    public const string GoTextSprite = "banner_go";

    // The pause dialog.
    public const string DialogButtonA = "ButtonA";
    public const string DialogTitle = "Title";
    public const string DialogButtonB = "ButtonB";
    public const string DialogButtonC = "ButtonC";
    public const string ResumeCaption = "Caption";
    public const string ResumeText = "Resume";
    public const string MainTitle = "Paused";
    public const string ConfirmTitle = "Retire?";
    public const string MainTextB = "Retire";
    public const string MainTextC = "Retry";
    public const string ConfirmTextB = "Yes";
    public const string ConfirmTextC = "No";

    // Click messages.
    public const string PauseMessage = "OnPauseClicked";
    public const string ResumeMessage = "OnResumeClicked";
    public const string RetireMessage = "OnRetireClicked";
    public const string RetireConfirmedMessage = "OnRetireConfirmed";
    public const string RetireCancelledMessage = "OnRetireCancelled";
    public const string RetryMessage = "OnRetryClicked";
    public const string QuitMessage = "OnQuitClicked";
    public const string GaugeMessage = "OnGaugeClicked";

    // Scenes and messages of the ways out.
    public const string QuestScene = "Quest";
    public const string BattleScene = "Battle";
    public const string HomeScene = "Home";
    public const string OpenDefault = "OpenDefault";
    public const string OpenStageReturn = "OpenStageReturn";

    // Texts.
    public const string TimeOutText = "TIME UP";
    public const string TimerFormat = "{0:0.0}";
    public const string MissText = "MISS";
    public const string DefeatLabel = "DefeatLabel";
    public const string DefeatPanelName = "Defeat";
    public const string DefeatText = "Defeated";
    public const string FusionHintName = "FusionHint";
    public const string FusionHintText = "Gauge full: tap the glowing creature to fuse";
    public const string FusionHintTextChild = "Text";
    // Said on the hint's plate when a glowing creature is tapped while the enemy attacks.
    public const string EnemyTurnHintText = "The enemy attacks: fuse on your turn";
    public const string TimeOutLine = "BattleScreen: time out";
    public const string GaugeClickLine = "BattleScreen: gauge clicked ";
    public const string PlayLogLine = "BattleScreen: play log sent";
    public const string DownloadStartLine = "BattleScreen: downloading ";
    public const string DownloadDoneLine = "BattleScreen: downloaded ";
    public const string DownloadRefusedLine = "BattleScreen: no download address";
    public const string DownloadFailedLine = "BattleScreen: the enemy bundle failed: ";
    public const int BundleVersion = 1;
}
