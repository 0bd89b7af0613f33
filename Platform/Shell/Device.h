#pragma once

#include <string>

namespace Platform
{
    // The current device, read from the platform settings. The orientation is set by the harness;
    // a change posts "UIDeviceOrientationDidChangeNotification" while notifications are generated.
    class Device
    {
    public:
        static Device& Current();

        std::string GetModel() const;
        std::string GetSystemName() const;
        std::string GetSystemVersion() const;
        std::string GetName() const;
        int GetUserInterfaceIdiom() const;

        int GetOrientation() const { return m_Orientation; }
        void SetOrientation(int orientation);

        bool IsGeneratingOrientationNotifications() const { return m_GeneratingOrientation > 0; }
        void BeginGeneratingOrientationNotifications() { ++m_GeneratingOrientation; }
        void EndGeneratingOrientationNotifications()
        {
            if (m_GeneratingOrientation > 0)
                --m_GeneratingOrientation;
        }

        void Reset();

    private:
        int m_Orientation = 1;
        int m_GeneratingOrientation = 0;
    };

    extern const char* const kDeviceOrientationDidChangeNotification;
}
