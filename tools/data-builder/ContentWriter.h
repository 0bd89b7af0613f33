#pragma once

// Writes what the content made into the data folder as the player reads it: mainData (the global
// managers from the settings, the scripts, the resources and the first scene), level1... for the
// later scenes (each with the render settings the content left for it), each scene's shared assets (every asset it is the first to use, and the prefabs
// with the first), the built-in resources file and the bundles under Raw/. A material property
// the content set but its shader does not declare is named in a warning, as it is not saved.

class MonoManager;

// False, with the reason on standard error, when a file cannot be written or an asset refers to
// an object the content destroyed.
bool WriteContent(MonoManager& scripting);
