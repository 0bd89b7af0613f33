namespace KestoEngine
{
    // Marks a script method that other peers may call by name.
    [System.AttributeUsage(System.AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : System.Attribute
    {
        public RPC() {}
    }
}
