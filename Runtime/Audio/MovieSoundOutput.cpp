#include "Runtime/Audio/MovieSoundOutput.h"

#include "Platform/Shell/MediaAudio.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Utilities/HookTableDefaults.h"

using namespace AudioKit;

namespace
{
    struct MovieStream
    {
        System* system = nullptr;
        Sound* sound = nullptr;
        Channel* channel = nullptr;
        Platform::MediaAudioPull pull = nullptr;
        void* user = nullptr;
        int channels = 2;
    };

    Result ReadMovieStream(Sound* sound, void* data, unsigned int bytes)
    {
        void* user = nullptr;
        sound->getUserData(&user);
        MovieStream* stream = static_cast<MovieStream*>(user);
        if (stream != nullptr && stream->pull != nullptr)
            stream->pull(stream->user, static_cast<float*>(data), bytes / unsigned(sizeof(float) * stream->channels));
        return kOK;
    }

    int OutputSampleRate()
    {
        AudioManager* manager = GetAudioManagerPtr();
        return manager != nullptr ? manager->GetOutputSampleRate() : 0;
    }

    void* OpenStream(int channels, Platform::MediaAudioPull pull, void* user)
    {
        AudioManager* manager = GetAudioManagerPtr();
        System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
        const int rate = OutputSampleRate();
        if (system == nullptr || rate <= 0 || channels < 1)
            return nullptr;
        MovieStream* stream = new MovieStream();
        stream->system = system;
        stream->pull = pull;
        stream->user = user;
        stream->channels = channels;
        CreateSoundExInfo info = {};
        info.size = sizeof(info);
        info.numChannels = channels;
        info.defaultFrequency = rate;
        info.format = kFormatPCMFloat;
        info.pcmReadCallback = &ReadMovieStream;
        info.userData = stream;
        // No length: the stream lasts until it is closed.
        const Mode mode = Mode(kModeOpenUser | kModeCreateStream | kMode2D | kModeSoftware | kModeLoopOff);
        if (!manager->CheckKitResult(system->createSound(nullptr, mode, &info, &stream->sound)))
        {
            delete stream;
            return nullptr;
        }
        // Played on the kit itself: the manager's PlaySound starts a sound paused while the engine is.
        if (!manager->CheckKitResult(system->playSound(-1, stream->sound, true, &stream->channel)))
        {
            stream->sound->release();
            delete stream;
            return nullptr;
        }
        stream->channel->setChannelGroup(manager->GetChannelGroup_NoFX_UseVolume());
        // The movie's sound keeps its channel against the scene's sounds.
        stream->channel->setPriority(0);
        return stream;
    }

    // A restart of the audio system (a new speaker mode) let the stream's sound go with the old one.
    bool StillLive(const MovieStream& stream)
    {
        AudioManager* manager = GetAudioManagerPtr();
        return manager != nullptr && manager->GetKitSystem() == stream.system;
    }

    void SetStreamPaused(void* handle, bool paused)
    {
        MovieStream* stream = static_cast<MovieStream*>(handle);
        if (stream == nullptr || stream->channel == nullptr || !StillLive(*stream))
            return;
        // The kit reuses a channel another sound took over: it is the movie's only while it plays it.
        Sound* playing = nullptr;
        if (stream->channel->getCurrentSound(&playing) == kOK && playing == stream->sound)
            stream->channel->setPaused(paused);
    }

    void CloseStream(void* handle)
    {
        MovieStream* stream = static_cast<MovieStream*>(handle);
        if (stream == nullptr)
            return;
        // The release ends the channels that play the sound, and the kit locks the system around
        // each block it mixes: after it no read comes.
        if (stream->sound != nullptr && StillLive(*stream))
            stream->sound->release();
        delete stream;
    }

    void MixToNow()
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            if (System* system = manager->GetKitSystem())
                system->update();
    }

    void ListMediaAudioOutputAtDefault(dynamic_array<const char*>& out)
    {
        const Platform::MediaAudioOutput& output = Platform::GetMediaAudioOutput();
        const Platform::MediaAudioOutput defaults = { nullptr, nullptr, nullptr, nullptr, nullptr };
        KESTO_HOOK_AT_DEFAULT(out, output, defaults, openStream);
        KESTO_HOOK_AT_DEFAULT(out, output, defaults, setStreamPaused);
        KESTO_HOOK_AT_DEFAULT(out, output, defaults, closeStream);
        KESTO_HOOK_AT_DEFAULT(out, output, defaults, outputSampleRate);
        KESTO_HOOK_AT_DEFAULT(out, output, defaults, mixToNow);
    }
    KESTO_REGISTER_HOOK_TABLE(MediaAudioOutput, ListMediaAudioOutputAtDefault);
}

void InstallMovieSoundOutput()
{
    Platform::SetMediaAudioOutput({ &OpenStream, &SetStreamPaused, &CloseStream, &OutputSampleRate, &MixToNow });
}
