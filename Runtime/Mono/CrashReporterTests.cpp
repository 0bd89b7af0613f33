/*
 * Exercises the crash-report store and one real crash from end to end. The tests write report
 * files into a fresh temporary folder, point the reporter at it, then list, read and remove them
 * natively or through a managed test class. The crash itself happens in a child process, which
 * runs the scenario registered here by name; the parent then reads the file the child left. Both
 * processes must therefore build the same path from "crash-child", and the parent has to empty
 * that folder before it starts the child.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include "Platform/Shell/UserFolders.h"
#include "Runtime/Mono/CrashReporter.h"
#include "Runtime/Mono/ManagedTestSupport.h"

using namespace ScriptingTests;

namespace
{
// The extra level named after the test keeps the tests' files apart and gives "../outside.txt" a
// place that is still inside the temporary folder.
std::string ReportsFolder(const char* name)
{
    std::string folder = GetTemporaryFolder() + "/" + name + "/CrashReports";
    // Empty, whatever an interrupted earlier run left there.
    std::error_code ignored;
    // This overload reports errors through its argument instead of throwing; a folder that does
    // not exist yet is no error.
    std::filesystem::remove_all(folder, ignored);
    PlatformShell::CreateFolderWithParents(folder);
    return folder;
}

void WriteFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_NE(nullptr, file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class CrashReports : public ::testing::Test
{
protected:
    // The folder setting belongs to the process, so without the reset
    // DefaultFolderIsUnderTheCaches could see the folder of an earlier test.
    void TearDown() override { SetCrashReportsFolder(nullptr); }
};

// The store through null below is the crash under test: the undefined-behaviour sanitizer must
// let it reach the signal handler.
__attribute__((no_sanitize("undefined"))) int CrashAfterAManagedNullReference()
{
    SetCrashReportsFolder((GetTemporaryFolder() + "/crash-child/CrashReports").c_str());
    // The codes 10 to 14 tell which step went wrong; the parent prints the exit code when the
    // child did not die from a signal.
    if (!InstallCrashReporter())
        return 10;
    if (!EnsureScriptingRuntime())
        return 11;
    // The probe has to hand back 7 with no exception escaping, which shows that a managed null
    // reference is still catchable with the crash handlers installed.
    MonoMethod* method = GetTestMethod("KestoScripts", "CrashProbe", "CatchNullReference", 0);
    MonoObject* raised = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &raised) : nullptr;
    if (result == nullptr || raised != nullptr || *(int*)mono_object_unbox(result) != 7)
        return 12;
    dynamic_array<EngineString> names;
    ListCrashReports(names);
    // The null reference caught above must not have produced a report, and a leftover file would
    // spoil the parent's count of one.
    if (!names.empty())
        return 13;
    // Volatile keeps the compiler from dropping the store.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 14;
}

bool s_Registered = RegisterChildScenario("CrashAfterAManagedNullReference", &CrashAfterAManagedNullReference);
}

TEST_F(CrashReports, DefaultFolderIsUnderTheCaches)
{
    EXPECT_EQ(PlatformShell::GetUserCachesFolder() + "/CrashReports", std::string(GetCrashReportsFolder().c_str()));
}

TEST_F(CrashReports, ListLoadAndRemoveAcceptOnlyPlainNames)
{
    std::string folder = ReportsFolder("native");
    SetCrashReportsFolder(folder.c_str());
    dynamic_array<EngineString> names;
    ListCrashReports(names);
    EXPECT_TRUE(names.empty());

    WriteFile(folder + "/first.txt", "KestoCrashReport 1\ntime 100.75\nsignal 11\n\ncrash text\n");
    WriteFile(folder + "/undated.txt", "KestoCrashReport 1\nsignal 6\n\nno time\n");
    WriteFile(folder + "/broken.txt", "not a report\n");
    WriteFile(folder + "/../outside.txt", "KestoCrashReport 1\n\nsecret\n");
    ListCrashReports(names);
    // Listing does not look inside the files: broken.txt counts although it cannot be loaded,
    // while outside.txt lies one level up and does not.
    EXPECT_EQ(3u, names.size());

    double time = -1.0;
    EngineString text = "untouched";
    EXPECT_TRUE(LoadCrashReport("first.txt", time, text));
    // The stored 100.75 reads back as 100: the fraction of the second is dropped.
    EXPECT_EQ(100.0, time);
    EXPECT_EQ("crash text\n", text);
    EXPECT_TRUE(LoadCrashReport("undated.txt", time, text));
    EXPECT_EQ(0.0, time);

    ScriptingLogCapture capture;
    // Values that neither report above would yield, so a failed load that wrote an output is
    // noticed.
    time = -1.0;
    text = "untouched";
    for (const char* name : { "broken.txt", "missing.txt" })
    {
        EXPECT_FALSE(LoadCrashReport(name, time, text)) << name;
        EXPECT_EQ(-1.0, time);
        EXPECT_EQ("untouched", text);
    }
    EXPECT_TRUE(capture.ConsoleContains("CrashReporter: failed to init crash report\n"));

    for (const char* name : { "../outside.txt", "a/b", ".", "..", "" })
    {
        // outside.txt exists and has a valid header, so its refusal comes from the name and not
        // from the file.
        EXPECT_FALSE(LoadCrashReport(name, time, text)) << name;
        EXPECT_FALSE(RemoveCrashReport(name)) << name;
    }
    EXPECT_FALSE(LoadCrashReport(nullptr, time, text));
    EXPECT_TRUE(Exists(folder + "/../outside.txt"));

    EXPECT_FALSE(RemoveCrashReport("missing.txt"));
    EXPECT_TRUE(RemoveCrashReport("broken.txt"));
    EXPECT_FALSE(Exists(folder + "/broken.txt"));
}

TEST_F(CrashReports, ScriptsSeeTheStoredReportsOldestFirst)
{
    ASSERT_TRUE(EnsureScriptingRuntime());
    std::string folder = ReportsFolder("managed");
    SetCrashReportsFolder(folder.c_str());
    WriteFile(folder + "/first.txt", "KestoCrashReport 1\ntime 100\n\nfirst crash\n");
    WriteFile(folder + "/second.txt", "KestoCrashReport 1\ntime 300\n\nsecond crash\n");
    WriteFile(folder + "/undated.txt", "KestoCrashReport 1\n\nundated crash\n");
    RunManagedTestClass("CrashReportTests");
    dynamic_array<EngineString> names;
    ListCrashReports(names);
    // The files are gone after the managed class has run, so removal from scripts reached the
    // disk.
    EXPECT_TRUE(names.empty());
}

TEST_F(CrashReports, ACrashInAChildLeavesOneReadableReport)
{
    std::string folder = ReportsFolder("crash-child");
    ChildResult child = RunChild("CrashAfterAManagedNullReference");
    EXPECT_TRUE(child.signaled) << child.exitCode << "\n" << child.output;
    SetCrashReportsFolder(folder.c_str());
    dynamic_array<EngineString> names;
    ListCrashReports(names);
    ASSERT_EQ(1u, names.size()) << child.output;
    double time = 0.0;
    EngineString text;
    EXPECT_TRUE(LoadCrashReport(names[0].c_str(), time, text));
    // One billion seconds is a moment in 2001; the bound rules out the 0 that a report without a
    // time line gives.
    EXPECT_GT(time, 1.0e9);
    EXPECT_NE(EngineString::npos, text.find("SIGSEGV")) << text;
    EXPECT_TRUE(RemoveCrashReport(names[0].c_str()));
}
