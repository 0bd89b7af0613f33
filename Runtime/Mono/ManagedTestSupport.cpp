/*
 * Runs the test methods of one managed class on the embedded runtime and turns each escaping
 * exception into a test failure. The first use registers the log probe's native functions and
 * opens the test assembly. Each run then collects the matching methods by reflection, and for each
 * one resets the culture, opens a log capture and invokes it. Managed code reaches that capture
 * through one static pointer, which is set only while a test method runs.
 */
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include <string>
#include <vector>

// A test program whose managed tests live in another assembly of build/ManagedTests defines this
// before it compiles this file.
#ifndef KESTO_MANAGED_TEST_ASSEMBLY
#define KESTO_MANAGED_TEST_ASSEMBLY "KestoEngineTests"
#endif

namespace ScriptingTests
{
// Points at a capture on the stack of RunManagedTestClass, so it must be null again before that
// capture goes out of scope.
static ScriptingLogCapture* s_Probe = nullptr;

static int LogProbeCount(MonoString* text)
{
    if (s_Probe == nullptr || text == nullptr)
        return 0;
    // The runtime allocates this copy for the caller, and it has to be released with mono_free.
    char* utf8 = mono_string_to_utf8(text);
    int count = s_Probe->Count(utf8);
    mono_free(utf8);
    return count;
}

static void LogProbeClear()
{
    if (s_Probe != nullptr)
        s_Probe->Clear();
}

MonoImage* GetManagedTestImage()
{
    static bool loaded = false;
    static MonoImage* image = nullptr;
    if (loaded)
        return image;
    // Set before the attempt: a failed open is not tried again, later calls return null at once,
    // and the internal calls are registered a single time.
    loaded = true;
    RegisterInternalCall("KestoEngineTests.LogProbe::Count", (const void*)&LogProbeCount);
    RegisterInternalCall("KestoEngineTests.LogProbe::Clear", (const void*)&LogProbeClear);
    // The macro is joined to its neighbours by literal concatenation, so it has to expand to a
    // string literal.
    std::string path = GetBuildFolder() + "/ManagedTests/" KESTO_MANAGED_TEST_ASSEMBLY ".dll";
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
    if (assembly != nullptr)
        image = mono_assembly_get_image(assembly);
    return image;
}

static std::string DescribeException(MonoObject* exception)
{
    ScriptingExceptionLogEntry entry;
    // When no log entry can be built from the exception, its class name is still reported.
    if (!BuildScriptingExceptionLogEntry(exception, "", entry))
        return std::string("an exception of class ") + mono_class_get_name(mono_object_get_class(exception));
    std::string text = std::string(entry.message.c_str()) + "\n" + entry.strippedStackTrace.c_str();
    // Inner exceptions (a failing type initializer hides its cause there).
    MonoClass* exceptionClass = mono_get_exception_class();
    MonoProperty* innerProperty = mono_class_get_property_from_name(exceptionClass, "InnerException");
    MonoObject* inner = exception;
    // Follows InnerException from one exception to the next, at most four levels down, and stops
    // early at the end of the chain or when the getter itself throws.
    for (int depth = 0; innerProperty != nullptr && depth < 4; ++depth)
    {
        MonoObject* raised = nullptr;
        inner = mono_property_get_value(innerProperty, inner, nullptr, &raised);
        if (inner == nullptr || raised != nullptr || !BuildScriptingExceptionLogEntry(inner, "", entry))
            break;
        text += std::string("inner: ") + entry.message.c_str() + "\n" + entry.strippedStackTrace.c_str();
    }
    return text;
}

static bool IsTestMethod(MonoMethod* method)
{
    uint32_t implementation = 0;
    uint32_t flags = mono_method_get_flags(method, &implementation);
    // The access bits hold one value, not separate flags, so they are masked and compared as a
    // whole.
    if ((flags & MONO_METHOD_ATTR_STATIC) == 0 || (flags & MONO_METHOD_ATTR_ACCESS_MASK) != MONO_METHOD_ATTR_PUBLIC)
        return false;
    // Searching backwards from position 0 can only match at the start: "TestAdd" passes, "MyTest"
    // does not.
    if (std::string(mono_method_get_name(method)).rfind("Test", 0) != 0)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr && mono_signature_get_param_count(signature) == 0
        && mono_type_get_type(mono_signature_get_return_type(signature)) == MONO_TYPE_VOID;
}

void RunManagedTestClass(const char* className)
{
    MonoImage* image = GetManagedTestImage();
    ASSERT_NE(nullptr, image) << KESTO_MANAGED_TEST_ASSEMBLY ".dll could not be loaded from " << GetBuildFolder() << "/ManagedTests";
    MonoClass* klass = mono_class_from_name(image, "KestoEngineTests", className);
    ASSERT_NE(nullptr, klass) << "no class KestoEngineTests." << className;

    std::vector<MonoMethod*> tests;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        if (IsTestMethod(method))
            tests.push_back(method);
    // A class whose methods all miss the naming or signature rule fails here instead of passing
    // with nothing run.
    ASSERT_FALSE(tests.empty()) << "KestoEngineTests." << className << " has no test methods";

    MonoClass* culture = mono_class_from_name(image, "KestoEngineTests", "TestCulture");
    MonoMethod* resetCulture = culture != nullptr ? mono_class_get_method_from_name(culture, "Reset", 0) : nullptr;
    ASSERT_NE(nullptr, resetCulture) << "KestoEngineTests.TestCulture.Reset is missing";

    for (MonoMethod* method : tests)
    {
        MonoObject* cultureException = nullptr;
        mono_runtime_invoke(resetCulture, nullptr, nullptr, &cultureException);
        // This leaves the function, so the remaining methods are not run under an unknown culture.
        ASSERT_EQ(nullptr, cultureException) << "the culture could not be reset";
        ScriptingLogCapture capture;
        s_Probe = &capture;
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, nullptr, &exception);
        // Cleared before the exception is described, because reading its properties can run
        // managed code.
        s_Probe = nullptr;
        // A non-fatal failure, so the loop goes on with the next method.
        if (exception != nullptr)
            ADD_FAILURE() << className << "." << mono_method_get_name(method) << ":\n" << DescribeException(exception);
    }
}
}
