namespace KestoEngine
{
    // The result of starting a server or connecting; positive values are the kit's messages.
    public enum NetworkConnectionError
    {
        NoError = 0,
        KitStartFailed = -2,
        ConnectFailed = -3,
        EmptyHostList = -4,
        NoHostAnswered = -5,
        ConnectionAttemptFailed = 15,
        AlreadyConnected = 16,
        NoFreeIncomingConnections = 18,
        SecurityKeyMismatch = 21,
        Banned = 22,
        WrongPassword = 23,
        PunchThroughTargetNotConnected = 69,
        PunchThroughTargetConnectionLost = 71,
        PunchThroughFailed = 73
    }
}
