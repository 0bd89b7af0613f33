public enum HelpPageState
{
    Idle = 0,
    Opening = 1,
    Ready = 2,
}
