public enum SoundSettingsState
{
    Idle = 0,
    Opening = 1,
    ChoosingEntry = 2,
    AdjustingLevel = 3,
}
