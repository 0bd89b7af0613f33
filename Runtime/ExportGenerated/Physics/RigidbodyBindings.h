#pragma once

// The internal calls of the managed Rigidbody and ConstantForce. Added to the start-up's
// registrations once.
void AddRigidbodyBindingsRegistration();
