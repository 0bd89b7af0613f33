#include <gtest/gtest.h>
#include <thread>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingDefaultConstructor.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"

using namespace ScriptingTests;

class ScriptingInvocations : public ScriptingFixture
{
protected:
    void SetUp() override
    {
        ScriptingFixture::SetUp();
        scripted = NewTestObject("KestoTests", "Scripted");
    }
    MonoObject* scripted = nullptr;
};

TEST_F(ScriptingInvocations, ChecksReportMissingMethodsAndWrongTargets)
{
    ScriptingLogCapture capture;
    ScriptingInvocation none;
    EXPECT_FALSE(none.Check());
    EXPECT_EQ(1, capture.Count("Failed to call function because it was null"));
    EXPECT_EQ(nullptr, InvokeChecked(none));

    ScriptingInvocation instance("KestoTests", "Scripted", "InstanceNoArgs");
    ASSERT_NE(nullptr, instance.method);
    EXPECT_FALSE(instance.Check());
    EXPECT_EQ(1, capture.Count("Failed to call instance function InstanceNoArgs because the no object was provided"));
    instance.object = scripted;
    EXPECT_TRUE(instance.Check());
    EXPECT_EQ(42, *(int*)mono_object_unbox(InvokeChecked(instance)));

    ScriptingInvocation staticCall("KestoTests", "Scripted", "Twice");
    staticCall.object = scripted;
    EXPECT_FALSE(staticCall.Check());
    EXPECT_EQ(1, capture.Count("Failed to call static function Twice because an object was provided"));

    // A one-parameter method without its argument fails silently.
    capture.Clear();
    staticCall.object = nullptr;
    EXPECT_FALSE(staticCall.Check());
    EXPECT_TRUE(capture.Entries().empty());
    staticCall.arguments.AddInt(4);
    EXPECT_TRUE(staticCall.Check());
    EXPECT_EQ(8, *(int*)mono_object_unbox(InvokeChecked(staticCall)));

    EXPECT_EQ(nullptr, ScriptingInvocation("KestoTests", "Missing", "Twice").method);
    EXPECT_NE(nullptr, ScriptingInvocation(mono_object_get_class(scripted), "Add").method);
}

TEST_F(ScriptingInvocations, ExceptionsAreLoggedWithTheContextOrKeptSilently)
{
    ScriptingLogCapture capture;
    ScriptingInvocation logged("KestoTests", "Scripted", "Throw");
    logged.object = scripted;
    MonoException* exception = nullptr;
    EXPECT_EQ(nullptr, logged.Invoke(&exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(exception, logged.lastException);
    EXPECT_EQ(1, capture.Count("InvalidOperationException: boom from script"));

    capture.Clear();
    ScriptingInvocation silent("KestoTests", "Scripted", "Throw");
    silent.object = scripted;
    silent.logException = false;
    EXPECT_EQ(nullptr, silent.InvokeSimple());
    EXPECT_NE(nullptr, silent.lastException);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ScriptingInvocations, ReturningBoolNeedsTrueAndNoException)
{
    struct Case { const char* method; bool expected; bool raises; };
    const Case cases[] = {
        { "ReturnsTrue", true, false },
        { "ReturnsFalse", false, false },
        { "ThrowReturningBool", false, true },
        { "InstanceNoArgs", false, false },
    };
    for (const Case& c : cases)
    {
        ScriptingInvocation invocation("KestoTests", "Scripted", c.method);
        invocation.object = scripted;
        invocation.logException = false;
        MonoException* exception = nullptr;
        EXPECT_EQ(c.expected, InvokeReturningBool(invocation, &exception)) << c.method;
        EXPECT_EQ(c.raises, exception != nullptr) << c.method;
    }
}

TEST_F(ScriptingInvocations, CallsFromAnUnattachedThreadAreRefused)
{
    ScriptingLogCapture capture;
    ScriptingInvocation invocation("KestoTests", "Scripted", "InstanceNoArgs");
    invocation.object = scripted;
    MonoObject* result = (MonoObject*)1;
    MonoObject* staticResult = (MonoObject*)1;
    MonoMethod* twice = GetTestMethod("KestoTests", "Scripted", "Twice", 1);
    std::thread worker([&] {
        result = invocation.InvokeSimple();
        MonoException* exception = nullptr;
        int value = 1;
        void* arguments[1] = { &value };
        staticResult = InvokeStaticScriptingMethod(twice, arguments, &exception);
    });
    worker.join();
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(nullptr, staticResult);
    EXPECT_EQ(2, capture.Count("Thread is not attached to scripting runtime"));
}

TEST_F(ScriptingInvocations, StaticCallsByClassReportWhatIsMissing)
{
    ScriptingLogCapture capture;
    MonoClass* scriptedClass = mono_object_get_class(scripted);
    int value = 5;
    void* arguments[1] = { &value };
    MonoObject* result = CallStaticMethodOfClass(scriptedClass, "Twice", arguments);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(10, *(int*)mono_object_unbox(result));
    EXPECT_EQ(nullptr, CallStaticMethodOfClass(scriptedClass, "Gone", nullptr));
    EXPECT_EQ(1, capture.Count("Couldn't call method Gone in class Scripted because it wasn't found."));

    EXPECT_EQ(nullptr, CallStaticMethodByClassName("NoSuchClass", "Ping", nullptr));
    EXPECT_EQ(1, capture.Count("Couldn't call method Ping because the class NoSuchClass couldn't be found."));
    // The class exists but lacks the method: the same message.
    EXPECT_EQ(nullptr, CallStaticMethodByClassName("EditorOnly", "Pong", nullptr));
    EXPECT_EQ(1, capture.Count("Couldn't call method Pong because the class EditorOnly couldn't be found."));

    // A raised exception is logged and null returned.
    capture.Clear();
    EXPECT_EQ(nullptr, CallStaticMethodOfClass(GetTestClass("KestoTests", "Nested"), "ThrowNested", nullptr));
    EXPECT_EQ(1, capture.Count("InvalidOperationException: innermost"));
}

TEST_F(ScriptingInvocations, DefaultConstructorsRunOnTheObjectsOwnClass)
{
    MonoClass* scriptedClass = GetTestClass("KestoTests", "Scripted");
    MonoObject* object = mono_object_new(mono_domain_get(), scriptedClass);
    MonoClassField* constructed = mono_class_get_field_from_name(scriptedClass, "constructed");
    int value = -1;
    mono_field_get_value(object, constructed, &value);
    EXPECT_EQ(0, value);
    MonoException* exception = (MonoException*)1;
    InvokeDefaultConstructor(object, &exception);
    EXPECT_EQ(nullptr, exception);
    mono_field_get_value(object, constructed, &value);
    EXPECT_EQ(1, value);

    MonoObject* throwing = mono_object_new(mono_domain_get(), GetTestClass("KestoTests", "ThrowingConstructor"));
    InvokeDefaultConstructor(throwing, &exception);
    EXPECT_NE(nullptr, exception);

    exception = (MonoException*)1;
    MonoObject* without = mono_object_new(mono_domain_get(), GetTestClass("KestoTests", "WithoutDefaultConstructor"));
    InvokeDefaultConstructor(without, &exception);
    EXPECT_EQ(nullptr, exception);

    ScriptingLogCapture capture;
    RunDefaultConstructor(throwing);
    RunDefaultConstructor(nullptr);
    EXPECT_EQ(1, capture.Count("InvalidOperationException: constructor failed"));
}
