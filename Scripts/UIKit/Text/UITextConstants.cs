// The fixed texts of the kit's language files and of its text catalog. Language files must
// match them: comment lines start with CommentPrefix, and EscapeSequence inside a value stands
// for EscapeReplacement.
public static class UITextConstants
{
    public const string CommentPrefix = "//";
    public const string EscapeSequence = "\\n";
    public const string EscapeReplacement = "\n";

    // The language used until the player picks one.
    public const string DefaultLanguage = "English";
    // The game object the catalog is created on when a script asks for it and the scene has none.
    public const string CatalogObjectName = "UITextCatalog";
    // The player-preference key of the chosen language.
    public const string LanguageKey = "Language";
    // Appended to a key: an entry under key + suffix wins over the plain one.
    public const string LookupSuffix = "_Mobile";
    // Sent to everything below the screen roots, with the catalog, when the language changed.
    public const string LanguageChangedMessage = "OnLanguageChanged";
}
