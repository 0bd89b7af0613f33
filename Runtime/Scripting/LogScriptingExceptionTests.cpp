#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/StackTraceUtilityMethods.h"
#include "Runtime/Utilities/PathNameUtility.h"

using namespace ScriptingTests;

namespace
{
// The line of the test scripts that holds the text.
int SourceLineOf(const std::string& text)
{
    std::ifstream in(GetProjectFolder() + "/" + kTestScriptsRelativePath);
    std::string line;
    for (int number = 1; std::getline(in, line); number++)
    {
        if (line.find(text) != std::string::npos)
            return number;
    }
    return -1;
}

MonoObject* CatchFromScript(const char* method)
{
    ScriptingInvocation invocation("KestoTests", "Scripted", method);
    invocation.object = NewTestObject("KestoTests", "Scripted");
    invocation.logException = false;
    invocation.InvokeSimple();
    return (MonoObject*)invocation.lastException;
}
}

class ScriptExceptionLogging : public ScriptingFixture
{
};

TEST_F(ScriptExceptionLogging, AScriptExceptionIsLoggedOnceWithItsRelativeFileAndLine)
{
    ScriptingLogCapture capture;
    ScriptingInvocation invocation("KestoTests", "Scripted", "Throw");
    invocation.object = NewTestObject("KestoTests", "Scripted");
    invocation.objectInstanceIDContextForException = 1234;
    invocation.InvokeSimple();

    ASSERT_EQ(1u, capture.Entries().size());
    const ScriptingLogCapture::Entry& entry = capture.Entries()[0];
    EXPECT_EQ(kLogTypeException, entry.type);
    EXPECT_EQ("InvalidOperationException: boom from script", entry.message);
    int throwLine = SourceLineOf("throw new InvalidOperationException(message);");
    ASSERT_GT(throwLine, 0);
    std::string location = std::string("(at ") + kTestScriptsRelativePath + ":" + std::to_string(throwLine) + ")";
    EXPECT_NE(std::string::npos, entry.strippedStackTrace.find("KestoTests.Thrower.Fail (System.String message) " + location)) << entry.strippedStackTrace;
    EXPECT_NE(std::string::npos, entry.strippedStackTrace.find("KestoTests.Scripted.Throw ()")) << entry.strippedStackTrace;
    // The project folder is gone from every path.
    EXPECT_EQ(std::string::npos, entry.strippedStackTrace.find(GetProjectFolder())) << entry.strippedStackTrace;

    ScriptingExceptionLogEntry built;
    ASSERT_TRUE(BuildScriptingExceptionLogEntry(invocation.lastException ? (MonoObject*)invocation.lastException : nullptr, "", built));
    EXPECT_EQ(kTestScriptsRelativePath, built.file);
    EXPECT_EQ(throwLine, built.line);
    EXPECT_NE(std::string::npos, built.fullStackTrace.find(GetProjectFolder())) << built.fullStackTrace;
}

TEST_F(ScriptExceptionLogging, ThePrefixGoesDirectlyInFrontOfTheMessage)
{
    ScriptingExceptionLogEntry entry;
    ASSERT_TRUE(BuildScriptingExceptionLogEntry(CatchFromScript("Throw"), "In Update: ", entry));
    EXPECT_EQ("In Update: InvalidOperationException: boom from script", entry.message);
    ASSERT_TRUE(BuildScriptingExceptionLogEntry(CatchFromScript("Throw"), "X", entry));
    EXPECT_EQ("XInvalidOperationException: boom from script", entry.message);
}

TEST_F(ScriptExceptionLogging, AFailingExtractionLogsItsOwnErrorOnly)
{
    ScriptingLogCapture capture;
    // Not an exception: the managed extractor refuses it with an argument exception.
    LogScriptingException((MonoObject*)mono_string_new(mono_domain_get(), "not an exception"), 0, "");
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ("Couldn't extract exception string from exception (another exception of class 'ArgumentException' was thrown while processing the stack trace)", capture.Entries()[0].message);
    EXPECT_EQ(kLogTypeError, capture.Entries()[0].type);
}

TEST_F(ScriptExceptionLogging, WithoutTheManagedExtractorOnlyThePrefixIsLogged)
{
    MonoObject* exception = CatchFromScript("Throw");
    ClearStackTraceUtilityMethods();
    ScriptingExceptionLogEntry entry;
    bool built = BuildScriptingExceptionLogEntry(exception, "prefix only", entry);
    ResolveStackTraceUtilityMethods(GetMonoManager().GetEngineImage());
    ASSERT_TRUE(built);
    EXPECT_EQ("prefix only", entry.message);
    EXPECT_FALSE(entry.hasStackTrace);
    EXPECT_EQ("", entry.file);
    EXPECT_EQ(-1, entry.line);
}

TEST_F(ScriptExceptionLogging, FileAndLineComeFromTheFirstProjectFrame)
{
    EngineString project = GetApplicationFolder();
    struct Case
    {
        std::string trace;
        bool result;
        const char* file;
        int line;
    };
    const Case cases[] = {
        { "A.B () (at /usr/src/engine/Thing.cs:12)\nC.D () (at Assets/Game.cs:7)\n", true, "Assets/Game.cs", 7 },
        { "A.B () (at /usr/src/engine/Thing.cs:12)\nC.D () (at /usr/src/Other.cs:3)\n", true, "/usr/src/engine/Thing.cs", 12 },
        { "A.B () (at Assets\\Win\\Path.cs:5)\n", false, "Assets/Win/Path.cs", 5 },
        { "A.B () (at " + std::string(project.c_str()) + "/Assets/In.cs:9)\nC.D () (at Assets/Later.cs:1)\n", false, nullptr, 9 },
        { "A.B ()\nC.D ()\n", false, "untouched", 99 },
        { "A.B () (at no colon here)\n", false, "untouched", 99 },
    };
    for (const Case& c : cases)
    {
        EngineString file("untouched");
        int line = 99;
        EXPECT_EQ(c.result, ExtractFileAndLineFromStackTrace(c.trace.c_str(), line, file)) << c.trace;
        std::string expectedFile = c.file != nullptr ? c.file : std::string(project.c_str()) + "/Assets/In.cs";
        EXPECT_EQ(expectedFile, file.c_str()) << c.trace;
        EXPECT_EQ(c.line, line) << c.trace;
    }
}

TEST_F(ScriptExceptionLogging, ATraceWithoutLocationsLogsNoFile)
{
    ScriptingExceptionLogEntry entry;
    ASSERT_TRUE(BuildScriptingExceptionLogEntry((MonoObject*)mono_get_exception_null_reference(), "", entry));
    EXPECT_EQ(0u, entry.message.find("NullReferenceException: Object reference not set")) << entry.message;
    EXPECT_EQ("", entry.file);
    EXPECT_EQ(-1, entry.line);
}
