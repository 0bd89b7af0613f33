namespace KestoEngine
{
    // A connected peer by its player index: 0 is the server, -1 no player.
    public struct NetworkPlayer
    {
        internal int index;

        public NetworkPlayer(int index) { this.index = index; }

        public static NetworkPlayer unassigned { get { return new NetworkPlayer(-1); } }

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index == rhs.index; }
        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index != rhs.index; }
        public override bool Equals(object other) { return other is NetworkPlayer && ((NetworkPlayer)other).index == index; }
        public override int GetHashCode() { return index.GetHashCode(); }
        public override string ToString() { return index.ToString(); }
    }
}
