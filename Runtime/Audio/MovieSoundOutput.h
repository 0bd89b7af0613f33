#pragma once

// The media layer's audio output over the audio manager's kit: a movie's sound is a user stream
// on a channel of the group the player's volume scales, outside the sources the engine's pause
// pauses (a full-screen movie pauses the engine and still plays its sound).
void InstallMovieSoundOutput();
