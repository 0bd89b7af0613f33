// max_len: 16384
// The stored data of an audio clip (its format, type, flags, stream mode and sound bytes, which
// may be anything) read into a live clip with the audio manager's kit up, its sound made by
// LoadSound, played, mixed for a few blocks and its samples read back.
#include <algorithm>
#include <vector>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
    AudioManager* s_Manager = nullptr;

    void LoadAndPlay(Object& read)
    {
        AudioClip& clip = static_cast<AudioClip&>(read);
        if (!clip.LoadSound())
            return;
        if (AudioKit::Channel* channel = clip.CreateChannel())
        {
            channel->setPaused(false);
            s_Manager->GetKitSystem()->mixBlocks(3, nullptr);
            channel->stop();
        }
        std::vector<float> samples(256 * size_t(clip.GetChannelCount() > 0 && clip.GetChannelCount() < 16 ? clip.GetChannelCount() : 1));
        clip.GetData(samples.data(), 256 / std::max(1, clip.GetChannelCount()), 0);
        clip.SetData(samples.data(), 256 / std::max(1, clip.GetChannelCount()), 1);
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallAudioClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Manager = static_cast<AudioManager*>(Object::CreateByClassID(AudioManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kAudioManager, s_Manager);
    s_Manager->Reset();
    AudioManager::SetManualMixForNextStart(true);
    s_Manager->AwakeAfterLoad(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Object* object = Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    ReadAwakeAndWriteBack(*object, data, size, &LoadAndPlay);
    DestroySingleObject(object);
    return 0;
}
