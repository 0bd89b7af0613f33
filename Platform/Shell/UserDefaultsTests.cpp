/*
 * Exercises the preferences store against real files: round trips, the two domains, damaged files
 * and a failing write. Each test works in a folder named after itself, and a log hook collects
 * messages so that silence and warnings can both be checked. Stores are opened a second time on
 * the same path to prove that values came from the disk and not from memory.
 */
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/UserDefaults.h"
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

using namespace Platform;

namespace
{
    std::vector<std::string> s_Warnings;
    void RecordWarning(bool, const char* message) { s_Warnings.push_back(message); }

    class UserDefaultsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Warnings.clear();
            SetPlatformLogHook(RecordWarning);
            // Settings are global, and one test changes the languages. Without this they would
            // leak into the next test.
            ResetPlatformSettings();
            m_Dir = ::testing::TempDir() + "defaults-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
            // The folder may exist from an earlier run. mkdir then fails without harm, and the two
            // unlink calls clear the files that matter.
            mkdir(m_Dir.c_str(), 0755);
            m_Path = m_Dir + "/prefs.plist";
            unlink(m_Path.c_str());
            unlink((m_Path + ".corrupt").c_str());
        }
        void TearDown() override
        {
            SetPlatformLogHook(nullptr);
            chmod(m_Dir.c_str(), 0755);
        }
        void WriteText(const std::string& path, const std::string& text)
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        std::string ReadText(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        std::string m_Dir, m_Path;
    };
}

TEST_F(UserDefaultsTest, ValuesSurviveSynchronizeAndReloadWithTheirKinds)
{
    {
        UserDefaults defaults(m_Path);
        defaults.SetInteger("level", 3);
        defaults.SetFloat("volume", 0.25f);
        defaults.SetString("name", "Ann");
        defaults.SetBool("flag", true);
        // In memory the float keeps its own kind, "f". After the round trip below it is "d",
        // because the file has one kind of real number.
        EXPECT_STREQ("f", defaults.ValueForKey("volume").GetObjCType());
        ASSERT_TRUE(defaults.Synchronize());
    }
    UserDefaults reread(m_Path);
    EXPECT_EQ(3, reread.ValueForKey("level").GetIntValue());
    EXPECT_TRUE(reread.ValueForKey("level").IsIntegral());
    EXPECT_FLOAT_EQ(0.25f, reread.ValueForKey("volume").GetFloatValue());
    EXPECT_STREQ("d", reread.ValueForKey("volume").GetObjCType()) << "reals come back as doubles";
    EXPECT_EQ("Ann", reread.ValueForKey("name").GetString());
    EXPECT_TRUE(reread.ValueForKey("flag").GetBoolValue());
    EXPECT_TRUE(s_Warnings.empty());
}

TEST_F(UserDefaultsTest, RegistrationDomainHoldsLanguagesThatRemovalCannotDelete)
{
    // Must come before the store is constructed, since the constructor reads the languages.
    GetPlatformSettings().languages = { "pt-PT", "en" };
    UserDefaults defaults(m_Path);
    EXPECT_EQ("pt-PT", defaults.ValueForKey("AppleLanguages").GetArray().at(0).GetString());
    defaults.SetString("AppleLanguages", "overridden");
    EXPECT_EQ("overridden", defaults.ValueForKey("AppleLanguages").GetString());
    // AllKeys returns a separate list, so removing entries inside the loop does not disturb the
    // iteration. The list includes the registered key.
    for (const std::string& key : defaults.AllKeys())
        defaults.RemoveObjectForKey(key);
    // An array again and not the string: the override is gone and the registered value shows
    // through.
    EXPECT_TRUE(defaults.ValueForKey("AppleLanguages").IsArray());
    ASSERT_TRUE(defaults.Synchronize());
    EXPECT_EQ(std::string::npos, ReadText(m_Path).find("AppleLanguages")) << "registered values are never written";
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty)
{
    // The text stops in the middle of a closing tag, so the parser must fail although key "a" was
    // already readable.
    const std::string broken = "<plist><dict><key>a</key><integer>1</inte";
    WriteText(m_Path, broken);
    UserDefaults defaults(m_Path);
    // This first lookup triggers the load, and with it the move and the warning checked next.
    EXPECT_FALSE(defaults.HasKey("a"));
    EXPECT_EQ(1u, s_Warnings.size());
    EXPECT_EQ(broken, ReadText(m_Path + ".corrupt"));
    EXPECT_NE(0, access(m_Path.c_str(), F_OK));

    defaults.SetInteger("b", 2);
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread(m_Path);
    EXPECT_EQ(2, reread.ValueForKey("b").GetIntValue());

    // A file whose root is not a dictionary is treated the same way.
    WriteText(m_Path, WritePropertyList(PlatformValue::MakeArray()));
    // Key "b" was saved above, but the array has since overwritten that file. Moving it aside
    // replaces the ".corrupt" file from the first half.
    UserDefaults wrongRoot(m_Path);
    EXPECT_FALSE(wrongRoot.HasKey("b"));
    EXPECT_EQ(2u, s_Warnings.size());
}

TEST_F(UserDefaultsTest, FailedSynchronizeIsLoggedAndKeepsTheOldFile)
{
    UserDefaults defaults(m_Path);
    defaults.SetInteger("kept", 1);
    ASSERT_TRUE(defaults.Synchronize());
    std::string before = ReadText(m_Path);

    // The write fails in a child whose file-size limit is too small (this works for root too).
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // By default this signal ends the process when the limit is passed. Ignored, it lets the
        // write return an error that the store can report.
        signal(SIGXFSZ, SIG_IGN);
        // 64 bytes cannot hold the 4096-character string set below, so the write has to fail.
        rlimit limit { 64, 64 };
        setrlimit(RLIMIT_FSIZE, &limit);
        defaults.SetString("big", std::string(4096, 'x'));
        bool written = defaults.Synchronize();
        // _exit skips destructors and exit handlers, so the child does not act as a second test
        // runner. The result travels back as the exit code.
        _exit(!written && s_Warnings.size() == 1 ? 0 : 1);
    }
    int status = 0;
    // The child has its own copy of the warnings and the store, so the parent can judge only by
    // exit code and files.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the failure is reported and logged once";
    EXPECT_EQ(before, ReadText(m_Path));
    DIR* dir = opendir(m_Dir.c_str());
    ASSERT_NE(nullptr, dir);
    int entries = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++entries;
    closedir(dir);
    EXPECT_EQ(1, entries) << "no temporary file is left behind";
}
