// A tap marker's state; 0 before Init.
public enum TapMarkerState
{
    Created = 1,
    Running = 2,
    TimedOut = 3,
    Done = 4,
}
