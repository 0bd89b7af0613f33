// Whether an animation's object is deactivated when it finishes playing in a direction.
public enum DeactivationRule
{
    DeactivateAfterBackward = -1,
    KeepActive = 0,
    DeactivateAfterForward = 1,
}
