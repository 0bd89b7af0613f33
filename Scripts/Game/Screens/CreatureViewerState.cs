// The creature viewer's states.
public enum CreatureViewerState
{
    None = 0,
    Opening = 1,
    WaitingForSource = 2,
    Building = 3,
    Rotating = 4,
    Zooming = 5,
}
