// The fixed names of the settings, help and debug screens: scenes, page messages, entries,
// children and the help page's markers and picture path.
public static class PageNames
{
    public const string SettingsScene = "Settings";
    public const string HelpScene = "Help";
    public const string StaticPageScene = "StaticPage";
    public const string StaticPanelScene = "StaticPanel";
    public const string OpenDetail = "OpenDetail";

    // The volume entries of the settings screen, by which a volume slider knows its kind.
    public const string MusicEntry = "MusicEntry";
    public const string EffectEntry = "EffectEntry";
    public const string VoiceEntry = "VoiceEntry";
    public const string LevelChild = "Level";
    public const string LabelChild = "Label";

    // The help menu's rows and the help page's parts.
    public const string TopicRowFormat = "00";
    public const string TopicRowSuffix = "Topic";
    public const string FirstPlayRow = "FirstPlayRow";
    public const string FirstPlayCaption = "First play";
    public const string ScrollPanel = "HelpScroll";
    public const string PicturePrefix = "Help/";
    // The help page's title band, in front of the scrolling body.
    public const string HelpBandPath = "Header/Band";
    // Line breaks and the player's name marker as the table writes them.
    public const string LineMarker = "\\n";
    public const string LineReplacement = "\n";
    public const string NameMarker = "[player]";
    public const string NameReplacement = "you";

    // The static panel scene's page: the debug data page (page name and prefab path alike).
    public const string DebugDataPage = "Pages/DebugDataPage";
    public const string StaticPage = "StaticPage";
    public const string StaticPagePath = "Pages/StaticPage";
}
