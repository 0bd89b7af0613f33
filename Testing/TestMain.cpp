// Shared entry point of every test executable.
#include <gtest/gtest.h>

// The engine's one-time main-thread memory set-up, when the executable links the foundation.
void ThreadInitializeMemory() __attribute__((weak));

int main(int argc, char** argv)
{
    if (ThreadInitializeMemory)
        ThreadInitializeMemory();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
