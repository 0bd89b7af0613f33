/*
 * Calls the managed stack trace utility through the resolved method pointers and compares the text
 * it returns. The fixture's helpers wrap the invocations: one feeds in a raw trace, one runs a
 * parameterless test method from the script assembly, and one changes the project folder. That
 * folder is state on the managed side that the tests share, so a test that changes it must put it
 * back. The last test looks at the defaults of the engine's exception class instead.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/StackTraceUtilityMethods.h"

using namespace ScriptingTests;

class StackTraceUtility : public ScriptingFixture
{
protected:
    std::string Postprocess(const std::string& trace, bool strip = true)
    {
        mono_bool stripFlag = strip;
        // An empty trace goes in as a null string, so the empty case in the table below exercises
        // null input.
        void* arguments[2] = { trace.empty() ? nullptr : CreateScriptingStringOrEmpty(trace.c_str()), &stripFlag };
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(GetStackTraceUtilityMethods().postprocessStacktrace, nullptr, arguments, &exception);
        EXPECT_EQ(nullptr, exception);
        // Copied into a std::string, so the result does not depend on the temporary behind
        // c_str().
        return ScriptingStringToStdString((MonoString*)result).c_str();
    }

    std::string CallTestString(const char* method)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(GetTestMethod("KestoTests", "Nested", method, 0), nullptr, nullptr, &exception);
        EXPECT_EQ(nullptr, exception);
        return ScriptingStringToStdString((MonoString*)result).c_str();
    }

    void SetProjectFolder(const char* folder)
    {
        void* arguments[1] = { CreateScriptingStringOrEmpty(folder) };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(GetStackTraceUtilityMethods().setProjectFolder, nullptr, arguments, &exception);
    }

    // The trailing slash matters: with it removed along with the folder, a location starts at
    // "Assets/" and not at "/Assets/".
    std::string Project() { return GetProjectFolder() + "/"; }
};

TEST_F(StackTraceUtility, PostprocessingRewritesFramesIntoLocations)
{
    struct Case { std::string input; std::string expected; };
    // In the first case the leading "at", the offset [0x00012] and the project folder go, and the
    // file and line move into "(at Assets/A.cs:12)". The Windows path lies outside the project, so
    // it stays whole and only its backslashes turn. In the RenderGameViewCameras case that frame
    // and everything after it are cut, so C.D is lost as well.
    const Case cases[] = {
        { "  at KestoTests.Foo.Bar (System.Int32 x) [0x00012] in " + Project() + "Assets/A.cs:12 ",
          "KestoTests.Foo.Bar (System.Int32 x) (at Assets/A.cs:12)\n" },
        // This runtime's frame without symbols names the module id instead of a file.
        { "  at KestoTests.Foo.Bar () [0x00002] in <eee5f0cb079344cea59c6ba276fede83>:0",
          "KestoTests.Foo.Bar ()\n" },
        { "  at KestoTests.Foo.Bar () [0x00002] in <filename unknown>:0", "KestoTests.Foo.Bar ()\n" },
        // Angle brackets that are not a module id stay.
        { "  at A.B () [0x00002] in <not-a-module-id>:0", "A.B () (at <not-a-module-id>:0)\n" },
        { "  at KestoTests.Foo.Bar () [0x00000] in C:\\Game\\Assets\\B.cs:3", "KestoTests.Foo.Bar () (at C:/Game/Assets/B.cs:3)\n" },
        { "  at (wrapper managed-to-native) KestoTests.X:Y ()\n  at (wrapper delegate-invoke) Z:W ()\nin (unmanaged) foo\n  at A.B ()",
          "A.B ()\n" },
        { "[Some bracketed line]\nA.B ()", "A.B ()\n" },
        // Hidden frames shrink to the last one of a run, without its location.
        { "System.A.B () (at x.cs:1)\nSystem.C.D () (at y.cs:2)\nKestoTests.E.F () (at z.cs:3)",
          "System.C.D ()\nKestoTests.E.F () (at z.cs:3)\n" },
        { "A.B ()\nKestoEditor.EditorGUIUtility:RenderGameViewCameras(Rect)\nC.D ()", "A.B ()\n" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Postprocess(c.input)) << c.input;

    // Without stripping, bracket lines and hidden runs stay.
    EXPECT_EQ("[kept]\nSystem.A.B () (at x.cs:1)\nSystem.C.D ()\n", Postprocess("[kept]\nSystem.A.B () (at x.cs:1)\nSystem.C.D ()", false));
}

TEST_F(StackTraceUtility, AnEmptyProjectFolderDoesNotLoseTheTrace)
{
    SetProjectFolder("");
    std::string result = Postprocess("  at A.B () [0x00001] in /abs/File.cs:4");
    // Restored before the check, so later tests again get locations relative to the project.
    SetProjectFolder(Project().c_str());
    EXPECT_EQ("A.B () (at /abs/File.cs:4)\n", result);
}

TEST_F(StackTraceUtility, NestedExceptionsGiveTheInnermostMessageAndFramesFirst)
{
    // The script returns the message and the trace in one string, split at the first '|'.
    std::string text = CallTestString("ExtractNested");
    size_t bar = text.find('|');
    // Must stop the test here: npos + 1 wraps to 0, so the trace would become the whole text,
    // message included.
    ASSERT_NE(std::string::npos, bar);
    EXPECT_EQ("InvalidOperationException: innermost", text.substr(0, bar));
    std::string trace = text.substr(bar + 1);
    size_t innermost = trace.find("KestoTests.Thrower.Fail");
    size_t middle = trace.find("Rethrow as ArgumentException: middle\n");
    size_t outer = trace.find("Rethrow as KestoException: outer\n");
    // Each position is checked before the comparisons, because npos is the largest size_t and a
    // missing middle line would still pass innermost < middle.
    ASSERT_NE(std::string::npos, innermost) << trace;
    ASSERT_NE(std::string::npos, middle) << trace;
    ASSERT_NE(std::string::npos, outer) << trace;
    EXPECT_LT(innermost, middle) << trace;
    EXPECT_LT(middle, outer) << trace;
    // The current stack follows, formatted by the utility.
    EXPECT_NE(std::string::npos, trace.find("KestoTests.Nested:ExtractNested() (at Assets/Scripts/TestScripts.cs:")) << trace;

    std::string blank = CallTestString("ExtractWhiteSpace");
    // Here the message part is the type name alone, without the colon and text seen in the nested
    // case.
    EXPECT_EQ("InvalidOperationException", blank.substr(0, blank.find('|')));
}

TEST_F(StackTraceUtility, FormattedStacksNameClassAndMethodWithRelativeLocations)
{
    std::string trace = CallTestString("FormatHere");
    // Position 0 means the calling method is the first frame. The text stops after the colon, so
    // moving lines in the script does not break the test.
    EXPECT_EQ(0u, trace.find("KestoTests.Nested:FormatHere() (at Assets/Scripts/TestScripts.cs:")) << trace;
    EXPECT_EQ(std::string::npos, trace.find("ExtractStackTrace")) << trace;
}

TEST_F(StackTraceUtility, EngineExceptionDefaults)
{
    MonoClass* klass = GetMonoManager().GetEngineClass("KestoException");
    MonoObject* exception = mono_object_new(mono_domain_get(), klass);
    // mono_object_new only allocates; this runs the parameterless constructor, so the getters
    // below read what it has set.
    mono_runtime_object_init(exception);
    MonoMethod* getMessage = mono_class_get_method_from_name(mono_get_exception_class(), "get_Message", 0);
    MonoMethod* getResult = mono_class_get_method_from_name(mono_get_exception_class(), "get_HResult", 0);
    MonoObject* raised = nullptr;
    MonoObject* message = mono_runtime_invoke(getMessage, exception, nullptr, &raised);
    EXPECT_EQ("Kesto engine exception occurred", ScriptingStringToStdString((MonoString*)message));
    MonoObject* result = mono_runtime_invoke(getResult, exception, nullptr, &raised);
    // The getter's int comes back boxed, and unboxing gives a pointer to it. The literal does not
    // fit a signed int, so the cast turns it into -2147467261, the value as managed code holds it.
    EXPECT_EQ((int)0x80004003, *(int*)mono_object_unbox(result));
    // With false, interfaces are left out and only the chain of base classes counts.
    EXPECT_TRUE(mono_class_is_subclass_of(klass, mono_class_from_name(mono_get_corlib(), "System", "SystemException"), false));
}
