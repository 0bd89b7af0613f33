#pragma once

// The internal calls of the managed AnimationEvent (a holder of a native event record, its own
// or, during a call, the engine's) and AnimationClip. Added to the start-up's registrations once.
void AddAnimationClipBindingsRegistration();
