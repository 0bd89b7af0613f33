#pragma once

// The managed AudioSource's calls, over the audio library's source: playback with its time
// conventions, the settings with their clamps, and the withdrawn volume members that only log.
void AddAudioSourceBindingsRegistration();
