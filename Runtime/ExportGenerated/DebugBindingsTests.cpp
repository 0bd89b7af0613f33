/*
 * Exercises the Debug calls through managed scenes and, for levels that scenes cannot reach,
 * through Internal_Log itself. ScriptingLogCapture collects the resulting entries, whose type,
 * text and trace are then compared. The last test replaces the log-entry hook with one that logs
 * again, to show that such nested entries are dropped and that logging recovers.
 */
#include <gtest/gtest.h>
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoManager.h"

using namespace ScriptingTests;

KESTO_MANAGED_TEST_CLASS(DebugTests)

namespace
{
class DebugBindings : public ScriptingFixture
{
protected:
    // Two overloads are needed because the ASSERT macros of googletest can only be used in
    // functions returning void. The other one does the work, and this one hands out its result,
    // which stays null when an assertion stopped it early.
    static MonoObject* RunScene(const char* name)
    {
        MonoObject* result = nullptr;
        RunScene(name, result);
        return result;
    }
    static void RunScene(const char* name, MonoObject*& result)
    {
        MonoImage* image = GetManagedTestImage();
        ASSERT_NE(nullptr, image);
        MonoClass* klass = mono_class_from_name(image, "KestoEngineTests", "DebugLogScenes");
        ASSERT_NE(nullptr, klass);
        MonoMethod* method = mono_class_get_method_from_name(klass, name, 0);
        ASSERT_NE(nullptr, method) << name;
        MonoObject* raised = nullptr;
        result = mono_runtime_invoke(method, nullptr, nullptr, &raised);
        EXPECT_EQ(nullptr, raised) << name;
    }

    // Debug.Internal_Log itself, for levels the public members never pass.
    static void InternalLog(int level, const char* text)
    {
        MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "Debug");
        ASSERT_NE(nullptr, klass);
        MonoMethod* method = mono_class_get_method_from_name(klass, "Internal_Log", 3);
        ASSERT_NE(nullptr, method);
        // mono_runtime_invoke takes value types by address and references as the object pointer
        // itself, hence &level but the bare string. A null text becomes a null managed string, and
        // the context is null.
        void* arguments[] = { &level, text != nullptr ? mono_string_new(mono_domain_get(), text) : nullptr, nullptr };
        MonoObject* raised = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &raised);
        EXPECT_EQ(nullptr, raised);
    }
};
} // namespace

TEST_F(DebugBindings, EachLevelLogsItsTypeWithTheCallersStackTrace)
{
    ScriptingLogCapture capture;
    RunScene("LogEachLevel");
    // An ASSERT, since the loop below indexes three entries and must not run with fewer.
    ASSERT_EQ(3u, capture.Entries().size());
    const char* messages[] = { "plain entry", "warning entry", "error entry" };
    LogType types[] = { kLogTypeLog, kLogTypeWarning, kLogTypeError };
    for (int i = 0; i < 3; ++i)
    {
        const ScriptingLogCapture::Entry& entry = capture.Entries()[i];
        EXPECT_EQ(messages[i], entry.message);
        EXPECT_EQ(types[i], entry.type) << messages[i];
        // Only part of the trace is compared: the scene's own frame has to be in it, whatever
        // other frames surround it.
        EXPECT_NE(std::string::npos, entry.strippedStackTrace.find("DebugLogScenes:LogEachLevel")) << entry.strippedStackTrace;
    }
    // The console text carries the fixed file and line from DebugBindings.cpp, not the position of
    // the calling script.
    EXPECT_TRUE(capture.ConsoleContains("plain entry (Filename: Runtime/ExportGenerated/iPhonePlayer-armv7/KestoEngineDebug Line: 54)"))
        << capture.Console();
}

TEST_F(DebugBindings, UnknownLevelsAreErrorsAndNullTextIsEmpty)
{
    ScriptingLogCapture capture;
    // 5 and -1 lie on either side of the known levels 0 and 1, so both ends of the fallback to an
    // error are covered.
    InternalLog(5, "level five");
    InternalLog(-1, "level minus one");
    InternalLog(0, nullptr);
    ASSERT_EQ(3u, capture.Entries().size());
    EXPECT_EQ(kLogTypeError, capture.Entries()[0].type);
    EXPECT_EQ(kLogTypeError, capture.Entries()[1].type);
    EXPECT_EQ("", capture.Entries()[2].message);
    EXPECT_EQ(kLogTypeLog, capture.Entries()[2].type);
}

TEST_F(DebugBindings, LogExceptionLogsAnExceptionEntryWithItsTrace)
{
    ScriptingLogCapture capture;
    RunScene("LogException");
    ASSERT_EQ(1u, capture.Entries().size());
    const ScriptingLogCapture::Entry& entry = capture.Entries()[0];
    EXPECT_EQ(kLogTypeException, entry.type);
    // The message is searched and not compared whole, so text around the exception's type and
    // message does not matter.
    EXPECT_NE(std::string::npos, entry.message.find("ArgumentException: thrown on purpose")) << entry.message;
    EXPECT_NE(std::string::npos, entry.strippedStackTrace.find("DebugLogScenes:LogException")) << entry.strippedStackTrace;
}

TEST_F(DebugBindings, IsDebugBuildFollowsTheBuildSettings)
{
    auto read = [] {
        MonoObject* boxed = RunScene("IsDebugBuild");
        return boxed != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(boxed)) != 0;
    };
    BuildSettings* settings = GetBuildSettingsPtr();
    // Without build settings there is no flag to change, so only the fallback answer can be
    // checked.
    if (settings == nullptr)
    {
        EXPECT_FALSE(read());
        return;
    }
    // The settings are shared by the whole process, so the flag is put back at the end. The loop
    // uses EXPECT, which does not leave the test, so the restore is reached after a mismatch too.
    bool saved = settings->isDebugBuild;
    for (bool flag : { true, false })
    {
        settings->isDebugBuild = flag;
        EXPECT_EQ(flag, read());
    }
    settings->isDebugBuild = saved;
}

namespace
{
int s_HookEntries = 0;

// A log handler that logs again from inside the entry, as a script handler may.
void RelogFromHook(const char*, const char*, LogType)
{
    // Counted before logging again, so a nested entry that reached the hook would be counted as
    // well.
    ++s_HookEntries;
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "Debug");
    MonoMethod* log = klass != nullptr ? mono_class_get_method_from_name(klass, "Log", 1) : nullptr;
    if (log == nullptr)
        return;
    void* arguments[] = { mono_string_new(mono_domain_get(), "logged from the handler") };
    MonoObject* raised = nullptr;
    mono_runtime_invoke(log, nullptr, arguments, &raised);
}
} // namespace

TEST_F(DebugBindings, AnEntryLoggedFromInsideTheLogHandlerIsDropped)
{
    LogEntryHook previous = GetLogEntryHook();
    // The counter outlives a single test, so it starts again from zero.
    s_HookEntries = 0;
    SetLogEntryHook(&RelogFromHook, false);
    RunScene("LogEachLevel");
    // The former hook returns before the capture below is made, so that part runs without
    // RelogFromHook.
    SetLogEntryHook(previous, false);
    // LogEachLevel writes three entries and the hook logs once more in each. Exactly 3 shows that
    // none of the nested ones came back to the hook.
    EXPECT_EQ(3, s_HookEntries);
    ScriptingLogCapture capture;
    RunScene("LogEachLevel");
    EXPECT_EQ(3u, capture.Entries().size()) << "logging works again afterwards";
}
