using System.Runtime.InteropServices;

namespace KestoEngine
{
    // One download cache as Caching.index lists it.
    [StructLayout(LayoutKind.Sequential)]
    public struct CacheIndex
    {
        public string name;
        // The low 32 bits of the bytes the cache occupies.
        public int bytesUsed;
        // Seconds since 1 January 1970 at which the cache expires.
        public int expires;
    }
}
