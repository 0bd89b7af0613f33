/*
 * Checks the user folders, the cleaning of product names, the move of former folders and the
 * preferences store against the real file system. Temporary paths carry the process id, and
 * environment variables are changed through a guard that restores them. The product folder name is
 * process-wide state, so the test that changes it sets the default again. The preferences tests
 * write a file through one store or by hand, then read it back through a store.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Shell/PreferencesStore.h"
#include "Platform/Shell/SystemInfo.h"
#include "Platform/Shell/UserFolders.h"

namespace
{
    std::string TempPath(const char* name)
    {
        // The test library's folder may or may not end in a slash, so one is added only where it
        // is missing.
        std::string dir = ::testing::TempDir();
        if (dir.empty() || dir.back() != '/')
            dir += '/';
        // The process id keeps test programs that run at the same time out of each other's files.
        return dir + "shell-" + std::to_string((long)getpid()) + "-" + name;
    }

    // A failed assertion returns from this helper alone; the calling test is marked as failed but
    // goes on. The assertion also requires the void result.
    void WriteText(const std::string& path, const std::string& text)
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    // Restores one environment variable when the test ends.
    struct ScopedEnv
    {
        ScopedEnv(const char* name, const char* value) : m_Name(name)
        {
            const char* old = getenv(name);
            m_Had = old != nullptr;
            // Copied into a string, because the pointer from getenv may no longer be valid once
            // the variable is changed.
            if (m_Had)
                m_Old = old;
            // A null value removes the variable, which is a different case from setting it to
            // empty text.
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        ~ScopedEnv()
        {
            // The flag tells a variable that was unset from one that was empty, so each comes back
            // as it was.
            if (m_Had)
                setenv(m_Name, m_Old.c_str(), 1);
            else
                unsetenv(m_Name);
        }
        // Only the pointer is kept, so the name must outlive the guard; string literals do.
        const char* m_Name;
        std::string m_Old;
        bool m_Had;
    };
}

TEST(PlatformShell, ProcessorCountIsPositive)
{
    EXPECT_GE(PlatformShell::GetProcessorCount(), 1);
}

TEST(PlatformShell, UserFoldersFollowXdgHomes)
{
    // The guards live to the end of the test, so the folders are asked for while both homes are
    // replaced.
    ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
    ScopedEnv cache("XDG_CACHE_HOME", "/xdg/cache");
    EXPECT_EQ(PlatformShell::GetUserDocumentsFolder(), "/xdg/data/Kesto/Documents");
    EXPECT_EQ(PlatformShell::GetUserLibraryFolder(), "/xdg/data/Kesto/Library");
    EXPECT_EQ(PlatformShell::GetUserCachesFolder(), "/xdg/cache/Kesto");
}

TEST(PlatformShell, ProductNamesBecomeOneSafeFolderName)
{
    // Each refused byte becomes one underscore, and dots and spaces at the ends are dropped.
    // "../../etc" turns into ".._.._etc" and, without its leading dots, into "_.._etc". The
    // overlong sequence of two bytes gives two underscores and the surrogate of three bytes gives
    // three. A name with nothing left falls back to the default.
    const struct { const char* name; const char* folder; bool changed; } cases[] = {
        { "Kesto Game Sample", "Kesto Game Sample", false },
        { "Caf\xc3\xa9 \xe2\x98\x95", "Caf\xc3\xa9 \xe2\x98\x95", false },   // UTF-8 stays
        { "", "Kesto", false },                                       // no name: the default's
        { "../../etc", "_.._etc", true },                             // no way up or out
        { "..", "Kesto", true },
        { ".", "Kesto", true },
        { "a/b", "a_b", true },
        { "/absolute", "_absolute", true },
        { "back\\slash", "back_slash", true },
        { "tab\there\nnew", "tab_here_new", true },
        { "what?*:<>|\"", "what_______", true },
        { "  .hidden. ", "hidden", true },                            // no hidden folder
        { "bad \xff\xfe bytes", "bad __ bytes", true },               // not UTF-8
        { "\xc0\xaf overlong", "__ overlong", true },
        { "\xed\xa0\x80 surrogate", "___ surrogate", true },
    };
    for (const auto& c : cases)
    {
        const std::string name = c.name;
        // Starts as the opposite of the expected result, so the check fails if the function does
        // not write the flag.
        bool changed = !c.changed;
        EXPECT_EQ(c.folder, PlatformShell::MakeProductFolderName(name, &changed)) << name;
        EXPECT_EQ(c.changed, changed) << name;
    }
    // A zero byte inside the stored name.
    bool changed = false;
    // The length of 6 is passed because a string built from the literal alone would end at the
    // zero byte.
    EXPECT_EQ("nul_in", PlatformShell::MakeProductFolderName(std::string("nul\0in", 6), &changed));
    EXPECT_TRUE(changed);
    // Long names are cut at a character's end, never inside one.
    std::string longName;
    // Sixty characters of two bytes make 120 bytes; the cut keeps 100, which is fifty whole
    // characters.
    for (int i = 0; i < 60; ++i)
        longName += "\xc3\xa9";
    const std::string cut = PlatformShell::MakeProductFolderName(longName, &changed);
    EXPECT_EQ(100u, cut.size());
    EXPECT_TRUE(changed);
    // Cleaning a clean name changes nothing, so a stored folder name can be passed through again.
    EXPECT_EQ(cut, PlatformShell::MakeProductFolderName(cut));
}

TEST(PlatformShell, AFormerFolderMovesOnceToTheProductsFolder)
{
    const std::string root = TempPath("former");
    // A run that stopped early may have left this folder behind, and its contents would change
    // which moves take place.
    ASSERT_EQ(0, system(("rm -rf '" + root + "'").c_str()));
    // Both homes point below the test's root, so no real user folder is moved.
    ScopedEnv data("XDG_DATA_HOME", (root + "/data").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (root + "/cache").c_str());
    // The data home gets two possible former folders and the cache home just one, so the order of
    // the names matters below.
    ASSERT_TRUE(PlatformShell::CreateFolderWithParents(root + "/data/Kesto/Documents"));
    ASSERT_TRUE(PlatformShell::CreateFolderWithParents(root + "/data/Old Name"));
    ASSERT_TRUE(PlatformShell::CreateFolderWithParents(root + "/cache/Kesto"));
    WriteText(root + "/data/Kesto/Documents/save.Persistent", "save");
    WriteText(root + "/cache/Kesto/save.Cache", "cache");
    PlatformShell::SetProductFolderName("My Game");

    // The first former name that is a folder, below each home; names are made folder names.
    std::vector<PlatformShell::FolderMove> moves = PlatformShell::AdoptFormerProductFolders({ "../Kesto", "Missing", "Kesto", "Old Name" });
    ASSERT_EQ(2u, moves.size());
    EXPECT_EQ(root + "/data/Kesto", moves[0].from);
    EXPECT_EQ(root + "/data/My Game", moves[0].to);
    EXPECT_EQ(root + "/cache/My Game", moves[1].to);
    EXPECT_TRUE(moves[0].error.empty() && moves[1].error.empty());
    struct stat info;
    EXPECT_EQ(0, stat((root + "/data/My Game/Documents/save.Persistent").c_str(), &info));
    EXPECT_EQ(0, stat((root + "/cache/My Game/save.Cache").c_str(), &info));
    // The folder was moved, not copied: nothing remains under the former name.
    EXPECT_NE(0, stat((root + "/data/Kesto").c_str(), &info));

    // Once the product's folders exist nothing moves again: a folder of the former name made
    // since stays where it is.
    ASSERT_TRUE(PlatformShell::CreateFolderWithParents(root + "/data/Kesto/Documents"));
    EXPECT_TRUE(PlatformShell::AdoptFormerProductFolders({ "Kesto", "Old Name" }).empty());
    EXPECT_EQ(0, stat((root + "/data/Kesto/Documents").c_str(), &info));
    EXPECT_EQ(0, stat((root + "/data/Old Name").c_str(), &info));

    // The product's own name and a file of a former name are not folders to take.
    PlatformShell::SetProductFolderName("Other");
    WriteText(root + "/data/Plain", "a file");
    EXPECT_TRUE(PlatformShell::AdoptFormerProductFolders({ "Other", "Plain" }).empty());
    // The name outlives this test, and the test of the user folders expects the default in its
    // paths.
    PlatformShell::SetProductFolderName(PlatformShell::kDefaultProductFolderName);
    ASSERT_EQ(0, system(("rm -rf '" + root + "'").c_str()));
}

TEST(PlatformShell, RelativeXdgValuesFallBackToHome)
{
    ScopedEnv home("HOME", "/home/someone");
    // A relative path does not count as a home, so this must act like the unset variable on the
    // next line.
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(PlatformShell::GetDataHome(), "/home/someone/.local/share");
    EXPECT_EQ(PlatformShell::GetCacheHome(), "/home/someone/.cache");
}

TEST(PlatformShell, BundleFolderIsTheExecutablesFolder)
{
    std::string folder = PlatformShell::GetApplicationBundleFolder();
    ASSERT_FALSE(folder.empty());
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST(PlatformShell, CreateFolderWithParents)
{
    std::string root = TempPath("folders");
    EXPECT_TRUE(PlatformShell::CreateFolderWithParents(root + "/a/b/c"));
    // A folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(PlatformShell::CreateFolderWithParents(root + "/a/b/c"));
    WriteText(root + "/file", "x");
    // A regular file of that name is not a folder, and the next check shows that it cannot be a
    // parent either.
    EXPECT_FALSE(PlatformShell::CreateFolderWithParents(root + "/file"));
    EXPECT_FALSE(PlatformShell::CreateFolderWithParents(root + "/file/below"));
}

TEST(PreferencesStore, ValuesSurviveSyncAndKeepTheirKind)
{
    // Neither folder on this path has been made by the test, so writing has to create them as
    // well.
    std::string path = TempPath("prefs-a") + "/sub/PlayerPrefs";
    {
        // Lives in its own block, so the store below has to take its values from the file and not
        // from this object.
        PlatformShell::PreferencesStore store(path);
        // Tabs and line feeds separate the fields and lines of the file and the backslash starts
        // an escape, so all three must survive being written and read.
        store.SetString("name", "tab\there\nand \\ slash");
        store.SetString("empty", "");
        store.SetInt("level", -42);
        ASSERT_TRUE(store.Sync());
    }
    PlatformShell::PreferencesStore store(path);
    std::string text;
    long long number = 0;
    ASSERT_TRUE(store.GetString("name", text));
    EXPECT_EQ(text, "tab\there\nand \\ slash");
    ASSERT_TRUE(store.GetString("empty", text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(store.GetInt("level", number));
    EXPECT_EQ(number, -42);
    // A value of the other kind is not returned.
    EXPECT_FALSE(store.GetInt("name", number));
    EXPECT_FALSE(store.GetString("level", text));
    EXPECT_FALSE(store.GetString("missing", text));
    // No temporary file is left behind.
    EXPECT_NE(access((path + ".tmp" + std::to_string((long)getpid())).c_str(), F_OK), 0);
}

TEST(PreferencesStore, DamagedLinesAreSkipped)
{
    std::string path = TempPath("prefs-b");
    // A valid first line, then entries of kind, key and value separated by tabs. Between good ones
    // stand an unknown kind, a number with a letter after it, an unknown escape, a line without
    // tabs and one that ends in a lone backslash. One bad line must not cost the others.
    WriteText(path, std::string("KestoPrefs 1\ns\tgood\tvalue\nx\tbad kind\t1\ni\tnotnumber\t12x\n"
                                "s\tbadescape\t\\q\nno tabs at all\ns\tunterminated\\\ns\tlast\tend"));
    PlatformShell::PreferencesStore store(path);
    std::string text;
    long long number;
    ASSERT_TRUE(store.GetString("good", text));
    EXPECT_EQ(text, "value");
    EXPECT_FALSE(store.HasKey("bad kind"));
    EXPECT_FALSE(store.GetInt("notnumber", number));
    EXPECT_FALSE(store.HasKey("badescape"));

    // The second line is well formed, but without the expected first line nothing in the file may
    // be used.
    WriteText(path, "not a preferences file\ns\tkey\tvalue\n");
    store.Reload();
    EXPECT_FALSE(store.HasKey("key"));
}

TEST(PreferencesStore, DeleteAndUnwritablePath)
{
    std::string path = TempPath("prefs-c");
    PlatformShell::PreferencesStore store(path);
    store.SetInt("a", 1);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    // Writing a store that holds no values is still a success.
    EXPECT_TRUE(store.Sync());

    // A regular file stands where the store needs a folder, so the write fails whatever rights the
    // user has.
    WriteText(TempPath("blocker"), "x");
    PlatformShell::PreferencesStore blocked(TempPath("blocker") + "/PlayerPrefs");
    blocked.SetString("a", "b");
    EXPECT_FALSE(blocked.Sync());
    std::string text;
    EXPECT_TRUE(blocked.GetString("a", text)); // still held in memory
}
