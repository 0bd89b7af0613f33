using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A connected peer by its player index: 0 is the server, -1 no player.
    public partial struct NetworkPlayer
    {
        internal int index;

        public NetworkPlayer(int index) { this.index = index; }

        // Players are made by the engine; this form is kept for scripts and always answers the
        // server's index.
        public NetworkPlayer(string ip, int port)
        {
            Debug.LogError("Not yet implemented: a NetworkPlayer is not made from an address and a port.");
            index = 0;
        }

        public static NetworkPlayer unassigned { get { return new NetworkPlayer(-1); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetIPAddress(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetPort(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetGUID(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetExternalIP();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetExternalPort();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetLocalIP();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetLocalPort();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetPlayerIndex();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetLocalGUID();

        // This peer's own values when the player is this peer, the connection's otherwise.
        bool IsSelf { get { return index == Internal_GetPlayerIndex(); } }

        public string ipAddress { get { return IsSelf ? Internal_GetLocalIP() : Internal_GetIPAddress(index); } }
        public int port { get { return IsSelf ? Internal_GetLocalPort() : Internal_GetPort(index); } }
        public string guid { get { return IsSelf ? Internal_GetLocalGUID() : Internal_GetGUID(index); } }
        public static string externalIP { get { return Internal_GetExternalIP(); } }
        public static int externalPort { get { return Internal_GetExternalPort(); } }

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index == rhs.index; }
        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index != rhs.index; }
        public override bool Equals(object other)
        {
            if (!(other is NetworkPlayer))
                return false;
            return ((NetworkPlayer)other).index == index;
        }

        public override int GetHashCode() { return index; }
        public override string ToString() { return index.ToString(); }
    }
}
