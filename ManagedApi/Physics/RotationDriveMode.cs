namespace KestoEngine
{
    // How a configurable joint drives its rotation: by the twist and swing drives, or (any
    // other value) by the slerp drive.
    public enum RotationDriveMode
    {
        XYAndZ = 0,
        Slerp = 1,
    }
}
