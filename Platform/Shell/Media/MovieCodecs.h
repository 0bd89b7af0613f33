#pragma once

// The codecs a movie may use: the decoders of the common pairings (H.264 or HEVC with AAC in
// MP4, VP8 or VP9 with Vorbis or Opus in WebM, Theora with Vorbis in Ogg).
namespace Platform
{
namespace Media
{
    // FFmpeg's decoder names, for the container's codec whitelist.
    const char* MovieDecoderWhitelist();
    bool IsSupportedVideoCodec(int codecID);
    bool IsSupportedAudioCodec(int codecID);
}
}
