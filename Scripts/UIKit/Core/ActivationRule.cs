// Whether playing an animation on an inactive object activates it first; other values leave it.
public enum ActivationRule
{
    LeaveInactive = 0,
    ActivateThenPlay = 1,
}
