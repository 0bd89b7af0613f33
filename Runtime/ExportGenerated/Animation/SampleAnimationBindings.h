#pragma once

// The managed GameObject's clip sampling call, registered beside the animation bindings (the
// clip and its binder live there). Added to the start-up's registrations once.
void AddSampleAnimationBindingsRegistration();
