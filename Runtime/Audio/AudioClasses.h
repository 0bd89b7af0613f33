#pragma once

// The audio classes in place of their stand-ins, the player's audio hooks and the script
// components' audio filter services.
void InstallAudioClassImplementations();
