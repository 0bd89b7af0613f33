/*
 * Checks the reference count and the completion callback of AsyncOperation through a minimal
 * subclass that counts its own destruction. Callback and Cleanup tally their calls in a Calls
 * object passed as user data, so each scenario reads its own numbers.
 */
#include <gtest/gtest.h>
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/AsyncOperation.h"

namespace
{
// The destroyed pointer must outlive the operation, because the destructor writes through it.
struct TestOperation : AsyncOperation
{
    explicit TestOperation(int* destroyed) : destroyed(destroyed) {}
    ~TestOperation() override { ++*destroyed; }
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
    int* destroyed;
};

struct Calls
{
    int callbacks = 0;
    int cleanups = 0;
    Object* target = nullptr;
};

void Callback(Object* target, void* userData)
{
    Calls* calls = static_cast<Calls*>(userData);
    ++calls->callbacks;
    calls->target = target;
}

void Cleanup(void* userData)
{
    ++static_cast<Calls*>(userData)->cleanups;
}
} // namespace

TEST(AsyncOperation, ReferenceCountDeletesAtZero)
{
    int destroyed = 0;
    TestOperation* operation = new TestOperation(&destroyed);
    EXPECT_EQ(operation->GetRefCount(), 1);
    // The count goes 1, 2, 1, so the object has to survive this first Release.
    operation->Retain();
    operation->Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AsyncOperation, CompletionCallbackRunsOnceAndOnlyCleanUpWhenTheTargetIsGone)
{
    EnsureTestClassesRegistered({ &RegisterClass_InputManager });
    int destroyed = 0;
    TestOperation* operation = new TestOperation(&destroyed);
    InputManager* target = NewTestObject<InputManager>();
    Calls calls;
    operation->SetCompletionCallback(&Callback, target, &calls, &Cleanup);
    operation->InvokeCompletionCallback();
    // This call and the cancel below find no callback, since the first call cleared it before
    // running it; both tallies stay at 1.
    operation->InvokeCompletionCallback();
    operation->CancelCompletionCallback();
    EXPECT_EQ(calls.callbacks, 1);
    EXPECT_EQ(calls.cleanups, 1);
    EXPECT_EQ(calls.target, target);

    Calls gone;
    operation->SetCompletionCallback(&Callback, target, &gone, &Cleanup);
    // With the target destroyed before completion, its instance ID resolves to nothing.
    DestroySingleObject(target);
    operation->InvokeCompletionCallback();
    EXPECT_EQ(gone.callbacks, 0);
    EXPECT_EQ(gone.cleanups, 1);

    Calls cancelled;
    InputManager* other = NewTestObject<InputManager>();
    operation->SetCompletionCallback(&Callback, other, &cancelled, &Cleanup);
    // Cancelling runs the clean-up and clears the callback, so the invoke that follows returns at
    // once.
    operation->CancelCompletionCallback();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(cancelled.callbacks, 0);
    EXPECT_EQ(cancelled.cleanups, 1);
    DestroySingleObject(other);
    operation->Release();
}
