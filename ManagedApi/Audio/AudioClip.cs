namespace KestoEngine
{
    // A sound asset: data in memory, streamed from the game's data or from a download.
    public sealed partial class AudioClip : Object
    {
    }
}
