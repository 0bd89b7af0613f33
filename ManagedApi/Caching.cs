using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The download cache of asset bundles.
    public sealed class Caching
    {
        // Deletes the current cache's content.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanCache();

        // Deletes a cache by its plain folder name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanNamedCache(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool DeleteFromCache(string url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetVersionFromCache(string url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsVersionCached(string url, int version);

        // Records now as the entry's last use; false when the entry is not in the cache.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool MarkAsUsed(string url, int version);

        public static extern CacheIndex[] index
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern long spaceFree
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern long spaceOccupied
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The low 32 bits of spaceFree.
        public static extern int spaceAvailable
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The low 32 bits of spaceOccupied.
        public static extern int spaceUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern long maximumAvailableDiskSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Seconds an unused entry is kept.
        public static extern int expirationDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool ready
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNoBackupFlag(string url, int version);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetNoBackupFlag(string url, int version);
    }
}
