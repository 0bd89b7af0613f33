/*
 * Implements the microphone side of the manager, from listing devices to handing out a clip that
 * is being recorded into. GetRecordDevices gives every device a distinct name and remembers its
 * driver index, GetRecordDeviceIndex turns a name back into that index, and the remaining methods
 * take the index. StartRecord builds a kit sound sized for the whole recording, starts the device
 * on it and wraps it in an AudioClip. Listing and starting both require the user's microphone
 * authorization.
 */
#include "Runtime/Audio/AudioManager.h"

#include <cstdio>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/RecordFormat.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
    bool MicrophoneAllowed()
    {
        return GetUserAuthorizationManager().HasUserAuthorization(kAuthorizationMicrophone);
    }
}

// Two functions share a name here: the qualified AudioKit one turns the code into text, and the
// plain call below logs the line. Text longer than 511 characters is cut by snprintf.
void LogKitError(const char* message, Result result)
{
    char text[512];
    snprintf(text, sizeof(text), "%s. result=%d (%s)", message, result, (AudioKit::ErrorString)(result));
    ErrorString(text);
}

// The first match wins, so the order of the tests is the order of preference, with 16-bit first. A
// device offering both 8-bit and float samples gets { kFormatPCM8, 1 }.
RecordFormat RecordFormatFromCaps(unsigned caps)
{
    if (caps & kCapsOutputFormatPCM16)
        return { kFormatPCM16, 2 };
    if (caps & kCapsOutputFormatPCM8)
        return { kFormatPCM8, 1 };
    if (caps & kCapsOutputFormatPCM24)
        return { kFormatPCM24, 3 };
    if (caps & kCapsOutputFormatPCM32)
        return { kFormatPCM32, 4 };
    if (caps & kCapsOutputFormatPCMFloat)
        return { kFormatPCMFloat, 4 };
    // With none of the known bits set, 16-bit is still tried, and createSound or recordStart
    // decides whether it works.
    return { kFormatPCM16, 2 };
}

// Gives the buffer size in bytes and leaves *length untouched when it returns false. 44100 Hz for
// 60 s at 2 bytes is 5292000; 48000 Hz for 30000 s at 2 bytes is 2880000000, over the limit, and
// is refused, as is zero or less.
bool RecordSoundLength(int frequency, int seconds, int bytesPerSample, unsigned* length)
{
    const int64_t bytes = int64_t(frequency) * int64_t(seconds) * int64_t(bytesPerSample);
    if (bytes <= 0 || bytes > int64_t(0x7fffffff))
        return false;
    *length = unsigned(bytes);
    return true;
}

dynamic_array<EngineString> AudioManager::GetRecordDevices()
{
    dynamic_array<EngineString> names(kMemTempAlloc);
    // Cleared before the checks, so a refused or failed listing leaves the map empty and the next
    // name lookup tries again.
    m_MicrophoneDevices.clear();
    int count = 0;
    if (m_System == nullptr || !MicrophoneAllowed() || m_System->getRecordNumDrivers(&count) != kOK)
        return names;
    for (int i = 0; i < count; ++i)
    {
        char name[255] = {};
        m_System->getRecordDriverInfo(i, name, sizeof(name));
        EngineString unique(name);
        // The suffix is added to the driver's name afresh each time round, so three devices called
        // "Mic" become "Mic", "Mic 1" and "Mic 2".
        for (int n = 1; m_MicrophoneDevices.count(unique) != 0; ++n)
        {
            char suffix[16];
            snprintf(suffix, sizeof(suffix), " %i", n);
            unique = EngineString(name);
            unique += suffix;
        }
        names.push_back(unique);
        m_MicrophoneDevices[unique] = i;
    }
    return names;
}

// Lists the devices first if no listing has filled the map yet.
int AudioManager::GetRecordDeviceIndex(const EngineString& name)
{
    if (m_MicrophoneDevices.empty())
        GetRecordDevices();
    std::map<EngineString, int>::const_iterator found = m_MicrophoneDevices.find(name);
    return found != m_MicrophoneDevices.end() ? found->second : 0;
}

void AudioManager::GetRecordDeviceCaps(int device, int* minFrequency, int* maxFrequency)
{
    if (m_System == nullptr)
        return;
    unsigned caps = 0;
    const Result result = m_System->getRecordDriverCaps(device, &caps, minFrequency, maxFrequency);
    if (result != kOK)
        LogKitError("Failed to get record driver caps", result);
}

// Needs a running kit system, which StartRecord checks first. The caller owns the returned sound.
Sound* AudioManager::CreateRecordSound(int device, int seconds, int frequency)
{
    unsigned caps = 0;
    int minFrequency = 0, maxFrequency = 0;
    Result result = m_System->getRecordDriverCaps(device, &caps, &minFrequency, &maxFrequency);
    if (result != kOK)
    {
        LogKitError("Failed to get record driver caps", result);
        return nullptr;
    }
    const RecordFormat format = RecordFormatFromCaps(caps);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    // With a single channel, a sample and a frame are the same size, which is why
    // RecordSoundLength takes no channel count.
    info.numChannels = 1;
    info.format = SoundFormat(format.format);
    info.defaultFrequency = frequency;
    Sound* sound = nullptr;
    // A length past 2^31 - 1 bytes is refused rather than wrapped.
    if (!RecordSoundLength(frequency, seconds, format.bytesPerSample, &info.length))
        result = kErrInvalidParam;
    else
        result = m_System->createSound(nullptr, kModeOpenUser | kModeSoftware | kMode2D, &info, &sound);
    if (result != kOK)
    {
        LogKitError("Failed to create sound clip for recording", result);
        return nullptr;
    }
    return sound;
}

int AudioManager::StartRecord(int device, bool loop, int lengthSeconds, int frequency)
{
    if (m_System == nullptr || !MicrophoneAllowed())
        return 0;
    if (lengthSeconds < 1)
    {
        ErrorString("Length of the recording must be greater than zero (0)");
        return 0;
    }
    if (frequency < 1)
    {
        ErrorString("Frequency must be greater than zero (0)");
        return 0;
    }
    Sound* sound = CreateRecordSound(device, lengthSeconds, frequency);
    if (sound == nullptr)
        return 0;
    const Result result = m_System->recordStart(device, sound, loop);
    if (result != kOK)
    {
        LogKitError("Starting Microphone failed", result);
        // No clip holds the sound yet, so it has to be released here.
        sound->release();
        return 0;
    }
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (clip == nullptr)
    {
        // The device is already recording into the sound, so it is stopped before the sound is
        // released.
        m_System->recordStop(device);
        sound->release();
        return 0;
    }
    clip->Reset();
    // From here on the sound is reached through the clip, and this method no longer releases it.
    clip->SetSound(sound);
    clip->SetName("Microphone");
    return clip->GetInstanceID();
}

// True means that there was a kit system to ask, not that the device had been recording.
bool AudioManager::EndRecord(int device)
{
    if (m_System == nullptr)
        return false;
    m_System->recordStop(device);
    return true;
}

bool AudioManager::IsRecording(int device)
{
    bool recording = false;
    if (m_System != nullptr)
        m_System->isRecording(device, &recording);
    return recording;
}

// Also 0 when there is no kit system, so 0 alone does not tell whether a recording has begun.
unsigned AudioManager::GetRecordPosition(int device)
{
    unsigned position = 0;
    if (m_System != nullptr)
        m_System->getRecordPosition(device, &position);
    return position;
}
