using System;
using System.IO;
using KestoEngine;

namespace KestoEngineTests
{
    // Run on an empty cache root of their own.
    public class CachingTests
    {
        public static void TestSpaceFollowsTheMaximumAndTheLowWordsAreKept()
        {
            Check.True(Caching.ready, "ready after the first scan");
            long before = Caching.maximumAvailableDiskSpace;
            Caching.maximumAvailableDiskSpace = 0x100000010L;
            Check.Equal(0x100000010L, Caching.maximumAvailableDiskSpace, "set and read back");
            Check.Equal(Caching.maximumAvailableDiskSpace - Caching.spaceOccupied, Caching.spaceFree, "free is the maximum less what is used");
            Check.Equal(unchecked((int)Caching.spaceFree), Caching.spaceAvailable, "the low 32 bits");
            Check.Equal(unchecked((int)Caching.spaceOccupied), Caching.spaceUsed, "the low 32 bits");
            Caching.maximumAvailableDiskSpace = before;
        }

        public static void TestExpirationDelayIsCapped()
        {
            int before = Caching.expirationDelay;
            LogProbe.Clear();
            Caching.expirationDelay = 3600;
            Check.Equal(3600, Caching.expirationDelay, "kept");
            Caching.expirationDelay = int.MaxValue;
            Check.Equal(12960000, Caching.expirationDelay, "at most 150 days");
            Check.Equal(1, LogProbe.Count("Cache expiration may not be higher then 12960000"), "and says so");
            Caching.expirationDelay = before;
        }

        public static void TestFixedAnswersAndUnknownEntries()
        {
            Check.False(Caching.DeleteFromCache("http://example.test/a.kesto3d"), "never deletes one entry");
            Check.Equal(-1, Caching.GetVersionFromCache("http://example.test/a.kesto3d"), "no version lookup");
            Check.False(Caching.IsVersionCached("http://example.test/a.kesto3d", 3), "nothing cached");
            Check.False(Caching.MarkAsUsed("http://example.test/a.kesto3d", 3), "nothing to mark");
            bool enabled = Caching.enabled;
            Caching.enabled = !enabled;
            Check.Equal(!enabled, Caching.enabled, "enabled flag");
            Caching.enabled = enabled;
        }

        public static void TestNamedCachesAreOnlyPlainFolderNames()
        {
            string outside = Path.Combine(Path.GetTempPath(), "caching-outside-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(outside);
            try
            {
                LogProbe.Clear();
                string[] names = { "../" + Path.GetFileName(outside), "..", ".", "", "a/b", "x\0y", null };
                foreach (string name in names)
                    Check.False(Caching.CleanNamedCache(name), "refused: " + name);
                Check.Equal(names.Length, LogProbe.Count("a cache name must be a plain folder name"), "each refusal logged");
                Check.True(Directory.Exists(outside), "nothing outside the cache root is touched");
                Check.True(Caching.CleanNamedCache("NoSuchCache"), "a missing cache is clean");
            }
            finally
            {
                Directory.Delete(outside, true);
            }
        }

        public static void TestIndexListsTheCaches()
        {
            Check.True(Caching.CleanCache(), "the current cache can be cleaned");
            Check.Equal(0L, Caching.spaceOccupied, "and uses nothing");
            CacheIndex[] index = Caching.index;
            bool named = false;
            foreach (CacheIndex entry in index)
            {
                Check.True(!string.IsNullOrEmpty(entry.name), "named");
                Check.Equal(0, entry.bytesUsed, "empty caches");
                Check.True(entry.expires > 1000000000, "expiry in seconds since 1970");
                named |= entry.name == "Named";
            }
            Check.True(named, "the second cache is listed");
            Check.True(Caching.CleanNamedCache("Named"), "deleted by name");
            foreach (CacheIndex entry in Caching.index)
                Check.NotEqual("Named", entry.name, "and gone from the index");
        }
    }
}
