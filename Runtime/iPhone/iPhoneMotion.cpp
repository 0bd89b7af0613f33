/*
 * Owns the motion manager and turns its sensor values into the frame of the current screen
 * orientation before scripts see them. Accelerometer samples are pushed through
 * OnAccelerometerData into a mutex-guarded queue that is emptied when a sample arrives in a new
 * frame. Gyroscope and device-motion values are instead pulled by UpdateMotionData and handed to
 * the engine entry. A null manager pointer means not started, so StartMotionSensors has to run
 * before the gyroscope functions have an effect.
 */
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/GameControllers.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Classes/Orientation.h"
#include "Classes/ProcessEntry.h"
#include "Classes/ShellServices.h"
#include "Platform/Shell/MotionManager.h"
#include <algorithm>

namespace
{
    Platform::MotionManager* s_MotionManager = nullptr;
    // Survives stopping and releasing the sensors, so the next start applies the same interval;
    // ResetMotionState sets it back to 0.
    float s_GyroUpdateInterval = 0.0f;

    // Guards the queue state below. AddAcceleration calls ClearAccelerations while holding it, so
    // the mutex must allow its owner to lock it again. Being a local static, it is constructed on
    // first use, whatever the order of static initialisation.
    Mutex& AccelerationMutex()
    {
        static Mutex mutex;
        return mutex;
    }
    dynamic_array<AccelerationEvent> s_Accelerations;
    Vector3f s_CurrentAcceleration(0.0f, 0.0f, 0.0f);
    // Not positive means no sample yet, which makes the first deltaTime 0.
    double s_LastTimestamp = -1.0;
    uint32_t s_LastFrame = 0;
    AccelerationFrameFunction s_FrameFunction = nullptr;

    uint32_t CurrentFrame() { return s_FrameFunction != nullptr ? s_FrameFunction() : GetTouchFrameCounter(); }

    Vector3f ToVector(const Platform::MotionVector& v)
    {
        return Vector3f(float(v.x), float(v.y), float(v.z));
    }

    // Writes the orientation even when it returns false. True limits it to the three values from
    // kPortraitUpsideDown to kLandscapeRight, which the switch and the table index below rely on.
    bool Compensating(int& orientation)
    {
        orientation = GetCurrentOrientation();
        return GetCompensateSensors() && orientation >= kPortraitUpsideDown && orientation <= kLandscapeRight;
    }
}

// Quarter and half turns about z, so z stays as it is. (1, 2, 3) becomes (-2, 1, 3) in landscape
// left and (2, -1, 3) in landscape right.
Vector3f CompensateSensorVector(const Vector3f& v)
{
    int o;
    if (!Compensating(o))
        return v;
    switch (o)
    {
        case kPortraitUpsideDown: return Vector3f(-v.x, -v.y, v.z);
        case kLandscapeLeft: return Vector3f(-v.y, v.x, v.z);
        default: return Vector3f(v.y, -v.x, v.z);
    }
}

MotionQuaternion CompensateAttitude(const MotionQuaternion& a)
{
    // Ordered as upside down, landscape left, landscape right, to match the index o -
    // kPortraitUpsideDown.
    static const MotionQuaternion kRotations[] = {
        { 0.0f, 0.0f, 1.0f, 0.0f },
        { 0.0f, 0.0f, 0.70710677f, -0.70710677f },
        { 0.0f, 0.0f, -0.70710677f, -0.70710677f },
    };
    int o;
    if (!Compensating(o))
        return a;
    const MotionQuaternion& r = kRotations[o - kPortraitUpsideDown];
    MotionQuaternion q;
    // The quaternion product a * r, with the screen rotation on the right; swapping the operands
    // would change the result. An all-zero attitude stays zero, as each term has a factor from a.
    q.x = a.w * r.x + a.x * r.w + a.y * r.z - a.z * r.y;
    q.y = a.w * r.y - a.x * r.z + a.y * r.w + a.z * r.x;
    q.z = a.w * r.z + a.x * r.y - a.y * r.x + a.z * r.w;
    q.w = a.w * r.w - a.x * r.x - a.y * r.y - a.z * r.z;
    return q;
}

