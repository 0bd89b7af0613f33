// The UI event that starts an animation or tween trigger.
public enum PlayTrigger
{
    Click = 0,
    Hover = 1,
    Press = 2,
    HoverIn = 3,
    HoverOut = 4,
    PressDown = 5,
    PressUp = 6,
    Toggled = 7,
    ToggleOn = 8,
    ToggleOff = 9,
    DoubleClick = 10,
    Select = 11,
    SelectOn = 12,
    SelectOff = 13,
}
