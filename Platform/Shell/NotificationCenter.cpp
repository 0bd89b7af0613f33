/*
 * Keeps observers in the order they were added and calls the matching ones directly from Post.
 * Each entry gets an id that is not reused, which lets a running post tell whether an entry it
 * picked earlier is still registered.
 */
#include "Platform/Shell/NotificationCenter.h"
#include <algorithm>

namespace Platform
{
NotificationCenter& NotificationCenter::Default()
{
    // Never deleted, so owners destroyed during program exit can still remove themselves.
    static NotificationCenter* s_Default = new NotificationCenter();
    return *s_Default;
}

void NotificationCenter::AddObserver(const void* owner, const std::string& name, const void* object, Handler handler)
{
    m_Observers.push_back(Observer { m_NextID++, owner, name, object, std::move(handler) });
}

void NotificationCenter::RemoveObserver(const void* owner)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
        [owner](const Observer& o) { return o.owner == owner; }), m_Observers.end());
}

void NotificationCenter::RemoveObserver(const void* owner, const std::string& name)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
        [owner, &name](const Observer& o) { return o.owner == owner && o.name == name; }), m_Observers.end());
}

bool NotificationCenter::IsLive(std::uint64_t id) const
{
    return std::any_of(m_Observers.begin(), m_Observers.end(), [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::Post(const Notification& notification)
{
    // Handlers may add or remove observers and so reshape m_Observers. Walking copies keeps the
    // loop valid, and checking the id before each call skips an entry that an earlier handler
    // removed.
    std::vector<std::pair<std::uint64_t, Handler>> targets;
    for (const Observer& o : m_Observers)
        if (o.name == notification.name && (o.object == nullptr || o.object == notification.object))
            targets.emplace_back(o.id, o.handler);
    for (auto& target : targets)
        if (IsLive(target.first))
            target.second(notification);
}

void NotificationCenter::Post(const std::string& name, const void* object, PlatformValue userInfo)
{
    Notification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = std::move(userInfo);
    Post(notification);
}
}
