#pragma once
// Writers of the compressed formats the audio kit decodes, for the sample data and the kit's
// tests: the reference encoders (libvorbisenc, LAME) and a small tracker module. The player does
// not link them.

#include <string>
#include <vector>

namespace AudioEncoding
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
