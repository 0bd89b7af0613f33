/*
 * Simulates a device's location service: code under test sets a delegate and starts updates, and
 * the harness posts readings that are handed straight to that delegate. Availability comes from
 * one shared hardware record, separate from any manager. Location and heading updates are switched
 * on and off independently.
 */
#pragma once

#include <string>

namespace Platform
{
    struct Location
    {
        double timestamp = 0;  // seconds since 1970
        double latitude = 0, longitude = 0, altitude = 0;
        double horizontalAccuracy = 0, verticalAccuracy = 0;
    };

    struct Heading
    {
        double magneticHeading = 0, trueHeading = 0;
        double x = 0, y = 0, z = 0;
        double timestamp = 0;  // seconds since 1970
    };

    class LocationManagerDelegate
    {
    public:
        virtual ~LocationManagerDelegate() {}
        // The previous location is null for the first one delivered. It points to a temporary
        // copy, so it must not be kept after the call.
        virtual void DidUpdateToLocation(const Location& location, const Location* previous) = 0;
        virtual void DidUpdateHeading(const Heading& heading) = 0;
        virtual bool ShouldDisplayHeadingCalibration() = 0;
        virtual void DidFailWithError(const std::string& description) = 0;
    };

    // What the simulated device offers; set by the harness.
    struct LocationHardware
    {
        bool servicesEnabled = true;
        bool headingAvailable = true;
    };
    // One instance for the whole process, so a change made by one test stays until it is set back.
    LocationHardware& GetLocationHardware();

    // The simulated location manager. The harness posts locations, headings and errors; locations
    // and headings reach the delegate only while their updates run.
    class LocationManager
    {
    public:
        static bool LocationServicesEnabled() { return GetLocationHardware().servicesEnabled; }
        static bool HeadingAvailable() { return GetLocationHardware().headingAvailable; }

        // The manager does not own the delegate, which must outlive its use here or be replaced by
        // null. Without a delegate each post returns false.
        void SetDelegate(LocationManagerDelegate* d) { m_Delegate = d; }
        LocationManagerDelegate* GetDelegate() const { return m_Delegate; }
        // Accuracy and distance filter are only stored and returned; posted locations are not
        // filtered by them.
        void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
        double GetDesiredAccuracy() const { return m_DesiredAccuracy; }
        void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
        double GetDistanceFilter() const { return m_DistanceFilter; }

        void StartUpdatingLocation() { m_UpdatingLocation = true; }
        // Stopping keeps the last location, so the first one after a restart still arrives with a
        // previous one.
        void StopUpdatingLocation() { m_UpdatingLocation = false; }
        bool IsUpdatingLocation() const { return m_UpdatingLocation; }
        void StartUpdatingHeading() { m_UpdatingHeading = true; }
        void StopUpdatingHeading() { m_UpdatingHeading = false; }
        bool IsUpdatingHeading() const { return m_UpdatingHeading; }

        // Harness side; each answers whether the delegate was called.
        bool PostLocation(const Location& location);
        bool PostHeading(const Heading& heading);
        bool PostError(const std::string& description);

    private:
        LocationManagerDelegate* m_Delegate = nullptr;
        double m_DesiredAccuracy = 0;
        double m_DistanceFilter = 0;
        bool m_UpdatingLocation = false;
        bool m_UpdatingHeading = false;
        // Tells a real last location from the zeros it starts with. Refused posts change neither
        // field.
        bool m_HasLocation = false;
        Location m_LastLocation;
    };
}
