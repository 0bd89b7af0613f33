// max_len: 49152
// A movie from outside (a file, a download): the container opened from memory by the movie's one
// demuxer with the media layer's whitelists and limits, then its first frames converted and its
// first second of sound resampled, each on its decoder's worker thread, both tracks from that one
// demuxer (a seek of one moves the other). Every frame's buffer is checked past its rows: the
// converter's stores are inside FFmpeg, where the sanitizers do not look, so a store past the room
// a frame leaves for them stops the run as a crash.
#include "Platform/Shell/Media/FrameConverter.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include <cstdio>
#include <cstdlib>

using namespace Platform::Media;

namespace
{
    void CheckFrame(const MovieDecoder& decoder, const DecodedFrame* frame)
    {
        if (frame != nullptr && !FrameCanaryIntact(*frame))
        {
            fprintf(stderr, "MovieFuzzer: a %d x %d frame's canary is overwritten\n", frame->width, frame->height);
            abort();
        }
        if (decoder.GetError() == kFrameOverrunError)
        {
            fprintf(stderr, "MovieFuzzer: %s\n", kFrameOverrunError);
            abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::shared_ptr<MovieSource> source = MovieSource::ForBytes(std::vector<unsigned char>(data, data + size), "fuzz");
    MovieLimits limits;
    // The largest phone movies (1080 x 1920) among the seeds play.
    limits.maxDimension = 1920;
    limits.stallSeconds = 5.0;
    limits.openSeconds = 5.0;
    limits.probeBytes = 1 << 20;
    std::shared_ptr<MovieDemuxer> demuxer = std::make_shared<MovieDemuxer>();
    demuxer->Start(source, limits);
    if (!demuxer->WaitOpenEnded(10.0) || !demuxer->IsOpened())
        return 0;
    const MovieInfo info = demuxer->GetInfo();
    MovieDecoder::Settings settings;
    settings.limits = limits;
    settings.videoQueueFrames = 2;
    settings.audioQueueSeconds = 0.5;
    MovieDecoder video, sound;
    if (info.videoStream >= 0)
    {
        settings.track = MovieDecoder::kVideoTrack;
        video.Start(demuxer, settings);
    }
    if (info.audioStream >= 0)
    {
        settings.track = MovieDecoder::kAudioTrack;
        sound.Start(demuxer, settings);
    }
    DecodedFrame frame;
    std::vector<float> samples(4410 * 2);
    for (int i = 0; i < 12; ++i)
    {
        if (info.videoStream >= 0)
        {
            if (video.NextFrame(frame, 5.0) != MovieDecoder::kGotFrame)
                break;
            CheckFrame(video, &frame);
        }
        if (info.audioStream >= 0)
            sound.ReadAudio(samples.data(), 4410, i * 4410, 5.0);
    }
    if (info.videoStream >= 0)
    {
        video.Seek(1.0);
        if (video.NextFrame(frame, 5.0) == MovieDecoder::kGotFrame)
            CheckFrame(video, &frame);
        CheckFrame(video, nullptr);
    }
    if (info.audioStream >= 0)
        sound.ReadAudio(samples.data(), 4410, 44100, 5.0);
    demuxer->GetRealEnd();
    return 0;
}
