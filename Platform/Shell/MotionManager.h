#pragma once

#include <functional>
#include <mutex>

namespace Platform
{
    struct MotionVector { double x = 0, y = 0, z = 0; };

    struct AccelerometerSample
    {
        MotionVector acceleration;  // g
        double timestamp = 0;       // seconds
    };

    struct DeviceMotionSample
    {
        MotionVector rotationRate;
        MotionVector userAcceleration;
        MotionVector gravity;
        bool hasAttitude = true;
        double attitude[4] = { 0, 0, 0, 1 };  // quaternion x, y, z, w
    };

    // Which sensors the simulated device has; set by the harness before the manager is made.
    struct MotionHardware
    {
        bool accelerometer = true;
        bool gyroscope = true;
        bool deviceMotion = true;
    };
    MotionHardware& GetMotionHardware();

    // The simulated motion manager. Accelerometer samples are handed to the handler on the thread
    // that delivers them (the harness plays the operation queue); gyroscope and device-motion data
    // are the latest values the harness set, readable while their updates run.
    class MotionManager
    {
    public:
        typedef std::function<void(const AccelerometerSample&)> AccelerometerHandler;

        MotionManager();

        bool IsAccelerometerAvailable() const { return m_Hardware.accelerometer; }
        bool IsGyroAvailable() const { return m_Hardware.gyroscope; }
        bool IsDeviceMotionAvailable() const { return m_Hardware.deviceMotion; }

        void StartAccelerometerUpdates(AccelerometerHandler handler);
        void StopAccelerometerUpdates();
        bool IsAccelerometerActive() const;
        void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
        double GetAccelerometerUpdateInterval() const { return m_AccelerometerInterval; }

        void StartGyroUpdates() { m_GyroActive = m_Hardware.gyroscope; }
        void StopGyroUpdates() { m_GyroActive = false; }
        bool IsGyroActive() const { return m_GyroActive; }
        void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
        double GetGyroUpdateInterval() const { return m_GyroInterval; }

        void StartDeviceMotionUpdates() { m_DeviceMotionActive = m_Hardware.deviceMotion; }
        void StopDeviceMotionUpdates() { m_DeviceMotionActive = false; }
        bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
        void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }
        double GetDeviceMotionUpdateInterval() const { return m_DeviceMotionInterval; }

        // Latest data, or null while the updates are off or nothing arrived yet.
        const MotionVector* GetGyroData() const;
        const DeviceMotionSample* GetDeviceMotion() const;

        // Harness side.
        void SetGyroData(const MotionVector& rate);
        void SetDeviceMotion(const DeviceMotionSample& motion);
        // Runs the handler with the sample when accelerometer updates are on; false otherwise.
        bool DeliverAccelerometerSample(const AccelerometerSample& sample);

    private:
        MotionHardware m_Hardware;
        mutable std::mutex m_HandlerMutex;
        AccelerometerHandler m_AccelerometerHandler;
        double m_AccelerometerInterval = 0;
        double m_GyroInterval = 0;
        double m_DeviceMotionInterval = 0;
        bool m_GyroActive = false;
        bool m_DeviceMotionActive = false;
        bool m_HasGyroData = false;
        bool m_HasDeviceMotion = false;
        MotionVector m_GyroData;
        DeviceMotionSample m_DeviceMotion;
    };
}
