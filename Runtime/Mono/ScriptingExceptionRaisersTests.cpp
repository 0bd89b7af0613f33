/*
 * Raises each exception from a real internal call and checks what managed code sees. CallProbe
 * runs a managed method that calls RaiseWhileLocked and returns the caught exception as
 * "class|code|message", or "none" if nothing was raised. The tests compare that text, and the
 * first also uses the shared mutex and counter to check that the native destructors ran.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Threads/Mutex.h"

using namespace ScriptingTests;

namespace
{
Mutex s_ProbeMutex;
int s_GuardsDestroyed = 0;

struct CountedGuard
{
    ~CountedGuard() { s_GuardsDestroyed++; }
};

// An internal call that raises while it holds a lock and a guard with a destructor.
int RaiseWhileLocked(int kind, MonoString* message)
{
    // Held across the raise, so a raiser that jumped out of this function would leave the mutex
    // locked and the counter unchanged.
    Mutex::AutoLock lock(s_ProbeMutex);
    CountedGuard guard;
    EngineString text = ScriptingStringToStdString(message);
    switch (kind)
    {
        case 0: RaiseKestoException("%s", text.c_str()); return 0;
        case 1: RaiseNullReferenceException("%s", text.c_str()); return 0;
        case 2: RaiseArgumentException("%s", text.c_str()); return 0;
        case 3: RaiseIndexOutOfRangeException("%s", text.c_str()); return 0;
        case 4: RaiseSecurityException("%s", text.c_str()); return 0;
        case 5: RaiseNullReferenceExceptionNoMessage(); return 0;
        default: return 1;
    }
}

std::string CallProbe(int kind, const std::string& message)
{
    // A function-local static, so the call is registered once, however many probes run.
    static bool registered = RegisterInternalCall("KestoTests.RaiseProbe::RaiseWhileLocked", (const void*)&RaiseWhileLocked);
    EXPECT_TRUE(registered);
    MonoMethod* call = GetTestMethod("KestoTests", "RaiseProbe", "Call", 2);
    // Mono takes a value type argument by address and a reference type as the object pointer
    // itself.
    void* arguments[2] = { &kind, CreateScriptingStringOrEmpty(message.c_str()) };
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(call, nullptr, arguments, &exception);
    // The managed side catches the exception and returns it as text, so none may escape from the
    // invoke.
    EXPECT_EQ(nullptr, exception);
    return ScriptingStringToStdString((MonoString*)result).c_str();
}
}

class ScriptingExceptionRaisers : public ScriptingFixture
{
};

TEST_F(ScriptingExceptionRaisers, EachRaiserThrowsItsClassInManagedCodeAfterTheCallReturned)
{
    struct Case { int kind; const char* expected; };
    const Case cases[] = {
        { 0, "KestoEngine.KestoException|80004003|engine says no" },
        { 1, "System.NullReferenceException|80004003|engine says no" },
        { 2, "System.ArgumentException|80070057|engine says no" },
        { 3, "System.IndexOutOfRangeException|80131508|engine says no" },
        { 4, "System.Security.SecurityException|8013150A|engine says no" },
        { 5, "System.NullReferenceException|80004003|" },
    };
    for (const Case& c : cases)
    {
        int destroyedBefore = s_GuardsDestroyed;
        EXPECT_EQ(c.expected, CallProbe(c.kind, "engine says no")) << c.kind;
        // The internal call's destructors ran: the guard and the lock.
        EXPECT_EQ(destroyedBefore + 1, s_GuardsDestroyed) << c.kind;
        bool lockedElsewhere = false;
        // Tried from a second thread because a recursive mutex would let its owner lock it again
        // and hide a lock that was never released.
        std::thread other([&] {
            lockedElsewhere = s_ProbeMutex.TryLock();
            if (lockedElsewhere)
                s_ProbeMutex.Unlock();
        });
        other.join();
        EXPECT_TRUE(lockedElsewhere) << c.kind;
    }
    // An unknown kind raises nothing, which shows that no exception is left pending from the
    // earlier cases.
    EXPECT_EQ("none", CallProbe(99, "x"));
}

TEST_F(ScriptingExceptionRaisers, MessagesAreCutTo5119BytesAtACharacterBoundary)
{
    std::string longMessage(6000, 'a');
    std::string result = CallProbe(0, longMessage);
    // The message is what follows the last bar, so these test messages must not contain one.
    size_t bar = result.rfind('|');
    ASSERT_NE(std::string::npos, bar);
    EXPECT_EQ(5119u, result.size() - bar - 1);

    // A two-byte character across the cut is dropped whole.
    std::string edge = std::string(5118, 'b') + "\xC3\xA9" + "tail";
    // The cut falls between the two bytes of the character, so 5118 bytes remain instead of 5119.
    result = CallProbe(0, edge);
    bar = result.rfind('|');
    EXPECT_EQ(std::string(5118, 'b'), result.substr(bar + 1));
}

TEST_F(ScriptingExceptionRaisers, FormatSpecifiersInTheMessageAreNotExpandedTwice)
{
    // The text goes in as an argument for "%s". If a later step used it as a format again, its own
    // "%s" would read an argument that isn't there.
    EXPECT_EQ("KestoEngine.KestoException|80004003|100% %s done", CallProbe(0, "100% %s done"));
}
