/*
 * Drives the download cache against real folders on disk, from the SHA-1 folder names and info
 * files up to whole bundle downloads. The fixture points the cache root at a private folder, and
 * the manager is then created on first request, so a test that wants something found at start-up
 * puts it on disk beforehand. ReadyCache() waits for the scan that follows, after which entries
 * and byte counts can be compared. Locks held through a second descriptor stand in for running
 * downloads, and the stream tests check both the published folder and the fallback to memory.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/CacheSHA1.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"

namespace
{
class CacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id separates test processes running side by side and the counter separates
        // tests within one: the first test of process 4711 uses "cache-4711-0", the next
        // "cache-4711-1".
        static int counter = 0;
        root = FormatString("%scache-%d-%d", ::testing::TempDir().c_str(), int(getpid()), counter++);
        // Process ids get reused, so a folder left by an earlier run that was killed could bear
        // this name.
        DeleteFileOrDirectory(root);
        SetCacheRootOverride(root);
    }
    void TearDown() override
    {
        // The manager goes first because its cleanup thread works below the root; deleting the
        // folders before it has stopped would pull them away under the scan.
        DeleteCachingManager();
        SetCacheRootOverride("");
        DeleteFileOrDirectory(root);
    }
    // The first call in a test also creates the manager. Folders that the scan should register
    // must therefore be made before this call, as MakeFolder() itself only writes to disk.
    Cache& ReadyCache()
    {
        Cache& cache = GetCachingManager().GetCurrentCache();
        cache.WaitForReady();
        return cache;
    }
    // A bundle folder in the shared cache with an info file of the given age.
    EngineString MakeFolder(const char* name, int64_t age, size_t bytes)
    {
        EngineString folder = GetCachePath(EngineString("Shared/") + name, true);
        Bytes data(bytes, 7);
        WriteBytesToFile(data.data(), data.size(), folder + "/CAB-x");
        // A larger age gives an earlier last-access time, which makes the folder sort nearer the
        // front for eviction and expire sooner.
        WriteCachedFolderInfo(folder, { "CAB-x" }, GetCacheTimeNow() - age);
        return folder;
    }
    // Holds an exclusive lock on a file, as a download writing there does.
    struct Holder
    {
        // An flock lock belongs to the open file description, so this one conflicts with a
        // separate open of the same file even inside one process. The file must already exist,
        // since open() is not asked to create it; closing the descriptor drops the lock.
        explicit Holder(const EngineString& path) : fd(open(path.c_str(), O_RDONLY)) { flock(fd, LOCK_EX); }
        ~Holder() { close(fd); }
        int fd;
    };
    EngineString root;
};

Bytes ReadAll(const EngineString& path)
{
    int length = GetFileLength(path);
    Bytes out(size_t(length > 0 ? length : 0));
    if (length > 0)
        ReadFromFile(path, out.data(), out.size());
    return out;
}

// Feeds the bundle in pieces, flagging the last: 120000 bytes arrive as 50000, 50000 and 20000,
// with true on the third. An empty bundle would make no AppendData() call at all. The reference
// taken here is paired with the caller's Release(), so the stream can still be inspected on
// return.
void StreamInto(KestoWebStream* stream, const Bytes& bundle)
{
    stream->Retain();
    for (size_t pos = 0; pos < bundle.size(); pos += 50000)
    {
        size_t n = std::min<size_t>(50000, bundle.size() - pos);
        stream->AppendData(bundle.data() + pos, n, pos + n == bundle.size());
    }
    stream->WaitAndUpdate();
}
} // namespace

TEST(CacheSHA1, MatchesTheStandardVectors)
{
    EXPECT_EQ(SHA1HexDigest("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(SHA1HexDigest("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // At 56 bytes the message fills one block so far that the padding and the 8-byte length no
    // longer fit in its 64 bytes, which forces a second block.
    const char* twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(SHA1HexDigest(twoBlocks, strlen(twoBlocks)), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    std::string million(1000000, 'a');
    EXPECT_EQ(SHA1HexDigest(million.data(), million.size()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(CacheFolderNames, LastComponentUpToQueryAndVersion)
{
    EXPECT_EQ(GetCacheFolderName("http://a.com/x/level.kesto3d", 0), SHA1HexDigest("level.kesto3d", 13));
    // The query contains a slash, so it has to be cut off before the last component is looked for;
    // otherwise "2" would be hashed. Host and directories don't count, hence both URLs share a
    // folder.
    EXPECT_EQ(GetCacheFolderName("http://a.com/x/level.kesto3d?token=1/2", 0), GetCacheFolderName("http://b.org/level.kesto3d", 0));
    // The 13 characters of the name plus "@12" make 16. Version 0 adds no suffix.
    EXPECT_EQ(GetCacheFolderName("http://a.com/level.kesto3d", 12), SHA1HexDigest("level.kesto3d@12", 16));
    EXPECT_EQ(GetCacheFolderName("http://a.com/level.kesto3d", 12).size(), 40u);
}

TEST_F(CacheTest, FolderInfoFilesReadOnlyWhenComplete)
{
    EngineString folder = GetCachePath("Shared/f", true);
    ASSERT_FALSE(folder.empty());
    ASSERT_GT(WriteCachedFolderInfo(folder, { "CAB-a", "CAB-b" }, 1234567890123LL), 0u);
    int64_t time;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadCachedFolderInfo(folder, time, names));
    EXPECT_EQ(time, 1234567890123LL); // beyond 2038
    EXPECT_EQ(names, (std::vector<EngineString>{ "CAB-a", "CAB-b" }));

    const char* const unreadable[] = { "0\n5\n1\nCAB-a\n", "-1\n5\n2\nCAB-a\n", "-1\n5\n", "-1\n5\n1\n../../x\n", "-1\n5\n1\n/etc/x\n",
        "-1\n5\n1\n\n", "-1\n5\n99999999999\nCAB-a\n", "-1\n5\n-1\n", "junk" };
    for (const char* text : unreadable)
    {
        WriteBytesToFile(text, strlen(text), folder + "/__info");
        EXPECT_FALSE(ReadCachedFolderInfo(folder, time, names)) << text;
    }
}

// The info file is replaced whole through a temporary file; one a killed writer left is
// removed when the folder is read again.
TEST_F(CacheTest, FolderInfoIsReplacedWholeAndStaleTemporariesGo)
{
    EngineString folder = GetCachePath("Shared/g", true);
    ASSERT_FALSE(folder.empty());
    ASSERT_GT(WriteCachedFolderInfo(folder, { "CAB-a", "CAB-b", "CAB-c" }, 5), 0u);
    // The second list is shorter on purpose: overwriting in place without truncation would leave
    // the tail of the first behind.
    ASSERT_GT(WriteCachedFolderInfo(folder, { "CAB-a" }, 6), 0u);
    const EngineString stale = folder + "/__info.tmp-999999999-AbCdEf";
    WriteBytesToFile("x", 1, stale);
    int64_t time;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadCachedFolderInfo(folder, time, names));
    EXPECT_EQ(names, (std::vector<EngineString>{ "CAB-a" }));
    EXPECT_FALSE(IsFileCreated(stale));
}

TEST_F(CacheTest, ExpirationDelayIsClampedAndWritten)
{
    Cache& cache = ReadyCache();
    // The info file is written only into an existing folder, so without this there would be
    // nothing to read back below.
    GetCachePath("Shared", true);
    LogCapture log;
    cache.SetExpirationDelay(kMaxCacheExpirationDelay + 1);
    EXPECT_TRUE(log.Contains("Cache expiration may not be higher then 12960000"));
    EXPECT_EQ(cache.GetExpirationDelay(), kMaxCacheExpirationDelay);
    EngineString info;
    ASSERT_TRUE(ReadStringFromFile(&info, root + "/Shared/__info"));
    // A cache's own info starts with its absolute expiration time, whereas a bundle folder's info
    // starts with a negative number. That sign keeps ReadCachedFolderInfo() from accepting this
    // file.
    EXPECT_EQ(info, FormatString("%lld\n1\n0\n", (long long)cache.GetExpirationTime()));
    // The clock may advance between setting the delay and this check, hence the few seconds of
    // slack.
    EXPECT_GE(cache.GetExpirationTime(), GetCacheTimeNow() + kMaxCacheExpirationDelay - 5);
}

TEST_F(CacheTest, ScanRegistersFoldersAndDropsExpiredOnes)
{
    EngineString old = MakeFolder("old", kMaxCacheExpirationDelay + 100, 10);
    EngineString fresh = MakeFolder("fresh", 10, 1000);
    Cache& cache = ReadyCache();
    EXPECT_FALSE(IsDirectoryCreated(old));
    EXPECT_TRUE(IsDirectoryCreated(fresh));
    EXPECT_EQ(cache.GetEntries().size(), 1u);
    // Compared with the folder's measured size instead of 1000, because the folder holds its info
    // file besides the data.
    EXPECT_EQ(cache.GetBytesUsed(), GetFolderSize(fresh));
}

TEST_F(CacheTest, MakeRoomEvictsOldestAndSkipsFoldersInUse)
{
    EngineString a = MakeFolder("a", 300, 1000);
    EngineString b = MakeFolder("b", 200, 1000);
    EngineString c = MakeFolder("c", 100, 1000);
    Cache& cache = ReadyCache();
    ASSERT_EQ(cache.GetEntries().size(), 3u);
    const int64_t used = cache.GetBytesUsed();
    // With the limit equal to the space in use nothing is available, so even a single byte
    // requires an eviction.
    cache.SetMaximumDiskSpace(used);
    {
        Holder inUse(a + "/CAB-x");
        // a is the oldest but in use: b goes.
        EXPECT_TRUE(cache.MakeRoom(1));
        EXPECT_TRUE(IsDirectoryCreated(a));
        EXPECT_FALSE(IsDirectoryCreated(b));
        EXPECT_TRUE(IsDirectoryCreated(c));
        // Only a folder in use is left besides c: asking for everything fails after c goes.
        EXPECT_FALSE(cache.MakeRoom(used));
        EXPECT_TRUE(IsDirectoryCreated(a));
        EXPECT_FALSE(IsDirectoryCreated(c));
        // CleanNamedCache of a cache with a folder in use deletes nothing.
        EXPECT_FALSE(DeleteCacheFolder("Shared"));
        EXPECT_TRUE(IsDirectoryCreated(a));
    }
    // With the lock gone the last folder can be evicted too. Needing exactly the whole limit still
    // succeeds, as the cache is then empty.
    EXPECT_TRUE(cache.MakeRoom(used));
    EXPECT_FALSE(IsDirectoryCreated(a));
    EXPECT_EQ(cache.GetBytesUsed(), 0);
}

TEST_F(CacheTest, StartUpRemovesTemporaryFoldersNotInUse)
{
    EngineString stale = GetCachePath("Temp/00000000000000000000000000000001", true);
    EngineString held = GetCachePath("Temp/00000000000000000000000000000002", true);
    WriteBytesToFile("", 0, stale + "/__lock");
    WriteBytesToFile("", 0, held + "/__lock");
    Holder holder(held + "/__lock");
    // Called for its side effect: the stale folder must be gone by the time this returns, as no
    // wait follows.
    GetCachingManager();
    EXPECT_FALSE(IsDirectoryCreated(stale));
    EXPECT_TRUE(IsDirectoryCreated(held));
    EngineString temp = GetCachingManager().CreateTempFolder();
    // The new folder's name has 32 characters. The length check also catches a failure, which
    // would return an empty path.
    EXPECT_EQ(temp.size(), (root + "/Temp/").size() + 32);
}

TEST_F(CacheTest, DiskCacheStreamsPublishTheFolder)
{
    const std::vector<WebBundleFile> files = { { "CAB-one", PatternBytes(400000, 1) }, { "empty", {} }, { "CAB-two", PatternBytes(9000, 2) } };
    Cache& cache = ReadyCache();
    const char* url = "http://user:pw@example.com/bundles/b.kesto3d?x=1";
    for (bool compressed : { false, true })
        for (int round = 0; round < 2; ++round) // the second replaces the first
        {
            SCOPED_TRACE(testing::Message() << compressed << round);
            WebBundleOptions options;
            options.compressed = compressed;
            KestoWebStream* stream = KESTO_NEW(KestoWebStream, kMemFile)(url, 3, 0);
            StreamInto(stream, BuildWebBundle(files, options));
            ASSERT_FALSE(stream->HasError()) << stream->GetError();
            EXPECT_TRUE(stream->IsDone());
            EXPECT_TRUE(stream->HasCacheURL());
            EXPECT_EQ(stream->GetFileStream()->GetKind(), compressed ? FileStream::kCompressedDiskCache : FileStream::kUncompressedDiskCache);
            // Released before the folder is examined, so the checks below read what was published
            // on disk and not the stream's own state.
            stream->Release();

            EngineString folder = GetCachingManager().GetCachedFolder(url, 3);
            int64_t time;
            std::vector<EngineString> names;
            ASSERT_TRUE(ReadCachedFolderInfo(folder, time, names));
            EXPECT_EQ(names, (std::vector<EngineString>{ "CAB-one", "empty", "CAB-two" }));
            for (const WebBundleFile& f : files)
                EXPECT_TRUE(ReadAll(folder + "/" + f.name.c_str()) == f.data) << f.name;
            EXPECT_FALSE(IsFileCreated(folder + "/__lock"));
            // Backups skip the cached files (where the file system keeps the mark at all).
            EngineString probe = root + "/probe";
            WriteBytesToFile("", 0, probe);
            SetNoBackupFlag(probe);
            if (HasNoBackupFlag(probe))
            {
                EXPECT_TRUE(HasNoBackupFlag(folder + "/CAB-one"));
                GetCachingManager().ResetNoBackupFlag(url, 3);
                EXPECT_FALSE(HasNoBackupFlag(folder + "/CAB-one"));
                GetCachingManager().SetNoBackupFlag(url, 3);
                EXPECT_TRUE(HasNoBackupFlag(folder + "/CAB-two"));
            }
            // Same last component and version, so a different host finds the same folder; version
            // 4 hashes to another one.
            EXPECT_TRUE(GetCachingManager().IsVersionCached("http://other.org/b.kesto3d", 3));
            EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 4));
        }
    std::set<EngineString> temps;
    GetFolderContentsAtPath(root + "/Temp", temps);
    EXPECT_TRUE(temps.empty());
    EXPECT_GT(cache.GetBytesUsed(), 400000);
    EXPECT_TRUE(GetCachingManager().MarkAsUsed(url, 3));
}

TEST_F(CacheTest, StreamsThatCannotBeCachedStayInMemory)
{
    ReadyCache();
    struct Case { const char* name; std::vector<WebBundleFile> files; int64_t maxSpace; };
    // The limit of 1000 bytes is far below the 300000 of the first bundle. The other cases lift
    // the limit, which leaves the entry names as the only reason to refuse caching.
    const Case cases[] = {
        { "no room", { { "CAB-big", PatternBytes(300000, 4) } }, 1000 },
        { "escaping name", { { "../../escaped", PatternBytes(1000, 4) } }, INT64_MAX },
        { "absolute name", { { "/tmp/kesto-escaped", PatternBytes(1000, 4) } }, INT64_MAX },
        { "dot name", { { "..", PatternBytes(1000, 4) } }, INT64_MAX },
        { "duplicate names", { { "CAB-d", PatternBytes(10, 1) }, { "CAB-d", PatternBytes(10, 2) } }, INT64_MAX },
    };
    for (const Case& c : cases)
        for (bool compressed : { false, true })
        {
            SCOPED_TRACE(testing::Message() << c.name << " " << compressed);
            // Set again for each case because they share one cache, and the first would otherwise
            // leave its 1000 bytes to the rest.
            GetCachingManager().GetCurrentCache().SetMaximumDiskSpace(c.maxSpace);
            WebBundleOptions options;
            options.compressed = compressed;
            KestoWebStream* stream = KESTO_NEW(KestoWebStream, kMemFile)("http://h/b.kesto3d", 1, 0);
            StreamInto(stream, BuildWebBundle(c.files, options));
            EXPECT_FALSE(stream->HasError()) << stream->GetError();
            // Failing to cache is no download error: the stream finishes with its entries in
            // memory, including both of the duplicates.
            EXPECT_FALSE(stream->HasCacheURL());
            EXPECT_TRUE(stream->GetFileStream()->IsMemoryStream());
            EXPECT_EQ(stream->GetFileStream()->GetEntryCount(), c.files.size());
            stream->Release();
            EXPECT_FALSE(GetCachingManager().IsVersionCached("http://h/b.kesto3d", 1));
        }
    // Seen from a folder directly below "Temp", "../../escaped" resolves to this path in the root.
    EXPECT_FALSE(IsFileCreated(root + "/escaped"));
    EXPECT_FALSE(IsFileCreated("/tmp/kesto-escaped"));
    std::set<EngineString> temps;
    GetFolderContentsAtPath(root + "/Temp", temps);
    EXPECT_TRUE(temps.empty());
}

TEST_F(CacheTest, CacheIndexListsLiveCachesAndDropsExpiredOnes)
{
    MakeFolder("kept", 10, 100);
    EngineString expired = GetCachePath("Procedural", true);
    // The first line puts the expiration ten seconds into the past.
    EngineString info = FormatString("%lld\n1\n0\n", (long long)(GetCacheTimeNow() - 10));
    WriteBytesToFile(info.data(), info.size(), expired + "/__info");
    GetCachePath("Temp", true);
    const std::vector<Cache*>& index = GetCachingManager().GetCacheIndex();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0]->GetFolderName(), "Shared");
    // A listed cache may still be scanning, and its byte count is complete only afterwards.
    index[0]->WaitForReady();
    EXPECT_GT(index[0]->GetBytesUsed(), 0);
    EXPECT_FALSE(IsDirectoryCreated(expired));
    EXPECT_TRUE(IsDirectoryCreated(root + "/Temp"));
}
