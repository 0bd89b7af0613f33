/*
 * Lists the permitted codecs twice, as FFmpeg decoder names and as codec ids sorted into video and
 * sound, so a codec added to one list needs adding to the other.
 */
#include "Platform/Shell/Media/MovieCodecs.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace Platform
{
namespace Media
{
    const char* MovieDecoderWhitelist()
    {
        // Names and ids do not pair one to one: mp3float and mp3 both decode AV_CODEC_ID_MP3.
        return "h264,hevc,vp8,vp9,theora,mpeg4,aac,mp3float,mp3,vorbis,opus,flac";
    }

    bool IsSupportedVideoCodec(int codecID)
    {
        switch (codecID)
        {
            case AV_CODEC_ID_H264: case AV_CODEC_ID_HEVC: case AV_CODEC_ID_VP8: case AV_CODEC_ID_VP9:
            case AV_CODEC_ID_THEORA: case AV_CODEC_ID_MPEG4:
                return true;
            default:
                return false;
        }
    }

    bool IsSupportedAudioCodec(int codecID)
    {
        switch (codecID)
        {
            case AV_CODEC_ID_AAC: case AV_CODEC_ID_MP3: case AV_CODEC_ID_VORBIS: case AV_CODEC_ID_OPUS:
            case AV_CODEC_ID_FLAC:
                return true;
            default:
                return false;
        }
    }
}
}
