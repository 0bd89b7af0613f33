#pragma once

// Runs managed tests (KestoEngineTests.dll, built from the *Tests.cs files) on the embedded
// runtime with the engine's internal calls registered.
//
// A managed test is a public static void method without parameters whose name starts with
// "Test", in a public class of the namespace KestoEngineTests; it fails by throwing.
// Inside a test, KestoEngineTests.LogProbe.Count(text) counts the log entries logged since
// the test began whose message contains text, and LogProbe.Clear() forgets them. Each test
// starts with the invariant culture.
#include <gtest/gtest.h>
#include "Runtime/Mono/ScriptingTestSupport.h"

namespace ScriptingTests
{
// The image of the managed test assembly, loaded once; null when it can't be loaded.
MonoImage* GetManagedTestImage();
// Runs every test method of KestoEngineTests.<className>, reporting each failure.
void RunManagedTestClass(const char* className);
}

#define KESTO_MANAGED_TEST_CLASS(className) \
    TEST(ManagedTests, className) \
    { \
        ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime()); \
        ScriptingTests::RunManagedTestClass(#className); \
    }
