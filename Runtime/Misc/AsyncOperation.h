#pragma once

#include <atomic>
#include <cstdint>

class Object;

// Reference-counted handle of work that finishes later. Created with one reference for its
// creator; the last Release deletes it. Carries at most one completion callback.
class AsyncOperation
{
public:
    typedef void CompletionCallback(Object* target, void* userData);
    typedef void CompletionCleanup(void* userData);

    AsyncOperation();
    virtual ~AsyncOperation();

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    void SetCompletionCallback(CompletionCallback* callback, Object* target, void* userData, CompletionCleanup* cleanup);
    // Calls the callback when its target still exists, then the clean-up; once.
    void InvokeCompletionCallback();
    // Calls only the clean-up; once.
    void CancelCompletionCallback();
    bool HasCompletionCallback() const { return m_Callback != nullptr; }

    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

private:
    std::atomic<int32_t> m_RefCount;
    CompletionCallback* m_Callback;
    CompletionCleanup* m_Cleanup;
    void* m_UserData;
    int32_t m_TargetInstanceID;
};
