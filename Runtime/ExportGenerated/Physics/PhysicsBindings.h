#pragma once

// The internal calls of the managed Physics and RaycastHit. Added to the start-up's
// registrations once.
void AddPhysicsBindingsRegistration();
