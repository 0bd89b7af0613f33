// The display texts of the item scripts: the separator between a number or quality and a name,
// the stat descriptions and the tooltip's fixed parts.
public static class ItemTexts
{
    public const string Separator = " ";
    public const string TitleStart = "[";
    public const string TitleColorEnd = "]";
    public const string TitleEnd = "[-]\n";
    public const string LevelPrefix = "Level ";
    public const string LineStart = "\n";
    public const string PositivePrefix = "+";
    public const string NegativePrefix = "";
    public const string PercentSuffix = "%";
    public const string LineEnd = "";
    public const string DescriptionPrefix = "\n\n";
    public const string NoSlotWarning = "Item ";
    public const string NoSlotWarningEnd = " names no equipment slot";
    public const string UnknownItemWarning = "No item definition for id ";

    public static readonly string[] StatDescriptions = {
        "Raises the force of every hit",
        "Raises the chance to dodge",
        "Raises health",
        "Raises the power of skills",
        "Damage dealt by each hit",
        "Raises the chance of a critical hit",
        "Lowers the damage taken",
        "Raises the chance of rare finds",
        "Raises the speed of every move",
    };
}
