// Which way an animation or tween plays.
public enum PlayDirection
{
    Backward = -1,
    Toggle = 0,
    Forward = 1,
}
