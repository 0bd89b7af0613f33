#pragma once

#include <atomic>
#include "Runtime/Misc/AsyncOperation.h"

// One piece of work of the preload manager. Perform runs on the loading thread; when
// HasIntegrateMainThread answers true, IntegrateMainThread follows on the main thread during the
// player loop while the loading thread waits. Priorities are the managed thread priorities
// (0 low, 1 below normal, 2 normal, 4 high).
class PreloadManagerOperation : public AsyncOperation
{
public:
    PreloadManagerOperation();
    ~PreloadManagerOperation() override;

    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    virtual void Perform() = 0;
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() { return false; }
    // True makes the main thread wait for the whole queue in the next frame.
    virtual bool MustCompleteNextFrame() { return false; }

    // Written with release order so the other thread sees everything done before.
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }
    void SetDone(bool done) { m_Done.store(done, std::memory_order_release); }

private:
    std::atomic<int> m_Priority;
    std::atomic<bool> m_Done;
    std::atomic<float> m_Progress;
};
