#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdint>

namespace Platform { class MotionManager; struct AccelerometerSample; }

// One accelerometer sample as scripts see it.
struct AccelerationEvent
{
    float x, y, z;     // g, orientation compensated
    float deltaTime;   // seconds since the previous sample, 0 for the first
};

struct MotionQuaternion { float x, y, z, w; };

// Sensor values turned into the frame of the current screen orientation (when the shell's
// compensate-sensors setting is on).
Vector3f CompensateSensorVector(const Vector3f& v);
MotionQuaternion CompensateAttitude(const MotionQuaternion& a);

void StartMotionSensors();
void StartGyroAndDeviceMotion();
void StopGyroAndDeviceMotion();
void ReleaseMotionSensors();
// Clamped to [1/60, 1] and stored only while the motion manager exists.
void SetGyroUpdateInterval(float seconds);
float GetGyroUpdateInterval();
bool IsGyroEnabled();
bool IsGyroscopeAvailable();
// The simulated manager (null before StartMotionSensors and after ReleaseMotionSensors).
Platform::MotionManager* GetMotionManager();

// Acceleration queue; safe to feed from the sample thread.
void OnAccelerometerData(const Platform::AccelerometerSample& sample);
void AddAcceleration(const Vector3f& acceleration, double timestamp);
void ClearAccelerations();
uint32_t GetAccelerationEventCount();
// False (and out untouched) for an index outside the queue.
bool GetAccelerationEvent(uint32_t index, AccelerationEvent& out);
// Copies the whole queue under one lock.
void GetAccelerationEvents(dynamic_array<AccelerationEvent>& out);
Vector3f GetAcceleration();

// The frame counter that ages the queue (the touch frame counter by default).
typedef uint32_t (*AccelerationFrameFunction)();
void SetAccelerationFrameFunction(AccelerationFrameFunction function);

// Once per display tick: gyroscope and device-motion values into the engine entry's motion data.
void UpdateMotionData();

// Registers the motion and controller entries of the shell services and the controller poll that
// ends the touch ageing.
void InstallMotionShellServices();

// Back to the state before start-up (tests).
void ResetMotionState();
