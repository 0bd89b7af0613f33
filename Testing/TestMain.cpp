// Shared entry point of every test executable.
#include <gtest/gtest.h>
#include <cstdlib>

// The engine's one-time main-thread memory set-up, when the executable links the foundation.
void ThreadInitializeMemory() __attribute__((weak));
// The class registry's reset, when the executable links the object model, and the reset of
// the implementations installed for engine classes, when it links the player runtime.
void ForgetRegisteredClasses() __attribute__((weak));
void ForgetEngineClassImplementations() __attribute__((weak));

namespace
{
// Each test suite starts with an empty class registry and registers the classes it uses, so a
// stand-in class of one file never meets another file's class of the same ID.
class ClassRegistryReset : public ::testing::EmptyTestEventListener
{
    void OnTestSuiteStart(const ::testing::TestSuite&) override
    {
        ForgetRegisteredClasses();
        if (ForgetEngineClassImplementations)
            ForgetEngineClassImplementations();
    }
};

// A shard's share of the tests is chosen before the program starts; the processes its tests
// start (children running one test by filter) must not pick their share again and run nothing.
class ShardEnvironmentReset : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
    }
};
}

int main(int argc, char** argv)
{
    if (ThreadInitializeMemory)
        ThreadInitializeMemory();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShardEnvironmentReset);
    if (ForgetRegisteredClasses)
        ::testing::UnitTest::GetInstance()->listeners().Append(new ClassRegistryReset);
    return RUN_ALL_TESTS();
}