void StartGyroAndDeviceMotion()
{
    if (s_MotionManager == nullptr || !IsGyroscopeInUse())
        return;
    if (s_MotionManager->IsGyroAvailable())
    {
        s_MotionManager->StartGyroUpdates();
        s_MotionManager->SetGyroUpdateInterval(s_GyroUpdateInterval);
    }
    if (s_MotionManager->IsDeviceMotionAvailable())
    {
        s_MotionManager->StartDeviceMotionUpdates();
        s_MotionManager->SetDeviceMotionUpdateInterval(s_GyroUpdateInterval);
    }
}

void StartMotionSensors()
{
    // A repeated call only starts the gyroscope part again. The accelerometer is set up once per
    // manager, so a changed frequency needs a release first.
    if (s_MotionManager != nullptr)
    {
        StartGyroAndDeviceMotion();
        return;
    }
    s_MotionManager = KESTO_NEW(Platform::MotionManager, kMemDefault)();
    StartGyroAndDeviceMotion();
    int frequency = GetAccelerometerFrequency();
    if (s_MotionManager->IsAccelerometerAvailable() && frequency >= 1)
    {
        s_MotionManager->StartAccelerometerUpdates(OnAccelerometerData);
        // The interval is in seconds: a frequency of 50 gives 0.02. The check for at least 1 above
        // also rules out a division by zero.
        s_MotionManager->SetAccelerometerUpdateInterval(1.0 / frequency);
    }
    else if (!s_MotionManager->IsAccelerometerAvailable())
        WarningString("The device has no accelerometer: Input.acceleration stays zero.");
}

void StopGyroAndDeviceMotion()
{
    if (s_MotionManager == nullptr)
        return;
    s_MotionManager->StopGyroUpdates();
    s_MotionManager->StopDeviceMotionUpdates();
}

void ReleaseMotionSensors()
{
    if (s_MotionManager != nullptr)
    {
        StopGyroAndDeviceMotion();
        // Stopping waits out a handler already copied by a delivering thread only up to the copy;
        // the harness joins its sample thread before releasing.
        s_MotionManager->StopAccelerometerUpdates();
        KESTO_DELETE(s_MotionManager, kMemDefault);
    }
}

void SetGyroUpdateInterval(float seconds)
{
    if (s_MotionManager == nullptr)
        return;
    // 0.001 becomes 1/60 and 5 becomes 1.
    s_GyroUpdateInterval = std::min(std::max(seconds, 0.016666668f), 1.0f);
    s_MotionManager->SetGyroUpdateInterval(s_GyroUpdateInterval);
    s_MotionManager->SetDeviceMotionUpdateInterval(s_GyroUpdateInterval);
}

float GetGyroUpdateInterval() { return s_GyroUpdateInterval; }

bool IsGyroEnabled()
{
    return s_MotionManager != nullptr && s_MotionManager->IsGyroAvailable() && s_MotionManager->IsGyroActive();
}

// Tells whether the hardware is there, even if the gyroscope isn't in use; IsGyroEnabled also asks
// whether it is running.
bool IsGyroscopeAvailable() { return s_MotionManager != nullptr && s_MotionManager->IsGyroAvailable(); }

Platform::MotionManager* GetMotionManager() { return s_MotionManager; }

// Compensates on arrival, so queued events keep the orientation of that moment when the screen
// turns later.
void OnAccelerometerData(const Platform::AccelerometerSample& sample)
{
    AddAcceleration(CompensateSensorVector(ToVector(sample.acceleration)), sample.timestamp);
}

void AddAcceleration(const Vector3f& acceleration, double timestamp)
{
    Mutex::AutoLock lock(AccelerationMutex());
    uint32_t frame = CurrentFrame();
    // The queue ages here and not in the readers: samples of an old frame stay readable until a
    // new one arrives or the queue is cleared.
    if (s_LastFrame != frame)
        ClearAccelerations();
    AccelerationEvent event;
    event.x = acceleration.x;
    event.y = acceleration.y;
    event.z = acceleration.z;
    // Measured from the previous sample even across a frame change, because clearing keeps the
    // timestamp.
    event.deltaTime = s_LastTimestamp > 0.0 ? float(timestamp - s_LastTimestamp) : 0.0f;
    s_Accelerations.push_back(event);
    s_CurrentAcceleration = acceleration;
    s_LastTimestamp = timestamp;
    s_LastFrame = frame;
}

