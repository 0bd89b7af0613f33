namespace KestoEngine
{
    // The container of downloaded audio data; Unknown takes it from the URL's extension.
    public enum AudioType
    {
        Unknown = 0,
        AIFF = 2,
        IT = 10,
        MOD = 12,
        MPEG = 13,
        OGGVORBIS = 14,
        S3M = 17,
        WAV = 20,
        XM = 21,
        AUDIOQUEUE = 24,
    }
}
