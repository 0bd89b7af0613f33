/*
 * Stands in for a device's motion sensors, storing what is fed to it and handing it on while
 * updates run. The mutex guards the accelerometer handler only, not the gyroscope and
 * device-motion values.
 */
#include "Platform/Shell/MotionManager.h"

namespace Platform
{
    MotionHardware& GetMotionHardware()
    {
        static MotionHardware hardware;
        return hardware;
    }

    // Copies the hardware flags, so later changes to them do not reach this manager.
    MotionManager::MotionManager() : m_Hardware(GetMotionHardware()) {}

    void MotionManager::StartAccelerometerUpdates(AccelerometerHandler handler)
    {
        if (!m_Hardware.accelerometer)
            return;
        std::lock_guard<std::mutex> lock(m_HandlerMutex);
        m_AccelerometerHandler = std::move(handler);
    }

    void MotionManager::StopAccelerometerUpdates()
    {
        std::lock_guard<std::mutex> lock(m_HandlerMutex);
        m_AccelerometerHandler = nullptr;
    }

    bool MotionManager::IsAccelerometerActive() const
    {
        std::lock_guard<std::mutex> lock(m_HandlerMutex);
        return m_AccelerometerHandler != nullptr;
    }

    const MotionVector* MotionManager::GetGyroData() const
    {
        // Points into the manager, so the next SetGyroData changes what the caller sees.
        return m_GyroActive && m_HasGyroData ? &m_GyroData : nullptr;
    }

    const DeviceMotionSample* MotionManager::GetDeviceMotion() const
    {
        return m_DeviceMotionActive && m_HasDeviceMotion ? &m_DeviceMotion : nullptr;
    }

    void MotionManager::SetGyroData(const MotionVector& rate)
    {
        m_GyroData = rate;
        m_HasGyroData = true;
    }

    void MotionManager::SetDeviceMotion(const DeviceMotionSample& motion)
    {
        m_DeviceMotion = motion;
        m_HasDeviceMotion = true;
    }

    bool MotionManager::DeliverAccelerometerSample(const AccelerometerSample& sample)
    {
        // The handler is copied under the lock and run outside it, so that it may itself call
        // StopAccelerometerUpdates; std::mutex cannot be locked twice by one thread.
        AccelerometerHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_HandlerMutex);
            handler = m_AccelerometerHandler;
        }
        if (!handler)
            return false;
        handler(sample);
        return true;
    }
}
