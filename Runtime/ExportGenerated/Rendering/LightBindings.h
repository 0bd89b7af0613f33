#pragma once

// The internal calls of the managed Light: the light component's settings, the quality level's
// pixel light count and the lights of a type on a layer. The light library sits above the
// scripting bridge, so the calls are added to the start-up's registrations (once).
void AddLightBindingsRegistration();
