#pragma once

// The internal calls of the managed Component: the way to its game object, the component
// accessors and searches, activation, tags and messages by name.
bool RegisterComponentBindings();
