#pragma once
// Writers of the compressed formats the kit decodes, for its tests and the sample data: the
// reference encoders (libvorbisenc, LAME) and a small tracker module.

#include <string>
#include <vector>

namespace AudioKitTests
{
    typedef std::vector<unsigned char> Bytes;

    // Interleaved float samples into an Ogg Vorbis stream (quality 0.6).
    Bytes EncodeVorbis(const std::vector<float>& samples, int channels, int rate);
    // Interleaved float samples into MPEG layer III at 192 kbit/s, with the encoder's tag frame.
    Bytes EncodeMpeg(const std::vector<float>& samples, int channels, int rate);
    // A four-channel module playing one square-wave note.
    Bytes MakeMod();
    std::vector<float> Sine(int frames, double frequency, double rate, float amplitude = 0.5f, int channels = 1);
}
