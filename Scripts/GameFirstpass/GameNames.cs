// The fixed names the game's scripts share: scene objects and their enter message, the layout
// roots, the data tables and their resource folder, the tap-marker argument keys and the
// picture prefixes. One place, so that the writer of a name and its reader always agree.
public static class GameNames
{
    // A scene script's object is its scene name (first letter upper case) plus this suffix; it
    // is also the ending of the scene controllers' class names.
    public const string SceneSuffix = "Scene";
    // The handler every scene script has for the switcher's enter message.
    public const string EnterMessage = "Enter";
    // The two layout roots under the UI root.
    public const string LayoutRootA = "LayoutA";
    public const string LayoutRootB = "LayoutB";
    public const string UIRoot = "UIRoot";

    // Data tables: resources under this folder.
    public const string TableFolder = "Tables/";
    public const string CreatureTable = "creatures";
    public const string FusionTable = "fusions";
    public const string MenuTable = "menu";
    public const string AreaTable = "areas";
    public const string StageTable = "stages";
    public const string HelpTable = "help";
    public const string ObtainNoteTable = "obtainnotes";
    public const string LevelTable = "levels";
    public const string LevelTitleTable = "leveltitles";
    public const string EnemyTable = "enemies";
    public const string TurnTable = "turns";
    public const string MarkerOddsTable = "markerodds";
    public const string DropTable = "drops";
    public const string StageMarkTable = "stagemarks";
    public const string StarterTable = "starters";
    public const string CodeTable = "codes";

    // The tap-marker argument keys the marker records read.
    public const string MarkerKindKey = "kind";
    public const string MarkerVariantKey = "variant";

    // Resource prefixes: a stage's resources, a help page's picture.
    public const string StageResourcePrefix = "Stages/";
    public const string HelpPicturePrefix = "Help/page";

    // The first creature of a new game.
    public const string StarterId = "mk0001";

    // A menu sprite's selected-state variant is its name plus this suffix, in the same atlas.
    public const string SelectedSpriteSuffix = "_on";
    // The menu dial's zones are named this prefix plus their numeral; only the tracker's tag counts.
    public const string DialZonePrefix = "DialZone";
    public const string DialTrackerTag = "GameController";
    // The dial indicator's sprite: four characters, then its frame in three numerals.
    public const string DialIndicatorPrefix = "dial";
    public const string DialIndicatorFormat = "000";

    // The first two characters of a picture object's name: the battle's substitute sprites and
    // the viewer's pictures both begin with it.
    public const string PicturePrefix = "P_";

    // The showcase's behaviours: the colour options a drop-down offers (white … magenta, in
    // this order) and the handler a self-closing object's click message names.
    public static readonly string[] ColorOptions = { "White", "Red", "Green", "Blue", "Yellow", "Cyan", "Magenta" };
    public const string CloseSelfMessage = "CloseSelf";
    // The static page's showcase (its holder and root) and the level its level button loads.
    public const string ShowcasePage = "ShowcasePage";
    public const string ShowcaseRoot = "Showcase";
    public const string ShowcaseLevel = "Showcase";
    // The viewer removes the objects of this tag (the code scanner's planes).
    public const string ViewerTag = "ViewerObject";
}
