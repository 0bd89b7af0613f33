/*
 * Holds the place, range and settings of one 3-D reverb and works out how strongly a listener
 * hears it. The public methods take the system's lock, while Weight takes none. Settings are kept
 * twice, once for reading back and once in the engine, and setProperties updates both.
 */
#include "Platform/AudioKit/Reverb.h"

#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
    Result Reverb::release()
    {
        KitLock lock(m_System);
        KitVector<Reverb*>& list = m_System->m_Reverbs;
        // Leaves the system's list before the delete, so that the list keeps no dangling pointer.
        // The object must not be used after this call.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        delete this;
        return kOK;
    }

    Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
    {
        KitLock lock(m_System);
        if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
            return kErrInvalidParam;
        if (position)
        {
            // Refused before anything is stored, so a failed call leaves the old position and
            // distances.
            if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z))
                return kErrInvalidParam;
            m_Position = *position;
        }
        m_MinDistance = minDistance;
        m_MaxDistance = maxDistance;
        return kOK;
    }

    Result Reverb::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
    {
        KitLock lock(m_System);
        if (position)
            *position = m_Position;
        if (minDistance)
            *minDistance = m_MinDistance;
        if (maxDistance)
            *maxDistance = m_MaxDistance;
        return kOK;
    }

    Result Reverb::setProperties(const ReverbProperties* properties)
    {
        KitLock lock(m_System);
        if (properties == nullptr)
            return kErrInvalidParam;
        m_Properties = *properties;
        m_Engine.SetProperties(*properties);
        return kOK;
    }

    Result Reverb::getProperties(ReverbProperties* properties)
    {
        KitLock lock(m_System);
        if (properties == nullptr)
            return kErrInvalidParam;
        *properties = m_Properties;
        return kOK;
    }

    Result Reverb::setActive(bool active)
    {
        KitLock lock(m_System);
        m_Active = active;
        return kOK;
    }

    Result Reverb::getActive(bool* active)
    {
        KitLock lock(m_System);
        if (active == nullptr)
            return kErrInvalidParam;
        *active = m_Active;
        return kOK;
    }

    float Reverb::Weight(const Vector& listener) const
    {
        const float dx = listener.x - m_Position.x, dy = listener.y - m_Position.y, dz = listener.z - m_Position.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // These two tests also guard the division: when both distances are equal, one of them
        // returns first.
        if (distance <= m_MinDistance)
            return 1.0f;
        if (distance >= m_MaxDistance)
            return 0.0f;
        // Falls off linearly: with distances 10 and 30, a listener at 15 gets 15 / 20 = 0.75.
        return (m_MaxDistance - distance) / (m_MaxDistance - m_MinDistance);
    }
}
