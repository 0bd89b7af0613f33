/*
 * Makes the sounds of the sample data: sine tones computed as 16-bit samples and wrapped in a WAV
 * header, either stored in a clip or written to a file of their own. The scene part adds that
 * clip, a listener on the existing main camera and a source that plays on awake; the bindings part
 * adds a silent source for a script to drive. The camera is found by name in the list of objects,
 * so it must have been added earlier for the listener to appear.
 */
#include "tools/sample-data/SampleAudio.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    // The first range has room for 20 IDs before the second begins. With a camera it uses five:
    // the clip, the listener, the game object and its two components.
    const int32_t kFirstAudioLocalID = 3300;
    const int32_t kFirstAudioBindingsLocalID = 3320;

    // WAV numbers are stored with the lowest byte first. Shifting gives that order on any machine:
    // 48000 (0xBB80) becomes 80 BB 00 00.
    void Put32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }

    void Put16(std::vector<uint8_t>& out, uint16_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }

    // Puts a 44-byte header in front of the samples. The header describes one channel of 16 bits
    // at kSampleToneRate, so samples of another kind need other fields.
    std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples)
    {
        std::vector<uint8_t> out;
        const uint32_t dataBytes = uint32_t(samples.size() * 2);
        out.insert(out.end(), { 'R', 'I', 'F', 'F' });
        // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
        // head of the data chunk, then the samples. One second gives 36 + 96000 = 96036.
        Put32(out, 36 + dataBytes);
        out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
        // Length of the format fields that follow: PCM (1), one channel, the rate, bytes per
        // second, bytes per frame and bits per sample. They depend on each other: 16 bits in one
        // channel make 2 bytes per frame and 96000 per second.
        Put32(out, 16);
        Put16(out, 1);
        Put16(out, 1);
        Put32(out, kSampleToneRate);
        Put32(out, kSampleToneRate * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.insert(out.end(), { 'd', 'a', 't', 'a' });
        Put32(out, dataBytes);
        for (int16_t s : samples)
            Put16(out, uint16_t(s));
        return out;
    }

    template<class T>
    T* Component(Kesto::GameObject& go)
    {
        return static_cast<T*>(go.QueryComponentExactClass(T::GetClassIDStatic()));
    }
}

std::vector<int16_t> MakeSampleToneSamples()
{
    // As many samples as the rate, hence one second. It holds 440 whole periods, so the end meets
    // the start without a step if the tone is looped.
    std::vector<int16_t> samples(kSampleToneRate);
    for (int i = 0; i < kSampleToneRate; ++i)
        samples[size_t(i)] = int16_t(std::lround(0.5 * 32767.0 * std::sin(2.0 * M_PI * kSampleToneFrequency * i / kSampleToneRate)));
    return samples;
}

bool WriteSampleDownloadTone(const std::string& path)
{
    // Half a second, 24000 samples, which at 550 Hz is 275 whole periods. The factor 0.25 keeps
    // the peak near 8192, well inside the 16-bit range.
    std::vector<int16_t> samples(kSampleToneRate / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(0.25 * 32767.0 * std::sin(2.0 * M_PI * kSampleDownloadToneFrequency * double(i) / kSampleToneRate)));
    const std::vector<uint8_t> wav = MakeWav(samples);
    if (WriteBytesToFile(wav.data(), wav.size(), EngineString(path.c_str())))
        return true;
    fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
    return false;
}

void AddSampleAudio(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstAudioLocalID;
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // Returns before the camera is touched, so without a clip there is neither a listener nor a
    // source.
    if (clip == nullptr)
        return;
    clip->Reset();
    clip->SetName("Sample Tone");
    const std::vector<uint8_t> wav = MakeWav(MakeSampleToneSamples());
    clip->SetAudioData(wav.data(), wav.size(), AudioKit::kSoundTypeWAV, AudioKit::kFormatPCM16, 0, false);
    objects.push_back({ clip, localID++ });

    // The camera is in the list already, so just the new listener is appended; pushing the camera
    // again would list it twice under different IDs.
    if (Kesto::GameObject* camera = FindNamedSampleObject<Kesto::GameObject>(objects, "Main Camera"))
    {
        AddComponentsByName(*camera, "AudioListener", nullptr);
        if (AudioListener* listener = Component<AudioListener>(*camera))
            objects.push_back({ listener, localID++ });
    }

    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Audio Source", "Transform", "AudioSource", nullptr);
    if (AudioSource* source = Component<AudioSource>(go))
    {
        source->SetAudioClip(clip);
        source->SetPlayOnAwake(true);
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}

void AddSampleAudioBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstAudioBindingsLocalID;
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Audio Bindings", "Transform", "AudioSource", nullptr);
    // The source gets no clip here and must not start by itself, because its script supplies the
    // sound.
    if (AudioSource* source = Component<AudioSource>(go))
        source->SetPlayOnAwake(false);
    AddSampleScript(go, "SampleAudioBindings", scripting, objects, localID);
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
