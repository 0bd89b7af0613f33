namespace KestoEngine
{
    // What a remote call or a state update tells its script: when it was sent, by whom, and on
    // which view. Filled by the engine.
    public struct NetworkMessageInfo
    {
        internal double m_TimeStamp;
        internal NetworkPlayer m_Sender;
        internal NetworkViewID m_ViewID;
    }
}
