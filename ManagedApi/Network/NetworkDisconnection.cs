namespace KestoEngine
{
    // Why a connection ended.
    public enum NetworkDisconnection
    {
        DisconnectionNotice = 19,
        ConnectionLost = 20
    }
}
