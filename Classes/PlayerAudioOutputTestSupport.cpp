/*
 * Reads back the left channel of a player's WAV output and switches off one sample object from a
 * frame hook, with a static flag linking that hook to the query made at exit.
 */
#include "Classes/PlayerAudioOutputTestSupport.h"

#include <cstdint>
#include <cstring>
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"

std::string ReadPlayerAudioOutputLeft(const std::string& path, std::vector<float>& left)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->ShutdownAudioSystem();
    const std::string bytes = ReadTextFile(path);
    // Bytes 22 and 34 are the low bytes of the channel count and the bits per sample; a header
    // without samples is refused too, and left then stays untouched.
    if (bytes.size() <= 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes[22] != 2 || bytes[34] != 16)
        return "no 16-bit stereo WAV file at " + path;
    const size_t frames = (bytes.size() - 44) / 4;
    left.assign(frames, 0.0f);
    for (size_t i = 0; i < frames; ++i)
    {
        int16_t sample = 0;
        memcpy(&sample, bytes.data() + 44 + i * 4, sizeof(sample));
        left[i] = sample / 32768.0f;
    }
    return "";
}

namespace
{
bool s_FeaturesOff = false;
}

void SwitchOffTheAudioFeatures(unsigned long long)
{
    if (s_FeaturesOff)
        return;
    if (Kesto::GameObject* features = FindLoadedObject<Kesto::GameObject>("Sample Audio Features"))
    {
        features->Deactivate();
        s_FeaturesOff = true;
    }
}

bool TheAudioFeaturesWereSwitchedOff()
{
    return s_FeaturesOff;
}
