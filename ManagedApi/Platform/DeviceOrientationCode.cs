namespace KestoEngine
{
    // The platform's device orientation.
    public enum DeviceOrientationCode
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        FaceUp = 5,
        FaceDown = 6
    }
}
