namespace KestoEngine
{
    // Capabilities a script may ask the user for (a bit mask).
    public enum UserAuthorization
    {
        WebCam = 1,
        Microphone = 2,
    }
}
