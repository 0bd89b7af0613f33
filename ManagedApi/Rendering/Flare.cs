namespace KestoEngine
{
    // A lens flare asset, drawn by the flare layer for lights and cameras.
    public sealed class Flare : Object
    {
    }
}
