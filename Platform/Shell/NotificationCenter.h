#pragma once

#include "Platform/Shell/PlatformValue.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform
{
    struct Notification
    {
        std::string name;
        const void* object = nullptr;
        PlatformValue userInfo;
    };

    // Named notifications, delivered synchronously on the posting thread (the main thread).
    // An observer is keyed by its owner; RemoveObserver(owner) removes all of the owner's entries,
    // which owners do in their destructors. Observers added or removed while a post runs take effect
    // for the next post, and a removed observer is never called afterwards.
    class NotificationCenter
    {
    public:
        typedef std::function<void(const Notification&)> Handler;

        static NotificationCenter& Default();

        // object filters by sender; null observes every sender.
        void AddObserver(const void* owner, const std::string& name, const void* object, Handler handler);
        void RemoveObserver(const void* owner);
        void RemoveObserver(const void* owner, const std::string& name);

        void Post(const Notification& notification);
        void Post(const std::string& name, const void* object = nullptr, PlatformValue userInfo = PlatformValue());

        size_t GetObserverCount() const { return m_Observers.size(); }

    private:
        struct Observer
        {
            std::uint64_t id;
            const void* owner;
            std::string name;
            const void* object;
            Handler handler;
        };

        bool IsLive(std::uint64_t id) const;

        std::vector<Observer> m_Observers;
        std::uint64_t m_NextID = 1;
    };
}
