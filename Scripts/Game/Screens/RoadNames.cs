// The fixed names of the logo, home and quest screens: scenes, page messages, entry and child
// names, sprite names and the flag texts. The scene names are those of the home-menu table.
public static class RoadNames
{
    public const string HomeScene = "Home";
    public const string QuestScene = "Quest";
    public const string BattleScene = "Battle";
    public const string PartyScene = "Party";
    public const string ViewerScene = "Viewer";
    public const string FirstPlayScene = "FirstPlay";

    public const string OpenDefault = "OpenDefault";
    public const string OpenList = "OpenList";
    public const string OpenStageReturn = "OpenStageReturn";
    public const string OpenStageSelect = "OpenStageSelect";

    // The viewer reads its argument as a Boolean text.
    public const string ViewerFlagA = "true";
    public const string ViewerFlagB = "false";

    public const string ConfirmButton = SceneScript.ConfirmButtonName;
    public const string BackEntry = "Back";
    public const string GoEntry = "Go";
    public const string StartEntry = "StartEntry";
    public const string PartyEntry = "PartyEntry";
    public const string BlinkObject = "BlinkMarker";
    public const string MemberSlotPrefix = "BriefMember";
    public const string ReserveSlotPrefix = "BriefReserve";

    // Children of the list rows and the briefing's info group.
    public const string StarHolder = "Stars";
    public const string MarkHolder = "Marks";
    public const string MarksGroup = "ClearMarks";
    public const string NewMark = "New";
    public static readonly string[] ClearMarks = { "Clear1", "Clear2", "Clear3" };
    // Row names sort in grid order: two numerals, then the row's own name.
    public const string RowNumberFormat = "00";

    public const string FilledStarSprite = "star_full";
    public const string MarkSprite = "mark_full";
    public static readonly string[] EmptyMemberSprites = { "slot_empty_0", "slot_empty_1", "slot_empty_2" };
    public const string EmptyReserveSprite = "reserve_empty";
}
