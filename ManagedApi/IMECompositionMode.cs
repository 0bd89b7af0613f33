namespace KestoEngine
{
    // Whether the input method composes text; the engine keeps the value as given.
    public enum IMECompositionMode
    {
        Auto = 0,
        On = 1,
        Off = 2
    }
}
