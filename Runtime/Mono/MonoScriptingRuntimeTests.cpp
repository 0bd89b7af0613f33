/*
 * Tests how the scripting runtime starts, refuses to start, stops and treats unhandled exceptions.
 * Most cases run in a child process, because the runtime starts only once per process and one case
 * ends the process. Scenario functions are registered by name during static initialization; a test
 * passes that name to RunChild and judges the exit code, the signal flag and the printed text. The
 * platform-assembly test runs in the test process itself, on the runtime that
 * EnsureScriptingRuntime provides.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Mono/UnhandledExceptionBindings.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

using namespace ScriptingTests;

namespace
{
dynamic_array<EngineString> Directories(const std::string& folder)
{
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(folder.c_str()));
    return directories;
}

// The shell's handling of a failed start.
int StartOrReportFailure(const std::string& folder)
{
    // A refused start becomes exit code 1 plus a printed line, which a test can tell apart from a
    // process ended by a signal. The test looks for that exact text, leading spaces included.
    if (!StartScriptingRuntime(Directories(folder), EngineString(folder.c_str())))
    {
        printf("   mono intialization failed\n");
        return 1;
    }
    return 0;
}

int StartWithoutCoreLibrary()
{
    // Nothing puts an mscorlib.dll in this folder, so StartScriptingRuntime returns false before
    // it hands any path to Mono.
    std::string empty = GetTemporaryFolder() + "/kesto-no-corlib";
    CreateDirectoryRecursive(EngineString(empty.c_str()));
    return StartOrReportFailure(empty);
}

int StartPrintsAndStops()
{
    if (StartOrReportFailure(GetManagedFolder()) != 0)
        return 1;
    // All that is printed about the domain and the core library must be read before the stop,
    // which tears the domain down.
    MonoDomain* domain = mono_domain_get();
    printf("domain '%s' version '%s'\n", mono_domain_get_friendly_name(domain), mono_get_runtime_build_info() != nullptr ? "ok" : "");
    printf("corlib from '%s'\n", mono_image_get_filename(mono_get_corlib()));
    StopScriptingRuntime();
    printf("stopped\n");
    // Code 2 means that the root domain pointer was still set after the stop.
    return IsScriptingRuntimeStarted() ? 2 : 0;
}

int StartTwice()
{
    if (StartOrReportFailure(GetManagedFolder()) != 0)
        return 1;
    // The second call has to return false, so success is the failing code here. The refusal comes
    // before any state is changed and leaves the first runtime running.
    return StartScriptingRuntime(Directories(GetManagedFolder()), EngineString(GetManagedFolder().c_str())) ? 2 : 0;
}

int UnhandledOnWorkerThread()
{
    if (!EnsureScriptingRuntime())
        return 3;
    MonoClass* probe = GetTestClass("KestoTests", "ThreadProbe");
    MonoObject* exception = nullptr;
    // The exception argument receives only what leaves the invoked method on this thread, so code
    // 4 means that ThrowOnThread itself threw. An exception on another thread does not arrive
    // here.
    mono_runtime_invoke(mono_class_get_method_from_name(probe, "ThrowOnThread", 0), nullptr, nullptr, &exception);
    printf("survived the worker thread\n");
    return exception != nullptr ? 4 : 0;
}

int UnhandledOnTheMainThread()
{
    // The handler is called directly with null arguments. Were it to return, the scenario would
    // exit with 0 and the test expecting a signal would fail.
    UnhandledExceptionHandler_HandleUnhandledException(nullptr, nullptr);
    return 0;
}

// The chain stops at the first registration that returns false, and the scenarios after it are
// then not registered.
bool s_Registered = RegisterChildScenario("UnhandledOnTheMainThread", &UnhandledOnTheMainThread) && RegisterChildScenario("StartWithoutCoreLibrary", &StartWithoutCoreLibrary)
    && RegisterChildScenario("StartPrintsAndStops", &StartPrintsAndStops)
    && RegisterChildScenario("StartTwice", &StartTwice)
    && RegisterChildScenario("UnhandledOnWorkerThread", &UnhandledOnWorkerThread);
}

TEST(ScriptingRuntimeStart, MissingCoreLibraryFailsWithTheShellsLineInsteadOfAborting)
{
    ChildResult child = RunChild("StartWithoutCoreLibrary");
    // An abort inside the runtime would show as a signal; exit code 1 shows that
    // StartOrReportFailure ran to its return.
    EXPECT_FALSE(child.signaled) << child.output;
    EXPECT_EQ(1, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("Mono path[0] = '")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("   mono intialization failed\n")) << child.output;
}

TEST(ScriptingRuntimeStart, PrintsPathsCreatesTheRootDomainAndStops)
{
    ChildResult child = RunChild("StartPrintsAndStops");
    ASSERT_EQ(0, child.exitCode) << child.output;
    std::string folder = GetManagedFolder();
    EXPECT_NE(std::string::npos, child.output.find("Mono path[0] = '" + folder + "'\n")) << child.output;
    // The scenario passes one folder both as the only assembly directory and as the configuration
    // directory, so both lines show the same path.
    EXPECT_NE(std::string::npos, child.output.find("Mono config path = '" + folder + "'\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("domain 'Kesto Root Domain'")) << child.output;
    // The core library must come from the folder given, not from a Mono installed on the system.
    EXPECT_NE(std::string::npos, child.output.find("corlib from '" + folder + "/mscorlib.dll'")) << child.output;
    // The requested version exists: no warning about a replaced runtime version.
    EXPECT_EQ(std::string::npos, child.output.find("WARNING")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("stopped")) << child.output;
}

TEST(ScriptingRuntimeStart, SecondStartIsRefused)
{
    ChildResult child = RunChild("StartTwice");
    EXPECT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("The scripting runtime is already running")) << child.output;
}

TEST(ScriptingRuntimeStart, UnhandledExceptionOnAWorkerThreadKeepsTheProcessAlive)
{
    ChildResult child = RunChild("UnhandledOnWorkerThread");
    EXPECT_FALSE(child.signaled) << child.output;
    EXPECT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("survived the worker thread")) << child.output;
}

TEST(ScriptingRuntimeStart, PlatformAssemblyComparesTheFolderBeforeTheLastSlash)
{
    ASSERT_TRUE(EnsureScriptingRuntime());
    std::string folder = GetManagedFolder();
    ScriptingLogCapture capture;
    EXPECT_TRUE(IsPlatformAssembly((folder + "/KestoEngine.dll").c_str()));
    EXPECT_TRUE(capture.ConsoleContains("Platform assembly: " + folder + "/KestoEngine.dll (this message is harmless)\n"));
    // Backslashes become slashes before the folder is cut off, so this name also yields the
    // start-up folder. Only text is compared; the file need not exist.
    std::string backslashed = folder + "\\System.dll";
    EXPECT_TRUE(IsPlatformAssembly(backslashed.c_str()));
    EXPECT_FALSE(IsPlatformAssembly("/elsewhere/Downloaded.dll"));
    EXPECT_TRUE(capture.ConsoleContains("Non platform assembly: /elsewhere/Downloaded.dll (this message is harmless)\n"));
    // No folder at all compares the empty text.
    EXPECT_FALSE(IsPlatformAssembly("Bare.dll"));
}

TEST(ScriptingRuntimeStart, UnhandledExceptionReportedOnTheMainThreadEndsTheProcess)
{
    ChildResult child = RunChild("UnhandledOnTheMainThread");
    EXPECT_TRUE(child.signaled) << child.output;
}
