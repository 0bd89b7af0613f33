#pragma once

// The internal calls of the managed Camera: the camera component's settings, the conversions
// between world, screen and viewport space, the main, current and all cameras, and rendering on
// request. The camera library sits above the scripting bridge, so the calls are added to the
// start-up's registrations (once).
void AddCameraBindingsRegistration();
