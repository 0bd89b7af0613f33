// The texts of the UI event protocol: message names, the default input axes and the marker
// typed for the delete key. Senders and receivers of the kit and of the game use these; a script's
// own handler is a method of the message's name (void OnUiClick(), void OnUiPress(bool isDown)...).
public static class UIEventNames
{
    // Sent by the event camera.
    public const string Hover = "OnUiHover";
    public const string Press = "OnUiPress";
    public const string Click = "OnUiClick";
    public const string DoubleClick = "OnUiDoubleClick";
    public const string Select = "OnUiSelect";
    public const string Drag = "OnUiDrag";
    public const string Drop = "OnUiDrop";
    public const string Text = "OnUiText";
    public const string Scroll = "OnUiScroll";
    public const string Key = "OnUiKey";
    public const string Tooltip = "OnUiTooltip";

    // Sent by the text entry: its text when submitted (the entry's default submitFunctionName), and
    // the entry itself after each change.
    public const string Submit = "OnUiSubmit";
    public const string InputChanged = "OnUiInputChanged";

    // Sent by the toggle switch with its new state (its default notifyMessage).
    public const string ToggleChanged = "OnToggleChanged";

    public const string ScrollAxis = "UiScrollAxis";
    public const string VerticalAxis = "UiVerticalAxis";
    public const string HorizontalAxis = "UiHorizontalAxis";

    // Appended to the typed text when the delete key goes down.
    public const string UiDeleteText = "\b";
}
