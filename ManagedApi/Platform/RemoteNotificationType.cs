using System;

namespace KestoEngine
{
    // Kinds of remote notifications: the platform's notification-type bits.
    [Flags]
    public enum RemoteNotificationType
    {
        None = 0,
        Badge = 1,
        Sound = 2,
        Alert = 4
    }
}
