#pragma once

// The internal calls of the managed MonoBehaviour: delayed calls, coroutines and the GUI layout
// flag.
bool RegisterMonoBehaviourBindings();
