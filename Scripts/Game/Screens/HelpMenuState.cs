public enum HelpMenuState
{
    Idle = 0,
    Opening = 1,
    Ready = 2,
}
