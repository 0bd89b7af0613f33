#pragma once

// The managed AudioSettings, AudioClip, AudioListener and Microphone calls, over the audio
// manager and its kit system: output format and DSP buffer changes with their restart, clips
// made and filled by scripts, the master volume and pause, and recording by device name.
void AddAudioBindingsRegistration();
