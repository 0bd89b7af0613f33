#pragma once
// A 3-D reverb: full inside its minimum distance from the listener, fading out to its maximum.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/ReverbEngine.h"

namespace AudioKit
{
    class Reverb : public KitObject
    {
    public:
        Result release();
        Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
        Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
        Result setProperties(const ReverbProperties* properties);
        Result getProperties(ReverbProperties* properties);
        Result setActive(bool active);
        Result getActive(bool* active);

    private:
        friend class System;
        Reverb(System* system) : m_System(system) {}
        // The weight of this reverb for a listener at `listener`.
        float Weight(const Vector& listener) const;

        System* m_System;
        Vector m_Position = {0, 0, 0};
        float m_MinDistance = 0.0f, m_MaxDistance = 0.0f;
        ReverbProperties m_Properties = {};
        bool m_Active = false;
        ReverbEngine m_Engine;
    };
}
