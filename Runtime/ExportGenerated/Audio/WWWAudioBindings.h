#pragma once

// The managed WWW's audio clip calls, over the audio library's clips: a clip that plays the
// download (while or after it arrives), and the finished download as Ogg Vorbis data.
void AddWWWAudioBindingsRegistration();
