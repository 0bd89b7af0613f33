namespace KestoEngine
{
    // How animation time behaves past the ends of a clip or curve.
    public enum WrapMode
    {
        Default = 0,
        Once = 1,
        Loop = 2,
        PingPong = 4,
        ClampForever = 8,
    }
}
