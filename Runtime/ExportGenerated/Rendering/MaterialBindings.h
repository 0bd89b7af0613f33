#pragma once

// The internal calls of the managed Material: creation, properties by name, passes, render
// queue and keywords. Added to the start-up's registrations once.
void AddMaterialBindingsRegistration();
