// max_len: 49152
// A movie from outside (a file, a download): the container opened from memory with the media
// layer's whitelists and limits, then its first frames converted and its first second of sound
// resampled, each on the decoder's worker thread.
#include "Platform/Shell/Media/MovieDecoder.h"

using namespace Platform::Media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::shared_ptr<MovieSource> source = MovieSource::ForBytes(std::vector<unsigned char>(data, data + size), "fuzz");
    MovieLimits limits;
    limits.maxDimension = 1024;
    limits.stallSeconds = 5.0;
    limits.probeBytes = 1 << 20;
    MovieInput input;
    std::string error;
    if (!input.Open(*source, limits, error))
        return 0;
    const MovieInfo info = input.GetInfo();
    MovieDecoder::Settings settings;
    settings.limits = limits;
    settings.videoQueueFrames = 2;
    if (info.videoStream >= 0)
    {
        MovieDecoder video;
        settings.track = MovieDecoder::kVideoTrack;
        video.Start(source, settings);
        DecodedFrame frame;
        for (int i = 0; i < 12 && video.NextFrame(frame, 5.0) == MovieDecoder::kGotFrame; ++i)
        {
        }
        video.Seek(1.0);
        video.NextFrame(frame, 5.0);
    }
    if (info.audioStream >= 0)
    {
        MovieDecoder sound;
        settings.track = MovieDecoder::kAudioTrack;
        settings.audioQueueSeconds = 0.5;
        sound.Start(source, settings);
        std::vector<float> samples(4410 * 2);
        for (int i = 0; i < 10; ++i)
            sound.ReadAudio(samples.data(), 4410, i * 4410, 5.0);
    }
    return 0;
}
