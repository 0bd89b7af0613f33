// The fixed names of the party and collection screens: scenes, page messages, slot and entry
// names, child names, sprite names and texts. Slots and entries are found by global name, so
// each is unique among the pages.
public static class PartyNames
{
    public const string BrowseScene = "Browse";

    public const string AutoArrange = "AutoArrange";
    public const string AssignSelected = "AssignSelected";
    public const string OpenDetail = "OpenDetail";
    public const string OpenFusionList = "OpenFusionList";
    public const string OpenCreature = "OpenCreature";

    // Party screen.
    public const string MemberSlotPrefix = "PartyMember";
    public const string ReserveSlotPrefix = "PartyReserve";
    public const string OpenSlotSuffix = "_open";
    public const string LockedSlotSuffix = "_locked";
    public const string NumberFormat = "000";
    public const string ProceedEntry = "ProceedEntry";
    public const string ArrangeEntry = "ArrangeEntry";

    // Member list.
    public const string SortEntry = "SortEntry";
    public const string ClearEntry = "ClearEntry";
    public const string CountChild = "Count";
    public const string NumeralPrefix = "num_";
    public static readonly string[] OrderSprites = { "order_0", "order_1", "order_2" };
    public static readonly string[] KindSprites = { "kind_0", "kind_1", "kind_2" };
    // The kinds as the introduction names them, by their colours.
    public static readonly string[] KindNames = { "red", "green", "yellow" };
    public const string FlagSprite = "flag";
    public const string PartnerSprite = "partner";
    // Rows are named by three numerals, then the creature's six-character name.
    public const int RowNameStart = 3;
    public const int RowNameLength = 6;

    // Creature detail and fusion list.
    public const string ChooseEntry = "ChooseEntry";
    public const string FusionsEntry = "FusionsEntry";
    public const string LineMarker = "\\n";
    public const string LineBreak = "\n";
    // Never counted as taking part in fusions on the detail screen.
    public const string DetailExcludedName = "mk0075";
    public const string NumberLabelChild = "Number";
    public const string IconLineChild = "Icons";
    public const string NoFusionMessage = "This creature takes part in no fusion.";

    // Collection.
    public const string CollectionRowFormat = "000";
    public const string CollectionRowSuffix = "_row";
    public const string OptionEntry = "OptionEntry";
    public const string FusionNoteOff = "Takes part in no fusion";
    public const string FusionNoteOn = "Takes part in fusions";
    // Always gets the second note on the collection's detail.
    public const string CollectionNoteName = "mk0074";
    public const string ScrollLogText = "CollectionListScreen: scroll to ";
}
