#pragma once

#include <cstdint>
#include "Runtime/iPhone/LocationService.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"

// The internal calls of KestoEngine.Input, Touch, Gyroscope, LocationService and Compass over
// the input manager and the shell's touch table and sensors.
bool RegisterInputBindings();
// Adds the registration once; call before the runtime starts.
void AddInputBindingsRegistration();

// The record readers scripts use, with their script errors: an index outside the touches or the
// queued samples raises "Index out of bounds." and answers a zero record.
Touch ReadScriptTouch(int index);
AccelerationEvent ReadScriptAccelerationEvent(int index);
// Prints the console warning when the service is not running, and answers the record anyway.
LocationInfo ReadScriptLastLocation();