void ClearAccelerations()
{
    Mutex::AutoLock lock(AccelerationMutex());
    s_Accelerations.clear();
    s_CurrentAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

uint32_t GetAccelerationEventCount()
{
    Mutex::AutoLock lock(AccelerationMutex());
    return uint32_t(s_Accelerations.size());
}

bool GetAccelerationEvent(uint32_t index, AccelerationEvent& out)
{
    Mutex::AutoLock lock(AccelerationMutex());
    // The queue can shrink between GetAccelerationEventCount and this call, as each takes the lock
    // separately, so the index is checked again here.
    if (index >= s_Accelerations.size())
        return false;
    out = s_Accelerations[index];
    return true;
}

void GetAccelerationEvents(dynamic_array<AccelerationEvent>& out)
{
    Mutex::AutoLock lock(AccelerationMutex());
    out.clear();
    for (const AccelerationEvent& e : s_Accelerations)
        out.push_back(e);
}

Vector3f GetAcceleration()
{
    // Read under the lock: the sample thread writes the three floats.
    Mutex::AutoLock lock(AccelerationMutex());
    return s_CurrentAcceleration;
}

void SetAccelerationFrameFunction(AccelerationFrameFunction function)
{
    Mutex::AutoLock lock(AccelerationMutex());
    s_FrameFunction = function;
}

void UpdateMotionData()
{
    const Platform::MotionVector* gyro = s_MotionManager != nullptr ? s_MotionManager->GetGyroData() : nullptr;
    const Platform::DeviceMotionSample* motion = s_MotionManager != nullptr ? s_MotionManager->GetDeviceMotion() : nullptr;

    Vector3f rate = gyro != nullptr ? ToVector(*gyro) : Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f unbiased(0.0f, 0.0f, 0.0f), user(0.0f, 0.0f, 0.0f), gravity(0.0f, 0.0f, 0.0f);
    // Without device motion the attitude is the identity; a sample that has no attitude gives all
    // zeros instead.
    MotionQuaternion attitude = { 0.0f, 0.0f, 0.0f, 1.0f };
    if (motion != nullptr)
    {
        unbiased = ToVector(motion->rotationRate);
        user = ToVector(motion->userAcceleration);
        gravity = ToVector(motion->gravity);
        if (motion->hasAttitude)
            attitude = { float(motion->attitude[0]), float(motion->attitude[1]), float(motion->attitude[2]),
                float(motion->attitude[3]) };
        else
            attitude = { 0.0f, 0.0f, 0.0f, 0.0f };
    }
    // Compensation runs on defaults too: in landscape left the identity is published as (0, 0,
    // 0.707, -0.707).
    rate = CompensateSensorVector(rate);
    unbiased = CompensateSensorVector(unbiased);
    user = CompensateSensorVector(user);
    gravity = CompensateSensorVector(gravity);
    attitude = CompensateAttitude(attitude);
    SetGyroRotationRate(rate.x, rate.y, rate.z);
    SetGyroRotationRateUnbiased(unbiased.x, unbiased.y, unbiased.z);
    SetGyroUserAcceleration(user.x, user.y, user.z);
    SetGyroGravity(gravity.x, gravity.y, gravity.z);
    SetGyroAttitude(attitude.x, attitude.y, attitude.z, attitude.w);
}

void InstallMotionShellServices()
{
    // Zero-initialised, so services that aren't assigned here are null.
    ShellServices services = {};
    services.updateMotionData = UpdateMotionData;
    services.startMotionSensors = StartMotionSensors;
    services.releaseMotionSensors = ReleaseMotionSensors;
    services.stopGyroAndDeviceMotion = StopGyroAndDeviceMotion;
    services.loadGameControllerFramework = LoadGameControllerFramework;
    SetShellServices(services);
    SetTouchAgeingPoll(PollGameControllers);
}

void ResetMotionState()
{
    ReleaseMotionSensors();
    s_GyroUpdateInterval = 0.0f;
    Mutex::AutoLock lock(AccelerationMutex());
    s_Accelerations.clear();
    s_CurrentAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    // Unlike ClearAccelerations, this also forgets the timestamp, so the next sample starts again
    // with deltaTime 0.
    s_LastTimestamp = -1.0;
    s_LastFrame = 0;
    s_FrameFunction = nullptr;
}
