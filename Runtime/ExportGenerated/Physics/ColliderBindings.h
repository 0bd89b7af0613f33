#pragma once

// The internal calls of the managed Collider and its box, sphere, mesh, capsule and raycast
// colliders. Added to the start-up's registrations once.
void AddColliderBindingsRegistration();
