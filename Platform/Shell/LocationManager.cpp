/*
 * Passes posted locations, headings and errors on to the delegate and reports whether it was
 * called. Locations also leave a remembered value that the next one is delivered with.
 */
#include "Platform/Shell/LocationManager.h"

namespace Platform
{
    LocationHardware& GetLocationHardware()
    {
        static LocationHardware hardware;
        return hardware;
    }

    bool LocationManager::PostLocation(const Location& location)
    {
        if (!m_UpdatingLocation || m_Delegate == nullptr)
            return false;
        // Copied before the overwrite, so the delegate gets the old location. On the first post
        // the pointer is null instead.
        Location previous = m_LastLocation;
        bool hadPrevious = m_HasLocation;
        m_LastLocation = location;
        m_HasLocation = true;
        m_Delegate->DidUpdateToLocation(location, hadPrevious ? &previous : nullptr);
        return true;
    }

    bool LocationManager::PostHeading(const Heading& heading)
    {
        if (!m_UpdatingHeading || m_Delegate == nullptr)
            return false;
        m_Delegate->DidUpdateHeading(heading);
        return true;
    }

    bool LocationManager::PostError(const std::string& description)
    {
        // Errors need only a delegate, not running updates.
        if (m_Delegate == nullptr)
            return false;
        m_Delegate->DidFailWithError(description);
        return true;
    }
}
