#include <gtest/gtest.h>
#include <string>
#include "Runtime/Utilities/IndexFreeList.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"

namespace
{
    std::string g_Calls;
    void InitA() { g_Calls += "+A"; }
    void CleanA() { g_Calls += "-A"; }
    void CleanB() { g_Calls += "-B"; }
    void InitLate() { g_Calls += "+L"; }
    void InitC()
    {
        g_Calls += "+C";
        RegisterStaticInitAndCleanup(nullptr, InitLate, nullptr); // registered while running
    }

    int g_Object;
    // Registered before main, like the engine's own pairs.
    void* g_Registered = RegisterStaticInitAndCleanup(&g_Object, InitA, CleanA);

    TEST(StaticInitialization, RunsInOrderAndCleansUpInReverse)
    {
        EXPECT_EQ(&g_Object, g_Registered);
        EXPECT_EXIT(
            {
                RegisterStaticInitAndCleanup(nullptr, nullptr, CleanB);
                RegisterStaticInitAndCleanup(nullptr, InitC, nullptr);
                ExecuteStaticInitializers();
                ExecuteStaticCleanups();
                // Pairs of other files may run too; ours keep their relative order.
                exit(g_Calls.find("+A") < g_Calls.find("+C") && g_Calls.find("+C") < g_Calls.find("+L")
                        && g_Calls.find("-B") < g_Calls.find("-A") && g_Calls.find("+B") == std::string::npos
                    ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    std::string g_Errors;
    void CaptureError(const char* message, const char*, LogType) { g_Errors += message; }

    TEST(StaticInitialization, RefusesPairsBeyondTheLimit)
    {
        EXPECT_EXIT(
            {
                SetLogEntryHook(CaptureError, false);
                while (GetStaticInitAndCleanupCount() < kMaxStaticInitAndCleanupPairs)
                    RegisterStaticInitAndCleanup(nullptr, nullptr, nullptr);
                if (!g_Errors.empty())
                    exit(2);
                RegisterStaticInitAndCleanup(nullptr, InitA, CleanA);
                exit(GetStaticInitAndCleanupCount() == kMaxStaticInitAndCleanupPairs && !g_Errors.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    TEST(IndexFreeList, HandsOutFromOneAndReusesTheLastFreed)
    {
        IndexFreeList list;
        EXPECT_EQ(1, list.Allocate());
        EXPECT_EQ(2, list.Allocate());
        EXPECT_EQ(3, list.Allocate());
        list.Free(2);
        list.Free(1);
        EXPECT_EQ(1, list.Allocate());
        EXPECT_EQ(2, list.Allocate());
        EXPECT_EQ(4, list.Allocate());
        for (int i = 5; i < 300; ++i)
            ASSERT_EQ(i, list.Allocate());
    }

    TEST(IndexFreeList, FreeOfAnIndexNotHandedOutIsRefused)
    {
        g_Errors.clear();
        SetLogEntryHook(CaptureError, false);
        IndexFreeList list;
        int a = list.Allocate();
        list.Free(0);
        list.Free(-3);
        list.Free(7);
        list.Free(a);
        list.Free(a); // twice
        SetLogEntryHook(nullptr, false);
        EXPECT_NE(std::string::npos, g_Errors.find("index 0 is not allocated"));
        EXPECT_NE(std::string::npos, g_Errors.find("index 7 is not allocated"));
        EXPECT_NE(std::string::npos, g_Errors.find("index 1 is not allocated"));
        // The list is intact: the freed index comes back once, then new ones follow.
        EXPECT_EQ(1, list.Allocate());
        EXPECT_EQ(2, list.Allocate());
    }
}
