/*
 * Implements the lifetime of a counted operation and its single completion callback. The target is
 * held by instance ID and looked up at completion, so a target destroyed in between skips the
 * callback while the clean-up still runs. The count is atomic; the callback fields are plain
 * members without a lock.
 */
#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"

AsyncOperation::AsyncOperation()
    : m_RefCount(1), m_Callback(nullptr), m_Cleanup(nullptr), m_UserData(nullptr), m_TargetInstanceID(0)
{
}

AsyncOperation::~AsyncOperation()
{
}

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
    // reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback* callback, Object* target, void* userData, CompletionCleanup* cleanup)
{
    m_Callback = callback;
    // ID 0 stands for no target: completion then runs only the clean-up.
    m_TargetInstanceID = target != nullptr ? target->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    CompletionCallback* callback = m_Callback;
    CompletionCleanup* cleanup = m_Cleanup;
    void* userData = m_UserData;
    // Cleared first: a callback that completes the operation again does not run twice.
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    Object* target = m_TargetInstanceID != 0 ? Object::FindByInstanceID(m_TargetInstanceID) : nullptr;
    if (target != nullptr)
        callback(target, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    CompletionCleanup* cleanup = m_Cleanup;
    void* userData = m_UserData;
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    if (cleanup != nullptr)
        cleanup(userData);
}
