#pragma once

// The internal calls of the managed WheelCollider. Added to the start-up's registrations once.
void AddWheelColliderBindingsRegistration();
