#pragma once

// The internal calls of the managed Animation component and of AnimationState, whose wrappers
// are the states' tracked references. Added to the start-up's registrations once.
void AddAnimationBindingsRegistration();
