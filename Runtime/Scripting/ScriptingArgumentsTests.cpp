#include <gtest/gtest.h>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace ScriptingTests;

class ScriptingArgumentBlock : public ScriptingFixture
{
protected:
    ScriptingMethodPtr Method(const char* className, const char* name)
    {
        return GetScriptingMethodTable()->GetMethod("KestoTests", className, name, 0);
    }
};

TEST_F(ScriptingArgumentBlock, ValuesStringsAndObjectsReachTheManagedCall)
{
    MonoObject* scripted = NewTestObject("KestoTests", "Scripted");
    struct Case { const char* method; int expected; };
    ScriptingInvocation add(Method("Scripted", "Add"));
    add.object = scripted;
    add.arguments.AddInt(40);
    add.arguments.AddInt(2);
    ASSERT_TRUE(add.Check());
    EXPECT_EQ(42, *(int*)mono_object_unbox(add.InvokeSimple()));

    ScriptingInvocation half(Method("Scripted", "Half"));
    half.object = scripted;
    half.arguments.AddFloat(3.0f);
    EXPECT_EQ(1.5f, *(float*)mono_object_unbox(half.InvokeSimple()));

    ScriptingInvocation negate(Method("Scripted", "Not"));
    negate.object = scripted;
    negate.arguments.AddBoolean(false);
    EXPECT_TRUE(*(mono_bool*)mono_object_unbox(negate.InvokeSimple()) & 0xFF);

    ScriptingInvocation echo(Method("Scripted", "Echo"));
    echo.arguments.AddString("h\xC3\xA9llo");
    EXPECT_EQ("h\xC3\xA9llo", ScriptingStringToStdString((MonoString*)echo.InvokeSimple()));

    // A copied block still points at its own values.
    ScriptingInvocation twice(Method("Scripted", "Twice"));
    twice.arguments.AddInt(21);
    ScriptingInvocation copy = twice;
    twice.arguments = ScriptingArguments();
    EXPECT_EQ(42, *(int*)mono_object_unbox(copy.InvokeSimple()));
    EXPECT_EQ(kScriptingArgumentInt, copy.arguments.GetKind(0));
}

TEST_F(ScriptingArgumentBlock, AnEleventhArgumentIsRefusedWithAnError)
{
    ScriptingLogCapture capture;
    ScriptingArguments arguments;
    for (int i = 0; i < 10; i++)
        arguments.AddInt(i);
    EXPECT_TRUE(capture.Entries().empty());
    arguments.AddInt(10);
    arguments.AddString("eleven");
    arguments.AddObject(nullptr);
    EXPECT_EQ(10, arguments.GetCount());
    EXPECT_EQ(3, capture.Count("Too many arguments for a scripting call: at most 10 can be passed"));
    EXPECT_EQ(9, *(int*)arguments.GetArguments()[9]);
}

TEST_F(ScriptingArgumentBlock, SignatureMatchingCountsAndChecksReferenceStructs)
{
    ScriptingMethodPtr takesBase = Method("Scripted", "TakesBase");
    struct Case { MonoObject* argument; int count; bool matches; };
    MonoObject* derived = NewTestObject("KestoTests", "Scripted");
    MonoObject* unrelated = (MonoObject*)mono_string_new(mono_domain_get(), "not a script");
    const Case cases[] = {
        { derived, 1, true },
        { unrelated, 1, false },
        { nullptr, 1, true },
        { derived, 0, false },
        { derived, 2, false },
    };
    for (const Case& c : cases)
    {
        ScriptingArguments arguments;
        for (int i = 0; i < c.count; i++)
            arguments.AddStruct(c.argument);
        EXPECT_EQ(c.matches, arguments.MatchesSignature(takesBase)) << c.count;
    }

    // A value-type record passed by address is not taken for an object.
    struct Pair { int a, b; } pair = { 3, 4 };
    ScriptingInvocation sum(Method("ValueCalls", "SumPair"));
    sum.arguments.AddStruct(&pair);
    ASSERT_TRUE(sum.Check());
    EXPECT_EQ(7, *(int*)mono_object_unbox(sum.InvokeSimple()));
}

TEST_F(ScriptingArgumentBlock, AdjustingDropsSurplusArgumentsButNeverAddsAny)
{
    ScriptingArguments arguments;
    arguments.AddInt(1);
    arguments.AdjustArgumentCount(Method("Scripted", "InstanceNoArgs"));
    EXPECT_EQ(0, arguments.GetCount());

    ScriptingInvocation add(Method("Scripted", "Add"));
    add.arguments.AddInt(1);
    AdjustInvocationArguments(add);
    EXPECT_EQ(1, add.arguments.GetCount());
}
