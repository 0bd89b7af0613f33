#pragma once

// The internal calls of the managed GUI: colours, flags, depth, tooltips, the native label,
// button and toggle, control names, the GUI materials and the windows. Each reads or changes the
// GUI state fetched anew. Added to the start-up's registrations once.
void AddGUIBindingsRegistration();
