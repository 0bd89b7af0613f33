#pragma once

// The internal calls of the managed PhysicMaterial. Added to the start-up's registrations once.
void AddPhysicMaterialBindingsRegistration();
