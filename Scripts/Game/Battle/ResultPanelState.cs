// The result panel's progress.
public enum ResultPanelState
{
    Idle = 0,
    CountingUp = 1,
    Finished = 2,
}
