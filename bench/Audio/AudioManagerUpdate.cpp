// AudioManager::Update with 100 playing 3-D sources (each moved every frame, so its channel's
// 3-D attributes, cone, pan level and spread are handed over) against 100 bare kit calls of
// Channel::set3DAttributes on as many channels. Prints the ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
    // Starts the audio manager without a scene, gives it a listener and a set of looping sources,
    // and times its Update against direct kit calls in the same frame loop. Both halves of a frame
    // use the same positions, and each adds to its own total, so the final ratio compares equal
    // numbers of channels and frames. Setup order matters: class registration, then the managers,
    // then the clip, and the game objects last.
    typedef std::chrono::steady_clock Clock;
    const int kSources = 100;
    const int kFrames = 2000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Returns a 16-bit mono WAV whose two size fields start as zero and are filled in from the
    // frame count. 48000 frames give 96000 data bytes and a RIFF size of 96036.
    std::vector<uint8_t> Wav(int frames)
    {
        std::vector<uint8_t> out = { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
            0x80, 0xbb, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0 };
        const uint32_t bytes = uint32_t(frames * 2);
        for (int i = 0; i < 4; ++i)
        {
            out[4 + i] = uint8_t((36 + bytes) >> (8 * i));
            out[40 + i] = uint8_t(bytes >> (8 * i));
        }
        for (int i = 0; i < frames; ++i)
        {
            const int16_t s = int16_t(10000 * std::sin(i * 0.05));
            out.push_back(uint8_t(s));
            // The cast to unsigned comes before the shift, so the high byte of a negative sample
            // is taken from its bit pattern.
            out.push_back(uint8_t(uint16_t(s) >> 8));
        }
        return out;
    }
}

int main()
{
    // The installs come before RegisterAllClasses and the class initialization, as CreateByClassID
    // below needs the finished classes.
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    BuildMessageHandlerTables();
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);
    AudioManager* manager = static_cast<AudioManager*>(Object::CreateByClassID(AudioManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kAudioManager, manager);
    manager->Reset();
    // Applies to the next start, so it has to be set before AwakeAfterLoad starts the kit.
    AudioManager::SetManualMixForNextStart(true);
    manager->AwakeAfterLoad(0);
    if (manager->GetKitSystem() == nullptr)
    {
        fprintf(stderr, "the audio kit did not start\n");
        return 1;
    }
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    clip->Reset();
    const std::vector<uint8_t> wav = Wav(48000);
    clip->SetAudioData(wav.data(), wav.size(), AudioKit::kSoundTypeWAV, 0, 0, true);
    clip->LoadSound();
    CreateGameObjectWithComponents("Ear", "Transform", "AudioListener", nullptr);
    std::vector<Transform*> moved;
    for (int i = 0; i < kSources; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Source", "Transform", "AudioSource", nullptr);
        AudioSource* source = static_cast<AudioSource*>(go.QueryComponentDerivedFrom(AudioSource::GetClassIDStatic()));
        source->SetAudioClip(clip);
        // The clip lasts one second, so without looping a source could end before the frames are
        // done.
        source->SetLoop(true);
        source->Play();
        moved.push_back(static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())));
    }
    // The baseline: the kit's own 3-D attribute call on as many channels.
    std::vector<AudioKit::Channel*> channels;
    for (int i = 0; i < kSources; ++i)
        channels.push_back(manager->PlaySound(clip->GetSound(), true));

    double managerTime = 0.0, kitTime = 0.0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Moving the transforms stays outside the clock. z runs from 0 to 49 and then wraps, so
        // frame 50 is back at 0 and a source differs in position from one frame to the next.
        for (int i = 0; i < kSources; ++i)
            moved[size_t(i)]->SetPosition(Vector3f(float(i), 0.0f, float(frame % 50)));
        Clock::time_point start = Clock::now();
        manager->Update();
        managerTime += Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kSources; ++i)
        {
            // The same position the source with this index got above, with zero velocity.
            const AudioKit::Vector p = { float(i), 0.0f, float(frame % 50) }, v = { 0, 0, 0 };
            channels[size_t(i)]->set3DAttributes(&p, &v);
        }
        kitTime += Seconds(start);
    }
    // Totals in seconds are divided by the frame count and scaled to microseconds.
    printf("AudioManager::Update with %d playing 3-D sources: %.2f us a frame; %d bare Channel::set3DAttributes: %.2f us\n",
        kSources, managerTime / kFrames * 1e6, kSources, kitTime / kFrames * 1e6);
    printf("ratio manager update / bare kit calls: %.2f\n", managerTime / kitTime);
    fflush(stdout);
    // Skips static destructors and exit handlers, and does not flush stdio, hence the fflush
    // before it.
    _Exit(0);
}
