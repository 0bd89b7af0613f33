#include "Runtime/Misc/DelayedCallManager.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

int CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}
} // namespace

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_NextIterator(m_CallObjects.end()), m_TimeStamp(0)
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::CallDelayed(DelayedCall* callback, int objectInstanceID, float delay, void* userData,
    float repeatRate, CleanupUserData* cleanup, int mode)
{
    double d = delay == 0.0f ? -1.0 : double(delay);
    const double now = CurrentTime();
    Callback entry;
    entry.frame = (mode & kWaitForNextFrame) != 0 ? CurrentFrame() + 1 : -1;
    entry.repeatRate = repeatRate;
    entry.repeat = repeatRate != 0.0f;
    entry.userData = userData;
    entry.call = callback;
    entry.cleanup = cleanup;
    entry.objectInstanceID = objectInstanceID;
    entry.mode = mode;
    entry.timeStamp = m_TimeStamp;
    entry.dueAtOnce = delay == 0.0f;
    entry.scheduledTime = float(now);
    // Calls are mostly scheduled later than every queued one (a coroutine yielding each frame):
    // the end is then the place, found without a search; any other time the hint is ignored
    // and the call goes after those of equal time, as without it.
    m_CallObjects.insert(m_CallObjects.end(), Container::value_type(float(now + d), entry));
}

void DelayedCallManager::Remove(Container::iterator entry)
{
    if (entry == m_NextIterator)
        ++m_NextIterator;
    CleanupUserData* cleanup = entry->second.cleanup;
    void* userData = entry->second.userData;
    m_CallObjects.erase(entry);
    if (cleanup != nullptr && userData != nullptr)
        cleanup(userData);
}

void DelayedCallManager::CancelCallDelayed(int objectInstanceID, DelayedCall* callback, ShouldCancelCall* match, void* matchData)
{
    Container::iterator i = m_CallObjects.begin();
    while (i != m_CallObjects.end())
    {
        Container::iterator entry = i++;
        const Callback& c = entry->second;
        if (c.objectInstanceID != objectInstanceID || c.call != callback)
            continue;
        if (match != nullptr && !match(c.userData, matchData))
            continue;
        Remove(entry);
        // A clean-up may have changed the queue: walk it again (removed calls match no more).
        i = m_CallObjects.begin();
    }
}

void DelayedCallManager::CancelCallDelayedEither(int objectInstanceID, DelayedCall* callbackA, DelayedCall* callbackB)
{
    Container::iterator i = m_CallObjects.begin();
    while (i != m_CallObjects.end())
    {
        Container::iterator entry = i++;
        const Callback& c = entry->second;
        if (c.objectInstanceID == objectInstanceID && (c.call == callbackA || c.call == callbackB))
        {
            Remove(entry);
            i = m_CallObjects.begin();
        }
    }
}

bool DelayedCallManager::HasDelayedCall(int objectInstanceID, DelayedCall* callback, ShouldCancelCall* match, void* matchData)
{
    for (const Container::value_type& entry : m_CallObjects)
    {
        const Callback& c = entry.second;
        if (c.objectInstanceID == objectInstanceID && c.call == callback && (match == nullptr || match(c.userData, matchData)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Take the queue first so clean-ups that schedule or cancel see a consistent manager.
    Container calls;
    calls.swap(m_CallObjects);
    m_NextIterator = m_CallObjects.end();
    for (const Container::value_type& entry : calls)
        if (entry.second.cleanup != nullptr && entry.second.userData != nullptr)
            entry.second.cleanup(entry.second.userData);
}

void DelayedCallManager::Update(int mask)
{
    float now = float(CurrentTime());
    int frame = CurrentFrame();
    ++m_TimeStamp;

    Container::iterator i = m_CallObjects.begin();
    while (i != m_CallObjects.end() && i->first <= now)
    {
        m_NextIterator = i;
        ++m_NextIterator;

        Callback& c = i->second;
        if ((c.mode & mask) != 0 && c.timeStamp != m_TimeStamp && c.frame <= frame)
        {
            Object* object = Object::FindByInstanceID(c.objectInstanceID);
            if (object == nullptr)
                Remove(i);
            else if (c.repeat)
            {
                Callback copy = c;
                // Without this a call due at once would first catch up on the second before it.
                float base = c.dueAtOnce && c.repeatRate > 0.0f ? c.scheduledTime : i->first;
                copy.dueAtOnce = false;
                float time = base + c.repeatRate;
                if ((copy.mode & kWaitForNextFrame) != 0)
                    copy.frame = frame + 1;
                // A rate too small to move the float time would run the call forever in this
                // pass: such a copy waits for the next pass.
                if (c.repeatRate > 0.0f && !(time > base))
                    copy.timeStamp = m_TimeStamp;
                m_CallObjects.insert(Container::value_type(time, copy));
                m_CallObjects.erase(i);
                copy.call(object, copy.userData);
            }
            else
            {
                Callback call = c;
                m_CallObjects.erase(i);
                call.call(object, call.userData);
                if (call.cleanup != nullptr && call.userData != nullptr)
                    call.cleanup(call.userData);
            }
        }
        i = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    Object* manager = GetManagerByIndex(kDelayedCallManager);
    return manager != nullptr && manager->IsDerivedFrom(DelayedCallManager::GetClassIDStatic())
        ? static_cast<DelayedCallManager*>(manager) : nullptr;
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

KESTO_IMPLEMENT_OBJECT_CLASS(DelayedCallManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(DelayedCallManager, nullptr, nullptr, nullptr)
