#pragma once

// Test support of the scripting bridge: one runtime per test process, a project folder with
// the engine assembly and a compiled test-script assembly, log capture and child processes.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ScriptingTests
{
// The build folder (KESTO_BUILD_DIR, else the folder of this executable), the source folder
// (KESTO_SOURCE_DIR, else the one this file was compiled from) and the temporary folder
// (TMPDIR, else test-tmp/tmp in the build folder).
std::string GetBuildFolder();
std::string GetSourceFolder();
std::string GetTemporaryFolder();
// Build/Data/Managed: the engine assembly and the class libraries.
std::string GetManagedFolder();
// The project folder the runtime's manager loads from (its "Managed" folder holds the engine
// assembly, an editor placeholder and the test scripts); also the application folder.
std::string GetProjectFolder();
// Relative path of the test-script source, as traces show it.
extern const char* const kTestScriptsRelativePath;

// Starts the runtime and loads the assemblies once per process; false when that failed.
bool EnsureScriptingRuntime();
// The image of the test-script assembly.
MonoImage* GetTestImage();
MonoClass* GetTestClass(const char* nameSpace, const char* name);

// Tests that run on the process's runtime.
class ScriptingFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureScriptingRuntime()); }
};

// A static method of a test class (any parameter count when -1).
MonoMethod* GetTestMethod(const char* nameSpace, const char* className, const char* methodName, int parameterCount);
// A new object of a test class with its default constructor run.
MonoObject* NewTestObject(const char* nameSpace, const char* className);

// Runs the named scenario in a fresh process (this executable re-run with the runtime not
// started); returns its exit code and its console output.
struct ChildResult
{
    int exitCode = -1;
    bool signaled = false;
    std::string output;
};
ChildResult RunChild(const char* scenario);
typedef int (*ChildScenario)();
// Registers a scenario body; the child runs it and exits with its result.
bool RegisterChildScenario(const char* name, ChildScenario body);

// Collects log entries and console lines while it lives.
class ScriptingLogCapture
{
public:
    struct Entry
    {
        std::string message;
        std::string strippedStackTrace;
        LogType type;
    };

    ScriptingLogCapture();
    ~ScriptingLogCapture();

    const std::vector<Entry>& Entries() const;
    const std::string& Console() const;
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    bool ConsoleContains(const std::string& text) const { return Console().find(text) != std::string::npos; }
    void Clear();

private:
    LogEntryHook m_PreviousEntryHook;
    ConsoleOutputHook m_PreviousConsoleHook;
};
}
