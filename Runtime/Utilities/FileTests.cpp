/*
 * Exercises the file class, the whole-file and folder helpers and the application folder paths
 * against a real file system. Each fixture test works in its own new folder and captures log
 * messages, so it can check both results and how many errors were reported. Several tests change
 * process-wide state, such as the log hook, the application folder or the bundle path, and put it
 * back before they end. The tests rely on POSIX features: FIFOs, symbolic links and advisory
 * locks.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/Bundle.h"
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    // A global because the log hook is a plain function and has no fixture to store into.
    std::vector<std::string> gLogged;
    void CaptureEntry(const char* message, const char*, LogType) { gLogged.push_back(message); }

    // A fresh folder per test and the messages logged while the test runs.
    struct FileFixture : ::testing::Test
    {
        void SetUp() override
        {
            std::string base = ::testing::TempDir();
            if (base.empty() || base.back() != '/')
                base += '/';
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The process id and test name keep parallel runs and different tests out of each
            // other's folders.
            root = ToEngineString(base + "files-" + std::to_string((long)getpid()) + "-" + info->name());
            // Removes leftovers of an earlier run with the same name; the result is ignored
            // because there is usually nothing to delete.
            DeleteFileOrDirectory(root);
            ASSERT_TRUE(CreateDirectoryRecursive(root));
            gLogged.clear();
            previousHook = GetLogEntryHook();
            SetLogEntryHook(CaptureEntry, true);
        }
        void TearDown() override
        {
            // The hook goes back first, so messages from the cleanup are not captured.
            SetLogEntryHook(previousHook, true);
            DeleteFileOrDirectory(root);
        }
        EngineString Path(const char* name) const { return AppendPathName(root, name); }
        void Write(const char* name, const std::string& text) const
        {
            ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), Path(name)));
        }

        EngineString root;
        LogEntryHook previousHook = nullptr;
    };
}

TEST_F(FileFixture, WholeFileHelpers)
{
    Write("data.bin", "hello world");
    EXPECT_EQ(GetFileLength(Path("data.bin")), 11);
    // A missing file gives the same 0 as an empty one.
    EXPECT_EQ(GetFileLength(Path("missing")), 0);

    char buffer[16] = {};
    EXPECT_TRUE(ReadFromFile(Path("data.bin"), buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_FALSE(ReadFromFile(Path("data.bin"), buffer, 12)); // shorter than asked
    EXPECT_FALSE(ReadFromFile(Path("missing"), buffer, 1));

    // Starting with other text shows that the read replaces the contents instead of appending.
    EngineString text("stale");
    EXPECT_TRUE(ReadStringFromFile(&text, Path("data.bin")));
    EXPECT_EQ(text, "hello world");
    Write("empty", "");
    EXPECT_TRUE(ReadStringFromFile(&text, Path("empty")));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(ReadStringFromFile(&text, Path("missing")));
    // Opening a folder for reading can succeed on POSIX systems, so it is the regular-file check
    // that must reject it.
    EXPECT_FALSE(ReadStringFromFile(&text, root)); // a folder is not a file
    EXPECT_EQ(GetFileLength(root), 0);
    EXPECT_FALSE(ReadFromFile(root, buffer, 1));

    EXPECT_TRUE(IsFileCreated(Path("data.bin")));
    EXPECT_FALSE(IsDirectoryCreated(Path("data.bin")));
    EXPECT_TRUE(IsDirectoryCreated(root));
    EXPECT_FALSE(IsFileCreated(root));
    EXPECT_TRUE(gLogged.empty());
}

TEST_F(FileFixture, OpenModesAndMessages)
{
    File file;
    EXPECT_FALSE(file.Open(Path("missing"), kReadPermission));
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_EQ(gLogged[0], "Failed to open file at path: " + ToStdString(Path("missing")));
    EXPECT_FALSE(file.Open(Path("missing"), kReadPermission, kSilentFileFlag));
    EXPECT_EQ(gLogged.size(), 1u);

    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Read(0, &byte, 1), 0u);
    EXPECT_FALSE(file.Write(0, "x", 1));
    // One message from the failed open plus one from each of the four calls on the closed file
    // makes five; the silent open added none.
    ASSERT_EQ(gLogged.size(), 5u);
    EXPECT_EQ(gLogged[1], "Reading failed because the file was not opened");
    EXPECT_EQ(gLogged[2], "Writing failed because the file was not opened");
    EXPECT_EQ(gLogged[3], "Reading failed because the file was not opened");
    EXPECT_EQ(gLogged[4], "Writing failed because the file was not opened");

    ASSERT_TRUE(file.Open(Path("f"), kWritePermission));
    EXPECT_TRUE(file.Write("abc", 3));
    EXPECT_EQ(file.GetPosition(), 3);
    file.Close();
    EXPECT_TRUE(file.GetPath().empty());

    // The file holds "abc", so the position must start at 3 rather than 0, and two more bytes
    // bring it to 5.
    ASSERT_TRUE(file.Open(Path("f"), kAppendPermission));
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Write("de", 2));
    EXPECT_EQ(file.GetPosition(), 5);
    file.Close();

    ASSERT_TRUE(file.Open(Path("f"), kReadWritePermission));
    // Overwrites "bc" in "abcde", giving "aXYde" and leaving the position at 3.
    EXPECT_TRUE(file.Write(1, "XY", 2));
    char buffer[8] = {};
    // Reading right after writing at the same offset continues where the write ended.
    EXPECT_EQ(file.Read(3, buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "de");
    // The short read ended at 5, so going back to 0 takes a real seek.
    EXPECT_EQ(file.Read(0, buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "aXYde");
    file.Close();
    EXPECT_EQ(gLogged.size(), 5u);
}

TEST_F(FileFixture, PositionedReadsSeekOnlyWhenNeeded)
{
    // A FIFO cannot seek: reads at the remembered position work, any other position fails.
    EngineString fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for both reading and writing does not wait for a partner on the platforms
    // in use, and it provides the writer that the read-only open below would otherwise block for.
    int writer = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    // Ten bytes cover the eight read below, so no read has to wait for data.
    ASSERT_EQ(write(writer, "0123456789", 10), 10);

    File file;
    ASSERT_TRUE(file.Open(fifo, kReadPermission));
    char buffer[4];
    EXPECT_EQ(file.Read(0, buffer, 4), 4u);
    EXPECT_EQ(file.Read(4, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    EXPECT_EQ(file.GetPosition(), 8);
    // The position is 8, so reading at 2 calls fseeko, which a FIFO refuses.
    EXPECT_EQ(file.Read(2, buffer, 2), 0u); // needs a seek, which fails
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();
    close(writer);
}

TEST_F(FileFixture, ShortReadAtTheEndReturnsWhatExists)
{
    Write("ten", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(Path("ten"), kReadPermission));
    char buffer[16];
    // Only bytes 7, 8 and 9 exist, so 3 of the 16 asked for arrive and the position becomes 10.
    EXPECT_EQ(file.Read(7, buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.GetPosition(), 10);
    // Seeking past the end is allowed for a regular file, so this leaves both the stream and the
    // position at 100.
    EXPECT_EQ(file.Read(100, buffer, 4), 0u); // beyond the end: nothing, but no error
    // The negative offset is refused before any seek, so the stream itself stays at 100 while the
    // position turns to -1.
    EXPECT_EQ(file.Read(-5, buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(buffer, 2), 0u);     // plain reads continue from the stream's offset (100)
    EXPECT_EQ(file.GetPosition(), 100);
    // A positioned read recovers from the end-of-file state, since its seek clears that flag.
    EXPECT_EQ(file.Read(0, buffer, 10), 10u);
    EXPECT_EQ(file.GetPosition(), 10);
    file.Close();
}

TEST_F(FileFixture, RetryOpenWaitsBetweenAttemptsAndLogsOnce)
{
    File file;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(Path("never"), kReadPermission, kRetryFileFlag));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The pauses total 0.8 seconds; the slightly lower bound leaves room for rounding.
    EXPECT_GE(seconds, 0.75); // four pauses of 0.2 seconds
    // Five failed attempts produce one message, because logging happens after the loop.
    EXPECT_EQ(gLogged.size(), 1u);
}

TEST_F(FileFixture, CreateAndDeleteFolders)
{
    EngineString deep = Path("a/b/c");
    EXPECT_TRUE(CreateDirectoryRecursive(deep));
    EXPECT_TRUE(IsDirectoryCreated(Path("a/b")));
    // Repeating the call on an existing folder succeeds.
    EXPECT_TRUE(CreateDirectoryRecursive(deep));
    Write("a/file", "x");
    // A file in the way fails both as the last component and as a parent.
    EXPECT_FALSE(CreateDirectoryRecursive(Path("a/file")));
    EXPECT_FALSE(CreateDirectoryRecursive(Path("a/file/below")));
    EXPECT_FALSE(CreateDirectory(Path("a/file")));
    EXPECT_TRUE(CreateDirectory(Path("a")));
    EXPECT_FALSE(CreateDirectory(Path("x/y"))); // no parent

    // A link to a folder outside is removed, not followed.
    EngineString outside = Path("outside");
    ASSERT_TRUE(CreateDirectory(outside));
    Write("outside/keep", "k");
    // The link sits two levels down, so the recursive delete meets it as an entry, not as the path
    // it was given.
    ASSERT_EQ(symlink(outside.c_str(), Path("a/b/link").c_str()), 0);
    EXPECT_TRUE(DeleteFileOrDirectory(Path("a")));
    EXPECT_FALSE(IsDirectoryCreated(Path("a")));
    EXPECT_TRUE(IsFileCreated(Path("outside/keep")));
    // The folder is already gone, and deleting something missing reports failure.
    EXPECT_FALSE(DeleteFileOrDirectory(Path("a")));
}

TEST_F(FileFixture, RelativePathsUseTheApplicationFolder)
{
    SetApplicationFolder(root);
    EXPECT_TRUE(CreateDirectoryRecursive("rel/sub"));
    // A name without a slash has the application folder itself as its parent.
    EXPECT_TRUE(CreateDirectoryRecursive("top"));
    EXPECT_TRUE(WriteBytesToFile("12", 2, "rel/sub/f"));
    // Cleared before the checks, which use absolute paths and so prove where the relative ones
    // landed.
    ClearApplicationFolder();
    EXPECT_EQ(GetFileLength(Path("rel/sub/f")), 2);
    EXPECT_TRUE(IsDirectoryCreated(Path("top")));
}

TEST_F(FileFixture, FolderContentsSkipHiddenAndTemporaryNames)
{
    const char* skipped[] = { ".DS_Store", "CVS", "cvs", "backup~", "file.TMP", "x.tmp" };
    // Near misses of the rules: "tmp" has no dot, "cvs2" is not an exact match, and adding 1 to
    // ".tmpx" skips the dot and gives "tmpx".
    const char* kept[] = { "b.txt", "a", "tmp", "cvs2", ".tmpx" + 1 };
    for (const char* name : skipped)
        Write(name, "");
    for (const char* name : kept)
        Write(name, "");
    ASSERT_TRUE(CreateDirectory(Path("folder")));

    std::set<EngineString> contents;
    ASSERT_TRUE(GetFolderContentsAtPath(root, contents));
    // The set is sorted, so the expected list must be in sorted order too.
    std::vector<EngineString> listed(contents.begin(), contents.end());
    std::vector<EngineString> expected = { Path("a"), Path("b.txt"), Path("cvs2"), Path("folder"), Path("tmp"), Path("tmpx") };
    EXPECT_EQ(listed, expected);
    EXPECT_FALSE(GetFolderContentsAtPath(Path("missing"), contents));
    EXPECT_TRUE(IsHiddenOrTemporaryName(""));
    // Adding 1 gives "tm", which is shorter than the four-character suffix.
    EXPECT_FALSE(IsHiddenOrTemporaryName(".tm" + 1));
}

TEST_F(FileFixture, InUseFollowsAdvisoryLocks)
{
    ASSERT_TRUE(CreateDirectory(Path("sub")));
    Write("sub/locked", "x");
    EXPECT_FALSE(IsFileOrDirectoryInUse(Path("sub/locked")));
    EXPECT_FALSE(IsFileOrDirectoryInUse(root));

    int fd = open(Path("sub/locked").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so the helper's own open of the same
    // file conflicts even within one process.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(IsFileOrDirectoryInUse(Path("sub/locked")));
    EXPECT_TRUE(IsFileOrDirectoryInUse(root)); // through the folder
    // Closing the only descriptor releases the lock.
    close(fd);
    EXPECT_FALSE(IsFileOrDirectoryInUse(root));

    // A link back to the top does not recurse.
    ASSERT_EQ(symlink(root.c_str(), Path("sub/loop").c_str()), 0);
    EXPECT_FALSE(IsFileOrDirectoryInUse(root));
    EXPECT_FALSE(IsFileOrDirectoryInUse(Path("missing")));
    // An empty log also shows that no open failed on the way.
    EXPECT_TRUE(gLogged.empty());
}

TEST_F(FileFixture, ApplicationFolders)
{
    EXPECT_EQ(GetStreamingAssetsPath(), AppendPathName(GetDataPath(), "Raw"));
    EXPECT_EQ(GetLastPathNameComponent(GetDataPath()), EngineString("Data"));
    EngineString persistent = GetPersistentDataPath();
    ASSERT_FALSE(persistent.empty());
    EXPECT_TRUE(IsDirectoryCreated(persistent));
    EngineString cache = GetTemporaryCachePath();
    ASSERT_FALSE(cache.empty());
    EXPECT_TRUE(IsDirectoryCreated(cache));

    // The data path follows the bundle the player is pointed at (its -datafolder).
    Platform::Bundle::Main().SetBundlePath("/games/sample");
    EXPECT_EQ(EngineString("/games/sample/Data"), GetDataPath());
    EXPECT_EQ(EngineString("/games/sample/Data/Raw"), GetStreamingAssetsPath());
    // Puts back an empty path so that the sample bundle does not reach later tests.
    Platform::Bundle::Main().SetBundlePath("");
}
