// Fixed texts of the kit's choice controls.
public static class UIChoiceConstants
{
    public const string SliderChangedMessage = "OnSliderChanged";
    public const string SliderNothingToMeasureWarning = "The slider has neither a fill target nor a box collider to take its size from";
    public const string SliderThumbDirectionWarning = "The slider's thumb follows only horizontally or vertically filled sprites";
    public const string DropDownSelectionMessage = "OnSelectionChange";
    public const string DropDownListObjectName = "Drop-down List";
    public const string RememberedChoiceKeyPrefix = "UIRemembered";
    public const string LanguagePickedMessage = "OnLanguagePicked";
}
