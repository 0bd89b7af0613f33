#pragma once

// The property calls of the managed reverb zone and the six audio filters: zone setters clamp
// every property and push the reverb, filter setters store and send the filter's parameters.
void AddAudioFilterBindingsRegistration();
