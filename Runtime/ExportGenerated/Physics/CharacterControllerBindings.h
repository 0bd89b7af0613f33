#pragma once

// The internal calls of the managed CharacterController. Added to the start-up's registrations
// once.
void AddCharacterControllerBindingsRegistration();
