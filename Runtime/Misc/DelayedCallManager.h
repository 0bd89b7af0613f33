#pragma once

#include <cstdint>
#include <map>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/MemoryPool.h"

// Runs callbacks bound to objects at a later game time, in the passes whose mask they share.
class DelayedCallManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, 98, false)
public:
    typedef void DelayedCall(Object* object, void* userData);
    typedef void CleanupUserData(void* userData);
    typedef bool ShouldCancelCall(void* userData, void* matchData);

    enum
    {
        kRunFixedFrameRate = 0x01,
        kRunDynamicFrameRate = 0x02,
        kRunStartupFrame = 0x04,
        kWaitForNextFrame = 0x08,
        kAfterLoadingCompleted = 0x10,
        kEndOfFrame = 0x20,
    };

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    // One pass over the due calls that share a bit with mask.
    virtual void Update(int mask);

    // A delay of exactly 0 is due one second in the past, so the next matching pass runs it.
    void CallDelayed(DelayedCall* callback, int objectInstanceID, float delay, void* userData, float repeatRate,
        CleanupUserData* cleanup, int mode);
    void CancelCallDelayed(int objectInstanceID, DelayedCall* callback, ShouldCancelCall* match, void* matchData);
    void CancelCallDelayedEither(int objectInstanceID, DelayedCall* callbackA, DelayedCall* callbackB);
    bool HasDelayedCall(int objectInstanceID, DelayedCall* callback, ShouldCancelCall* match, void* matchData);
    void ClearAll();

    size_t GetQueueSize() const { return m_CallObjects.size(); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

private:
    struct Callback
    {
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCall* call;
        CleanupUserData* cleanup;
        int objectInstanceID;
        int mode;
        int timeStamp;
        // A call scheduled with no delay is keyed a second in the past so it runs at once; its
        // first repeat counts from the time it was scheduled instead.
        bool dueAtOnce;
        float scheduledTime;
    };
    typedef std::multimap<float, Callback, std::less<float>, StaticPoolAllocator<std::pair<const float, Callback> > > Container;

    // Removes the entry (advancing the pass's next position past it), then runs its clean-up.
    void Remove(Container::iterator entry);

    Container m_CallObjects;
    Container::iterator m_NextIterator;
    int m_TimeStamp;
};

DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();

void RegisterClass_DelayedCallManager();
