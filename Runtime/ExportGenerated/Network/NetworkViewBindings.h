#pragma once

// The internal calls of the managed NetworkView and Ping. Added to the start-up's registrations
// once.
void AddNetworkViewBindingsRegistration();
